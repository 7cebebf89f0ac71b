// What the tests' programs reach of the page's side (page/) besides what
// the page itself uses: linked into the tests' programs alone, so that the
// site's page carries none of it. The C++ driver takes it as one object
// (marrow_testing_hooks, an emscripten::val).
var LibraryMarrowTesting = {
  $MarrowTesting__deps: ['$MarrowElements', '$MarrowLines', '$MarrowBoxes', '$MarrowEvent'],
  $MarrowTesting__postset: 'MarrowElements.unwritten = MarrowTesting.written;',
  $MarrowTesting: {
    // The test page has no markup written beforehand: each element's comes
    // from the one writer of its shape (written_markup.cpp), into parent
    // (none for a control of no form).
    written: function (kind, parent) {
      var holder = document.createElement('template');
      holder.innerHTML = UTF8ToString(Module['_marrow_testing_markup'](kind));
      var element = holder.content.firstElementChild;
      if (parent)
        parent.append(element);
      return element;
    },
    // What the page knows of an element: {kind, element, frame, caption, ...}.
    item: function (id) { return MarrowElements.items[id]; },
    element: function (id) {
      var item = MarrowElements.items[id];
      return item ? item.element : null;
    },
    // The memo's text as the user sees it once the next frame is drawn.
    text: function (id) {
      var item = MarrowElements.items[id];
      MarrowLines.flush(item);
      return item.element.value;
    },
    // What the browser's next frame does, now.
    paintNow: function () { MarrowLines.paint(); },
    // The error box on the page (a <dialog>), or null.
    box: function () { return MarrowBoxes.box; },
    // Removes an element as something outside the layer would, and tells the
    // C++ side about it and every element inside.
    removeFromOutside: function (id) {
      var items = MarrowElements.items;
      var item = items[id];
      if (!item)
        return;
      var root = item.frame || item.element;
      var gone = [];
      for (var other in items) {
        var candidate = items[other];
        if (root.contains(candidate.frame || candidate.element))
          gone.push(Number(other));
      }
      root.remove();
      gone.forEach(function (number) {
        delete items[number];
        MarrowElements.send(number, MarrowEvent.Removed);
      });
    },
  },

  marrow_testing_hooks__deps: ['$MarrowTesting', '$Emval'],
  marrow_testing_hooks: function () { return Emval.toHandle(MarrowTesting); },
};

mergeInto(LibraryManager.library, LibraryMarrowTesting);
