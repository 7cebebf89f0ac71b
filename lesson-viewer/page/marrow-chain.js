// A memo line to the code that appended it, in the code panel
// (marrow-code.js loads this once the browser is idle after the panel's
// own): a click on the line, or Alt+Enter on the caret's line, shows its
// site (the program tells it: panel.lineSites), the calls from the
// button's handler down to it, and what the compiler made of the calls on
// the way (lesson-calls.json, made at build time from the compiler's own view
// of the lesson). Where the data has the line's story from a run (found by
// the click that appended the line and its number among that click's
// lines), that is what the chain shows: the instance that appended it, the
// one chain of calls, what ran since the line before, and for each call
// clang resolved why, in short, its candidates a disclosure away; a click
// that appends no line has its story shown at once. Back the other way, a
// line of code marks the memo lines it appended. Each call in the code
// carries the functions it called as a hint after it, drawn beside the
// text, not in it.
export function chain(panel) {
  var data = panel.data;
  var element = panel.element;
  var failed = panel.failed;
  var open = panel.open;
  var chain = panel.chain;
  var lineSites = panel.lineSites;
  var said = panel.panel.querySelector('.marrow-code-said');
  var calls = null; // lesson-calls.json, indexed (index); null until loaded
  var callsFailed = null; // why it could not be had

  // A hint after the token that starts at column (1-based, in bytes, as the
  // compiler counts) of the line: the end of a call.
  function hint(line, column, text) {
    var walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
    var bytes = 0;
    var node;
    while ((node = walker.nextNode())) {
      var value = node.nodeValue;
      for (var i = 0; i < value.length; ++i) {
        if (bytes === column - 1) {
          // The token's end: a name runs on, any other token is one sign.
          var end = i + 1;
          if (/\w/.test(value[i]))
            while (end < value.length && /\w/.test(value[end]))
              ++end;
          var after = node.splitText(end);
          var made = element('span', 'marrow-code-hint');
          made.dataset.hint = text;
          made.setAttribute('aria-hidden', 'true');
          made.title = text;
          after.parentNode.insertBefore(made, after);
          return;
        }
        var unit = value.charCodeAt(i);
        bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : unit >= 0xd800 && unit < 0xdc00 ? (++i, 4) : 3;
      }
    }
  }

  // A function's name without its template arguments.
  function base(name) {
    var open = name.indexOf('<');
    return open > 0 && name.slice(0, 8) !== 'operator' ? name.slice(0, open) : name;
  }
  // A function as the compiler named it; with its parameters where another
  // function has the same name (a template's other form), or where a plain
  // function shares its name with templates (the overload that beat them).
  function named(id) {
    var fn = calls.data.functions[id];
    if (!fn)
      return '?';
    var open = fn.type.indexOf('(');
    var alike = calls.sameName[fn.name] > 1 ||
                (/^plain/.test(fn.kind) && calls.sameName[' ' + base(fn.name)] > 1);
    return alike && open >= 0 ? fn.name + fn.type.slice(open) : fn.name;
  }
  function callee(call) {
    return named(call.callee) + (call.through !== undefined ? ' \u2192 ' + named(call.through) : '');
  }
  // The calls of one place in the code: one per instantiation of the
  // function they are in; each named with that instantiation where there
  // are several.
  function hintText(group) {
    var callers = {};
    group.forEach(function (call) { callers[call.caller] = true; });
    var several = Object.keys(callers).length > 1;
    var seen = [];
    group.forEach(function (call) {
      var text = (several ? named(call.caller) + ': ' : '') + callee(call);
      if (seen.indexOf(text) < 0)
        seen.push(text);
    });
    return seen.join(' \u00b7 ');
  }

  // lesson-calls.json, with what the panel looks up in it: the sites by
  // file and line, the calls of each file by the place they end (one entry
  // per instantiation of the function they are in), the handlers' buttons.
  function index(json, check) {
    var broken = check.violation(json);
    if (broken)
      throw new Error('lesson-calls.json: ' + broken);
    var made = {data: json, sites: {}, sitesByFile: {}, callsByFile: {}, sameName: {},
                buttonOf: {}, stories: {}};
    (json.stories || []).forEach(function (story) {
      made.stories[story.button] = story;
    });
    json.functions.forEach(function (fn) {
      made.sameName[fn.name] = (made.sameName[fn.name] || 0) + 1;
      made.sameName[' ' + base(fn.name)] = (made.sameName[' ' + base(fn.name)] || 0) + 1;
    });
    json.sites.forEach(function (site) {
      made.sites[site.file + ':' + site.line] = site;
      (made.sitesByFile[site.file] = made.sitesByFile[site.file] || []).push(site);
    });
    var places = {};
    json.calls.forEach(function (call) {
      var key = [call.file, call.line, call.column, call.endLine, call.endColumn].join(':');
      var group = places[key];
      if (!group) {
        group = places[key] = {endLine: call.endLine, endColumn: call.endColumn, calls: []};
        (made.callsByFile[call.file] = made.callsByFile[call.file] || []).push(group);
      }
      group.calls.push(call);
    });
    Object.keys(json.handlers).forEach(function (button) {
      made.buttonOf[json.handlers[button]] = button;
    });
    return made;
  }

  function buttonNamed(name) {
    return data.buttons.filter(function (candidate) { return candidate.name === name; })[0];
  }

  // A link to a line of code: shows it in the panel.
  function link(name, line, text) {
    var made = element('a', 'marrow-code-link', text);
    made.href = '#marrow-code-file';
    made.dataset.path = name;
    made.dataset.line = line;
    return made;
  }
  function where(name, line) {
    return name.slice(name.lastIndexOf('/') + 1) + ':' + line;
  }

  // Says once, politely, what the panel now shows.
  function say(text) {
    var spoken = element('p', null, text);
    said.replaceChildren(spoken);
  }

  // The memo's line (0-based) and its text.
  function memoLine(memo, line) {
    return memo.value.split('\n')[line];
  }

  // Shows the chain of a memo's line: its site opened and highlighted, the
  // calls from the handler down to it, and what ran since the line before.
  function point(memo, line) {
    chosen = true;
    var site = lineSites(memo).siteOf(line);
    var text = memoLine(memo, line);
    var title = element('h3', 'marrow-code-chain-title');
    var label = 'Line ' + (line + 1) + ' of ' + memo.id + ', \u201c' + text + '\u201d';
    // The line's text with its spaces, as the memo shows it.
    title.append('Line ' + (line + 1) + ' of ' + memo.id + ', \u201c',
                 element('span', 'marrow-code-memo-text', text), '\u201d');
    if (!site) {
      title.append(': typed or edited, not appended by the program');
      chain.replaceChildren(title);
      chain.hidden = false;
      say(title.textContent + '.');
      return;
    }
    title.append(': appended by ', link(site.file, site.line, where(site.file, site.line)));
    var parts = [title];
    var spoken = [label + ', appended by ' + where(site.file, site.line)];
    var entry = calls && calls.sites[site.file + ':' + site.line];
    var button = null;
    var told = storyLine(site);
    if (told) {
      button = buttonNamed(told.story.button);
      lineStory(told.line, parts, spoken);
    } else if (entry) {
      // The chains of the button whose click shows its files now, else the
      // first chain's button.
      var chains = entry.chains.map(function (ids) {
        var first = calls.data.calls[ids[0]];
        return {ids: ids, button: first && calls.buttonOf[first.caller]};
      });
      var shown = panel.shown();
      var mine = chains.filter(function (one) { return shown && one.button === shown.name; });
      if (mine.length === 0 && chains.length > 0)
        mine = chains.filter(function (one) { return one.button === chains[0].button; });
      button = mine.length > 0 ? buttonNamed(mine[0].button) : null;
      mine.forEach(function (one, i) {
        var heading = element('h4', 'marrow-code-chain-part',
                              mine.length > 1 ? 'Called this way (' + (i + 1) + ' of ' + mine.length + ')'
                                              : 'Called this way');
        var steps = element('ol', 'marrow-code-steps');
        one.ids.forEach(function (id) {
          var call = calls.data.calls[id];
          var step = element('li');
          step.append(named(call.caller) + ' calls ', element('code', null, callee(call)), ' at ',
                      link(call.file, call.line, where(call.file, call.line)));
          steps.append(step);
        });
        parts.push(heading, steps);
        if (i === 0)
          spoken.push('called by ' + one.ids.map(function (id) {
            return named(calls.data.calls[id].caller);
          }).join(', then '));
      });
      if (entry.since && entry.since.length > 0) {
        parts.push(element('h4', 'marrow-code-chain-part', 'What the compiler chose since the line before'));
        var ran = element('ul', 'marrow-code-steps');
        entry.since.forEach(function (id) {
          var call = calls.data.calls[id];
          var fn = calls.data.functions[call.callee] || {};
          var step = element('li');
          step.append(element('code', 'marrow-code-winner', callee(call)));
          step.append(' (' + (fn.kind || 'function') + ') at ',
                      link(call.file, call.line, where(call.file, call.line)));
          if (call.beat && call.beat.length > 0) {
            var losers = call.beat.map(named);
            step.append(', chosen over ');
            losers.forEach(function (loser, i) {
              step.append(i > 0 ? ', ' : '', element('code', 'marrow-code-loser', loser));
            });
            spoken.push(callee(call) + ' chosen over ' + losers.join(' and '));
          }
          ran.append(step);
        });
        parts.push(ran);
      }
    } else {
      parts.push(element('p', 'marrow-code-chain-part',
                         calls ? 'The build recorded no calls for this line.'
                               : 'The calls that led here cannot be shown' +
                                 (callsFailed ? ' (' + callsFailed + ').' : ' yet.')));
    }
    chain.replaceChildren.apply(chain, parts);
    chain.hidden = false;
    open(site.file, site.line, site.line, button, !late);
    say(spoken.join('; ') + '.');
  }

  // The story of a memo line, as the run told it (lesson-calls.json's
  // stories): looked up by the click that appended the line and its number
  // among that click's lines, and used only where the run's line was
  // appended at the site the memo line has; else null (the lines' clicks not
  // known, or a story of other code), and the build's chains serve.
  function storyLine(site) {
    var story = calls && site.button && calls.stories[site.button];
    var line = story && story.lines.filter(function (one) { return one.ordinal === site.ordinal; })[0];
    return line && line.file === site.file && line.line === site.line ? {story: story, line: line} : null;
  }

  function fnOf(id) {
    return calls.data.functions[id] || {name: '?', type: ''};
  }
  // A function by its short name, the compiler's full one a step away.
  function shortName(id, className) {
    var fn = fnOf(id);
    var made = element('code', className, fn.short || named(id));
    made.title = fn.full || (fn.name + (fn.type ? ' \u2014 ' + fn.type : ''));
    return made;
  }
  // A place in the code: a link where the panel has the file, else its name.
  function place(file, line) {
    return data.files[file] ? link(file, line, where(file, line))
                            : element('span', null, where(file, line));
  }

  // Steps of the run, in order, each called at its place; a run of the same
  // call made again at once is one step, counted. Each call that clang
  // resolved carries why.
  function steps(list, tag) {
    var made = element(tag, 'marrow-code-steps marrow-code-story');
    var told = {}; // the verdicts said once in the list
    var top = list.reduce(function (least, step) {
      return Math.min(least, step.depth === undefined ? least : step.depth);
    }, Infinity);
    var last = null;
    list.forEach(function (step) {
      if (last && last.step.function === step.function && last.step.file === step.file &&
          last.step.line === step.line && last.step.verdict === step.verdict &&
          last.step.depth === step.depth) {
        last.times.textContent = ' \u00d7' + ++last.count;
        return;
      }
      var item = element('li');
      if (step.depth !== undefined && isFinite(top))
        item.style.setProperty('--marrow-depth', String(step.depth - top));
      var times = element('span', 'marrow-code-times');
      item.append(shortName(step.function), times);
      if (step.file)
        item.append(' at ', place(step.file, step.line));
      if (step.verdict !== undefined && told[step.verdict])
        item.append(element('span', 'marrow-code-times', ', chosen as above'));
      else if (step.verdict !== undefined)
        item.append(why(step.verdict));
      told[step.verdict] = true;
      made.append(item);
      last = {step: step, times: times, count: 1};
    });
    return made;
  }

  // The template arguments that clang's note on a candidate names.
  function deducedOf(candidate, verdict, winner) {
    if (winner && verdict.deduced)
      return verdict.deduced.map(function (one) { return one.parameter + ' = ' + one.argument; }).join(', ');
    var with_ = /\[with (.*)\]$/.exec((candidate && candidate.notes || [])[0] || '');
    return with_ ? with_[1] : '';
  }
  function rule(one) {
    return one.rule + (one.clause ? ' (' + one.clause + ')' : '');
  }

  // Why clang chose what it did at a call: the winner, each loser with
  // clang's reason and the rule that decided, in short; opened, every
  // candidate it weighed.
  function why(id) {
    var verdict = calls.data.verdicts[id];
    var holder = element('details', 'marrow-code-why');
    if (!verdict)
      return holder;
    var table = calls.data.candidates && calls.data.candidates[verdict.candidates] || [];
    var byFunction = {};
    table.forEach(function (candidate) { byFunction[candidate.function] = candidate; });
    var summary = element('summary');
    var winnerArgs = deducedOf(byFunction[verdict.winner], verdict, true);
    if (verdict.losers.length === 0) {
      // No choice but the deduction: said in short.
      summary.append(table.length > 1 ? 'The one viable candidate of ' + table.length : 'The one candidate',
                     winnerArgs ? ', ' + winnerArgs + ' deduced' : '');
    } else {
      summary.append('Why ', shortName(verdict.winner, 'marrow-code-winner'),
                     winnerArgs ? ' (' + winnerArgs + ')' : '', ' over ');
      // The losers that lost for the same reason, together.
      var groups = [];
      verdict.losers.forEach(function (loser) {
        var reason = rule({rule: loser.reason, clause: loser.clause});
        var group = groups.filter(function (one) { return one.reason === reason; })[0];
        if (!group)
          groups.push(group = {reason: reason, losers: []});
        group.losers.push(loser);
      });
      groups.forEach(function (group, i) {
        summary.append(i > 0 ? '; ' : '');
        group.losers.forEach(function (loser, j) {
          var args = deducedOf(byFunction[loser.function], verdict, false);
          summary.append(j === 0 ? '' : j === group.losers.length - 1 ? ' and ' : ', ',
                         shortName(loser.function, 'marrow-code-loser'), args ? ' (' + args + ')' : '');
        });
        summary.append(': ', element('span', 'marrow-code-rule', group.reason));
      });
      var decided = (verdict.decided || []).map(rule).filter(function (text) {
        return groups.every(function (group) { return group.reason !== text; });
      });
      if (decided.length > 0)
        summary.append('. Decided by ', element('span', 'marrow-code-rule', decided.join('; then ')));
      summary.append('. ', element('span', 'marrow-code-more', 'The ' + table.length + ' candidates'));
    }
    holder.append(summary);
    // The table made when first opened: most are never.
    holder.addEventListener('toggle', function () {
      try {
        if (holder.open && holder.children.length === 1)
          holder.append(candidates(verdict, table));
      } catch (error) {
        failed(error.message);
      }
    });
    return holder;
  }

  // Every candidate of a call as clang weighed it. Roles spelt out, so that
  // the table stays one to a screen reader where a phone's style lays its
  // rows out as blocks.
  function candidates(verdict, table) {
    var made = element('table', 'marrow-code-candidates');
    made.setAttribute('role', 'table');
    var caption = element('caption', null, 'The candidates for the call at ' +
                          where(verdict.file, verdict.line) + ', in ' + verdict.caller);
    var heads = ['Candidate', 'Viable', 'Clang\u2019s reason', 'Deduced', 'Arguments: conversion, rank'];
    var head = element('thead');
    head.setAttribute('role', 'rowgroup');
    var row = element('tr');
    row.setAttribute('role', 'row');
    heads.forEach(function (text) {
      var cell = element('th', null, text);
      cell.scope = 'col';
      cell.setAttribute('role', 'columnheader');
      row.append(cell);
    });
    head.append(row);
    var body = element('tbody');
    body.setAttribute('role', 'rowgroup');
    table.forEach(function (candidate) {
      var line = element('tr', candidate.function === verdict.winner ? 'marrow-code-chosen' : null);
      line.setAttribute('role', 'row');
      var name = element('th');
      name.scope = 'row';
      name.setAttribute('role', 'rowheader');
      name.append(shortName(candidate.function));
      if (candidate.function === verdict.winner)
        name.append(' (chosen)');
      var reasons = [];
      if (candidate.lostBecause)
        reasons.push(rule(candidate.lostBecause));
      reasons.push.apply(reasons, candidate.notes);
      if (candidate.constraints)
        reasons.push('constraints ' + (candidate.constraints.satisfied ? 'satisfied' : 'not satisfied') +
                     (candidate.constraints.notes && candidate.constraints.notes.length
                        ? ': ' + candidate.constraints.notes.join('; ') : ''));
      var conversions = element('ul', 'marrow-code-conversions');
      (candidate.conversions || []).forEach(function (one) {
        var item = element('li', null, (one.argument + 1) + ': ' + one.from + ' \u2192 ' + one.to +
                           ', ' + (one.rank ? one.rank + ' (' + one.kind + ')' : one.kind));
        if (one.by !== undefined)
          item.append(' by ', shortName(one.by));
        conversions.append(item);
      });
      var cells = [name, element('td', null, candidate.viable ? 'yes' : 'no'),
                   element('td', null, reasons.join('; ')),
                   element('td', null, deducedOf(candidate, verdict, candidate.function === verdict.winner) || '\u2014'),
                   element('td')];
      cells[4].append(conversions.children.length > 0 ? conversions : '\u2014');
      cells.forEach(function (cell, i) {
        if (i > 0)
          cell.setAttribute('role', 'cell');
        cell.dataset.label = heads[i];
        line.append(cell);
      });
      body.append(line);
    });
    made.append(caption, head, body);
    return made;
  }

  // A line's story: the instance that appended it, the one chain of calls
  // that led there, what ran since the line before, and what the line's own
  // code called in the library.
  function lineStory(line, parts, spoken) {
    var called = line.chain.filter(function (step) { return step.function === line.instance; }).pop();
    var by = element('p', 'marrow-code-chain-part marrow-code-instance');
    by.append('Appended by ', shortName(line.instance, 'marrow-code-winner'),
              ' (' + (fnOf(line.instance).kind || 'function') + ')');
    if (called && called.file)
      by.append(', called at ', place(called.file, called.line));
    parts.push(by);
    spoken.push('by ' + (fnOf(line.instance).short || named(line.instance)) +
                (called && called.file ? ', called at ' + where(called.file, called.line) : ''));
    parts.push(element('h4', 'marrow-code-chain-part', 'The calls that led to it in the run'),
               steps(line.chain, 'ol'));
    spoken.push('called by ' + line.chain.map(function (step) {
      return fnOf(step.function).short || named(step.function);
    }).join(', then '));
    if (line.since.length > 0)
      parts.push(element('h4', 'marrow-code-chain-part', 'What ran since the line before'),
                 steps(line.since, 'ol'));
    if (line.library && line.library.length > 0)
      parts.push(element('h4', 'marrow-code-chain-part', 'What its line called in the library'),
                 steps(line.library, 'ul'));
    choices(line.chain.concat(line.since, line.library || []), spoken);
  }
  // What the compiler chose over what, said once per call.
  function choices(list, spoken) {
    var seen = {};
    list.forEach(function (step) {
      var verdict = step.verdict !== undefined && calls.data.verdicts[step.verdict];
      if (!verdict || verdict.losers.length === 0 || seen[step.verdict])
        return;
      seen[step.verdict] = true;
      spoken.push((fnOf(verdict.winner).short || named(verdict.winner)) + ' chosen over ' +
                  verdict.losers.map(function (loser) {
                    return fnOf(loser.function).short || named(loser.function);
                  }).join(' and '));
    });
  }

  // What a click that appended no line ran, and what was chosen on the way.
  function clickStory(name) {
    var story = calls && calls.stories[name];
    if (!story || story.lines.length > 0)
      return false;
    var title = element('h3', 'marrow-code-chain-title', name + ' appended no line; what its click ran');
    var spoken = [title.textContent];
    var parts = [title, steps(story.after, 'ol')];
    choices(story.after, spoken);
    chain.replaceChildren.apply(chain, parts);
    chain.hidden = false;
    say(spoken.join('; ') + '.');
    return true;
  }

  // The memo lines that a line of code appended, marked behind the memo's
  // text (its lines measured as the memo lays them out), the first selected
  // and in view.
  function markMemo(name, line) {
    var memo = document.querySelector('.marrow-window textarea');
    var sites = memo && lineSites(memo);
    if (!sites)
      return;
    var found = sites.linesOf(name, line);
    var runs = [];
    found.forEach(function (at) {
      var last = runs[runs.length - 1];
      if (last && last[1] === at - 1)
        last[1] = at;
      else
        runs.push([at, at]);
    });
    memo.style.backgroundImage = '';
    memo.removeAttribute('data-marrow-marked');
    if (runs.length > 0) {
      var tops = measure(memo, runs);
      var colour = 'color-mix(in srgb, Highlight 35%, transparent)';
      var stops = [];
      tops.forEach(function (run) {
        stops.push('transparent ' + run[0] + 'px', colour + ' ' + run[0] + 'px',
                   colour + ' ' + run[1] + 'px', 'transparent ' + run[1] + 'px');
      });
      memo.style.backgroundImage = 'linear-gradient(to bottom, ' + stops.join(', ') + ')';
      memo.style.backgroundAttachment = 'local';
      memo.style.backgroundRepeat = 'no-repeat';
      memo.style.backgroundSize = '100% ' + memo.scrollHeight + 'px';
      memo.dataset.marrowMarked = found.map(function (at) { return at + 1; }).join(' ');
      memo.scrollTop = Math.max(0, tops[0][0] - memo.clientHeight / 3);
    }
    var lines = found.length === 0 ? 'no lines of ' + memo.id
              : found.length === 1 ? 'line ' + (found[0] + 1) + ' of ' + memo.id
              : found.length + ' lines of ' + memo.id + ', from ' + (found[0] + 1);
    say('Line ' + line + ' of ' + where(name, line) + ' appended ' + lines + '.');
  }

  // The top and bottom (in the memo's scrolled text, pixels) of each run of
  // lines, from a copy of the memo's text laid out as the memo lays it out.
  function measure(memo, runs) {
    var style = getComputedStyle(memo);
    var copy = document.createElement('div');
    ['fontFamily', 'fontSize', 'fontWeight', 'lineHeight', 'letterSpacing', 'wordSpacing',
     'paddingTop', 'paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth',
     'tabSize', 'textTransform'].forEach(function (property) {
      copy.style[property] = style[property];
    });
    copy.style.position = 'absolute';
    copy.style.visibility = 'hidden';
    copy.style.boxSizing = 'content-box';
    copy.style.whiteSpace = 'pre-wrap';
    copy.style.overflowWrap = 'break-word';
    copy.style.borderStyle = 'solid';
    copy.style.borderColor = 'transparent';
    copy.style.width = memo.clientWidth - parseFloat(style.paddingLeft) -
                       parseFloat(style.paddingRight) + 'px';
    var text = memo.value.split('\n');
    var at = 0;
    var spans = runs.map(function (run) {
      copy.append(text.slice(at, run[0]).map(function (piece) { return piece + '\n'; }).join(''));
      var span = document.createElement('span');
      span.textContent = text.slice(run[0], run[1] + 1).join('\n');
      copy.append(span);
      at = run[1] + 1;
      if (at < text.length)
        copy.append('\n');
      return span;
    });
    document.body.append(copy);
    var origin = copy.getBoundingClientRect().top - parseFloat(style.paddingTop);
    var tops = spans.map(function (span) {
      var rects = span.getClientRects();
      var first = rects[0];
      var last = rects[rects.length - 1];
      return first ? [first.top - origin, last.bottom - origin] : [0, 0];
    });
    copy.remove();
    return tops;
  }

  // A memo's line pointed at: a click on it, or Alt+Enter on the caret's line.
  function caretLine(memo) {
    var before = memo.value.slice(0, memo.selectionStart);
    var count = 0;
    for (var at = before.indexOf('\n'); at !== -1; at = before.indexOf('\n', at + 1))
      ++count;
    return count;
  }
  function memoOf(target) {
    return target && target.tagName === 'TEXTAREA' && target.closest('.marrow-window') &&
           lineSites(target) ? target : null;
  }
  document.addEventListener('click', function (event) {
    try {
      var memo = memoOf(event.target);
      if (memo && memo.selectionStart === memo.selectionEnd)
        point(memo, caretLine(memo));
    } catch (error) {
      failed(error.message);
    }
  });
  document.addEventListener('keydown', function (event) {
    try {
      var memo = memoOf(event.target);
      if (!memo || event.key !== 'Enter' || !event.altKey || event.ctrlKey ||
          event.metaKey || event.shiftKey)
        return;
      event.preventDefault();
      point(memo, caretLine(memo));
    } catch (error) {
      failed(error.message);
    }
  });

  chain.addEventListener('click', function (event) {
    try {
      var target = event.target.closest('a[data-path]');
      if (!target)
        return;
      event.preventDefault();
      var line = Number(target.dataset.line);
      open(target.dataset.path, line, line, null);
      say('Shows ' + where(target.dataset.path, line) + '.');
    } catch (error) {
      failed(error.message);
    }
  });
  // A line of code chosen: the memo lines it appended marked.
  panel.file.addEventListener('click', function (event) {
    try {
      var line = event.target.closest('.marrow-code-line');
      if (!line || String(getSelection()) !== '')
        return;
      markMemo(panel.selected(), Array.prototype.indexOf.call(panel.lineElements(), line) + 1);
    } catch (error) {
      failed(error.message);
    }
  });

  function loadCalls() {
    var data = fetch('lesson-calls.json').then(function (response) {
      if (!response.ok)
        throw new Error('lesson-calls.json: ' + response.status + ' ' + response.statusText);
      return response.json();
    });
    // The schema's check, compiled at build time (build/calls_check.mjs).
    var check = import(new URL('lesson-calls-check.js', import.meta.url));
    Promise.all([data, check]).then(function (both) {
      calls = index(both[0], both[1]);
      // The file shown gets its hints and marks.
      panel.redraw();
    }).catch(function (error) {
      callsFailed = error.message || String(error);
    }).then(pointedBefore);
  }

  // A memo line chosen before this script and its data came, shown now,
  // unless one was chosen since, which was shown then. Shown late, it moves
  // no page: the form may be under the user's pointer by then.
  var chosen = false;
  var late = false;
  function pointedBefore() {
    var before = panel.pointed();
    var memo = before && document.getElementById(before.memo);
    if (chosen)
      return;
    if (!memo || !memoOf(memo) || before.line >= memo.value.split('\n').length) {
      var shown = panel.shown();
      if (shown)
        clickStory(shown.name);
      return;
    }
    late = true;
    try {
      point(memo, before.line);
    } catch (error) {
      failed(error.message);
    } finally {
      late = false;
    }
  }

  loadCalls();

  return {
    // A click of the form's button: a click that appends nothing has its
    // story told at once (a line's comes when the line is chosen).
    clicked: function (name) {
      clickStory(name);
    },
    // The buttons beside the lines that append memo lines, and the hints
    // after the calls, on the lines of the file shown.
    decorate: function (name, all) {
      if (!calls)
        return;
      (calls.sitesByFile[name] || []).forEach(function (site) {
        var line = all[site.line - 1];
        if (!line)
          return;
        var mark = element('button', 'marrow-code-mark');
        mark.type = 'button';
        mark.dataset.line = site.line;
        mark.setAttribute('aria-label', 'Mark the memo lines that line ' + site.line + ' appended');
        mark.title = 'Mark the memo lines this line appended';
        line.prepend(mark);
      });
      var groups = calls.callsByFile[name] || [];
      groups.forEach(function (group) {
        var line = all[group.endLine - 1];
        if (line)
          hint(line, group.endColumn, hintText(group.calls));
      });
    },
  };
}
