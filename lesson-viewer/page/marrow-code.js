// The code panel beside the window: after each click, the source files that
// the click ran (marrow-code.json, made at build time from the very files
// compiled, highlighted there). The page starts it once the program runs,
// handing it what the program tells of a memo's lines (lineSites: a memo's
// element to {siteOf(line), linesOf(file, line)}, or null) and the id of the
// button clicked last before it (or none); else it knows the program only by
// the page: it shows once the program's form does, and follows clicks on the
// buttons by their ids. It waits for the form's first
// frame before it loads anything, so the form is never later for it.
//
// Once the browser is idle after that, marrow-chain.js comes: each memo
// line to the code that appended it, and the hints after the calls.
export function start(lineSites, lastClicked) {
  var panel = document.getElementById('marrow-code');
  if (!panel)
    return;
  var data = null;
  var shown = null; // the button whose files are shown; null: the handlers
  var tabs = [];
  var heading, list, path, code, file, chain;
  var here = null; // {file, line, last} of the code to highlight
  var extension = null; // marrow-chain.js, once loaded

  function formFrame() {
    var form = document.getElementById('Form1');
    var frame = form && form.closest('.marrow-window');
    return frame && !frame.hidden ? frame : null;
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
    reserve();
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
    holder.content.querySelectorAll('.marrow-code-line').forEach(wrappable);
    return holder.content;
  }

  // Where a line may wrap, besides its spaces: not inside "->" (a break
  // opportunity after a hyphen to the browser), and not between its indent
  // and its code, so that an indented line's first row is never blank.
  // Spans round the text only: the text stays the file's.
  function wrappable(line) {
    var walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
    var texts = [];
    for (var node = walker.nextNode(); node; node = walker.nextNode())
      texts.push(node);
    texts.forEach(function (text) {
      for (var at = text.nodeValue.indexOf('->'); at >= 0; at = text.nodeValue.indexOf('->')) {
        var arrow = text.splitText(at);
        text = arrow.splitText(2);
        var glue = element('span', 'marrow-code-glue');
        arrow.replaceWith(glue);
        glue.append(arrow);
      }
    });
    var indent = /^[ \t]*/.exec(line.textContent)[0];
    if (!indent || indent.length === line.textContent.replace(/\n$/, '').length)
      return;
    // Its width in columns, for the rows it wraps into (the style).
    line.style.setProperty('--marrow-indent', String(indent.replace(/\t/g, '    ').length));
    // The indent and the code's first sign, in spans of their own.
    var first = texts[0];
    var rest = first.nodeValue.length > indent.length ? first.splitText(indent.length)
             : first.nodeValue.length === indent.length ? first.nextSibling : null;
    if (rest && rest.textContent !== '')
      glueIndent(first, rest);
  }

  // A line's indent and its code's first sign (in rest) in a span that no
  // row's end parts.
  function glueIndent(indent, rest) {
    var space = element('span', 'marrow-code-indent');
    var glue = element('span', 'marrow-code-glue');
    indent.replaceWith(glue);
    space.append(indent);
    glue.append(space, firstSign(rest));
  }

  // The first sign of node, taken out of it (in copies of its highlighted
  // spans, where it is in one).
  function firstSign(node) {
    if (node.nodeType === Node.TEXT_NODE) {
      if (node.nodeValue.length > 1)
        node.splitText(1);
      var sign = node.cloneNode(false);
      node.nodeValue = node.nodeValue.slice(1);
      return sign;
    }
    var copy = node.cloneNode(false);
    var inner = node.firstChild;
    while (inner && inner.textContent === '')
      inner = inner.nextSibling;
    if (inner)
      copy.append(firstSign(inner));
    return copy;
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
  // and what marrow-chain.js draws.
  function decorate(name) {
    var all = lineElements();
    if (here && here.file === name) {
      // Said as well as seen: the lines are the current ones.
      for (var at = here.line; at <= here.last && at <= all.length; ++at) {
        all[at - 1].classList.add('marrow-code-here');
        all[at - 1].setAttribute('aria-current', 'true');
      }
    }
    if (extension)
      extension.decorate(name, all);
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
    file.style.maxHeight = '';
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
    reserve();
    here = button ? handlerLines(files[0], button.handler) : null;
    select(0, false);
    if (here)
      reveal(false);
    // "What if…?" under a click's code (marrow-whatif.js, from the first click on).
    if (button)
      import(new URL('marrow-whatif.js', import.meta.url)).then(function (loaded) {
        loaded.whatIf(api(), shown);
      }, function () {});
  }

  // The tabs wrap, and their list is as tall as the most files of a click
  // need at its width: a click that brings more tabs (one made before the
  // program ran, applied at its start, among them) moves nothing below them.
  // Measured with every tab as wide as a selected one. Not on a phone's
  // width, where that room would push the code out of sight, and where what
  // moves after a tap is the tap's own doing; nor once a memo line's chain is
  // shown above them, which moved the code itself and would leave an empty
  // band between it and the tabs.
  function reserve() {
    if (!list || !data || list.clientWidth === 0)
      return;
    if (matchMedia('(max-width: 700px)').matches || !chain.hidden) {
      list.style.minHeight = '';
      return;
    }
    var most = data.buttons.reduce(function (a, b) {
      return b.files.length > a.length ? b.files : a;
    }, data.handlers);
    var probe = element('div', 'marrow-code-tabs');
    probe.setAttribute('aria-hidden', 'true');
    probe.style.cssText = 'position: absolute; visibility: hidden; width: ' + list.clientWidth + 'px';
    most.forEach(function (name) {
      var tab = element('button', 'marrow-code-tab', name.slice(name.lastIndexOf('/') + 1));
      tab.tabIndex = -1;
      tab.setAttribute('aria-selected', 'true');
      probe.append(tab);
    });
    panel.append(probe);
    list.style.minHeight = probe.getBoundingClientRect().height + 'px';
    probe.remove();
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
    // The line at that share of its box's height, or higher where its rows
    // would reach past the box's end, never under the file's name.
    var lift = function (share) {
      var high = line.getBoundingClientRect().height;
      var at = Math.max(path.offsetHeight, Math.min(file.clientHeight * share, file.clientHeight - high - 4));
      file.scrollTop = Math.max(0, file.scrollTop + line.getBoundingClientRect().top -
                                   file.getBoundingClientRect().top - at);
    };
    fit();
    lift(1 / 3);
    if (!page)
      return;
    // The chain from its top, and the line with it: first the page, then
    // the line up to the top of its box. Beside the window the file's box
    // ends where the viewport does, so that both are in sight; below it (a
    // phone, where the page scrolls the code) the page goes on to the line.
    var start = (!chain.hidden ? chain : file).getBoundingClientRect().top;
    var seen = function () {
      var box = line.getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight;
    };
    if (start >= 0 && seen())
      return;
    window.scrollBy(0, start - 8);
    if (seen())
      return;
    if (beside()) {
      fit();
      lift(1 / 3);
    } else {
      lift(0.1);
    }
    if (!seen())
      line.scrollIntoView({block: 'center', inline: 'nearest'});
  }

  // Beside the window the file's box ends where the viewport does (eight
  // lines at least), so that the line shown in it is in sight with what is
  // above it (a chain); below the window the page scrolls the code.
  function fit() {
    if (!beside())
      return;
    file.style.maxHeight = '';
    var room = window.innerHeight - file.getBoundingClientRect().top - 8;
    var least = 8 * parseFloat(getComputedStyle(code).lineHeight);
    if (room < file.getBoundingClientRect().height)
      file.style.maxHeight = Math.max(room, least) + 'px';
  }

  function beside() {
    var frame = formFrame();
    return !!frame && panel.getBoundingClientRect().left >= frame.getBoundingClientRect().right;
  }

  // Shows line number of a file: the tab of the file (of the button whose
  // files hold it, if the files shown do not), the line highlighted, in view:
  // in its box, and (unless page is false) the page scrolled to it.
  function open(name, line, last, button, page) {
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
    reserve();
    reveal(page !== false);
    return true;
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
    // A memo line's chain (marrow-chain.js fills it) above the tabs, and
    // what is said of it; there from the start, so that nothing moves when
    // the chain's script comes.
    chain = element('div', 'marrow-code-chain');
    chain.id = 'marrow-code-chain';
    chain.hidden = true;
    chain.setAttribute('role', 'region');
    chain.setAttribute('aria-label', 'The calls that led to the memo line');
    var said = element('div', 'marrow-code-said');
    said.setAttribute('role', 'status');
    said.setAttribute('aria-live', 'polite');
    var help = element('p', 'marrow-code-help', 'Click a line of Memo1, or press Alt+Enter on it, ' +
                       'to see the code that appended it; click a line of code, or its mark, ' +
                       'to mark the memo lines it appended.');
    help.id = 'marrow-code-help';
    panel.setAttribute('aria-labelledby', heading.id);
    panel.replaceChildren(heading, help, chain, list, file, said);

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
  var clicked = lastClicked || null;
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
      // What the chain says of the click above the code, the handler still
      // in sight.
      if (button && extension && extension.clicked) {
        extension.clicked(button.name);
        if (here)
          reveal(false);
      }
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
      later(loadChain);
    }).catch(function (error) {
      failed(error.message || String(error));
    });
  }

  // A memo line's chain is for the reader's second look: its script and the
  // calls' data come once the browser is idle, after the panel's own, so a
  // first visit's bytes before its first click stay what they were.
  function later(then) {
    if (window.requestIdleCallback)
      requestIdleCallback(then, {timeout: 2000});
    else
      setTimeout(then, 200);
  }
  // What marrow-chain.js reaches of the panel.
  function api() {
    return {
      panel: panel, file: file, chain: chain, data: data, element: element,
      lineElements: lineElements, open: open, failed: failed, lineSites: lineSites,
      shown: function () { return shown; },
      // The memo line chosen last before the chain came, which it then
      // shows: the page keeps it from the program's start on
      // (Module.lastPointed, platform/web/page/settled.js).
      pointed: function () {
        var program = window.Module;
        return (program && program.lastPointed) || null;
      },
      selected: function () {
        var tab = tabs.filter(function (one) { return one.getAttribute('aria-selected') === 'true'; })[0];
        return tab ? tab.dataset.path : null;
      },
      // The file shown drawn again, where it was scrolled.
      redraw: function () {
        var at = tabs.findIndex(function (tab) { return tab.getAttribute('aria-selected') === 'true'; });
        var top = file.scrollTop;
        if (at >= 0)
          select(at, false);
        file.scrollTop = top;
      },
    };
  }
  function loadChain() {
    // Without it (not to be had) the panel goes on as it is.
    import(new URL('marrow-chain.js', import.meta.url)).then(function (loaded) {
      try {
        extension = loaded.chain(api());
      } catch (error) {
        failed(error.message);
      }
    }, function () {});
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
}
