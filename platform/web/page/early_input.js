// What the user did in the form before the program ran: index.html keeps it
// (Module.earlyInput) and the program, once started, does it again, in
// order. What of the early form the program did not take over goes.
mergeInto(LibraryManager.library, {
  $MarrowEarlyInput__deps: ['$MarrowKind', '$MarrowEvent', '$MarrowElements', '$MarrowLines',
                            '$MarrowSites', '$MarrowHistory'],
  $MarrowEarlyInput__postset: 'if (ENVIRONMENT_IS_WEB) addOnPostRun(MarrowEarlyInput.started);',
  $MarrowEarlyInput: {
    started: function () {
      document.querySelectorAll('[data-marrow-early]').forEach(function (early) {
        early.remove();
      });
      var input = Module['earlyInput'] || [];
      Module['earlyInput'] = null;
      MarrowEarlyInput.replay(input);
    },
    // Each click as now: its lines go in at once, after what was typed before
    // it. Each edit of a memo where it was made in the text that the user saw
    // then, which had none of those lines, and into the memo's undo, as if
    // made now. `anchors` are where in that text each click's lines went.
    replay: function (input) {
      var memos = MarrowElements.of(MarrowKind.Memo).filter(function (item) {
        return item.replay;
      }).map(function (item) {
        return {item: item, anchors: []};
      });
      // A place in the text the user saw, in the memo's text now; the lines of
      // a click at the place itself come before it, or (end) after it.
      var place = function (memo, at, end) {
        return memo.anchors.reduce(function (sum, anchor) {
          return sum + (anchor.at < at || (!end && anchor.at === at) ? anchor.length : 0);
        }, at);
      };
      input.forEach(function (done) {
        if (done.button) {
          var before = memos.map(function (memo) {
            MarrowLines.flush(memo.item);
            return memo.item.element.value.length;
          });
          done.button.click();
          memos.forEach(function (memo, i) {
            MarrowLines.flush(memo.item);
            memo.anchors.push({at: memo.item.replay.seen,
                               length: memo.item.element.value.length - before[i]});
          });
          return;
        }
        var memo = memos.find(function (candidate) { return candidate.item.element === done.memo; });
        if (!memo)
          return;
        var item = memo.item;
        var end = done.at + done.removed.length;
        var from = place(memo, done.at, false);
        var to = done.removed === '' ? from : place(memo, end, true);
        var element = item.element;
        var edit = {at: from, removed: element.value.slice(from, to), inserted: done.inserted};
        MarrowSites.replaced(item, element.value, from, edit.removed, edit.inserted);
        element.setRangeText(done.inserted, from, to, 'end');
        item.known = element.value;
        MarrowHistory.record(item, edit, done.kind);
        var change = done.inserted.length - done.removed.length;
        memo.anchors.forEach(function (anchor) {
          if (anchor.at > done.at && anchor.at < end) {
            anchor.at = done.at; // its lines went with the text round them
            anchor.length = 0;
          } else if (anchor.at > done.at) {
            anchor.at += change;
          }
        });
        item.replay.seen += change;
        MarrowElements.send(item.id, MarrowEvent.Edited);
      });
      // The selection where the user left it.
      memos.forEach(function (memo) {
        var selection = memo.item.replay.selection;
        memo.item.element.setSelectionRange(place(memo, selection[0], false),
                                            place(memo, selection[1], false), selection[2]);
        memo.item.replay = null;
      });
    },
  },
});
