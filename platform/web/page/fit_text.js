// Text that the reader's settings make larger or wider than the form was
// drawn for (a minimum font size, more space between letters and words)
// would be cut off in the buttons: then the form's places and sizes grow
// round the text, all by the least factor that fits every caption, as a
// desktop form grows with a larger system font. Kept on the form's item:
// drawn (the places and sizes as drawn), textWatch.
mergeInto(LibraryManager.library, {
  $MarrowFitText__deps: ['$MarrowElements'],
  $MarrowFitText: {
    // How much wider or taller than its button's content box a caption is,
    // at most: the text's own box, beside what a button draws round it.
    overflow: function (client) {
      var more = 1;
      client.querySelectorAll('.marrow-button').forEach(function (button) {
        var box = button.getBoundingClientRect();
        if (box.width === 0 || button.offsetWidth === 0)
          return;
        var range = document.createRange();
        range.selectNodeContents(button);
        var text = range.getBoundingClientRect();
        var style = getComputedStyle(button);
        var scale = box.width / button.offsetWidth;
        var width = button.clientWidth - parseFloat(style.paddingLeft) -
                    parseFloat(style.paddingRight);
        more = Math.max(more, text.width / (width * scale),
                        text.height / (button.clientHeight * scale));
      });
      return more;
    },
    fit: function (item) {
      var client = item.element;
      var controls = [client].concat(Array.prototype.slice.call(client.children));
      var overflow = MarrowFitText.overflow;
      if (!item.drawn) {
        if (overflow(client) <= 1)
          return;
        item.drawn = controls.map(function (element) {
          return ['left', 'top', 'width', 'height'].map(function (side) {
            return parseFloat(element.style[side]) || 0;
          });
        });
      }
      var apply = function (fit) {
        controls.forEach(function (element, i) {
          var drawn = item.drawn[i];
          if (!drawn)
            return;
          ['left', 'top', 'width', 'height'].forEach(function (side, at) {
            if (i > 0 || at >= 2)
              element.style[side] = drawn[at] * fit + 'px';
          });
        });
        item.frame.style.setProperty('--marrow-client-width', item.drawn[0][2] * fit + 'px');
      };
      var fit = 1;
      for (var round = 0; round < 3; ++round) {
        apply(fit);
        var more = overflow(client);
        if (more <= 1)
          return;
        fit = Math.ceil(fit * more * 100) / 100;
      }
      apply(fit);
    },
    // Fits the form's text again whenever a caption's text changes its size:
    // a font that arrives, a reader's style put in at any time (a minimum
    // font size, text spacing), and a zoom, which may change what the
    // browser's minimum font size makes of the text.
    watch: function (item) {
      var again = function () {
        if (MarrowElements.items[item.id])
          MarrowFitText.fit(item);
      };
      if (!item.textWatch && typeof ResizeObserver === 'function') {
        item.textWatch = new ResizeObserver(again);
        var zoom = function () {
          matchMedia('(resolution: ' + devicePixelRatio + 'dppx)')
            .addEventListener('change', function () {
              again();
              zoom();
            }, {once: true});
        };
        zoom();
      }
      if (item.textWatch)
        item.element.querySelectorAll('.marrow-button-text').forEach(function (text) {
          item.textWatch.observe(text);
        });
      MarrowFitText.fit(item);
    },
  },
});
