// The program's error message boxes, one at a time (a modal <dialog>), and
// the page's word once the program has ended.
//
// Their style (marrow.css, with the new version's bar's) is nothing a first
// click needs: it is asked for once the page has settled (settled.js), or by
// the first box or word before that, which is shown at once all the same (a
// program's failure is never held back; the style follows in a moment).
mergeInto(LibraryManager.library, {
  $MarrowBoxes__deps: ['$MarrowElements', '$MarrowSettled'],
  $MarrowBoxes__postset: 'if (ENVIRONMENT_IS_WEB) MarrowSettled.then(MarrowBoxes.style);',
  $MarrowBoxes: {
    waiting: [],
    box: null,
    endedWith: null,
    styled: false,

    style: function () {
      if (MarrowBoxes.styled)
        return;
      MarrowBoxes.styled = true;
      if (document.querySelector('link[rel="stylesheet"][href^="marrow.css"]'))
        return;
      var link = document.createElement('link');
      link.rel = 'stylesheet';
      link.href = 'marrow.css';
      document.head.append(link);
    },
    error: function (text) {
      MarrowBoxes.style();
      MarrowBoxes.waiting.push(text);
      if (!MarrowBoxes.box)
        MarrowBoxes.next();
    },
    next: function () {
      if (MarrowBoxes.waiting.length === 0) {
        MarrowBoxes.box = null;
        if (MarrowBoxes.endedWith !== null)
          MarrowBoxes.showEnded();
        return;
      }
      var text = MarrowBoxes.waiting.shift();
      var box = document.createElement('dialog');
      box.className = 'marrow-box';
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-labelledby', 'marrow-box-title');
      box.setAttribute('aria-describedby', 'marrow-box-text');
      box.innerHTML =
        '<h2 id="marrow-box-title" class="marrow-box-title">Marrow</h2>' +
        '<div class="marrow-box-body">' +
        '<svg class="marrow-error-icon" role="img" aria-label="Error" viewBox="0 0 32 32" ' +
        'width="32" height="32"><circle cx="16" cy="16" r="15" fill="#c42b1c"/>' +
        '<path d="M10 10l12 12M22 10L10 22" stroke="#fff" stroke-width="3" ' +
        'stroke-linecap="round"/></svg>' +
        '<p id="marrow-box-text" class="marrow-box-text"></p></div>' +
        '<div class="marrow-box-buttons">' +
        '<button type="button" class="marrow-button marrow-ok">OK</button></div>';
      box.querySelector('.marrow-box-text').textContent = text;
      // Answered by OK (a click, Enter or Space on it) at once; by Escape
      // once the browser has closed it.
      var ok = box.querySelector('.marrow-ok');
      ok.addEventListener('click', function () {
        box.close();
        MarrowBoxes.closed(box);
      });
      // As a message box: Enter answers it wherever its focus is, and a click
      // beside it (on the inert page) leaves the focus where it was.
      box.addEventListener('keydown', function (event) {
        if (event.key === 'Enter' && event.target.tagName !== 'BUTTON') {
          event.preventDefault();
          ok.click();
        }
      });
      box.addEventListener('mousedown', function (event) {
        if (event.target === box)
          event.preventDefault();
      });
      box.addEventListener('close', function () { MarrowBoxes.closed(box); });
      document.body.append(box);
      MarrowBoxes.box = box;
      box.showModal();
      ok.focus();
    },
    closed: function (box) {
      if (MarrowBoxes.box !== box)
        return;
      box.remove();
      MarrowBoxes.next();
    },

    ended: function (code) {
      MarrowBoxes.style();
      MarrowBoxes.endedWith = code;
      if (!MarrowBoxes.box)
        MarrowBoxes.showEnded();
    },
    showEnded: function () {
      var status = document.getElementById('marrow-status');
      if (!status) {
        status = document.createElement('div');
        status.id = 'marrow-status';
        MarrowElements.desktop().append(status);
      }
      var said = document.createElement('h1');
      said.className = 'marrow-ended-text';
      said.textContent = 'Marrow has ended (exit code ' + MarrowBoxes.endedWith + ').';
      var again = document.createElement('button');
      again.type = 'button';
      again.className = 'marrow-button marrow-again';
      again.textContent = 'Start again';
      again.addEventListener('click', function () { location.reload(); });
      status.className = 'marrow-ended';
      status.replaceChildren(said, again);
      status.hidden = false;
      document.title = 'Marrow has ended';
    },
  },
});
