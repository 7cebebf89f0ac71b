// The form before the program: the page shows Form1 as soon as its HTML and
// style are in; what the user does before the program runs is kept (clicks,
// in order; typed text); the program takes over the same elements without a
// layout shift; and a first visit stays within its bytes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserAndSites, clickAt, expectedLines, formShown, open, rectangles,
         watchErrors } from './harness.mjs';

const lines = expectedLines();
const env = browserAndSites('real');

// Layout shifts of the page from its start, as the browser reports them.
const watchShifts = () => {
  window.marrowShifts = [];
  new PerformanceObserver((list) => {
    for (const shift of list.getEntries())
      window.marrowShifts.push(shift.value);
  }).observe({ type: 'layout-shift', buffered: true });
};

// Each element of the form: its box, and whether it is the page's own from
// before the program ran. The live region that tells a screen reader of a
// click's lines is the program's, out of sight, and takes no place.
const formElements = () => {
  const all = '.marrow-window, .marrow-window *:not(.marrow-announce, .marrow-announce *)';
  return [...document.querySelectorAll(all)].map((element) => {
    const box = element.getBoundingClientRect();
    return { tag: element.tagName, early: element.marrowEarly === true,
             box: [box.x, box.y, box.width, box.height] };
  });
};

// A page whose program is held back (its loader, marrow.js, not in) until
// release() is called; script runs in it before the page's own.
async function withProgramHeld(script) {
  const page = watchErrors(await env.browser.newPage({ viewport: { width: 800, height: 600 } }));
  await page.addInitScript(script);
  let release;
  const held = new Promise((done) => { release = done; });
  await page.route(/\/marrow\.js(\?|$)/, async (route) => {
    await held;
    await route.continue();
  });
  return { page, release };
}

test('clicks and typing before the program runs are kept; the program takes over the same form', async () => {
  const { page, release } = await withProgramHeld(watchShifts);
  const requested = [];
  page.on('request', (request) => requested.push(new URL(request.url()).pathname));
  // The program held back (its loader, marrow.js, is not in): painted.
  await page.goto(env.url.real, { waitUntil: 'commit' });
  await page.locator('#Form1').waitFor({ state: 'visible' });

  // The form of the definition, painted without the program.
  const client = await page.locator('#Form1').boundingBox();
  assert.deepEqual([client.width, client.height], [426, 251]);
  for (const [name, rect] of Object.entries(rectangles())) {
    const box = await page.locator(`#${name}`).boundingBox();
    assert.deepEqual([box.x - client.x, box.y - client.y, box.width, box.height],
                     [rect.x, rect.y, rect.width, rect.height], name);
  }
  assert.equal(await page.locator('.marrow-caption').textContent(), 'Form1');
  assert.equal(await page.evaluate(() => window.Module.calledRun), undefined, 'not started yet');
  await page.evaluate(() => {
    for (const element of document.querySelectorAll('.marrow-window, .marrow-window *'))
      element.marrowEarly = true;
  });
  const before = await page.evaluate(formElements);

  // Typing, a click, a key on a button, and typing again, all before the
  // program runs.
  assert.equal(await page.title(), 'Form1 \u2013 Marrow');
  await page.locator('#Memo1').click();
  await page.keyboard.press('End');
  await page.keyboard.type('X');
  await clickAt(page, 'Button_1_1');
  await page.locator('#Button_1_3').focus();
  await page.keyboard.press('Enter');
  await page.locator('#Memo1').click();
  await page.keyboard.press('End');
  await page.keyboard.type(' hello');
  assert.equal(await page.locator('#Memo1').inputValue(), 'Memo1X hello');

  // Nothing shares the line with the program before it runs but the page's
  // own few: the code panel's script waits for the program.
  assert.ok(!requested.includes('/marrow-code.js'), requested.join(' '));

  // Applied in the order they were done: the typing after the clicks lands
  // after their lines, and each click is announced.
  release();
  await formShown(page);
  const clicked = ['Memo1X', ...lines.Button_1_1, ...lines.Button_1_3];
  const typed = [...clicked.slice(0, -1), `${clicked.at(-1)} hello`];
  await page.waitForFunction((count) =>
    document.getElementById('Memo1').value.split('\n').length === count, clicked.length);
  assert.deepEqual((await page.locator('#Memo1').inputValue()).split('\n'), typed);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Memo1');
  // The caret where the typing left it: at the end, after the lines.
  const [start, end, length] = await page.evaluate(() => {
    const memo = document.getElementById('Memo1');
    return [memo.selectionStart, memo.selectionEnd, memo.value.length];
  });
  assert.deepEqual([start, end], [length, length]);
  assert.deepEqual(await page.locator('.marrow-announce p').allTextContents(),
                   ['Button_1_1', 'Button_1_3'].map((button) =>
                     `${lines[button].length || 'No'} lines added`));
  assert.deepEqual(await page.evaluate(formElements), before, 'the same elements, where they were');
  assert.equal(await page.title(), 'Form1 \u2013 Marrow');

  // And undone as if done after the start, the latest first; never the lines.
  const memo = async () => (await page.locator('#Memo1').inputValue()).split('\n');
  for (const [key, text] of [['Control+Z', clicked],
                             ['Control+Z', ['Memo1', ...clicked.slice(1)]],
                             ['Control+Z', ['Memo1', ...clicked.slice(1)]],
                             ['Control+Y', clicked],
                             ['Control+Y', typed]]) {
    await page.keyboard.press(key);
    assert.deepEqual(await memo(), text, key);
  }

  // And the program's own from now on: a click is answered at once.
  await clickAt(page, 'Button_1_3');
  await page.waitForFunction(() => document.getElementById('Memo1').value.endsWith('\n0\n0\n0'));
  assert.deepEqual(await page.evaluate(() => window.marrowShifts), []);
  await page.waitForFunction(() => document.getElementById('marrow-code').hidden === false);
  assert.ok(requested.includes('/marrow-code.js'), 'the code panel once the program runs');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a first visit transfers at most 100 KB until its first click is answered', async () => {
  const page = await open(env.browser, env.url.real);
  // Clicked as soon as the button is there; answered once its lines show.
  const bytes = await page.evaluate(() => new Promise((done) => {
    const memo = document.getElementById('Memo1');
    document.getElementById('Button_1_2').click();
    const look = () => {
      if (!memo.value.includes('bad lexical cast')) {
        requestAnimationFrame(look);
        return;
      }
      const entries = [...performance.getEntriesByType('navigation'),
                       ...performance.getEntriesByType('resource')];
      done(entries.reduce((sum, entry) => sum + entry.transferSize, 0));
    };
    look();
  }));
  console.log(`# ${(bytes / 1024).toFixed(1)} KB until the first click was answered`);
  assert.ok(bytes > 50 * 1024, `${bytes} bytes: compressed copies missing or not counted`);
  assert.ok(bytes <= 100 * 1024, `${bytes} bytes`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// When, in the page's time, the first click's lines were painted, the code
// panel's script was asked for, the service worker registered and the
// program's icon put on the tab.
const watchOrder = () => {
  window.marrowOrder = {};
  const at = (name) => { window.marrowOrder[name] ??= performance.now(); };
  const register = ServiceWorkerContainer.prototype.register;
  ServiceWorkerContainer.prototype.register = function (...args) {
    at('worker');
    return register.apply(this, args);
  };
  new PerformanceObserver((list) => {
    const entry = list.getEntries().find((one) => new URL(one.name).pathname === '/marrow-code.js');
    if (entry)
      window.marrowOrder.panel ??= entry.startTime;
  }).observe({ type: 'resource', buffered: true });
  new MutationObserver(() => {
    if (document.querySelector('link[rel="icon"]')?.href.startsWith('blob:'))
      at('icon');
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['href'] });
  const painted = () => {
    if (document.getElementById('Memo1')?.value.includes('bad lexical cast'))
      at('lines'); // the frame that paints them
    else
      requestAnimationFrame(painted);
  };
  requestAnimationFrame(painted);
};

test('a click\'s lines are in when its task ends; what the first does not need starts after it is painted', async () => {
  const { page, release } = await withProgramHeld(watchOrder);
  await page.goto(env.url.real, { waitUntil: 'commit' });
  await page.locator('#Form1').waitFor({ state: 'visible' });
  // The first click before the program runs: answered at its start.
  await clickAt(page, 'Button_1_2');
  release();
  await formShown(page);
  await page.locator('#marrow-code [role="tabpanel"]').waitFor({ state: 'visible' });
  await page.waitForFunction(() => ['lines', 'panel', 'worker', 'icon'].every((name) => name in window.marrowOrder));
  const order = await page.evaluate(() => window.marrowOrder);
  // The panel's script when asked for (its resource entry's start), the
  // worker's registration and the icon when made.
  for (const [name, ms] of Object.entries(order).filter(([name]) => name !== 'lines'))
    assert.ok(ms > order.lines, `${name} at ${ms} ms, the first click's lines painted at ${order.lines} ms`);
  // The panel shows the files of the click it started after.
  assert.match(await page.locator('#marrow-code h2').textContent(), /\bButton_1_2\b/);

  // A click of the running program: its lines in the memo as its task ends.
  const added = await page.evaluate(() => {
    const memo = document.getElementById('Memo1');
    const before = memo.value.split('\n').length;
    document.getElementById('Button_1_3').click();
    return memo.value.split('\n').length - before;
  });
  assert.equal(added, lines.Button_1_3.length);
  assert.deepEqual(page.errors, []);
  await page.close();
});
