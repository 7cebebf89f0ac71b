// The page's side of the browser backend (Page.h): the layer's windows as the
// page's own elements, known to the C++ side by number. The kinds of element
// and the user's events are numbered as the build writes them for both sides
// (MarrowKind, MarrowEvent). Nothing of it is handed to the page's other
// scripts: the tests reach it through testing/marrow_testing.js.
var LibraryMarrow = {
  $Marrow__deps: ['$MarrowKind', '$MarrowEvent'],
  $Marrow__postset: 'if (ENVIRONMENT_IS_WEB) addOnPostRun(Marrow.started);',
  $Marrow: {
    // number -> {kind, element, ...}; the element is the control itself, or a
    // form's client area (whose window, title bar and all, is `frame`).
    items: {},
    next: 0,
    boxes: [],
    box: null,
    endedWith: null,
    paintRequested: false,
    paintTimer: null,
    watchingVisibility: false,
    // While the page is hidden no animation frame comes: the lines held back
    // are put in after this long instead, so that they never pile up.
    HIDDEN_FLUSH_MS: 100,
    // Lines that the program has added since the page started: a click's
    // count is the difference.
    appended: 0,
    // Set while a task's clicks are being announced (announce).
    saying: false,
    // Where each site is (marrow_site): number -> {file, line}.
    sites: {},

    desktop: function () {
      return document.getElementById('desktop') || document.body;
    },
    send: function (id, event) {
      var before = Marrow.appended;
      Module['_marrow_dispatch'](id, event);
      if (event === MarrowEvent.Clicked)
        Marrow.announce(id, Marrow.appended - before);
    },

    // A screen reader hears once per click how many lines it added, not each
    // line: a polite live region of the window, out of sight.
    announcer: function (frame) {
      var region = frame.querySelector('.marrow-announce');
      if (!region) {
        region = document.createElement('div');
        region.className = 'marrow-announce';
        region.setAttribute('role', 'status');
        region.setAttribute('aria-live', 'polite');
        frame.append(region);
      }
      return region;
    },
    announce: function (id, lines) {
      var item = Marrow.items[id];
      var frame = item && item.element.closest('.marrow-window');
      if (!frame)
        return;
      // A new node each time, so that the same count twice is said twice.
      var said = document.createElement('p');
      said.textContent = lines === 0 ? 'No lines added'
                       : lines === 1 ? '1 line added' : lines + ' lines added';
      // Clicks answered in one task (those made before the start) are said
      // together, each of them.
      var region = Marrow.announcer(frame);
      if (Marrow.saying) {
        region.append(said);
        return;
      }
      region.replaceChildren(said);
      Marrow.saying = true;
      queueMicrotask(function () { Marrow.saying = false; });
    },

    // The form that the page shows before the program runs (build/form_markup.cpp
    // writes it from the definition when the site is built): the program's
    // first form and its controls take over those elements, so that nothing
    // moves or flashes; items[id].early is the element taken over.
    takeEarly: function (kind, owner) {
      var place = owner ? owner.early && owner.taken++ : 'form';
      var root = owner ? owner.early : document;
      var early = root && place !== undefined &&
                  root.querySelector('[data-marrow-early="' + place + '"]');
      var tag = kind === MarrowKind.Form ? 'SECTION'
              : kind === MarrowKind.Memo ? 'TEXTAREA' : 'BUTTON';
      if (!early || early.tagName !== tag)
        return null;
      early.removeAttribute('data-marrow-early');
      return early;
    },
    // A part of the form: the early form's own, or a new one.
    part: function (early, selector, tag) {
      return (early && early.querySelector(selector)) || document.createElement(tag);
    },
    // The program has started: what it did not take over goes, and what the
    // user did before is done again, in order (index.html keeps it).
    started: function () {
      document.querySelectorAll('[data-marrow-early]').forEach(function (early) {
        early.remove();
      });
      var input = window.marrowEarlyInput || [];
      window.marrowEarlyInput = null;
      Marrow.replay(input);
    },
    // Each click as now: its lines go in at once, after what was typed before
    // it. Each edit of a memo where it was made in the text that the user saw
    // then, which had none of those lines, and into the memo's undo, as if
    // made now. `anchors` are where in that text each click's lines went.
    replay: function (input) {
      var memos = [];
      for (var id in Marrow.items) {
        var item = Marrow.items[id];
        if (item.kind === MarrowKind.Memo && item.replay)
          memos.push({item: item, anchors: []});
      }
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
            Marrow.flush(memo.item);
            return memo.item.element.value.length;
          });
          done.button.click();
          memos.forEach(function (memo, i) {
            Marrow.flush(memo.item);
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
        Marrow.linesReplaced(item, element.value, from, edit.removed, edit.inserted);
        element.setRangeText(done.inserted, from, to, 'end');
        item.known = element.value;
        Marrow.record(item, edit, done.kind);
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
        Marrow.send(item.id, MarrowEvent.Edited);
      });
      // The selection where the user left it.
      memos.forEach(function (memo) {
        var selection = memo.item.replay.selection;
        memo.item.element.setSelectionRange(place(memo, selection[0], false),
                                            place(memo, selection[1], false), selection[2]);
        memo.item.replay = null;
      });
    },

    makeForm: function (item) {
      var early = item.early;
      item.taken = 0;
      var frame = early || document.createElement('section');
      frame.className = 'marrow-window';
      frame.hidden = !early;
      var bar = Marrow.part(early, '.marrow-titlebar', 'div');
      bar.className = 'marrow-titlebar';
      var icon = Marrow.part(early, '.marrow-icon', 'img');
      icon.className = 'marrow-icon';
      icon.alt = '';
      icon.src = Marrow.iconUrl || 'marrow-32.png';
      var caption = Marrow.part(early, '.marrow-caption', 'h1');
      caption.className = 'marrow-caption';
      caption.id = 'marrow-caption-' + item.id;
      var close = Marrow.part(early, '.marrow-close', 'button');
      close.type = 'button';
      close.className = 'marrow-close';
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u2715';
      close.addEventListener('click', function () { Marrow.send(item.id, MarrowEvent.CloseBox); });
      var client = Marrow.part(early, '.marrow-client', 'div');
      client.className = 'marrow-client';
      frame.setAttribute('aria-labelledby', caption.id);
      if (!early) {
        bar.append(icon, caption, close);
        frame.append(bar, client);
        Marrow.desktop().append(frame);
      }
      client.addEventListener('keydown', function (event) { Marrow.key(item, event); });
      client.addEventListener('keyup', function (event) { Marrow.keyUp(event); });
      item.early = early && client;
      item.frame = frame;
      item.caption = caption;
      item.icon = icon;
      return client;
    },

    makeMemo: function (item) {
      var memo = item.early || document.createElement('textarea');
      memo.className = 'marrow-memo';
      memo.spellcheck = false;
      memo.setAttribute('autocomplete', 'off');
      item.pending = [];
      // The user's own edits go in after the lines held back so far.
      var flush = function () { Marrow.flush(item); };
      memo.addEventListener('beforeinput', flush);
      memo.addEventListener('keydown', flush);
      memo.addEventListener('pointerdown', flush);
      memo.addEventListener('focus', flush);
      memo.addEventListener('input', function () { Marrow.send(item.id, MarrowEvent.Edited); });
      Marrow.keepUndo(item, memo);
      // What the page's code panel asks of a line (marrow-code.js): the
      // code that appended it ({file, line}, or null for the user's own),
      // and back, the lines that a line of code appended.
      memo.marrowSiteOf = function (line) {
        var site = Marrow.items[item.id] === item && Marrow.siteOf(item, line);
        return site ? Marrow.sites[site] : null;
      };
      memo.marrowLinesOf = function (file, line) {
        return Marrow.items[item.id] === item ? Marrow.linesOf(item, file, line) : [];
      };
      return memo;
    },

    makeButton: function (item) {
      var button = item.early || document.createElement('button');
      button.type = 'button';
      button.className = 'marrow-button';
      // The caption in a box of its own, whose size is the text's (fitText).
      if (!button.querySelector('.marrow-button-text')) {
        var text = document.createElement('span');
        text.className = 'marrow-button-text';
        button.replaceChildren(text);
      }
      button.addEventListener('click', function () { Marrow.send(item.id, MarrowEvent.Clicked); });
      return button;
    },

    // Text that the reader's settings make larger or wider than the form was
    // drawn for (a minimum font size, more space between letters and words)
    // would be cut off in the buttons: then the form's places and sizes grow
    // round the text, all by the least factor that fits every caption, as a
    // desktop form grows with a larger system font.
    fitText: function (item) {
      var client = item.element;
      var controls = [client].concat(Array.prototype.slice.call(client.children));
      // How much wider or taller than its button's content box a caption
      // is, at most: the text's own box, beside what a button draws round it.
      var overflow = function () {
        var more = 1;
        client.querySelectorAll('.marrow-button').forEach(function (button) {
          var box = button.getBoundingClientRect();
          if (box.width === 0 || button.offsetWidth === 0)
            return;
          var range = document.createRange();
          range.selectNodeContents(button);
          var text = range.getBoundingClientRect();
          var style = getComputedStyle(button);
          var scale = box.width / button.offsetWidth;
          var width = button.clientWidth - parseFloat(style.paddingLeft) -
                      parseFloat(style.paddingRight);
          more = Math.max(more, text.width / (width * scale),
                          text.height / (button.clientHeight * scale));
        });
        return more;
      };
      if (!item.drawn) {
        if (overflow() <= 1)
          return;
        item.drawn = controls.map(function (element) {
          return ['left', 'top', 'width', 'height'].map(function (side) {
            return parseFloat(element.style[side]) || 0;
          });
        });
      }
      var apply = function (fit) {
        controls.forEach(function (element, i) {
          var drawn = item.drawn[i];
          if (!drawn)
            return;
          ['left', 'top', 'width', 'height'].forEach(function (side, at) {
            if (i > 0 || at >= 2)
              element.style[side] = drawn[at] * fit + 'px';
          });
        });
        item.frame.style.setProperty('--marrow-client-width', item.drawn[0][2] * fit + 'px');
      };
      var fit = 1;
      for (var round = 0; round < 3; ++round) {
        apply(fit);
        var more = overflow();
        if (more <= 1)
          return;
        fit = Math.ceil(fit * more * 100) / 100;
      }
      apply(fit);
    },
    // Fits the form's text again whenever a caption's text changes its size:
    // a font that arrives, a reader's style put in at any time (a minimum
    // font size, text spacing), and a zoom, which may change what the
    // browser's minimum font size makes of the text.
    watchText: function (item) {
      var again = function () {
        if (Marrow.items[item.id])
          Marrow.fitText(item);
      };
      if (!item.textWatch && typeof ResizeObserver === 'function') {
        item.textWatch = new ResizeObserver(again);
        var zoom = function () {
          matchMedia('(resolution: ' + devicePixelRatio + 'dppx)')
            .addEventListener('change', function () {
              again();
              zoom();
            }, {once: true});
        };
        zoom();
      }
      if (item.textWatch)
        item.element.querySelectorAll('.marrow-button-text').forEach(function (text) {
          item.textWatch.observe(text);
        });
      Marrow.fitText(item);
    },

    // The controls of a form, in its tab order (the order of the elements).
    tabbable: function (client) {
      return Array.prototype.filter.call(client.children, function (element) {
        return !element.disabled && !element.hidden;
      });
    },

    // The keys of a dialog: Tab and Shift+Tab walk the form's tab order,
    // Enter and Space press a focused button, Ctrl+A selects all of a
    // memo's text.
    key: function (item, event) {
      var target = event.target;
      var button = target.tagName === 'BUTTON';
      var plain = !event.ctrlKey && !event.altKey && !event.metaKey;
      if (event.key === 'Tab' && plain) {
        // Past the form's first or last stop the page's own order goes on,
        // back to the close box or on to what follows the window: the page
        // holds more than the window, and a cycle inside it would keep the
        // keyboard there.
        var order = Marrow.tabbable(item.element);
        var at = order.indexOf(target);
        var next = at + (event.shiftKey ? -1 : 1);
        if (at < 0 || next < 0 || next >= order.length)
          return;
        event.preventDefault();
        order[next].focus();
      } else if (button && plain && event.key === 'Enter') {
        event.preventDefault();
        if (!event.repeat)
          target.click();
      } else if (button && plain && event.key === ' ') {
        // Pressed on release, as a push button is.
        event.preventDefault();
        target.dataset.pressed = '1';
      } else if (target.tagName === 'TEXTAREA' && (event.ctrlKey || event.metaKey) &&
                 !event.altKey && !event.shiftKey && (event.key === 'a' || event.key === 'A')) {
        event.preventDefault();
        target.select();
      }
    },
    keyUp: function (event) {
      var target = event.target;
      if (event.key === ' ' && target.tagName === 'BUTTON' && target.dataset.pressed) {
        event.preventDefault();
        delete target.dataset.pressed;
        target.click();
      }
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
      if (item.pendingSites)
        Marrow.linesAppended(item, memo.value);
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

    // The user's undo. The browser's own history of a text area is emptied by
    // every change that a script makes (the program's lines), and a change put
    // into it would be undone with the user's. So the memo keeps the user's
    // edits itself, each as the text it replaced at its place: the program only
    // appends after every earlier edit, so their places stay right, and an undo
    // or redo never touches the program's lines.
    keepUndo: function (item, memo) {
      item.known = memo.value;
      item.undone = [];
      item.redone = [];
      item.typing = null;
      memo.addEventListener('beforeinput', function (event) {
        if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
          event.preventDefault();
          Marrow.history(item, event.inputType === 'historyUndo');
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
          Marrow.history(item, undo);
        }
      });
      memo.addEventListener('input', function (event) { Marrow.edited(item, event.inputType); });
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
      var tail = Marrow.common(before, after, tailLimit, tailLimit, true);
      var limit = item.hint == null ? shorter - tail : Math.min(shorter - tail, item.hint);
      var at = Marrow.common(before, after, limit, item.hint || 0, false);
      item.hint = null;
      var end = after.length - tail;
      var removedEnd = before.length - tail;
      var edit = {at: at, removed: before.slice(at, removedEnd), inserted: after.slice(at, end)};
      if (edit.removed === '' && edit.inserted === '')
        return;
      Marrow.linesReplaced(item, before, edit.at, edit.removed, edit.inserted);
      Marrow.record(item, edit, kind);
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
    history: function (item, undo) {
      Marrow.flush(item);
      var from = undo ? item.undone : item.redone;
      var edit = from.pop();
      if (!edit)
        return;
      var memo = item.element;
      var gone = undo ? edit.inserted : edit.removed;
      var back = undo ? edit.removed : edit.inserted;
      Marrow.linesReplaced(item, memo.value, edit.at, gone, back);
      memo.setRangeText(back, edit.at, edit.at + gone.length, 'start');
      memo.setSelectionRange(edit.at, edit.at + back.length);
      item.known = memo.value;
      item.typing = null;
      (undo ? item.redone : item.undone).push(edit);
      Marrow.send(item.id, MarrowEvent.Edited);
    },
    // Each memo line's site, kept in step with the text: item.sites holds a
    // site number per line (Uint16Array, item.siteCount of it in use), null
    // while no line has one (nothing is kept before a line with a site comes,
    // nor ever in a build without sites). The lines held back have theirs in
    // item.pendingSites (one per line: an append is one line).
    newlines: function (text, from, to) {
      var count = 0;
      for (var at = text.indexOf('\n', from); at !== -1 && at < to; at = text.indexOf('\n', at + 1))
        ++count;
      return count;
    },
    siteRoom: function (item, count) {
      if (item.sites && item.sites.length >= count)
        return;
      var room = new Uint16Array(Math.max(count, item.sites ? item.sites.length * 2 : 64));
      if (item.sites)
        room.set(item.sites.subarray(0, item.siteCount));
      item.sites = room;
    },
    // The lines held back go in after the text's own (text: the memo's
    // text before them).
    linesAppended: function (item, text) {
      var added = item.pendingSites;
      item.pendingSites = null;
      if (!item.sites) {
        item.siteCount = text === '' ? 0 : Marrow.newlines(text, 0, text.length) + 1;
        Marrow.siteRoom(item, item.siteCount);
      }
      Marrow.siteRoom(item, item.siteCount + added.length);
      item.sites.set(added, item.siteCount);
      item.siteCount += added.length;
    },
    // The user replaced removed by inserted at `at` of text: the lines it
    // touches become theirs (no site), those after it move with it.
    linesReplaced: function (item, text, at, removed, inserted) {
      if (!item.sites)
        return;
      var first = Marrow.newlines(text, 0, at);
      var gone = text === '' ? 0 : Marrow.newlines(removed, 0, removed.length) + 1;
      var come = Marrow.newlines(inserted, 0, inserted.length) + 1;
      if (text.length - removed.length + inserted.length === 0)
        come = 0;
      var after = item.siteCount - first - gone;
      var count = first + come + Math.max(after, 0);
      Marrow.siteRoom(item, count);
      if (after > 0)
        item.sites.copyWithin(first + come, first + gone, item.siteCount);
      item.sites.fill(0, first, first + come);
      item.siteCount = count;
    },
    // The site number of a line; 0 for a line of the user's.
    siteOf: function (item, line) {
      Marrow.flush(item);
      return item.sites && line >= 0 && line < item.siteCount ? item.sites[line] : 0;
    },
    // The lines whose site is at file and line of the code.
    linesOf: function (item, file, line) {
      Marrow.flush(item);
      var wanted = [];
      for (var id in Marrow.sites)
        if (Marrow.sites[id].file === file && Marrow.sites[id].line === line)
          wanted.push(Number(id));
      var found = [];
      for (var i = 0; item.sites && i < item.siteCount; ++i)
        if (wanted.indexOf(item.sites[i]) >= 0)
          found.push(i);
      return found;
    },

    flushAll: function () {
      for (var id in Marrow.items) {
        var item = Marrow.items[id];
        if (item.kind === MarrowKind.Memo)
          Marrow.flush(item);
      }
    },
    // The browser's next frame: the memos' lines held back go in, and a memo
    // that got lines shows its end.
    paint: function () {
      Marrow.paintRequested = false;
      clearTimeout(Marrow.paintTimer);
      Marrow.paintTimer = null;
      for (var id in Marrow.items) {
        var item = Marrow.items[id];
        if (item.kind !== MarrowKind.Memo)
          continue;
        Marrow.flush(item);
        if (item.scroll) {
          item.scroll = false;
          item.element.scrollTop = item.element.scrollHeight;
        }
      }
    },
    requestPaint: function () {
      if (!Marrow.watchingVisibility) {
        Marrow.watchingVisibility = true;
        document.addEventListener('visibilitychange', Marrow.whileHidden);
      }
      if (Marrow.paintRequested)
        return;
      Marrow.paintRequested = true;
      requestAnimationFrame(Marrow.paint);
      Marrow.whileHidden();
    },
    whileHidden: function () {
      if (document.hidden && Marrow.paintRequested && Marrow.paintTimer === null)
        Marrow.paintTimer = setTimeout(Marrow.paint, Marrow.HIDDEN_FLUSH_MS);
    },
    lines: function (item) {
      Marrow.flush(item);
      var text = item.element.value;
      if (text === '')
        return 0;
      var lines = 1;
      for (var at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1))
        ++lines;
      return lines;
    },
    remove: function (id) {
      var item = Marrow.items[id];
      if (!item)
        return;
      delete Marrow.items[id];
      if (item.textWatch)
        item.textWatch.disconnect();
      (item.frame || item.element).remove();
    },

    errorBox: function (text) {
      Marrow.boxes.push(text);
      if (!Marrow.box)
        Marrow.nextBox();
    },
    nextBox: function () {
      if (Marrow.boxes.length === 0) {
        Marrow.box = null;
        if (Marrow.endedWith !== null)
          Marrow.showEnded();
        return;
      }
      var text = Marrow.boxes.shift();
      var box = document.createElement('dialog');
      box.className = 'marrow-box';
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-labelledby', 'marrow-box-title');
      box.setAttribute('aria-describedby', 'marrow-box-text');
      box.innerHTML =
        '<h2 id="marrow-box-title" class="marrow-box-title">Marrow</h2>' +
        '<div class="marrow-box-body">' +
        '<svg class="marrow-error-icon" role="img" aria-label="Error" viewBox="0 0 32 32" ' +
        'width="32" height="32"><circle cx="16" cy="16" r="15" fill="#c42b1c"/>' +
        '<path d="M10 10l12 12M22 10L10 22" stroke="#fff" stroke-width="3" ' +
        'stroke-linecap="round"/></svg>' +
        '<p id="marrow-box-text" class="marrow-box-text"></p></div>' +
        '<div class="marrow-box-buttons">' +
        '<button type="button" class="marrow-button marrow-ok">OK</button></div>';
      box.querySelector('.marrow-box-text').textContent = text;
      // Answered by OK (a click, Enter or Space on it) at once; by Escape
      // once the browser has closed it.
      var ok = box.querySelector('.marrow-ok');
      ok.addEventListener('click', function () {
        box.close();
        Marrow.closeBox(box);
      });
      // As a message box: Enter answers it wherever its focus is, and a click
      // beside it (on the inert page) leaves the focus where it was.
      box.addEventListener('keydown', function (event) {
        if (event.key === 'Enter' && event.target.tagName !== 'BUTTON') {
          event.preventDefault();
          ok.click();
        }
      });
      box.addEventListener('mousedown', function (event) {
        if (event.target === box)
          event.preventDefault();
      });
      box.addEventListener('close', function () { Marrow.closeBox(box); });
      document.body.append(box);
      Marrow.box = box;
      box.showModal();
      ok.focus();
    },

    closeBox: function (box) {
      if (Marrow.box !== box)
        return;
      box.remove();
      Marrow.nextBox();
    },

    ended: function (code) {
      Marrow.endedWith = code;
      if (!Marrow.box)
        Marrow.showEnded();
    },
    showEnded: function () {
      var status = document.getElementById('marrow-status');
      if (!status) {
        status = document.createElement('div');
        status.id = 'marrow-status';
        Marrow.desktop().append(status);
      }
      var said = document.createElement('h1');
      said.className = 'marrow-ended-text';
      said.textContent = 'Marrow has ended (exit code ' + Marrow.endedWith + ').';
      var again = document.createElement('button');
      again.type = 'button';
      again.className = 'marrow-button marrow-again';
      again.textContent = 'Start again';
      again.addEventListener('click', function () { location.reload(); });
      status.className = 'marrow-ended';
      status.replaceChildren(said, again);
      status.hidden = false;
      document.title = 'Marrow has ended';
    },
  },

  marrow_element_new: function (kind, parent) {
    var owner = Marrow.items[parent];
    var item = {id: ++Marrow.next, kind: kind};
    item.early = Marrow.takeEarly(kind, owner && owner.kind === MarrowKind.Form ? owner : null);
    item.element = kind === MarrowKind.Form ? Marrow.makeForm(item)
                 : kind === MarrowKind.Memo ? Marrow.makeMemo(item)
                                            : Marrow.makeButton(item);
    if (owner && owner.kind === MarrowKind.Form && !item.early)
      owner.element.append(item.element);
    Marrow.items[item.id] = item;
    return item.id;
  },
  marrow_element_remove: function (id) { Marrow.remove(id); },
  marrow_element_name: function (id, name) {
    var item = Marrow.items[id];
    name = UTF8ToString(name);
    item.element.id = name;
    // A screen reader names a button by its caption; a memo by its name.
    if (item.kind === MarrowKind.Memo)
      item.element.setAttribute('aria-label', name);
  },
  marrow_element_bounds: function (id, left, top, width, height) {
    var style = Marrow.items[id].element.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
  },
  marrow_element_color: function (id, color) {
    Marrow.items[id].element.style.backgroundColor = UTF8ToString(color);
  },
  marrow_element_text: function (id, text) {
    var item = Marrow.items[id];
    text = UTF8ToString(text);
    if (item.kind === MarrowKind.Form) {
      item.caption.textContent = text;
      // The form's caption first, as a list of tabs or windows shows it.
      document.title = text ? text + ' \u2013 Marrow' : 'Marrow';
    } else if (item.kind === MarrowKind.Memo) {
      // The early memo shows the definition's text, and what the user typed
      // into it since: the text goes back to the definition's, and the
      // user's edits are done again once the program runs (replay), in
      // order with the clicks made meanwhile.
      var early = item.early;
      item.early = null;
      var memo = item.element;
      item.replay = early && early.defaultValue === text &&
                    {seen: text.length,
                     selection: [memo.selectionStart, memo.selectionEnd, memo.selectionDirection]};
      item.pending = [];
      item.pendingSites = null;
      item.sites = null;
      item.siteCount = 0;
      item.element.value = text;
      // A new text starts with the caret at its beginning, as on the desktop
      // (setting the value puts it at the end).
      item.element.setSelectionRange(0, 0);
      item.scroll = false;
      // ... and with nothing to undo.
      item.known = item.element.value;
      item.undone = [];
      item.redone = [];
      item.typing = null;
    } else {
      item.element.querySelector('.marrow-button-text').textContent = text;
    }
  },
  marrow_form_show: function (id, shown) {
    var item = Marrow.items[id];
    item.frame.hidden = !shown;
    if (shown) {
      Marrow.announcer(item.frame);
      Marrow.watchText(item);
    }
    var status = document.getElementById('marrow-status');
    if (shown && status)
      status.hidden = true;
  },
  marrow_form_position: function (id, left, top) {
    var style = Marrow.items[id].frame.style;
    style.left = left + 'px';
    style.top = top + 'px';
  },
  marrow_form_client_size: function (id, width, height) {
    var item = Marrow.items[id];
    var style = item.element.style;
    style.width = width + 'px';
    style.height = height + 'px';
    // What the style scales the window by to fit a narrow screen.
    item.frame.style.setProperty('--marrow-client-width', width + 'px');
  },
  marrow_form_font: function (id, family, size, cell) {
    var item = Marrow.items[id];
    family = UTF8ToString(family);
    // Where the reader has not the definition's font, one that the page's
    // style (marrow-window.css) names for it, of the same width or a little less.
    var fallbacks = getComputedStyle(document.documentElement)
                        .getPropertyValue('--marrow-fallback-fonts').trim() || 'sans-serif';
    var families = (family ? '"' + family.replace(/["\\]/g, '') + '", ' : '') + fallbacks;
    var style = item.frame.style;
    style.fontFamily = families;
    if (size > 0 && cell) {
      // The whole cell: the font size whose ascent and descent fill it.
      var context = document.createElement('canvas').getContext('2d');
      context.font = '100px ' + families;
      var metrics = context.measureText('Mg');
      var height = metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent;
      if (height > 0)
        size = size * 100 / height;
    }
    if (size > 0)
      style.fontSize = size + 'px';
  },
  marrow_form_tab_order: function (id, ids, count) {
    var client = Marrow.items[id].element;
    var at = 0;
    for (var i = 0; i < count; ++i) {
      var control = Marrow.items[HEAP32[(ids >> 2) + i]];
      if (!control)
        continue;
      // Moved only when out of order: a moved element loses the focus.
      if (client.children[at] !== control.element)
        client.insertBefore(control.element, client.children[at] || null);
      ++at;
    }
  },
  marrow_memo_append: function (id, text, site) {
    var item = Marrow.items[id];
    item.pending.push(UTF8ToString(text));
    // Sites are kept from the first line that has one.
    if (site && !item.pendingSites && !item.sites)
      item.pendingSites = new Array(item.pending.length - 1).fill(0);
    if (item.pendingSites || item.sites)
      (item.pendingSites = item.pendingSites || []).push(site);
    ++Marrow.appended;
    Marrow.requestPaint();
  },
  marrow_memo_lines: function (id) { return Marrow.lines(Marrow.items[id]); },
  marrow_memo_site: function (id, line) { return Marrow.siteOf(Marrow.items[id], line); },
  marrow_site: function (site, file, length, line) {
    Marrow.sites[site] = {file: UTF8ToString(file, length), line: line};
  },
  marrow_memo_flush: function () { Marrow.flushAll(); },
  marrow_later: function (token) {
    setTimeout(function () { Module['_marrow_run_later'](token); }, 0);
  },
  marrow_icon: function (png, size) {
    var url = URL.createObjectURL(new Blob([HEAPU8.slice(png, png + size)], {type: 'image/png'}));
    var probe = new Image();
    probe.onload = function () {
      Marrow.iconUrl = url;
      var link = document.querySelector('link[rel="icon"]');
      if (!link) {
        link = document.createElement('link');
        link.rel = 'icon';
        document.head.append(link);
      }
      link.href = url;
      for (var id in Marrow.items)
        if (Marrow.items[id].icon)
          Marrow.items[id].icon.src = url;
    };
    probe.src = url;
  },
  marrow_error_box: function (text) { Marrow.errorBox(UTF8ToString(text)); },
  marrow_ended: function (code) { Marrow.ended(code); },
};

// Every function that the C++ side calls needs the page's side.
Object.keys(LibraryMarrow).forEach(function (name) {
  if (name.startsWith('marrow_') && typeof LibraryMarrow[name] === 'function')
    LibraryMarrow[name + '__deps'] = ['$Marrow'];
});

mergeInto(LibraryManager.library, LibraryMarrow);
