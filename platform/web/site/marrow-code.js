// The code panel beside the window: after each click, the source files that
// the click ran (marrow-code.json, made at build time from the very files
// compiled, highlighted there). It knows the program only by the page: it
// starts once the program has shown its form, and follows clicks on the
// buttons by their ids. It waits for the form's first frame before it loads
// anything, so the form is never later for it.
//
// Each memo line leads to the code that appended it: a click on the line, or
// Alt+Enter on the caret's line, shows its site (the memo knows it:
// marrowSiteOf, marrow.js), the calls from the button's handler down to it,
// and what the compiler made of the calls on the way (lesson-calls.json, made
// at build time from the compiler's own view of the lesson). Back the other
// way, a line of code marks the memo lines it appended. Each call in the
// code carries the functions it called as a hint after it, drawn beside the
// text, not in it.
(function () {
  'use strict';
  var panel = document.getElementById('marrow-code');
  if (!panel)
    return;
  var data = null;
  var shown = null; // the button whose files are shown; null: the handlers
  var tabs = [];
  var heading, list, path, code, file, chain, said;
  var calls = null; // lesson-calls.json, indexed (index); null until loaded
  var callsFailed = null; // why it could not be had
  var here = null; // {file, line, last} of the code to highlight

  function formFrame() {
    var form = document.getElementById('Form1');
    var frame = form && form.closest('.marrow-window');
    return frame && !frame.hidden && window.Module && Module.calledRun ? frame : null;
  }

  // Beside the window where the page is wide enough for the code, below it
  // where it is not; never over it.
  function place() {
    var frame = formFrame();
    if (!frame)
      return;
    var box = frame.getBoundingClientRect();
    var gap = 16;
    var room = document.documentElement.clientWidth;
    var left = box.right + window.scrollX + gap;
    var style = panel.style;
    if (room - left - gap >= 420) {
      style.left = left + 'px';
      style.top = box.top + window.scrollY + 'px';
      style.width = room - left - gap + 'px';
    } else {
      style.left = gap / 2 + 'px';
      style.top = box.bottom + window.scrollY + gap + 'px';
      style.width = Math.max(0, room - gap) + 'px';
    }
  }

  function element(tag, className, text) {
    var made = document.createElement(tag);
    if (className)
      made.className = className;
    if (text !== undefined)
      made.textContent = text;
    return made;
  }

  // The highlighted lines come from the site's own build; even so, only the
  // highlighter's spans go into the page.
  function lines(source) {
    var holder = document.createElement('template');
    holder.innerHTML = source.map(function (line) {
      return '<span class="marrow-code-line">' + line + '</span>';
    }).join('');
    var all = holder.content.querySelectorAll('*');
    for (var i = 0; i < all.length; ++i) {
      var node = all[i];
      var classes = node.getAttribute('class') || '';
      if (node.tagName !== 'SPAN' || node.attributes.length !== 1 ||
          !/^(marrow-code-line|hljs-[\w-]+( [\w-]+)*)$/.test(classes))
        throw new Error('marrow-code.json holds more than highlighted text');
    }
    return holder.content;
  }

  function select(index, focus) {
    tabs.forEach(function (tab, i) {
      var selected = i === index;
      tab.setAttribute('aria-selected', String(selected));
      tab.tabIndex = selected ? 0 : -1;
    });
    var tab = tabs[index];
    var name = tab.dataset.path;
    path.textContent = name;
    file.setAttribute('aria-labelledby', tab.id);
    code.replaceChildren(lines(data.files[name]));
    decorate(name);
    file.scrollTop = 0;
    file.scrollLeft = 0;
    if (focus)
      tab.focus();
  }

  // The lines of the file shown, as elements: the first is line 1.
  function lineElements() {
    return code.querySelectorAll('.marrow-code-line');
  }

  // What the file shown gets beside its text: the highlighted lines (here),
  // the buttons beside the lines that append memo lines, and the hints after
  // its calls.
  function decorate(name) {
    var all = lineElements();
    if (here && here.file === name) {
      for (var at = here.line; at <= here.last && at <= all.length; ++at)
        all[at - 1].classList.add('marrow-code-here');
    }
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
  }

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
                (fn.kind === 'plain' && calls.sameName[' ' + base(fn.name)] > 1);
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

  function show(button) {
    var files = data.handlers;
    var title = 'The code behind the buttons: their handlers';
    if (button) {
      files = button.files;
      title = 'The code that ' + button.name + ' ran';
    }
    shown = button;
    heading.textContent = title;
    tabs = files.map(function (name, i) {
      var tab = element('button', 'marrow-code-tab', name.slice(name.lastIndexOf('/') + 1));
      tab.type = 'button';
      tab.id = 'marrow-code-tab-' + i;
      tab.title = name;
      tab.dataset.path = name;
      tab.setAttribute('role', 'tab');
      tab.setAttribute('aria-controls', file.id);
      return tab;
    });
    list.replaceChildren.apply(list, tabs);
    here = button ? handlerLines(files[0], button.handler) : null;
    select(0, false);
    if (here)
      reveal(false);
  }

  // The lines of a handler's definition in its file: from its first line to
  // the brace that closes it at the line's start.
  function handlerLines(name, handler) {
    var source = data.files[name] || [];
    var text = source.map(function (line) { return line.replace(/<[^>]*>/g, ''); });
    var first = text.findIndex(function (line) { return line.indexOf('::' + handler + '(') >= 0; });
    if (first < 0)
      return null;
    var last = first;
    while (last + 1 < text.length && !/^}/.test(text[last]))
      ++last;
    return {file: name, line: first + 1, last: last + 1};
  }

  // The highlighted lines in view in the file's box; with page, the page
  // scrolls too where they are out of its sight (the panel below the window
  // on a phone). A click of a button leaves the page where it is, so that
  // the next click finds the buttons where they were.
  function reveal(page) {
    var line = lineElements()[here.line - 1];
    if (!line)
      return;
    var lift = function (share) {
      file.scrollTop = Math.max(0, file.scrollTop + line.getBoundingClientRect().top -
                                   file.getBoundingClientRect().top - file.clientHeight * share);
    };
    lift(1 / 3);
    if (!page)
      return;
    // The chain from its top, and the line with it: first the page, then
    // the line up to the top of its box, then the page again if need be.
    var start = (chain && !chain.hidden ? chain : file).getBoundingClientRect().top;
    if (start >= 0 && line.getBoundingClientRect().bottom <= window.innerHeight)
      return;
    window.scrollBy(0, start - 8);
    if (line.getBoundingClientRect().bottom > window.innerHeight)
      lift(0.1);
    if (line.getBoundingClientRect().bottom > window.innerHeight)
      line.scrollIntoView({block: 'end', inline: 'nearest'});
  }

  // Shows line number of a file: the tab of the file (of the button whose
  // files hold it, if the files shown do not), the line highlighted, in view.
  function open(name, line, last, button) {
    if (button && button !== shown && !(shown && shown.files.indexOf(name) >= 0))
      show(button);
    var at = tabs.findIndex(function (tab) { return tab.dataset.path === name; });
    if (at < 0) {
      var holder = data.buttons.filter(function (candidate) {
        return candidate.files.indexOf(name) >= 0;
      })[0];
      if (!holder)
        return false;
      show(holder);
      at = tabs.findIndex(function (tab) { return tab.dataset.path === name; });
    }
    here = {file: name, line: line, last: last || line};
    select(at, false);
    reveal(true);
    return true;
  }

  // lesson-calls.json, with what the panel looks up in it: the sites by
  // file and line, the calls of each file by the place they end (one entry
  // per instantiation of the function they are in), the handlers' buttons.
  function index(json) {
    if (!json || !Array.isArray(json.functions) || !Array.isArray(json.calls) ||
        !Array.isArray(json.sites) || !json.handlers)
      throw new Error('lesson-calls.json is not the calls\' data');
    var made = {data: json, sites: {}, sitesByFile: {}, callsByFile: {}, sameName: {},
                buttonOf: {}};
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
    var site = memo.marrowSiteOf(line);
    var text = memoLine(memo, line);
    var title = element('h3', 'marrow-code-chain-title');
    var label = 'Line ' + (line + 1) + ' of ' + memo.id + ', \u201c' + text + '\u201d';
    if (!site) {
      title.textContent = label + ': typed or edited, not appended by the program';
      chain.replaceChildren(title);
      chain.hidden = false;
      say(title.textContent + '.');
      return;
    }
    title.append(label + ': appended by ', link(site.file, site.line, where(site.file, site.line)));
    var parts = [title];
    var spoken = [label + ', appended by ' + where(site.file, site.line)];
    var entry = calls && calls.sites[site.file + ':' + site.line];
    var button = null;
    if (entry) {
      // The chains of the button whose click shows its files now, else the
      // first chain's button.
      var chains = entry.chains.map(function (ids) {
        var first = calls.data.calls[ids[0]];
        return {ids: ids, button: first && calls.buttonOf[first.caller]};
      });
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
    open(site.file, site.line, site.line, button);
    say(spoken.join('; ') + '.');
  }

  // The memo lines that a line of code appended, marked behind the memo's
  // text (its lines measured as the memo lays them out), the first selected
  // and in view.
  function markMemo(name, line) {
    var memo = document.querySelector('.marrow-window textarea');
    if (!memo || !memo.marrowLinesOf)
      return;
    var found = memo.marrowLinesOf(name, line);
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

  function failed(why) {
    var said = element('h2', 'marrow-code-heading', 'The code behind the buttons');
    said.id = 'marrow-code-heading';
    panel.setAttribute('aria-labelledby', said.id);
    panel.replaceChildren(said, element('p', 'marrow-code-failed',
                                        'The code cannot be shown (' + why + '). The program ' +
                                        'works without it; reload the page to try again.'));
    panel.hidden = false;
    place();
  }

  function build() {
    heading = element('h2', 'marrow-code-heading');
    heading.id = 'marrow-code-heading';
    list = element('div', 'marrow-code-tabs');
    list.setAttribute('role', 'tablist');
    list.setAttribute('aria-labelledby', heading.id);
    file = element('div', 'marrow-code-file');
    file.id = 'marrow-code-file';
    file.setAttribute('role', 'tabpanel');
    file.tabIndex = 0;
    path = element('p', 'marrow-code-path');
    code = element('code');
    var pre = element('pre');
    pre.append(code);
    file.append(path, pre);
    chain = element('div', 'marrow-code-chain');
    chain.id = 'marrow-code-chain';
    chain.hidden = true;
    chain.setAttribute('role', 'region');
    chain.setAttribute('aria-label', 'The calls that led to the memo line');
    said = element('div', 'marrow-code-said');
    said.setAttribute('role', 'status');
    said.setAttribute('aria-live', 'polite');
    var help = element('p', 'marrow-code-help', 'Click a line of Memo1, or press Alt+Enter on it, ' +
                       'to see the code that appended it; click a line of code, or its mark, ' +
                       'to mark the memo lines it appended.');
    help.id = 'marrow-code-help';
    panel.setAttribute('aria-labelledby', heading.id);
    panel.replaceChildren(heading, help, chain, list, file, said);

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
    file.addEventListener('click', function (event) {
      try {
        var line = event.target.closest('.marrow-code-line');
        if (!line || (getSelection && String(getSelection()) !== ''))
          return;
        var number = Array.prototype.indexOf.call(lineElements(), line) + 1;
        var name = tabs.filter(function (tab) { return tab.getAttribute('aria-selected') === 'true'; })[0]
                       .dataset.path;
        markMemo(name, number);
      } catch (error) {
        failed(error.message);
      }
    });

    // Arrow keys, Home and End move along the tabs and show the file.
    list.addEventListener('keydown', function (event) {
      try {
        var at = tabs.indexOf(event.target);
        if (at < 0 || event.altKey || event.ctrlKey || event.metaKey)
          return;
        var next = event.key === 'ArrowRight' || event.key === 'ArrowDown' ? (at + 1) % tabs.length
                 : event.key === 'ArrowLeft' || event.key === 'ArrowUp' ? (at + tabs.length - 1) % tabs.length
                 : event.key === 'Home' ? 0
                 : event.key === 'End' ? tabs.length - 1 : -1;
        if (next < 0)
          return;
        event.preventDefault();
        select(next, true);
      } catch (error) {
        failed(error.message);
      }
    });
    list.addEventListener('click', function (event) {
      try {
        var at = tabs.indexOf(event.target.closest('[role="tab"]'));
        if (at >= 0)
          select(at, true);
      } catch (error) {
        failed(error.message);
      }
    });
  }

  // A click on one of the form's buttons, by mouse or keyboard.
  var clicked = null;
  document.addEventListener('click', function (event) {
    try {
      // The button itself, or its caption's box inside it.
      var target = event.target && event.target.closest && event.target.closest('button');
      if (!target || !target.id || !target.closest('.marrow-window'))
        return;
      clicked = target.id;
      if (!data)
        return;
      var button = data.buttons.filter(function (candidate) { return candidate.name === clicked; })[0];
      if (button && button !== shown)
        show(button);
    } catch (error) {
      failed(error.message);
    }
  });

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
           target.marrowSiteOf ? target : null;
  }
  document.addEventListener('click', function (event) {
    try {
      var memo = memoOf(event.target);
      if (memo && data && chain && memo.selectionStart === memo.selectionEnd)
        point(memo, caretLine(memo));
    } catch (error) {
      failed(error.message);
    }
  });
  document.addEventListener('keydown', function (event) {
    try {
      var memo = memoOf(event.target);
      if (!memo || !data || !chain || event.key !== 'Enter' || !event.altKey || event.ctrlKey ||
          event.metaKey || event.shiftKey)
        return;
      event.preventDefault();
      point(memo, caretLine(memo));
    } catch (error) {
      failed(error.message);
    }
  });

  function load() {
    var style = new Promise(function (done) {
      var link = document.createElement('link');
      link.rel = 'stylesheet';
      link.href = 'marrow-code.css';
      // Unstyled is still readable: the code goes on without its style.
      link.onload = link.onerror = done;
      document.head.append(link);
    });
    var text = fetch('marrow-code.json').then(function (response) {
      if (!response.ok)
        throw new Error('marrow-code.json: ' + response.status + ' ' + response.statusText);
      return response.json();
    });
    Promise.all([text, style]).then(function (results) {
      data = results[0];
      if (!data || !Array.isArray(data.handlers) || !Array.isArray(data.buttons) || !data.files)
        throw new Error('marrow-code.json is not the panel\'s data');
      build();
      var button = data.buttons.filter(function (candidate) { return candidate.name === clicked; })[0];
      show(button || null);
      panel.hidden = false;
      place();
      later(loadCalls);
    }).catch(function (error) {
      failed(error.message || String(error));
    });
  }

  // The calls' data is for the reader's second look: it comes once the
  // browser is idle, after the panel's own.
  function later(then) {
    if (window.requestIdleCallback)
      requestIdleCallback(then, {timeout: 2000});
    else
      setTimeout(then, 200);
  }
  function loadCalls() {
    fetch('lesson-calls.json').then(function (response) {
      if (!response.ok)
        throw new Error('lesson-calls.json: ' + response.status + ' ' + response.statusText);
      return response.json();
    }).then(function (json) {
      calls = index(json);
      // The file shown gets its hints and marks.
      var at = tabs.findIndex(function (tab) { return tab.getAttribute('aria-selected') === 'true'; });
      var top = file.scrollTop;
      if (at >= 0)
        select(at, false);
      file.scrollTop = top;
    }).catch(function (error) {
      callsFailed = error.message || String(error);
    });
  }

  function start() {
    var frame = formFrame();
    if (!frame)
      return;
    place();
    window.addEventListener('resize', place);
    if (window.ResizeObserver)
      new ResizeObserver(place).observe(frame);
    load();
  }
  // After the frame that paints the form, never in it: nothing of the
  // panel's, not even a measure of the window, runs before.
  function afterFirstPaint() {
    requestAnimationFrame(function () { setTimeout(start, 0); });
  }

  // The program has started when its form is shown.
  if (formFrame()) {
    afterFirstPaint();
  } else {
    var watch = new MutationObserver(function () {
      if (!formFrame())
        return;
      watch.disconnect();
      afterFirstPaint();
    });
    watch.observe(document.body, { childList: true, subtree: true, attributes: true,
                                   attributeFilter: ['hidden'] });
  }
})();
