// What the page does that a click does not need (the service worker, the code
// panel, the tab's icon) waits until the first click is answered: until the
// frame after it, which paints its lines, is over. A visitor who does not
// click gets it once the browser is idle, a second after the program's start
// (two at most): soon, and rarely during a first click, which mostly comes
// within that second, or before the start (then it is done at the start).
//
// From then on, until the code panel that comes after it is there, the page
// keeps what the panel shows: the button clicked last (Module.lastClicked,
// elements.js) and the memo line chosen last (Module.lastPointed: {memo,
// line}, the memo's id and its line from 0), by a click on it or Alt+Enter,
// as the panel chooses one. (A memo has no line of the program's to choose
// before a click.)
mergeInto(LibraryManager.library, {
  $MarrowSettled__postset: "Module['whenSettled'] = MarrowSettled.then;" +
                           'if (ENVIRONMENT_IS_WEB) {' +
                           '  addOnPostRun(MarrowSettled.started);' +
                           '  MarrowSettled.then(MarrowSettled.watchPointing);' +
                           '}',
  $MarrowSettled: {
    waiting: [], // null once settled
    IDLE_AFTER_MS: 1000,

    then: function (work) {
      if (MarrowSettled.waiting)
        MarrowSettled.waiting.push(work);
      else
        work();
    },
    settle: function () {
      var waiting = MarrowSettled.waiting;
      MarrowSettled.waiting = null;
      (waiting || []).forEach(function (work) {
        try {
          work();
        } catch (error) {
          console.error(error);
        }
      });
    },
    clicked: function () {
      if (!MarrowSettled.waiting || MarrowSettled.afterClick)
        return;
      MarrowSettled.afterClick = true;
      var settle = function () { setTimeout(MarrowSettled.settle, 0); };
      requestAnimationFrame(settle);
      // A hidden page has no frames.
      if (document.hidden)
        settle();
    },
    watchPointing: function () {
      var pointed = function (memo) {
        if (!Module['calledRun'] || !memo || memo.tagName !== 'TEXTAREA' ||
            !memo.closest('.marrow-window') || memo.selectionStart !== memo.selectionEnd)
          return;
        var line = memo.value.slice(0, memo.selectionStart).split('\n').length - 1;
        Module['lastPointed'] = {memo: memo.id, line: line};
      };
      document.addEventListener('click', function (event) { pointed(event.target); });
      document.addEventListener('keydown', function (event) {
        if (event.key === 'Enter' && event.altKey && !event.ctrlKey && !event.metaKey &&
            !event.shiftKey)
          pointed(event.target);
      });
    },
    started: function () {
      setTimeout(function () {
        if (window.requestIdleCallback)
          requestIdleCallback(MarrowSettled.settle, {timeout: MarrowSettled.IDLE_AFTER_MS});
        else
          MarrowSettled.settle();
      }, MarrowSettled.IDLE_AFTER_MS);
    },
  },
});
