// The layer's windows as the page's own elements, known to the C++ side by
// number: each an item {id, kind, element, ...}, where the element is the
// control itself, or a form's client area (whose window, title bar and all,
// is item.frame). What the other parts of the page keep of an element they
// keep on its item, which they are handed.
mergeInto(LibraryManager.library, {
  $MarrowElements__deps: ['$MarrowKind', '$MarrowEvent', '$MarrowAnnounce', '$MarrowKeys',
                          '$MarrowLines', '$MarrowHistory'],
  $MarrowElements: {
    items: {},
    next: 0,
    // Lines that the program has added since the page started: a click's
    // count is the difference.
    appended: 0,
    // The tab's icon once the program has given its own (marrow_icon).
    iconUrl: null,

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
      if (event === MarrowEvent.Clicked && item)
        MarrowAnnounce.said(item, MarrowElements.appended - before);
    },

    // The form that the page shows before the program runs (form_markup.cpp
    // writes it from the definition when the site is built): the program's
    // first form and its controls take over those elements, so that nothing
    // moves or flashes; item.early is the element taken over.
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

    makeForm: function (item) {
      var early = item.early;
      item.taken = 0;
      var frame = early || document.createElement('section');
      frame.className = 'marrow-window';
      frame.hidden = !early;
      var part = MarrowElements.part;
      var bar = part(early, '.marrow-titlebar', 'div');
      bar.className = 'marrow-titlebar';
      var icon = part(early, '.marrow-icon', 'img');
      icon.className = 'marrow-icon';
      icon.alt = '';
      icon.src = MarrowElements.iconUrl || 'marrow-32.png';
      var caption = part(early, '.marrow-caption', 'h1');
      caption.className = 'marrow-caption';
      caption.id = 'marrow-caption-' + item.id;
      var close = part(early, '.marrow-close', 'button');
      close.type = 'button';
      close.className = 'marrow-close';
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u2715';
      close.addEventListener('click', function () {
        MarrowElements.send(item.id, MarrowEvent.CloseBox);
      });
      var client = part(early, '.marrow-client', 'div');
      client.className = 'marrow-client';
      frame.setAttribute('aria-labelledby', caption.id);
      if (!early) {
        bar.append(icon, caption, close);
        frame.append(bar, client);
        MarrowElements.desktop().append(frame);
      }
      client.addEventListener('keydown', function (event) { MarrowKeys.key(client, event); });
      client.addEventListener('keyup', MarrowKeys.keyUp);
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

    makeButton: function (item) {
      var button = item.early || document.createElement('button');
      button.type = 'button';
      button.className = 'marrow-button';
      // The caption in a box of its own, whose size is the text's (fit_text.js).
      if (!button.querySelector('.marrow-button-text')) {
        var text = document.createElement('span');
        text.className = 'marrow-button-text';
        button.replaceChildren(text);
      }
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
      item.element = kind === MarrowKind.Form ? MarrowElements.makeForm(item)
                   : kind === MarrowKind.Memo ? MarrowElements.makeMemo(item)
                                              : MarrowElements.makeButton(item);
      if (form && !item.early)
        form.element.append(item.element);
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
