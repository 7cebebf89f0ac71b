// Each memo line's site (the code that appended it), kept in step with the
// text: item.sites holds a site number per line (Uint16Array, item.siteCount
// of it in use), null while no line has one (nothing is kept before a line
// with a site comes, nor ever in a build without sites). The lines held back
// have theirs in item.pendingSites (one per line: an append is one line).
// The page's other scripts (the lesson's viewer) ask for a line's site
// through Module.lineSites, the one thing of the page's side handed to them.
mergeInto(LibraryManager.library, {
  $MarrowSites__deps: ['$MarrowKind', '$MarrowElements', '$MarrowLines'],
  $MarrowSites__postset: "Module['lineSites'] = MarrowSites.lineSites;",
  $MarrowSites: {
    // Where each site is (marrow_site): number -> {file, line}.
    table: {},

    reset: function (item) {
      item.pendingSites = null;
      item.sites = null;
      item.siteCount = 0;
    },
    // A line held back, with its site (0: none). Sites are kept from the
    // first line that has one.
    held: function (item, site) {
      if (site && !item.pendingSites && !item.sites)
        item.pendingSites = new Array(item.pending.length - 1).fill(0);
      if (item.pendingSites || item.sites)
        (item.pendingSites = item.pendingSites || []).push(site);
    },
    newlines: function (text, from, to) {
      var count = 0;
      for (var at = text.indexOf('\n', from); at !== -1 && at < to; at = text.indexOf('\n', at + 1))
        ++count;
      return count;
    },
    room: function (item, count) {
      if (item.sites && item.sites.length >= count)
        return;
      var room = new Uint16Array(Math.max(count, item.sites ? item.sites.length * 2 : 64));
      if (item.sites)
        room.set(item.sites.subarray(0, item.siteCount));
      item.sites = room;
    },
    // The lines held back go in after the text's own (text: the memo's
    // text before them).
    appended: function (item, text) {
      var added = item.pendingSites;
      if (!added)
        return;
      item.pendingSites = null;
      if (!item.sites) {
        item.siteCount = text === '' ? 0 : MarrowSites.newlines(text, 0, text.length) + 1;
        MarrowSites.room(item, item.siteCount);
      }
      MarrowSites.room(item, item.siteCount + added.length);
      item.sites.set(added, item.siteCount);
      item.siteCount += added.length;
    },
    // The user replaced removed by inserted at `at` of text: the lines it
    // touches become theirs (no site), those after it move with it.
    replaced: function (item, text, at, removed, inserted) {
      if (!item.sites)
        return;
      var newlines = MarrowSites.newlines;
      var first = newlines(text, 0, at);
      var gone = text === '' ? 0 : newlines(removed, 0, removed.length) + 1;
      var come = newlines(inserted, 0, inserted.length) + 1;
      if (text.length - removed.length + inserted.length === 0)
        come = 0;
      var after = item.siteCount - first - gone;
      var count = first + come + Math.max(after, 0);
      MarrowSites.room(item, count);
      if (after > 0)
        item.sites.copyWithin(first + come, first + gone, item.siteCount);
      item.sites.fill(0, first, first + come);
      item.siteCount = count;
    },
    // The site number of a line; 0 for a line of the user's.
    siteOf: function (item, line) {
      MarrowLines.flush(item);
      return item.sites && line >= 0 && line < item.siteCount ? item.sites[line] : 0;
    },
    // The lines whose site is at file and line of the code.
    linesOf: function (item, file, line) {
      MarrowLines.flush(item);
      var table = MarrowSites.table;
      var wanted = [];
      for (var id in table)
        if (table[id].file === file && table[id].line === line)
          wanted.push(Number(id));
      var found = [];
      for (var i = 0; item.sites && i < item.siteCount; ++i)
        if (wanted.indexOf(item.sites[i]) >= 0)
          found.push(i);
      return found;
    },
    // What the lesson's viewer asks of a memo's element: null for anything
    // but a memo of the program's; else a line's site ({file, line}, or null
    // for a line of the user's) and, back, the lines that a line of code
    // appended.
    lineSites: function (element) {
      var item = MarrowElements.of(MarrowKind.Memo).find(function (memo) {
        return memo.element === element;
      });
      return item ? {
        siteOf: function (line) {
          return MarrowSites.table[MarrowSites.siteOf(item, line)] || null;
        },
        linesOf: function (file, line) { return MarrowSites.linesOf(item, file, line); },
      } : null;
    },
  },
});
