// The keys of a dialog: Tab and Shift+Tab walk the form's tab order, Enter
// and Space press a focused button, Ctrl+A selects all of a memo's text.
mergeInto(LibraryManager.library, {
  $MarrowKeys: {
    // The controls of a form's client area, in its tab order (the order of
    // the elements).
    tabbable: function (client) {
      return Array.prototype.filter.call(client.children, function (element) {
        return !element.disabled && !element.hidden;
      });
    },
    key: function (client, event) {
      var target = event.target;
      var button = target.tagName === 'BUTTON';
      var plain = !event.ctrlKey && !event.altKey && !event.metaKey;
      if (event.key === 'Tab' && plain) {
        // Past the form's first or last stop the page's own order goes on,
        // back to the close box or on to what follows the window: the page
        // holds more than the window, and a cycle inside it would keep the
        // keyboard there.
        var order = MarrowKeys.tabbable(client);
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
  },
});
