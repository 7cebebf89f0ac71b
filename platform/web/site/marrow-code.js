// The code panel beside the window: after each click, the source files that
// the click ran (marrow-code.json, made at build time from the very files
// compiled, highlighted there). It knows the program only by the page: it
// starts once the program has shown its form, and follows clicks on the
// buttons by their ids. It waits for the form's first frame before it loads
// anything, so the form is never later for it.
(function () {
  'use strict';
  var panel = document.getElementById('marrow-code');
  if (!panel)
    return;
  var data = null;
  var shown = null; // the button whose files are shown; null: the handlers
  var tabs = [];
  var heading, list, path, code, file;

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
    file.scrollTop = 0;
    file.scrollLeft = 0;
    if (focus)
      tab.focus();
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
    select(0, false);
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
    panel.setAttribute('aria-labelledby', heading.id);
    panel.replaceChildren(heading, list, file);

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
    }).catch(function (error) {
      failed(error.message || String(error));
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
