// The page's side of Page.h: what the C++ side calls, by element number. The
// kinds of element and the user's events are numbered as the build writes
// them for both sides (MarrowKind, MarrowEvent). Nothing of it is handed to
// the page's other scripts but a memo line's site (sites.js): the tests reach
// the rest through testing/marrow_testing.js.
var LibraryMarrowCalls = {
  marrow_element_new: function (kind, parent) { return MarrowElements.create(kind, parent); },
  marrow_element_remove: function (id) { MarrowElements.remove(id); },
  marrow_element_name: function (id, name) {
    var item = MarrowElements.items[id];
    name = UTF8ToString(name);
    item.element.id = name;
    // A screen reader names a button by its caption; a memo by its name.
    if (item.kind === MarrowKind.Memo)
      item.element.setAttribute('aria-label', name);
  },
  marrow_element_bounds: function (id, left, top, width, height) {
    var style = MarrowElements.items[id].element.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
  },
  marrow_element_color: function (id, color) {
    MarrowElements.items[id].element.style.backgroundColor = UTF8ToString(color);
  },
  marrow_element_text: function (id, text) {
    var item = MarrowElements.items[id];
    text = UTF8ToString(text);
    if (item.kind === MarrowKind.Form) {
      item.caption.textContent = text;
      // The form's caption first, as a list of tabs or windows shows it.
      document.title = text ? text + ' \u2013 Marrow' : 'Marrow';
    } else if (item.kind === MarrowKind.Memo) {
      // The early memo shows the definition's text, and what the user typed
      // into it since: the text goes back to the definition's, and the
      // user's edits are done again once the program runs (early_input.js),
      // in order with the clicks made meanwhile.
      var early = item.early;
      item.early = null;
      var memo = item.element;
      item.replay = early && early.defaultValue === text &&
                    {seen: text.length,
                     selection: [memo.selectionStart, memo.selectionEnd, memo.selectionDirection]};
      MarrowLines.reset(item);
      memo.value = text;
      // A new text starts with the caret at its beginning, as on the desktop
      // (setting the value puts it at the end), and with nothing to undo.
      memo.setSelectionRange(0, 0);
      MarrowHistory.reset(item, memo.value);
    } else {
      item.element.querySelector('.marrow-button-text').textContent = text;
    }
  },
  marrow_form_show: function (id, shown) {
    var item = MarrowElements.items[id];
    item.frame.hidden = !shown;
    if (shown) {
      MarrowAnnounce.region(item.frame);
      MarrowFitText.watch(item);
    }
    var status = document.getElementById('marrow-status');
    if (shown && status)
      status.hidden = true;
  },
  marrow_form_position: function (id, left, top) {
    var style = MarrowElements.items[id].frame.style;
    style.left = left + 'px';
    style.top = top + 'px';
  },
  marrow_form_client_size: function (id, width, height) {
    var item = MarrowElements.items[id];
    var style = item.element.style;
    style.width = width + 'px';
    style.height = height + 'px';
    // What the style scales the window by to fit a narrow screen.
    item.frame.style.setProperty('--marrow-client-width', width + 'px');
  },
  marrow_form_font: function (id, family, size, cell) {
    var item = MarrowElements.items[id];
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
    var client = MarrowElements.items[id].element;
    var at = 0;
    for (var i = 0; i < count; ++i) {
      var control = MarrowElements.items[HEAP32[(ids >> 2) + i]];
      if (!control)
        continue;
      // Moved only when out of order: a moved element loses the focus.
      if (client.children[at] !== control.element)
        client.insertBefore(control.element, client.children[at] || null);
      ++at;
    }
  },
  marrow_memo_append: function (id, text) {
    MarrowLines.append(MarrowElements.items[id], UTF8ToString(text));
  },
  marrow_memo_lines: function (id) { return MarrowLines.count(MarrowElements.items[id]); },
  marrow_memo_flush: function () { MarrowLines.flushAll(); },
  marrow_later: function (token) {
    setTimeout(function () { Module['_marrow_run_later'](token); }, 0);
  },
  // Made once the first click is answered (MarrowSettled); until then the
  // page shows the site's own copy of it.
  marrow_icon: function (png, size) {
    var bytes = HEAPU8.slice(png, png + size);
    MarrowSettled.then(function () { MarrowElements.icon(bytes); });
  },
  marrow_error_box: function (text) { MarrowBoxes.error(UTF8ToString(text)); },
  marrow_ended: function (code) { MarrowBoxes.ended(code); },
};

// Every call needs the whole page's side; the early input is done again
// once the program has started (early_input.js).
Object.keys(LibraryMarrowCalls).forEach(function (name) {
  LibraryMarrowCalls[name + '__deps'] = ['$MarrowKind', '$MarrowElements', '$MarrowLines',
                                         '$MarrowSites', '$MarrowHistory', '$MarrowFitText',
                                         '$MarrowAnnounce', '$MarrowBoxes', '$MarrowEarlyInput',
                                         '$MarrowSettled'];
});

mergeInto(LibraryManager.library, LibraryMarrowCalls);
