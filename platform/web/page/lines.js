// The program's lines in a memo: held back until the browser's next frame
// (item.pending), then put in at once, and the memo shown at its end; a
// click's go in when its task ends while the memo's text is short (answered).
mergeInto(LibraryManager.library, {
  $MarrowLines__deps: ['$MarrowKind', '$MarrowElements'],
  $MarrowLines: {
    paintRequested: false,
    paintTimer: null,
    watchingVisibility: false,
    // While the page is hidden no animation frame comes: the lines held back
    // are put in after this long instead, so that they never pile up.
    HIDDEN_FLUSH_MS: 100,

    // A memo's new text: nothing held back, the caret at its beginning.
    reset: function (item) {
      item.pending = [];
      item.scroll = false;
    },
    append: function (item, text) {
      item.pending.push(text);
      ++MarrowElements.appended;
      MarrowLines.request();
    },

    // Puts the lines held back at the end of the memo's text: one change of
    // the text, which keeps the user's selection and caret and is not part of
    // the user's undo. A caret, or a selection's end, at the very end of the
    // text follows the new lines, as in a log.
    flush: function (item) {
      if (!item.pending || item.pending.length === 0)
        return;
      var text = item.pending.join('');
      var memo = item.element;
      item.pending = [];
      var end = memo.value.length;
      var start = memo.selectionStart;
      var atEnd = memo.selectionEnd === end;
      var direction = memo.selectionDirection;
      memo.setRangeText(text, end, end, 'preserve');
      if (atEnd)
        memo.setSelectionRange(start === end ? memo.value.length : start, memo.value.length,
                               direction);
      item.scroll = true;
      item.known = memo.value;
      item.typing = null;
    },
    flushAll: function () {
      MarrowElements.of(MarrowKind.Memo).forEach(MarrowLines.flush);
    },
    // Up to this many characters a memo's change costs little: a click's
    // lines go in with the click, and the frame after it paints them. Above,
    // each change costs a layout of the whole text: the lines of all clicks
    // until the next frame go in as one.
    AT_ONCE_CHARS: 65536,

    // The browser's next frame: the memos' lines held back go in, and a memo
    // that got lines shows its end.
    paint: function () {
      MarrowLines.paintRequested = false;
      clearTimeout(MarrowLines.paintTimer);
      MarrowLines.paintTimer = null;
      MarrowElements.of(MarrowKind.Memo).forEach(function (item) {
        MarrowLines.flush(item);
        if (item.scroll) {
          item.scroll = false;
          item.element.scrollTop = item.element.scrollHeight;
        }
      });
    },
    // At the end of a click: its lines in the memos whose text is short (as
    // last seen: a text area's value is a copy of its whole text). The memo
    // is shown at its end in the frame (paint, requested with the lines),
    // which lays the text out once, not in each click's task.
    answered: function () {
      MarrowElements.of(MarrowKind.Memo).forEach(function (item) {
        var known = item.known !== undefined ? item.known : item.element.value;
        if (known.length <= MarrowLines.AT_ONCE_CHARS)
          MarrowLines.flush(item);
      });
    },
    request: function () {
      if (!MarrowLines.watchingVisibility) {
        MarrowLines.watchingVisibility = true;
        document.addEventListener('visibilitychange', MarrowLines.whileHidden);
      }
      if (MarrowLines.paintRequested)
        return;
      MarrowLines.paintRequested = true;
      requestAnimationFrame(MarrowLines.paint);
      MarrowLines.whileHidden();
    },
    whileHidden: function () {
      if (document.hidden && MarrowLines.paintRequested && MarrowLines.paintTimer === null)
        MarrowLines.paintTimer = setTimeout(MarrowLines.paint, MarrowLines.HIDDEN_FLUSH_MS);
    },
    count: function (item) {
      MarrowLines.flush(item);
      var text = item.element.value;
      if (text === '')
        return 0;
      var lines = 1;
      for (var at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1))
        ++lines;
      return lines;
    },
  },
});
