// What the page does that a click does not need (the service worker, the code
// panel, the tab's icon) waits until the first click is answered: until the
// frame after it, which paints its lines, is over. A visitor who does not
// click gets it once the browser is idle, a second after the program's start
// (two at most): soon, and rarely during a first click, which mostly comes
// within that second, or before the start (then it is done at the start).
mergeInto(LibraryManager.library, {
  $MarrowSettled__postset: "Module['whenSettled'] = MarrowSettled.then;" +
                           'if (ENVIRONMENT_IS_WEB) addOnPostRun(MarrowSettled.started);',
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
