// Marrow as a user meets it in the browser: the built site in Chromium,
// clicked at the definition's places, typed into, read back from the page,
// closed by its close box; the same table of expected lines as on Linux and
// under Wine.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserAndSites, clickAt, expectedLines, formShown, memoLines, open,
         rectangles } from './harness.mjs';

const lines = expectedLines();
const buttons = ['Button_1_1', 'Button_1_2', 'Button_1_3', 'Button_1_4'];
const env = browserAndSites('real', 'throwing', 'broken');

function permutations(items) {
  if (items.length <= 1)
    return [items];
  return items.flatMap((item, i) =>
    permutations([...items.slice(0, i), ...items.slice(i + 1)]).map((rest) => [item, ...rest]));
}

test('the form is the window of its definition', async () => {
  const page = await open(env.browser, env.url.real);
  await formShown(page);
  assert.equal(await page.title(), 'Form1 \u2013 Marrow');
  const client = await page.locator('#Form1').boundingBox();
  assert.deepEqual([client.width, client.height], [426, 251]);
  // The title bar with the caption and the close box, above the client area.
  const bar = await page.locator('.marrow-titlebar').boundingBox();
  assert.ok(bar.y + bar.height <= client.y);
  assert.equal(await page.locator('.marrow-caption').textContent(), 'Form1');
  assert.ok(await page.getByRole('button', { name: 'Close' }).isVisible());
  for (const [name, rect] of Object.entries(rectangles())) {
    const box = await page.locator(`#${name}`).boundingBox();
    assert.deepEqual([box.x - client.x, box.y - client.y, box.width, box.height],
                     [rect.x, rect.y, rect.width, rect.height], name);
  }
  // The program's own icon, once the page is idle after the start (no
  // click: the icon waits for the first click's answer, or for that).
  await page.waitForFunction(() => document.querySelector('link[rel="icon"]').href.startsWith('blob:'));
  const look = await page.evaluate(() => {
    const memo = document.getElementById('Memo1');
    const style = getComputedStyle(memo);
    const form = document.getElementById('Form1');
    const probe = document.createElement('div');
    probe.style.background = 'ButtonFace';
    document.body.append(probe);
    const face = getComputedStyle(probe).backgroundColor;
    probe.remove();
    return {
      tag: memo.tagName, text: memo.value, resize: style.resize, font: style.fontSize,
      lineHeight: style.lineHeight,
      family: style.fontFamily, wraps: style.whiteSpace, scrollBar: memo.offsetWidth - memo.clientWidth - 2,
      formFace: getComputedStyle(form).backgroundColor === face,
      buttons: [...form.querySelectorAll('button')].map((b) => [b.id, b.textContent, b.scrollWidth <= b.clientWidth]),
      icon: document.querySelector('link[rel="icon"]').href,
    };
  });
  assert.equal(look.tag, 'TEXTAREA');
  assert.equal(look.text, 'Memo1');
  assert.equal(look.resize, 'none');
  assert.equal(look.font, '11px');
  // The font's own line height, as on the desktop.
  assert.equal(look.lineHeight, 'normal');
  assert.match(look.family, /^"?Tahoma"?,/);
  assert.equal(look.wraps, 'pre-wrap');
  assert.equal(look.scrollBar, 0);
  assert.ok(look.formFace);
  // Each caption fits in its button, whichever font the machine has.
  assert.deepEqual(look.buttons, buttons.map((name) => [name, name, true]));
  assert.match(look.icon, /^blob:/);

  // Each line of Button_1_2 but the long message of boost::lexical_cast takes
  // one row of the memo, as on the desktop: measured in a copy of the memo's
  // text box, whichever font the machine has.
  const rows = await page.evaluate((texts) => {
    const memo = document.getElementById('Memo1');
    const style = getComputedStyle(memo);
    const copy = document.createElement('div');
    for (const property of ['font', 'whiteSpace', 'overflowWrap', 'lineHeight'])
      copy.style[property] = style[property];
    copy.style.width = `${memo.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)}px`;
    copy.style.position = 'absolute';
    document.body.append(copy);
    copy.textContent = 'x';
    const row = copy.offsetHeight;
    const counted = texts.map((text) => {
      copy.textContent = text;
      return Math.round(copy.offsetHeight / row);
    });
    copy.remove();
    return counted;
  }, lines.Button_1_2);
  assert.deepEqual(rows, lines.Button_1_2.map((line) => (line.startsWith('bad lexical cast') ? 2 : 1)));
  assert.deepEqual(page.errors, []);
});

test('every order of clicks appends each button\'s lines in that order', async () => {
  const page = await open(env.browser, env.url.real);
  for (const order of permutations(buttons)) {
    await page.reload();
    await formShown(page);
    let expected = ['Memo1'];
    for (const button of order) {
      await clickAt(page, button);
      expected = expected.concat(lines[button]);
    }
    assert.deepEqual(await memoLines(page), expected, order.join(' '));
  }
  assert.deepEqual(page.errors, []);
});

test('typed text stays, the lines follow it; selection and caret stay', async () => {
  const page = await open(env.browser, env.url.real);
  await formShown(page);
  await clickAt(page, 'Memo1');
  await page.keyboard.press('Control+End');
  await page.keyboard.type(' typed äöü €');
  await clickAt(page, 'Button_1_3');
  assert.deepEqual(await memoLines(page), ['Memo1 typed äöü €', ...lines.Button_1_3]);

  // The user's selection is kept across a click's lines, and the newest line
  // is scrolled into view.
  await page.evaluate(() => document.getElementById('Memo1').setSelectionRange(1, 3));
  for (let i = 0; i < 10; ++i)
    await clickAt(page, 'Button_1_2');
  await memoLines(page);
  const after = await page.evaluate(() => {
    const memo = document.getElementById('Memo1');
    return [memo.selectionStart, memo.selectionEnd,
            memo.scrollTop + memo.clientHeight >= memo.scrollHeight - 1];
  });
  assert.deepEqual(after, [1, 3, true]);
  assert.deepEqual(page.errors, []);
});

// The page holds more than the window: Tab from the form's last stop goes on
// to what follows it (the code panel), Shift+Tab from its first back to the
// close box; inside, the definition's tab order.
test('Tab and Shift+Tab walk the whole page, into the window and out again; Space and Enter press a button, Ctrl+A selects the memo', async () => {
  const page = await open(env.browser, env.url.real);
  await formShown(page);
  await page.locator('#marrow-code').waitFor({ state: 'visible' });
  const focused = () => page.evaluate(() => {
    const focus = document.activeElement;
    return focus.closest('#marrow-code') ? 'the code panel'
         : focus.classList.contains('marrow-close') ? 'the close box' : focus.id;
  });
  const order = ['the close box', 'Memo1', 'Button_1_1', 'Button_1_2', 'Button_1_3', 'Button_1_4',
                 'the code panel'];
  for (const next of order) {
    await page.keyboard.press('Tab');
    assert.equal(await focused(), next, 'Tab');
  }
  for (const previous of [...order].reverse().slice(1)) {
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), previous, 'Shift+Tab');
  }
  for (const next of order.slice(1, 3)) {
    await page.keyboard.press('Tab');
    assert.equal(await focused(), next, 'Tab again');
  }
  assert.deepEqual(await memoLines(page), ['Memo1']);

  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Button_1_3');
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  assert.deepEqual(await memoLines(page), ['Memo1', ...lines.Button_1_3, ...lines.Button_1_3]);

  await clickAt(page, 'Memo1');
  await page.keyboard.press('Control+A');
  const selection = await page.evaluate(() => {
    const memo = document.getElementById('Memo1');
    return [memo.selectionStart, memo.selectionEnd, memo.value.length];
  });
  assert.deepEqual(selection.slice(0, 2), [0, selection[2]]);
  assert.deepEqual(page.errors, []);
});

test('a handler\'s exception shows the error box; after OK the page goes on', async () => {
  const page = await open(env.browser, env.url.throwing);
  await formShown(page);
  const kinds = [
    ['Something failed €', 'Escape'],
    ['bad value 17', 'Enter'],
    ['', 'Click'],
  ];
  let expected = ['Memo1'];
  for (const [i, [message, answer]] of kinds.entries()) {
    await page.evaluate((kind) => Module._marrow_test_throwing_button_1_4(kind), i);
    await clickAt(page, 'Button_1_4');
    const box = page.getByRole('alertdialog');
    await box.waitFor({ state: 'visible' });
    assert.equal(await box.locator('.marrow-box-text').textContent(), message);
    assert.ok(await box.getByRole('img', { name: 'Error' }).isVisible());
    const state = await page.evaluate(() => ({
      modal: document.querySelector('dialog').matches(':modal'),
      focus: document.activeElement.textContent,
    }));
    assert.deepEqual(state, { modal: true, focus: 'OK' });
    // The rest of the page is inert: a click on a button goes nowhere.
    await clickAt(page, 'Button_1_3').catch(() => {});
    if (answer === 'Click')
      await box.getByRole('button', { name: 'OK' }).click();
    else
      await page.keyboard.press(answer);
    await box.waitFor({ state: 'detached' });
    expected.push('before');
    assert.deepEqual(await memoLines(page), expected);
  }
  await clickAt(page, 'Button_1_3');
  assert.deepEqual(await memoLines(page), expected.concat(lines.Button_1_3));
  assert.deepEqual(page.errors, []);
});

test('the close box ends the program with exit code 0, and it can start again', async () => {
  const page = await open(env.browser, env.url.real);
  await formShown(page);
  await page.getByRole('button', { name: 'Close' }).click();
  const status = page.locator('#marrow-status');
  await status.getByText('Marrow has ended (exit code 0)').waitFor();
  assert.equal(await page.locator('#Form1').count(), 0, 'the components are destroyed');
  await page.getByRole('button', { name: 'Start again' }).click();
  await formShown(page);
  assert.deepEqual(await memoLines(page), ['Memo1']);
  assert.deepEqual(page.errors, []);
});

test('a failed start shows its box, then the end with exit code 2', async () => {
  const page = await open(env.browser, env.url.broken);
  const box = page.getByRole('alertdialog');
  await box.waitFor({ state: 'visible' });
  assert.match(await box.locator('.marrow-box-text').textContent(),
               /^Form definition TFORM1: it describes a TForm2, not a TForm1$/);
  assert.equal(await page.locator('#marrow-status').getByText('Marrow has ended').count(), 0);
  await page.keyboard.press('Enter');
  await page.locator('#marrow-status').getByText('Marrow has ended (exit code 2)').waitFor();
  assert.equal(await page.locator('#Form1').count(), 0);
  assert.deepEqual(page.errors, []);
});

test('the close box is reached with Tab from the page, and Enter or Space ends the program', async () => {
  const page = await open(env.browser, env.url.real);
  for (const key of ['Enter', 'Space']) {
    await page.reload();
    await formShown(page);
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Close');
    await page.keyboard.press(key);
    await page.locator('#marrow-status').getByText('Marrow has ended (exit code 0)').waitFor();
  }
  assert.deepEqual(page.errors, []);
});

test('after each click a polite live region says once how many lines it added', async () => {
  const page = await open(env.browser, env.url.real);
  await formShown(page);
  const region = page.locator('.marrow-window [role="status"][aria-live="polite"]');
  await page.evaluate(() => {
    window.announced = [];
    const region = document.querySelector('.marrow-window [aria-live="polite"]');
    new MutationObserver(() => window.announced.push(region.textContent))
      .observe(region, { childList: true, subtree: true, characterData: true });
  });
  const said = [];
  for (const button of ['Button_1_2', 'Button_1_4', 'Button_1_3', 'Button_1_3']) {
    await clickAt(page, button);
    await memoLines(page);
    said.push(`${lines[button].length || 'No'} lines added`);
  }
  assert.deepEqual(await page.evaluate(() => window.announced), said);
  assert.equal(await region.textContent(), said.at(-1));
  assert.deepEqual(page.errors, []);
});

test('Ctrl+Z after a click takes back the user\'s typing, never the program\'s lines', async () => {
  const page = await open(env.browser, env.url.real);
  await formShown(page);
  const memo = () => page.evaluate(() => document.getElementById('Memo1').value);
  await clickAt(page, 'Memo1');
  await page.keyboard.press('Control+End');
  await page.keyboard.type(' hello');
  await clickAt(page, 'Button_1_3');
  await clickAt(page, 'Memo1');
  const clicked = ['Memo1', ...lines.Button_1_3].join('\n');
  const steps = [
    ['Control+Z', clicked],
    // Nothing of the user's is left to take back: the program's lines stay.
    ['Control+Z', clicked],
    ['Control+Y', ['Memo1 hello', ...lines.Button_1_3].join('\n')],
    ['Control+Z', clicked],
    ['Control+Shift+Z', ['Memo1 hello', ...lines.Button_1_3].join('\n')],
  ];
  for (const [key, text] of steps) {
    await page.keyboard.press(key);
    assert.equal(await memo(), text, key);
  }
  // Typed over a selection among the program's lines, then more lines: the
  // typing goes back in one step, in its place.
  await page.evaluate(() => {
    const memo = document.getElementById('Memo1');
    const at = memo.value.indexOf('\n') + 1;
    memo.setSelectionRange(at, at + 1);
  });
  await page.keyboard.type('XY');
  await clickAt(page, 'Button_1_2');
  await clickAt(page, 'Memo1');
  await page.keyboard.press('Control+Z');
  assert.equal(await memo(), ['Memo1 hello', ...lines.Button_1_3, ...lines.Button_1_2].join('\n'));
  assert.deepEqual(page.errors, []);
});

// Headless Chromium keeps every page visible (a minimized window and a tab
// behind another stay so), so the page is made hidden as a hidden tab is:
// document.hidden, the event, and no animation frame any more.
const hiddenPage = () => {
  window.framesHeld = 0;
  window.hide = () => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    window.requestAnimationFrame = () => ++window.framesHeld;
    document.dispatchEvent(new Event('visibilitychange'));
  };
};

test('in a hidden page the lines held back reach the memo within a bounded time', async () => {
  const page = await open(env.browser, env.url.real);
  await page.addInitScript(hiddenPage);
  const cases = [
    { name: 'clicked while hidden', hideFirst: true },
    { name: 'hidden after the click, before its frame', hideFirst: false },
  ];
  for (const { name, hideFirst } of cases) {
    await page.reload();
    await formShown(page);
    const waited = await page.evaluate(async (hideFirst) => {
      const memo = document.getElementById('Memo1');
      const button = document.getElementById('Button_1_2');
      // The frame of a click while visible never comes either.
      window.requestAnimationFrame = () => ++window.framesHeld;
      if (hideFirst)
        window.hide();
      for (let i = 0; i < 3; ++i)
        button.click();
      if (!hideFirst)
        window.hide();
      const start = performance.now();
      while (memo.value.split('\n').length < 1 + 3 * 25 && performance.now() - start < 2000)
        await new Promise((done) => setTimeout(done, 10));
      return { ms: performance.now() - start, lines: memo.value.split('\n').length,
               held: window.framesHeld };
    }, hideFirst);
    assert.equal(waited.lines, 1 + 3 * lines.Button_1_2.length, name);
    assert.ok(waited.ms < 1000, `${name}: ${waited.ms} ms`);
    assert.ok(waited.held > 0, `${name}: a frame was asked for`);
  }
  assert.deepEqual(page.errors, []);
});
