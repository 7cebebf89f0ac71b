// The code panel beside the window: what each click shows, that it is the
// tree's text byte for byte and copies as such, its keys, where it stands at
// every width, and a page whose panel data cannot be had.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { browserAndSites, clickAt, expectedLines, formShown, memoLines, open, sites,
         top } from './harness.mjs';

const data = JSON.parse(readFileSync(join(sites.real, 'marrow-code.json'), 'utf8'));
const env = browserAndSites('real');

async function panelShown(page) {
  await formShown(page);
  await page.locator('#marrow-code [role="tabpanel"]').waitFor({ state: 'visible' });
}

// The panel as a reader finds it: its heading, its tabs' files, the selected
// one, and the text of the file shown.
function panel(page) {
  return page.evaluate(() => {
    const region = document.getElementById('marrow-code');
    const tabs = [...region.querySelectorAll('[role="tab"]')];
    return {
      heading: region.querySelector('h2').textContent,
      files: tabs.map((tab) => tab.title),
      selected: tabs.filter((tab) => tab.getAttribute('aria-selected') === 'true').map((tab) => tab.title),
      focused: document.activeElement.title ?? null,
      text: region.querySelector('[role="tabpanel"] code').textContent,
    };
  });
}

const tree = (path) => readFileSync(join(top, path), 'utf8');

test('each click shows the files it ran, the handler\'s first, each the tree\'s text byte for byte', async () => {
  const page = await open(env.browser, env.url.real);
  await panelShown(page);
  // Before any click: the form unit, with the four handlers.
  let shown = await panel(page);
  assert.match(shown.heading, /handlers/);
  assert.deepEqual(shown.files, ['shell/MarrowU.cpp']);
  for (const { handler } of data.buttons)
    assert.ok(shown.text.includes(`TForm1::${handler}(TObject*)`), handler);

  for (const button of data.buttons) {
    await clickAt(page, button.name);
    shown = await panel(page);
    assert.match(shown.heading, new RegExp(`\\b${button.name}\\b`));
    assert.deepEqual(shown.files, button.files);
    assert.equal(shown.files[0], 'shell/MarrowU.cpp', 'the handler\'s file first');
    assert.ok(shown.text.includes(`TForm1::${button.handler}(TObject*)`));

    // Every file, walked with the arrow key, is the tree's, byte for byte.
    await page.locator('#marrow-code [role="tab"][aria-selected="true"]').focus();
    for (const [i, file] of button.files.entries()) {
      if (i > 0)
        await page.keyboard.press('ArrowRight');
      shown = await panel(page);
      assert.deepEqual([shown.selected, shown.focused], [[file], file]);
      assert.ok(Buffer.from(shown.text, 'utf8').equals(readFileSync(join(top, file))), file);
    }
  }
  // The program's own lines are as ever.
  const lines = expectedLines();
  assert.deepEqual(await memoLines(page),
                   ['Memo1', ...data.buttons.flatMap((button) => lines[button.name])]);
  assert.deepEqual(page.errors, []);
});

test('each button\'s files hold the runs its handler calls, and no other handler\'s runs', () => {
  // The handlers' calls as the form unit's source writes them, and the run
  // files that define them, against the files the build found.
  const unit = tree('shell/MarrowU.cpp');
  const runs = new Set(data.buttons.flatMap((button) => button.files)
                           .filter((file) => file.startsWith('shell/runs/') && file.endsWith('.cpp')));
  const definers = (calls) => new Set([...runs].filter((file) =>
    calls.some((call) => new RegExp(`^void ${call}\\(\\)$`, 'm').test(tree(file)))));
  const calls = Object.fromEntries(data.buttons.map((button) => {
    const body = new RegExp(`TForm1::${button.handler}\\(TObject\\*\\)\\s*\\{([^}]*)\\}`).exec(unit)[1];
    return [button.name, [...body.matchAll(/(\w+)\(\)/g)].map(([, name]) => name)];
  }));
  const everyCall = Object.values(calls).flat();
  for (const button of data.buttons) {
    const own = definers(calls[button.name]);
    assert.ok(own.size > 0, button.name);
    // Of the files that define some handler's run, exactly this one's.
    const shown = new Set(button.files.filter((file) => definers(everyCall).has(file)));
    assert.deepEqual(shown, own, button.name);
  }
});

test('the lesson page\'s table of the files to read is the build\'s', () => {
  const lesson = tree('docs/lesson.md');
  const section = lesson.slice(lesson.indexOf('| Button | What it teaches | Files to read |'));
  const rows = {};
  for (const [, button, files] of section.matchAll(/^\| `(\w+)` \| [^|]+ \| (.+) \|$/gm))
    rows[button] ??= files.split(', ').map((file) => file.replace(/^`|`$/g, ''));
  for (const button of data.buttons)
    assert.deepEqual(rows[button.name], button.files,
                     `docs/lesson.md, ${button.name}: ${button.files.map((file) => `\`${file}\``).join(', ')}`);
});

test('arrow keys, Home and End walk the tabs; a copy of the code has no line numbers', async () => {
  const page = await open(env.browser, env.url.real);
  await panelShown(page);
  await clickAt(page, 'Button_1_2');
  const files = data.buttons.find((button) => button.name === 'Button_1_2').files;
  await page.locator('#marrow-code [role="tab"][aria-selected="true"]').focus();
  for (const [key, index] of [['ArrowLeft', files.length - 1], ['ArrowRight', 0], ['End', files.length - 1],
                              ['Home', 0], ['ArrowDown', 1], ['ArrowUp', 0]]) {
    await page.keyboard.press(key);
    const shown = await panel(page);
    assert.deepEqual([shown.selected, shown.focused], [[files[index]], files[index]], key);
  }
  // Tab leaves the tab list for the file, which scrolls from the keyboard.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('role')), 'tabpanel');

  // Copied as a reader copies: the file's text selected, Ctrl+C, and what
  // the clipboard then holds.
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.evaluate(() => {
    const range = document.createRange();
    range.selectNodeContents(document.querySelector('#marrow-code [role="tabpanel"] code'));
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  });
  await page.keyboard.press('Control+C');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  // The whole text, lines and indents as they are; only the line break that
  // ends the selection Chromium leaves out, as from any preformatted text.
  assert.equal(copied, tree(files[0]).replace(/\n$/, ''));
  // The numbers are there to see.
  const number = await page.evaluate(() => getComputedStyle(
    document.querySelector('.marrow-code-line'), '::before').content);
  assert.equal(number, 'counter(marrow-code-line)');
  assert.deepEqual(page.errors, []);
});

test('the panel never covers the window: beside it where there is room, below it where not', async () => {
  const page = await open(env.browser, env.url.real);
  await panelShown(page);
  await clickAt(page, 'Button_1_2');
  for (let width = 320; width <= 1920; width += 40) {
    await page.setViewportSize({ width, height: 700 });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
    const [form, code, pageWidth] = await page.evaluate(() => [
      document.getElementById('Form1').closest('.marrow-window').getBoundingClientRect().toJSON(),
      document.getElementById('marrow-code').getBoundingClientRect().toJSON(),
      document.documentElement.scrollWidth,
    ]);
    const apart = code.left >= form.right || code.top >= form.bottom;
    assert.ok(apart, `${width} px: the panel ${JSON.stringify(code)} over ${JSON.stringify(form)}`);
    // Beside the window on a desktop's width, below it on a phone's or a
    // narrow window's.
    const beside = code.left >= form.right;
    if (width >= 1000 || width <= 800)
      assert.equal(beside, width >= 1000, `${width} px: beside ${beside}`);
    // The code scrolls in its own box: the page grows no wider than the
    // viewport or the window.
    assert.ok(code.right <= Math.max(width, form.right) + 1, `${width} px: right edge ${code.right}`);
    assert.ok(pageWidth <= Math.max(width, Math.ceil(form.right) + 1), `${width} px: page ${pageWidth}`);
  }
  const file = await page.evaluate(() => {
    const box = document.querySelector('#marrow-code [role="tabpanel"]');
    return [getComputedStyle(box).overflowX, getComputedStyle(box).overflowY];
  });
  assert.deepEqual(file, ['auto', 'auto']);
  assert.deepEqual(page.errors, []);
});

test('without its data the panel says so, and the form works as ever', async () => {
  for (const [what, answer] of [
    ['missing', (route) => route.fulfill({ status: 404, body: 'not found' })],
    ['damaged', (route) => route.fulfill({ status: 200, contentType: 'application/json', body: '{"files": ' })],
    ['not highlighted text', (route) => route.fulfill({
      status: 200, contentType: 'application/json',
      body: JSON.stringify({ ...data, files: { ...data.files,
                             'shell/MarrowU.cpp': ['<img src=x onerror="window.hacked=1">\n'] } }),
    })],
  ]) {
    const page = await env.browser.newPage({ viewport: { width: 1280, height: 700 } });
    await page.route(/\/marrow-code\.json(\?|$)/, answer);
    await page.goto(env.url.real);
    await formShown(page);
    const failed = page.locator('#marrow-code .marrow-code-failed');
    await failed.waitFor({ state: 'visible' });
    assert.match(await failed.textContent(), /cannot be shown.*works without it/, what);
    await clickAt(page, 'Button_1_3');
    assert.equal((await memoLines(page)).length, 11, what);
    assert.equal(await page.evaluate(() => window.hacked), undefined, what);
    await page.close();
  }
});
