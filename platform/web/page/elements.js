// The layer's windows as the page's own elements, known to the C++ side by
// number: each an item {id, kind, element, ...}, where the element is the
// control itself, or a form's client area (whose window, title bar and all,
// is item.frame). What the other parts of the page keep of an element they
// keep on its item, which they are handed.
mergeInto(LibraryManager.library, {
  $MarrowElements__deps: ['$MarrowKind', '$MarrowEvent', '$MarrowAnnounce', '$MarrowKeys',
                          '$MarrowLines', '$MarrowHistory', '$MarrowSettled'],
  $MarrowElements: {
    items: {},
    next: 0,
    // Lines that the program has added since the page started: a click's
    // count is the difference.
    appended: 0,
    // The tab's icon once the program has given its own (marrow_icon).
    iconUrl: null,

    // The program's icon (PNG bytes) on the tab and on each form.
    icon: function (bytes) {
      var url = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
      var probe = new Image();
      probe.onload = function () {
        MarrowElements.iconUrl = url;
        var link = document.querySelector('link[rel="icon"]');
        if (!link) {
          link = document.createElement('link');
          link.rel = 'icon';
          document.head.append(link);
        }
        link.href = url;
        MarrowElements.of(MarrowKind.Form).forEach(function (item) { item.icon.src = url; });
      };
      probe.src = url;
    },

    desktop: function () {
      return document.getElementById('desktop') || document.body;
    },
    // The items of one kind.
    of: function (kind) {
      var found = [];
      for (var id in MarrowElements.items)
        if (MarrowElements.items[id].kind === kind)
          found.push(MarrowElements.items[id]);
      return found;
    },
    send: function (id, event) {
      var before = MarrowElements.appended;
      Module['_marrow_dispatch'](id, event);
      var item = MarrowElements.items[id];
      if (event === MarrowEvent.Clicked && item) {
        MarrowLines.answered();
        MarrowAnnounce.said(item, MarrowElements.appended - before);
        Module['lastClicked'] = item.element.id;
        MarrowSettled.clicked();
      }
    },

    // The form that the page shows before the program runs (form_markup.cpp
    // writes it from the definition when the site is built): the program's
    // first form and its controls take over those elements, so that nothing
    // moves or flashes; item.early is the element taken over. The page's
    // script writes no markup of its own.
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
    // An element that the page has not: the site's page has every element of
    // the program's (form_markup.cpp writes them), the tests' pages put
    // their own writer here (testing/marrow_testing.js).
    unwritten: function () {
      throw new Error('the page has no markup for the program\'s window');
    },

    makeForm: function (item, frame) {
      var early = item.early;
      item.taken = 0;
      frame.hidden = !early;
      var icon = frame.querySelector('.marrow-icon');
      if (MarrowElements.iconUrl)
        icon.src = MarrowElements.iconUrl;
      var caption = frame.querySelector('.marrow-caption');
      caption.id = 'marrow-caption-' + item.id;
      frame.setAttribute('aria-labelledby', caption.id);
      frame.querySelector('.marrow-close').addEventListener('click', function () {
        MarrowElements.send(item.id, MarrowEvent.CloseBox);
      });
      var client = frame.querySelector('.marrow-client');
      client.addEventListener('keydown', function (event) { MarrowKeys.key(client, event); });
      client.addEventListener('keyup', MarrowKeys.keyUp);
      item.early = early && client;
      item.frame = frame;
      item.caption = caption;
      item.icon = icon;
      return client;
    },

    makeMemo: function (item, memo) {
      item.pending = [];
      // The user's own edits go in after the lines held back so far.
      var flush = function () { MarrowLines.flush(item); };
      memo.addEventListener('beforeinput', flush);
      memo.addEventListener('keydown', flush);
      memo.addEventListener('pointerdown', flush);
      memo.addEventListener('focus', flush);
      memo.addEventListener('input', function () {
        MarrowElements.send(item.id, MarrowEvent.Edited);
      });
      MarrowHistory.keep(item, memo);
      return memo;
    },

    makeButton: function (item, button) {
      button.addEventListener('click', function () {
        MarrowElements.send(item.id, MarrowEvent.Clicked);
      });
      return button;
    },

    create: function (kind, parent) {
      var owner = MarrowElements.items[parent];
      var form = owner && owner.kind === MarrowKind.Form ? owner : null;
      var item = {id: ++MarrowElements.next, kind: kind};
      item.early = MarrowElements.takeEarly(kind, form);
      var parent = form ? form.element : kind === MarrowKind.Form ? MarrowElements.desktop() : null;
      var element = item.early || MarrowElements.unwritten(kind, parent);
      item.element = kind === MarrowKind.Form ? MarrowElements.makeForm(item, element)
                   : kind === MarrowKind.Memo ? MarrowElements.makeMemo(item, element)
                                              : MarrowElements.makeButton(item, element);
      MarrowElements.items[item.id] = item;
      return item.id;
    },
    remove: function (id) {
      var item = MarrowElements.items[id];
      if (!item)
        return;
      delete MarrowElements.items[id];
      if (item.textWatch)
        item.textWatch.disconnect();
      (item.frame || item.element).remove();
    },
  },
});
