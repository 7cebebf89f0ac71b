// A screen reader hears once per click how many lines it added, not each
// line: a polite live region of the window, out of sight.
mergeInto(LibraryManager.library, {
  $MarrowAnnounce: {
    // Set while a task's clicks are being announced.
    saying: false,

    region: function (frame) {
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
    // The lines that a click on item added.
    said: function (item, lines) {
      var frame = item.element.closest('.marrow-window');
      if (!frame)
        return;
      // A new node each time, so that the same count twice is said twice.
      var said = document.createElement('p');
      said.textContent = lines === 0 ? 'No lines added'
                       : lines === 1 ? '1 line added' : lines + ' lines added';
      // Clicks answered in one task (those made before the start) are said
      // together, each of them.
      var region = MarrowAnnounce.region(frame);
      if (MarrowAnnounce.saying) {
        region.append(said);
        return;
      }
      region.replaceChildren(said);
      MarrowAnnounce.saying = true;
      queueMicrotask(function () { MarrowAnnounce.saying = false; });
    },
  },
});
