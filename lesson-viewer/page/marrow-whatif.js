// "What if…?" under the code of a click (marrow-code.js calls whatIf each
// time it shows a button's files): that button's experiments, each one small
// edit of the lesson that the build compiled with g++ and clang++ and, where
// it compiled, ran with the button clicked (lesson-experiments-<Button>.json,
// fetched when the reader opens the list, one button's at a time). Choosing
// one marks the edit in place in the code shown, says what each compiler
// made of it, and shows either their diagnostics or the lines the click
// would append beside the real ones.
var state = null;

export function whatIf(panel, button) {
  try {
    if (!state || state.root !== panel.panel)
      state = make(panel);
    state.show(panel, button);
  } catch (error) {
    panel.failed(error.message);
  }
}

// A unified diff (the build's patch against the tree's files) as what each
// of its hunks takes from a file and gives it: removed, the old file's line
// numbers; added, each new line with the old line it follows (0: before the
// first); kept, the old lines by number, to check the patch against the
// code shown.
export function parsePatch(text) {
  var files = [];
  var file = null;
  var hunk = null;
  var old = 0;
  var left = 0; // lines of the hunk still to read, old and new together
  var lines = text.split('\n');
  for (var i = 0; i < lines.length; ++i) {
    var line = lines[i];
    if (left === 0) {
      var header = /^\+\+\+ (?:b\/)?(\S+)/.exec(line);
      if (header) {
        file = {path: header[1], hunks: []};
        files.push(file);
        continue;
      }
      var range = /^@@ -(\d+)(?:,(\d+))? \+(\d+)(?:,(\d+))? @@/.exec(line);
      if (range) {
        if (!file)
          throw new Error('a hunk before any file\'s header');
        hunk = {removed: [], added: [], kept: {}};
        file.hunks.push(hunk);
        old = Number(range[1]);
        var oldCount = range[2] === undefined ? 1 : Number(range[2]);
        var newCount = range[4] === undefined ? 1 : Number(range[4]);
        // A hunk that adds to an empty stretch names the line before it.
        if (oldCount === 0)
          old += 1;
        left = oldCount + newCount;
      }
      continue;
    }
    var sign = line[0];
    var body = line.slice(1);
    if (sign === ' ') {
      hunk.kept[old] = body;
      ++old;
      left -= 2;
    } else if (sign === '-') {
      hunk.removed.push(old);
      hunk.kept[old] = body;
      ++old;
      left -= 1;
    } else if (sign === '+') {
      hunk.added.push({after: old - 1, text: body});
      left -= 1;
    } else if (sign === '\\') {
      // "\ No newline at end of file": nothing to show.
    } else {
      throw new Error('a line that is no part of a hunk: ' + JSON.stringify(line));
    }
    if (left < 0)
      throw new Error('a hunk longer than its header says');
  }
  if (left !== 0)
    throw new Error('a hunk shorter than its header says');
  return files;
}

// The lines that differ between two lists of memo lines (indices), the
// shorter list's missing lines among them.
export function differing(a, b) {
  var found = [];
  for (var i = 0; i < Math.max(a.length, b.length); ++i)
    if (a[i] !== b[i])
      found.push(i);
  return found;
}

var verdicts = ['compiles with both', 'fails with both', 'the compilers disagree'];
var compilerKeys = ['g++', 'clang++'];

// The build's file as the page uses it, checked as it is read: the first
// member that does not fit is named. Each experiment's compilers in one
// order, each with its version's number, its diagnostics (the first error
// with its notes, the count of errors, and all it printed) and its run
// where it ran.
export function read(json, button) {
  function need(ok, where) {
    if (!ok)
      throw new Error('lesson-experiments-' + button + '.json: ' + where);
  }
  function isLines(lines, at) {
    need(Array.isArray(lines) && lines.every(function (line) {
      return line && typeof line.text === 'string' && typeof line.site === 'string';
    }), at + ' is no list of lines');
  }
  function isComparisons(found, at) {
    need(Array.isArray(found) && found.every(function (one) {
      return one && typeof one.expression === 'string' && typeof one.value === 'boolean';
    }), at + ' is no list of comparisons');
  }
  need(json && typeof json === 'object', 'not an object');
  need(json.button === button, '/button is ' + JSON.stringify(json.button));
  need(json.compilers && compilerKeys.every(function (key) {
    return typeof json.compilers[key] === 'string';
  }), '/compilers: not both versions');
  need(json.real && typeof json.real === 'object', '/real is missing');
  isLines(json.real.lines, '/real/lines');
  isComparisons(json.real.comparisons, '/real/comparisons');
  need(Array.isArray(json.experiments), '/experiments is no list');
  var experiments = json.experiments.map(function (one, i) {
    var at = '/experiments/' + i;
    need(one && typeof one.id === 'string' && typeof one.title === 'string', at + ': no id or title');
    need(typeof one.patch === 'string', at + '/patch is no text');
    need(verdicts.indexOf(one.verdict) >= 0, at + '/verdict is ' + JSON.stringify(one.verdict));
    need(one.compilers && typeof one.compilers === 'object', at + '/compilers is missing');
    var compilers = compilerKeys.map(function (key) {
      var where = at + '/compilers/' + key;
      var found = one.compilers[key];
      need(found && typeof found.compiles === 'boolean', where + '/compiles is missing');
      var said = found.diagnostics;
      need(said && typeof said.full === 'string' && Array.isArray(said.errors) &&
           said.errors.every(function (error) {
             return Array.isArray(error) && error.every(function (line) { return typeof line === 'string'; });
           }), where + '/diagnostics: not full and errors');
      var run = found.run || null;
      if (run) {
        need(typeof run.links === 'boolean', where + '/run/links is missing');
        if (run.exits === true) {
          isLines(run.lines, where + '/run/lines');
          isComparisons(run.comparisons, where + '/run/comparisons');
        } else {
          need(typeof run.output === 'string', where + '/run/output is missing');
        }
      }
      var version = /(\d+(?:\.\d+)+)\s*$/.exec(json.compilers[key]);
      return {key: key, name: key + (version ? ' ' + version[1] : ''), version: json.compilers[key],
              compiles: found.compiles, first: (said.errors[0] || []).join('\n'), full: said.full,
              errors: said.errors.length, run: run};
    });
    var compiled = compilers.filter(function (compiler) { return compiler.compiles; }).length;
    need(one.verdict === verdicts[compiled === 2 ? 0 : compiled === 0 ? 1 : 2],
         at + '/verdict "' + one.verdict + '" with ' + compiled + ' of 2 compiling');
    var choices = one.choices || [];
    need(Array.isArray(choices) && choices.every(function (choice) {
      return choice && typeof choice.site === 'string' && typeof choice.caller === 'string' &&
             (choice.now === null || (choice.now && typeof choice.now.signature === 'string')) &&
             (choice.candidates || []).every(function (candidate) {
               return candidate && typeof candidate.viable === 'boolean' && Array.isArray(candidate.notes);
             });
    }), at + '/choices: not clang\'s choices');
    return {id: one.id, title: one.title, patch: one.patch, verdict: one.verdict, compilers: compilers,
            choices: choices};
  });
  return {button: button, real: json.real, experiments: experiments};
}

function make(panel) {
  var element = panel.element;
  var root = panel.panel;
  var said = root.querySelector('.marrow-code-said');
  var code = panel.file.querySelector('code');
  var loaded = {}; // button name: promise of its experiments
  var button = null; // the button whose experiments are offered
  var chosen = null; // {experiment, files (parsePatch)}
  var api = panel;

  var style = document.createElement('link');
  style.rel = 'stylesheet';
  style.href = new URL('marrow-whatif.css', import.meta.url).href;
  document.head.append(style);

  var section = element('section', 'marrow-whatif');
  section.setAttribute('aria-label', 'What if…?');
  var toggle = element('button', 'marrow-whatif-toggle', 'What if…?');
  toggle.type = 'button';
  toggle.id = 'marrow-whatif-toggle';
  toggle.setAttribute('aria-expanded', 'false');
  toggle.setAttribute('aria-controls', 'marrow-whatif-body');
  var body = element('div', 'marrow-whatif-body');
  body.id = 'marrow-whatif-body';
  body.hidden = true;
  section.append(toggle, body);
  panel.file.after(section);

  function say(text) {
    if (said)
      said.replaceChildren(element('p', null, text));
  }

  function fetchFor(name) {
    if (!loaded[name]) {
      var file = 'lesson-experiments-' + name + '.json';
      loaded[name] = fetch(new URL(file, import.meta.url)).then(function (response) {
        if (!response.ok)
          throw new Error(file + ': ' + response.status + ' ' + response.statusText);
        return response.json();
      }).then(function (json) {
        return read(json, name);
      });
      // Tried again at the next opening, not kept as failed.
      loaded[name].catch(function () { delete loaded[name]; });
    }
    return loaded[name];
  }

  // The list of the button's experiments, each a toggle.
  function fill() {
    var name = button.name;
    body.setAttribute('aria-busy', 'true');
    body.replaceChildren(element('p', 'marrow-whatif-note', 'Loading the experiments…'));
    fetchFor(name).then(function (json) {
      if (!button || button.name !== name)
        return;
      body.removeAttribute('aria-busy');
      var intro = element('p', 'marrow-whatif-note',
                          'Each is one edit of the lesson\'s code, compiled when the site was built ' +
                          'by both compilers and, where it compiled, run with ' + name + ' clicked.');
      var list = element('ul', 'marrow-whatif-list');
      list.setAttribute('aria-label', 'Experiments for ' + name);
      json.experiments.forEach(function (experiment) {
        var item = element('li');
        var choose = element('button', 'marrow-whatif-choice', experiment.title);
        choose.type = 'button';
        choose.dataset.id = experiment.id;
        choose.setAttribute('aria-pressed', 'false');
        choose.addEventListener('click', guarded(function () {
          if (chosen && chosen.experiment === experiment)
            unchoose(true);
          else
            pick(experiment, json);
        }));
        item.append(choose);
        list.append(item);
      });
      var result = element('div', 'marrow-whatif-result');
      result.id = 'marrow-whatif-result';
      result.hidden = true;
      body.replaceChildren(intro, list, result);
      say(json.experiments.length + ' experiments for ' + name + '.');
    }).catch(function (error) {
      if (!button || button.name !== name)
        return;
      body.removeAttribute('aria-busy');
      var text = 'The experiments cannot be shown (' + (error.message || String(error)) + ').';
      body.replaceChildren(element('p', 'marrow-whatif-failed', text));
      say(text);
    });
  }

  function guarded(then) {
    return function (event) {
      try {
        then(event);
      } catch (error) {
        body.replaceChildren(element('p', 'marrow-whatif-failed',
                                     'The experiment cannot be shown (' + error.message + ').'));
      }
    };
  }

  toggle.addEventListener('click', guarded(function () {
    var open = toggle.getAttribute('aria-expanded') !== 'true';
    toggle.setAttribute('aria-expanded', String(open));
    body.hidden = !open;
    if (open && !body.firstChild)
      fill();
    if (!open && chosen)
      unchoose(false);
  }));

  // The code shown back as the lesson has it.
  function unchoose(announce) {
    var was = chosen;
    chosen = null;
    body.querySelectorAll('.marrow-whatif-choice').forEach(function (one) {
      one.setAttribute('aria-pressed', 'false');
    });
    var result = body.querySelector('.marrow-whatif-result');
    if (result) {
      result.hidden = true;
      result.replaceChildren();
    }
    if (was && was.files.some(function (one) { return one.path === api.selected(); }))
      api.redraw();
    if (announce)
      say('The code as the lesson has it.');
  }

  function plainText(line) {
    return line.textContent.replace(/\n$/, '');
  }

  // The edit of the file shown marked in place: its removed lines struck
  // through, its added lines between them. False where the code shown is
  // not the text the patch was made against: then nothing is marked.
  function mark() {
    if (!chosen)
      return true;
    var name = api.selected();
    var edit = chosen.files.filter(function (one) { return one.path === name; })[0];
    if (!edit || code.querySelector('.marrow-whatif-added, .marrow-whatif-removed'))
      return true;
    var all = api.lineElements();
    var fits = edit.hunks.every(function (hunk) {
      return Object.keys(hunk.kept).every(function (number) {
        var line = all[number - 1];
        return line && plainText(line) === hunk.kept[number];
      });
    });
    if (!fits) {
      misfit(name);
      return false;
    }
    edit.hunks.forEach(function (hunk) {
      hunk.removed.forEach(function (number) {
        var line = all[number - 1];
        line.classList.add('marrow-whatif-removed');
        var struck = document.createElement('del');
        Array.prototype.slice.call(line.childNodes).forEach(function (node) {
          if (!(node.classList && node.classList.contains('marrow-code-mark')))
            struck.append(node);
        });
        line.append(struck);
      });
      // Added lines in order after the line each follows.
      var after = {};
      hunk.added.forEach(function (add) {
        var made = element('ins', 'marrow-whatif-added', add.text + '\n');
        var anchor = after[add.after] || (add.after > 0 ? all[add.after - 1] : null);
        if (anchor)
          anchor.after(made);
        else
          code.prepend(made);
        after[add.after] = made;
      });
    });
    return true;
  }

  function misfit(name) {
    var out = result();
    if (!out || out.querySelector('.marrow-whatif-misfit'))
      return;
    out.prepend(element('p', 'marrow-whatif-failed marrow-whatif-misfit',
                        'The edit does not fit ' + name + ' as this site shows it: the site\'s ' +
                        'files are not the ones the experiment was made from.'));
  }

  // Whenever the panel draws a file again (another tab, the chain's hints
  // arriving), the edit is marked again in it.
  new MutationObserver(function () {
    try {
      mark();
    } catch (error) {
      body.replaceChildren(element('p', 'marrow-whatif-failed',
                                   'The experiment cannot be shown (' + error.message + ').'));
    }
  }).observe(code, {childList: true});

  function result() {
    return body.querySelector('.marrow-whatif-result');
  }

  // The old file's lines a hunk changes: the first and the last.
  function span(hunk) {
    var numbers = hunk.removed.concat(hunk.added.map(function (add) { return Math.max(1, add.after); }));
    return [Math.min.apply(null, numbers), Math.max.apply(null, numbers)];
  }

  function where(path, hunk) {
    var range = span(hunk);
    var name = path.slice(path.lastIndexOf('/') + 1);
    var lines = hunk.removed.length === 0 ? ', after line ' + range[0]
              : range[0] === range[1] ? ', line ' + range[0] : ', lines ' + range[0] + '\u2013' + range[1];
    var counts = [];
    if (hunk.removed.length > 0)
      counts.push(hunk.removed.length + ' removed');
    if (hunk.added.length > 0)
      counts.push(hunk.added.length + ' added');
    return name + lines + ': ' + counts.join(', ');
  }

  // A hunk in view in its file, marked.
  function showEdit(path, hunk) {
    var range = span(hunk);
    api.open(path, range[0], range[1], null);
    if (!mark())
      return;
    var all = api.lineElements();
    var first = hunk.removed.length > 0 ? all[hunk.removed[0] - 1]
              : (all[hunk.added[0].after - 1] || code.firstChild).nextSibling;
    if (first)
      first.scrollIntoView({block: 'nearest', inline: 'nearest'});
  }

  function pick(experiment, json) {
    var files = parsePatch(experiment.patch);
    if (files.length === 0)
      throw new Error('its patch changes no file');
    chosen = {experiment: experiment, files: files};
    body.querySelectorAll('.marrow-whatif-choice').forEach(function (one) {
      one.setAttribute('aria-pressed', String(one.dataset.id === experiment.id));
    });
    var shownFiles = (api.shown() || {files: []}).files;
    var out = result();
    out.replaceChildren();
    var parts = [element('h3', 'marrow-whatif-title', experiment.title)];
    // The edit: each changed place, a link to it where the click's files hold it.
    var edits = element('ul', 'marrow-whatif-edits');
    var spoken = [];
    var firstShown = null;
    files.forEach(function (edit) {
      edit.hunks.forEach(function (hunk, i) {
        var item = element('li');
        var text = where(edit.path, hunk);
        if (shownFiles.indexOf(edit.path) >= 0) {
          var link = element('a', 'marrow-whatif-link', text);
          link.href = '#marrow-code-file';
          link.dataset.path = edit.path;
          link.dataset.hunk = i;
          item.append(link);
          firstShown = firstShown || [edit.path, hunk];
        } else {
          item.append(text + ' (not among the files this click ran)');
        }
        item.title = edit.path;
        edits.append(item);
      });
    });
    parts.push(element('p', 'marrow-whatif-part', 'The edit, marked in the code:'), edits);

    var names = experiment.compilers.map(function (compiler) { return compiler.name; });
    var verdict = element('p', 'marrow-whatif-verdict');
    verdict.dataset.verdict = experiment.verdict;
    var word = experiment.verdict[0].toUpperCase() + experiment.verdict.slice(1);
    verdict.append(element('strong', null, word + ': '));
    experiment.compilers.forEach(function (compiler, i) {
      var name = element('span', 'marrow-whatif-compiler', compiler.name);
      name.title = compiler.version;
      verdict.append(i > 0 ? ', ' : '', name, compiler.compiles ? ' compiles it' : ' rejects it');
    });
    verdict.append('.');
    parts.push(verdict);
    spoken.push(experiment.title + ': ' + experiment.verdict + ' (' + names.join(' and ') + ')');

    experiment.compilers.forEach(function (compiler) {
      if (!compiler.compiles) {
        parts.push.apply(parts, diagnostics(compiler));
        var headline = (compiler.first || compiler.full).split('\n').filter(function (line) {
          return /error:/.test(line);
        })[0];
        // Said without the file and place, which the reader finds written.
        spoken.push(compiler.name + ' says: ' +
                    (headline ? headline.replace(/^.*?\berror:\s*/, '') : 'it does not compile'));
      } else if (compiler.run && compiler.run.exits !== true) {
        parts.push(element('p', 'marrow-whatif-part', compiler.name + (compiler.run.links
                           ? ' compiles it, but the click does not run to its end:'
                           : ' compiles it, but it does not link:')),
                   element('pre', 'marrow-whatif-diagnostic', compiler.run.output));
        spoken.push(compiler.name + (compiler.run.links ? ': the run fails' : ': it does not link'));
      }
    });

    var runs = runsOf(experiment, json.real);
    if (runs) {
      parts.push(linesTable(runs, 'lines', json.button));
      spoken.push(runs.lines.summary);
      if (runs.comparisons.rows > 0) {
        parts.push(linesTable(runs, 'comparisons', json.button));
        spoken.push(runs.comparisons.summary);
      }
    }
    if (experiment.choices.length > 0) {
      parts.push(element('p', 'marrow-whatif-part', 'What clang calls with the edit, in its own verdict:'),
                 choicesList(experiment.choices));
      spoken.push('clang calls ' + experiment.choices.map(function (choice) {
        return choice.now ? choice.now.signature : 'no function';
      }).join(', '));
    }
    out.replaceChildren.apply(out, parts);
    out.hidden = false;
    if (firstShown)
      showEdit(firstShown[0], firstShown[1]);
    say(spoken.join('. ') + '.');
  }

  // Each call the edit changed or added, as clang resolved it: what it calls
  // now (and before), and each other candidate with the rule it lost by or
  // clang's note on why it was not viable.
  function choicesList(choices) {
    var list = element('ul', 'marrow-whatif-choices');
    choices.forEach(function (choice) {
      var item = element('li');
      var now = choice.now;
      var deduced = now && now.templateArguments.length > 0 ? ' [' + now.templateArguments.map(function (one) {
        return one.parameter + ' = ' + one.argument;
      }).join(', ') + ']' : '';
      item.append(element('span', 'marrow-whatif-site', choice.site), ' in ', element('code', null, choice.caller),
                  ': ', element('code', null, now ? now.signature : 'no function'), deduced);
      if (choice.was)
        item.append(' (the lesson calls ', element('code', null, choice.was), ')');
      var others = (choice.candidates || []).filter(function (candidate) { return !candidate.best; });
      if (others.length > 0) {
        var reasons = element('ul');
        others.forEach(function (candidate) {
          var why = candidate.lostBecause ? candidate.lostBecause.rule + ' (' + candidate.lostBecause.clause + ')'
                  : candidate.notes.join('; ');
          reasons.append(element('li', null, (candidate.function || 'a candidate') + ': ' +
                                             (candidate.viable ? 'viable, lost: ' : 'not viable: ') + why));
        });
        item.append(reasons);
      }
      list.append(item);
    });
    return list;
  }

  // A compiler's own words: its first error and the notes after it, and all
  // it printed one step away.
  function diagnostics(compiler) {
    var count = compiler.errors;
    var heading = element('p', 'marrow-whatif-part', compiler.name + ' says' +
                          (count > 1 ? ' (the first of ' + count + ' errors):' : ':'));
    var out = [heading, element('pre', 'marrow-whatif-diagnostic', compiler.first || compiler.full)];
    if (compiler.full && compiler.full.trim() !== compiler.first.trim()) {
      var more = element('details', 'marrow-whatif-full');
      // Scrolled in its own box, so reached by Tab too.
      var all = element('pre', 'marrow-whatif-diagnostic', compiler.full);
      all.tabIndex = 0;
      all.setAttribute('aria-label', 'All that ' + compiler.name + ' printed');
      more.append(element('summary', null, 'All that ' + compiler.name + ' printed'), all);
      out.push(more);
    }
    return out;
  }

  // What the click gave with the edit, from each compiler's build that ran
  // (one column where they agree), beside the lesson's own: the lines it
  // appended, and for a click that appends none, its comparisons' values.
  function runsOf(experiment, real) {
    var ran = experiment.compilers.filter(function (compiler) {
      return compiler.run && compiler.run.exits === true;
    });
    if (ran.length === 0)
      return null;
    function side(values, label) {
      var columns = [];
      ran.forEach(function (compiler) {
        var own = values(compiler.run);
        var same = columns.filter(function (column) {
          return JSON.stringify(column.values) === JSON.stringify(own);
        })[0];
        if (same)
          same.names.push(compiler.name);
        else
          columns.push({names: [compiler.name], values: own});
      });
      var lesson = values(real);
      var differ = {};
      columns.forEach(function (column) {
        differing(column.values, lesson).forEach(function (i) { differ[i] = true; });
      });
      var count = Object.keys(differ).length;
      var rows = Math.max.apply(null, [lesson.length].concat(columns.map(function (column) {
        return column.values.length;
      })));
      return {columns: columns, real: lesson, differ: differ, rows: rows, label: label,
              summary: rows === 0 ? 'it appends no line, with the edit as without it'
                     : count === 0 ? 'the same ' + rows + ' ' + label + ' as the lesson\'s'
                     : count + ' of ' + rows + ' ' + label + ' differ'};
    }
    var keys = (real.comparisons.length > 0 ? real : ran[0].run).comparisons.map(function (one) {
      return one.expression;
    });
    return {
      lines: side(function (run) { return run.lines.map(function (line) { return line.text; }); },
                  'lines'),
      comparisons: side(function (run) {
        var values = {};
        run.comparisons.forEach(function (one) { values[one.expression] = String(one.value); });
        return keys.map(function (key) { return values[key]; });
      }, 'comparisons'),
      keys: keys,
    };
  }

  // One table: a row a line (or a comparison), a column for each result
  // with the edit, the lesson's own last; the rows that differ marked.
  function linesTable(runs, which, name) {
    var found = runs[which];
    var holder = element('div', 'marrow-whatif-lines');
    var caption = which === 'lines' ? 'The lines ' + name + ' would append: ' + found.summary + '.'
                                    : 'Its comparisons: ' + found.summary + '.';
    if (found.rows === 0) {
      holder.append(element('p', 'marrow-whatif-part', caption));
      return holder;
    }
    var table = element('table');
    table.append(element('caption', null, caption));
    var head = element('tr');
    head.append(element('th', null, which === 'lines' ? 'Line' : 'Comparison'));
    found.columns.forEach(function (column) {
      head.append(element('th', null, 'With the edit (' + column.names.join(', ') + ')'));
    });
    head.append(element('th', null, 'As the lesson is'));
    var thead = element('thead');
    thead.append(head);
    var tbody = element('tbody');
    for (var i = 0; i < found.rows; ++i) {
      var row = element('tr');
      var number = element('th');
      if (which === 'lines')
        number.append(String(i + 1));
      else
        number.append(element('code', null, runs.keys[i]));
      number.scope = 'row';
      if (found.differ[i]) {
        row.className = 'marrow-whatif-differs';
        number.append(element('span', 'marrow-whatif-hidden', ' (differs)'));
      }
      row.append(number);
      found.columns.forEach(function (column) {
        row.append(cell(column.values[i]));
      });
      row.append(cell(found.real[i]));
      tbody.append(row);
    }
    table.append(thead, tbody);
    holder.append(table);
    return holder;
  }

  function cell(text) {
    var made = element('td');
    if (text === undefined)
      made.append(element('span', 'marrow-whatif-none', '(none)'));
    else
      made.append(element('code', null, text));
    return made;
  }

  body.addEventListener('click', guarded(function (event) {
    var link = event.target.closest('a.marrow-whatif-link');
    if (!link || !chosen)
      return;
    event.preventDefault();
    var edit = chosen.files.filter(function (one) { return one.path === link.dataset.path; })[0];
    var hunk = edit && edit.hunks[Number(link.dataset.hunk)];
    if (hunk) {
      showEdit(edit.path, hunk);
      say('Shows ' + where(edit.path, hunk) + '.');
    }
  }));

  return {
    root: root,
    // The button's files shown: its experiments offered, the list closed.
    show: function (fresh, next) {
      api = fresh;
      if (button && next && button.name === next.name)
        return;
      chosen = null;
      button = next;
      section.hidden = !next;
      section.dataset.button = next ? next.name : '';
      toggle.setAttribute('aria-expanded', 'false');
      body.hidden = true;
      body.replaceChildren();
    },
  };
}
