// Each memo line's site (the code that appended it) is kept by the C++ side,
// once for every backend (MemoLines): the page tells it of each edit of the
// user's as the lines it replaced, and asks it for a line's site. Nothing is
// kept here. The page's other scripts (the lesson's viewer) ask for a line's
// site through Module.lineSites, the one thing of the page's side handed to
// them.
mergeInto(LibraryManager.library, {
  $MarrowSites__deps: ['$MarrowKind', '$MarrowElements', '$MarrowLines'],
  $MarrowSites__postset: "Module['lineSites'] = MarrowSites.lineSites;",
  $MarrowSites: {
    newlines: function (text, from, to) {
      var count = 0;
      for (var at = text.indexOf('\n', from); at !== -1 && at < to; at = text.indexOf('\n', at + 1))
        ++count;
      return count;
    },
    // The user replaced removed by inserted at `at` of text: the lines it
    // touches become theirs (no site), those after it move with it.
    replaced: function (item, text, at, removed, inserted) {
      var newlines = MarrowSites.newlines;
      var gone = text === '' ? 0 : newlines(removed, 0, removed.length) + 1;
      var come = text.length - removed.length + inserted.length === 0
                     ? 0 : newlines(inserted, 0, inserted.length) + 1;
      Module['_marrow_memo_edited'](item.id, newlines(text, 0, at), gone, come);
    },
    // Where a site is ({file, line, button, ordinal}); null for 0. The C++
    // side writes it as six numbers: the file's bytes and length, the line,
    // the button's Name's bytes and length, the ordinal.
    where: function (site) {
      var at = Module['_marrow_site_where'](site) >> 2;
      if (!at)
        return null;
      return {
        file: UTF8ToString(HEAP32[at], HEAP32[at + 1]),
        line: HEAP32[at + 2],
        button: UTF8ToString(HEAP32[at + 3], HEAP32[at + 4]),
        ordinal: HEAP32[at + 5],
      };
    },
    // The lines whose site is at file and line of the code.
    linesOf: function (item, file, line) {
      MarrowLines.flush(item);
      // The memo's sites as the C++ side keeps them: a site number a line.
      var at = Module['_marrow_memo_sites'](item.id) >> 2;
      var count = HEAP32[at + 1];
      var sites = HEAPU16.subarray(HEAP32[at] >> 1, (HEAP32[at] >> 1) + count);
      var wanted = {};
      var found = [];
      for (var i = 0; i < count; ++i) {
        var site = sites[i];
        if (!site)
          continue;
        if (!(site in wanted)) {
          var where = MarrowSites.where(site);
          wanted[site] = where.file === file && where.line === line;
        }
        if (wanted[site])
          found.push(i);
      }
      return found;
    },
    // What the lesson's viewer asks of a memo's element: null for anything
    // but a memo of the program's; else a line's site ({file, line, button,
    // ordinal}, or null for a line of the user's) and, back, the lines that a
    // line of code appended.
    lineSites: function (element) {
      var item = MarrowElements.of(MarrowKind.Memo).find(function (memo) {
        return memo.element === element;
      });
      return item ? {
        siteOf: function (line) {
          MarrowLines.flush(item);
          return MarrowSites.where(Module['_marrow_memo_site'](item.id, line));
        },
        linesOf: function (file, line) { return MarrowSites.linesOf(item, file, line); },
      } : null;
    },
  },
});
