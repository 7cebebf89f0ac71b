// The user's undo of a memo. The browser's own history of a text area is
// emptied by every change that a script makes (the program's lines), and a
// change put into it would be undone with the user's. So the memo keeps the
// user's edits itself, each as the text it replaced at its place: the program
// only appends after every earlier edit, so their places stay right, and an
// undo or redo never touches the program's lines. Kept on the memo's item:
// known (the text as last seen), undone, redone, typing, hint.
mergeInto(LibraryManager.library, {
  $MarrowHistory__deps: ['$MarrowEvent', '$MarrowElements', '$MarrowLines', '$MarrowSites'],
  $MarrowHistory: {
    // A memo's new text, with nothing to undo.
    reset: function (item, text) {
      item.known = text;
      item.undone = [];
      item.redone = [];
      item.typing = null;
    },
    keep: function (item, memo) {
      MarrowHistory.reset(item, memo.value);
      memo.addEventListener('beforeinput', function (event) {
        if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
          event.preventDefault();
          MarrowHistory.step(item, event.inputType === 'historyUndo');
        } else {
          // Where the edit begins at the latest: the selection's start, or
          // the character before a caret that deletes backwards. The text
          // alone cannot tell (a line break typed after a line break could
          // be either), and a line's site hangs on it.
          var start = memo.selectionStart;
          if (memo.selectionEnd === start && /^delete\w*Backward$/.test(event.inputType))
            start = Math.max(start - 1, 0);
          item.hint = start;
        }
      });
      // The keys themselves too, so that they never reach the browser's own
      // history (emptied by the program's lines), wherever they come from.
      memo.addEventListener('keydown', function (event) {
        if (!(event.ctrlKey || event.metaKey) || event.altKey)
          return;
        var key = event.key.toLowerCase();
        var undo = key === 'z' && !event.shiftKey;
        if (undo || (key === 'z' && event.shiftKey) || (key === 'y' && !event.shiftKey)) {
          event.preventDefault();
          MarrowHistory.step(item, undo);
        }
      });
      memo.addEventListener('input', function (event) { MarrowHistory.edited(item, event.inputType); });
    },
    // The user's edit, found as the part of the text that changed since it
    // was last known, from where the selection was before it (when the
    // browser said) to the caret after it.
    edited: function (item, kind) {
      var memo = item.element;
      var before = item.known;
      var after = memo.value;
      item.known = after;
      var shorter = Math.min(before.length, after.length);
      // Nothing after the caret changed (it ends what the edit put in), and
      // nothing before where the edit began: within those bounds the text
      // alone is ambiguous (a line break typed after a line break), and a
      // line's site hangs on which line was touched.
      var tailLimit = Math.max(Math.min(shorter, after.length - memo.selectionEnd), 0);
      var tail = MarrowHistory.common(before, after, tailLimit, tailLimit, true);
      var limit = item.hint == null ? shorter - tail : Math.min(shorter - tail, item.hint);
      var at = MarrowHistory.common(before, after, limit, item.hint || 0, false);
      item.hint = null;
      var end = after.length - tail;
      var removedEnd = before.length - tail;
      var edit = {at: at, removed: before.slice(at, removedEnd), inserted: after.slice(at, end)};
      if (edit.removed === '' && edit.inserted === '')
        return;
      MarrowSites.replaced(item, before, edit.at, edit.removed, edit.inserted);
      MarrowHistory.record(item, edit, kind);
    },
    // An edit of the user's into the memo's undo.
    record: function (item, edit, kind) {
      item.redone = [];
      // Typing (over a selection, too) goes back in one step, as in the
      // browser's own history.
      var last = item.typing;
      if (kind === 'insertText' && edit.removed === '' && last &&
          last === item.undone[item.undone.length - 1] &&
          last.at + last.inserted.length === edit.at) {
        last.inserted += edit.inserted;
        return;
      }
      item.undone.push(edit);
      item.typing = kind === 'insertText' ? edit : null;
    },
    // The length of the longest common start (or end) of a and b, at most
    // limit; the guess is tried first, then halves of what is left, so that a
    // key in a long text costs no walk over it.
    common: function (a, b, limit, guess, fromEnd) {
      var part = function (text, from, to) {
        return fromEnd ? text.slice(text.length - to, text.length - from) : text.slice(from, to);
      };
      var low = 0;
      var high = limit;
      if (guess > 0 && guess <= limit) {
        if (part(a, 0, guess) === part(b, 0, guess))
          low = guess;
        else
          high = guess - 1;
      }
      while (low < high) {
        var middle = (low + high + 1) >> 1;
        if (part(a, low, middle) === part(b, low, middle))
          low = middle;
        else
          high = middle - 1;
      }
      return low;
    },
    // Takes back the user's last edit (or puts the last one taken back in
    // again), leaving what it had replaced selected.
    step: function (item, undo) {
      MarrowLines.flush(item);
      var from = undo ? item.undone : item.redone;
      var edit = from.pop();
      if (!edit)
        return;
      var memo = item.element;
      var gone = undo ? edit.inserted : edit.removed;
      var back = undo ? edit.removed : edit.inserted;
      MarrowSites.replaced(item, memo.value, edit.at, gone, back);
      memo.setRangeText(back, edit.at, edit.at + gone.length, 'start');
      memo.setSelectionRange(edit.at, edit.at + back.length);
      item.known = memo.value;
      item.typing = null;
      (undo ? item.redone : item.undone).push(edit);
      MarrowElements.send(item.id, MarrowEvent.Edited);
    },
  },
});
