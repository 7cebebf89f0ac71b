// A memo line to the code that appended it, in the code panel: its site,
// the calls from the handler down to it and what the compiler chose on the
// way (lesson-calls.json, the build's); a typed line has none; the sites
// follow the user's edits; a line of code marks the memo lines it appended;
// the hints after the calls; every tab in sight; the handler that ran in
// view; the lesson's names not coloured as a library's; the keyboard path;
// a phone.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { browserAndSites, clickAt, expectedLines, formShown, memoLines, open, sites,
         top, watchErrors } from './harness.mjs';

const code = JSON.parse(readFileSync(join(sites.real, 'marrow-code.json'), 'utf8'));
const calls = JSON.parse(readFileSync(join(sites.real, 'lesson-calls.json'), 'utf8'));
const env = browserAndSites('real');
const run = 'shell/runs/selection_sort_run.cpp';

// The page with the panel, and with the calls' data in it unless not asked
// for (the hints are drawn once the data is there).
async function ready(page, withCalls = true) {
  await formShown(page);
  await page.locator('#marrow-code [role="tabpanel"]').waitFor({ state: 'visible' });
  if (withCalls)
    await page.locator('#marrow-code .marrow-code-hint').first().waitFor({ state: 'attached' });
}

// The caret put on a memo line (0-based) as the keys put it there, then
// Alt+Enter.
async function pointWithKeys(page, line) {
  const memo = page.locator('#Memo1');
  await memo.focus();
  await page.keyboard.press('Control+Home');
  for (let i = 0; i < line; ++i)
    await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Alt+Enter');
}

// A click (or a tap) on a memo line (0-based): its place measured by a copy
// of the memo's lines in the memo's font.
async function memoLineAt(page, line) {
  const box = await page.locator('#Memo1').boundingBox();
  const y = await page.evaluate((line) => {
    const memo = document.getElementById('Memo1');
    const style = getComputedStyle(memo);
    const probe = document.createElement('div');
    probe.style.font = style.font;
    probe.style.lineHeight = style.lineHeight;
    probe.style.position = 'absolute';
    probe.textContent = 'x';
    document.body.append(probe);
    const height = probe.getBoundingClientRect().height;
    probe.remove();
    const scale = memo.getBoundingClientRect().height / memo.offsetHeight;
    return (parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop) +
            (line + 0.5) * height - memo.scrollTop) * scale;
  }, line);
  return { x: box.x + 20, y: box.y + y };
}

// What the panel shows: the chain, the file, the highlighted lines and
// whether the first of them is in sight in the file's box and the viewport.
function panel(page) {
  return page.evaluate(() => {
    const region = document.getElementById('marrow-code');
    const chain = region.querySelector('.marrow-code-chain');
    const file = region.querySelector('[role="tabpanel"]');
    const lines = [...file.querySelectorAll('.marrow-code-line')];
    const here = lines.flatMap((line, i) => (line.classList.contains('marrow-code-here') ? [i + 1] : []));
    const first = lines[here[0] - 1];
    const inside = (inner, outer) => inner.top >= outer.top - 1 && inner.bottom <= outer.bottom + 1;
    const seen = first && inside(first.getBoundingClientRect(), file.getBoundingClientRect()) &&
                 inside(first.getBoundingClientRect(), { top: 0, bottom: innerHeight });
    return {
      chain: !chain || chain.hidden ? null : chain.querySelector('h3').textContent,
      links: [...(chain?.querySelectorAll('a') ?? [])].map((a) => `${a.dataset.path}:${a.dataset.line}`),
      steps: [...(chain?.querySelectorAll('ol li') ?? [])].map((li) => li.textContent),
      winners: [...(chain?.querySelectorAll('ul li') ?? [])].map((li) => ({
        winner: li.querySelector('.marrow-code-winner').textContent,
        losers: [...li.querySelectorAll('.marrow-code-loser')].map((loser) => loser.textContent),
      })),
      file: region.querySelector('[role="tab"][aria-selected="true"]').dataset.path,
      here,
      seen,
      text: file.querySelector('code').textContent,
      said: region.querySelector('[aria-live="polite"]')?.textContent,
    };
  });
}

test('a program line shows its site, the calls down to it, and the plain function that beat the templates', async () => {
  const page = await open(env.browser, env.url.real);
  await page.setViewportSize({ width: 1280, height: 800 });
  await ready(page);
  await clickAt(page, 'Button_1_1');
  const lines = await memoLines(page);
  const at = lines.indexOf('01');
  assert.equal(at, 11);
  const { x, y } = await memoLineAt(page, at);
  await page.mouse.click(x, y);
  const shown = await panel(page);
  assert.equal(shown.chain, `Line 12 of Memo1, \u201c01\u201d: appended by selection_sort_run.cpp:29`);
  assert.deepEqual([shown.file, shown.here, shown.seen], [run, [29], true]);
  assert.deepEqual(shown.steps, ['TForm1::Button_1_1Click calls selection_sort_run at MarrowU.cpp:18',
                                 'selection_sort_run calls TStrings::Add at selection_sort_run.cpp:29']);
  const chosen = shown.winners.find((step) => step.losers.length > 0);
  assert.deepEqual(chosen, { winner: 'is_less(const char *, const char *)',
                             losers: ['is_less<const char>', 'is_less<const char *>'] });
  assert.match(shown.said, /^Line 12 of Memo1, “01”, appended by selection_sort_run\.cpp:29; .*is_less\(const char \*, const char \*\) chosen over is_less<const char> and is_less<const char \*>\.$/);
  // The file's text is the tree's, hints and marks drawn beside it.
  assert.equal(shown.text, readFileSync(join(top, run), 'utf8'));

  // A link of the chain shows its file and line.
  await page.locator('#marrow-code .marrow-code-chain a', { hasText: 'MarrowU.cpp:18' }).click();
  const linked = await panel(page);
  assert.deepEqual([linked.file, linked.here, linked.seen], ['shell/MarrowU.cpp', [18], true]);
  assert.deepEqual(page.errors, []);
});

test('calls\' data that does not fit its schema is not drawn from: the chain says which member', async () => {
  // A page of its own (a new context: no service worker yet to answer first).
  const page = watchErrors(await env.browser.newPage({ viewport: { width: 800, height: 600 } }));
  const broken = structuredClone(calls);
  delete broken.calls[0].caller;
  await page.route(/\/lesson-calls\.json(\?|$)/, (route) =>
    route.fulfill({ contentType: 'application/json', body: JSON.stringify(broken) }));
  await page.goto(env.url.real);
  await ready(page, false);
  await clickAt(page, 'Button_1_1');
  const { x, y } = await memoLineAt(page, (await memoLines(page)).indexOf('01'));
  await page.mouse.click(x, y);
  const part = page.locator('#marrow-code .marrow-code-chain .marrow-code-chain-part');
  await part.getByText('(lesson-calls.json: /calls/0/caller: missing)', { exact: false }).waitFor();
  assert.equal(await page.locator('#marrow-code .marrow-code-hint').count(), 0);
  assert.deepEqual(page.errors, []);
});

test('a typed line has no chain; a program line keeps its chain after typing above it, and after an undo', async () => {
  const page = await open(env.browser, env.url.real);
  await ready(page);
  await clickAt(page, 'Button_1_1');
  // A line of the user's at the end.
  await page.locator('#Memo1').focus();
  await page.keyboard.press('Control+End');
  await page.keyboard.press('Enter');
  await page.keyboard.type('mine');
  await page.keyboard.press('Alt+Enter');
  let shown = await panel(page);
  assert.equal(shown.chain, 'Line 17 of Memo1, \u201cmine\u201d: typed or edited, not appended by the program');
  assert.deepEqual(shown.links, []);

  // Two lines typed above the program's: "01" is two lines further down,
  // and still the line's of selection_sort_run.cpp:29.
  await page.keyboard.press('Control+Home');
  await page.keyboard.type('a\nb\n');
  for (const [line, site] of [[0, null], [1, null], [2, null], [13, 29], [12, 24], [3, 13]]) {
    await pointWithKeys(page, line);
    shown = await panel(page);
    if (site === null)
      assert.match(shown.chain, /typed or edited/, `line ${line + 1}`);
    else
      assert.match(shown.chain, new RegExp(`appended by selection_sort_run\\.cpp:${site}$`), `line ${line + 1}`);
  }
  // Undone (a, the break, b, the break), the typing goes, and "01" is line
  // 12 again with its site.
  for (let i = 0; i < 4; ++i)
    await page.keyboard.press('Control+Z');
  assert.equal((await memoLines(page))[11], '01');
  await pointWithKeys(page, 11);
  assert.match((await panel(page)).chain, /“01”: appended by selection_sort_run\.cpp:29$/);
  // A program line edited is the user's.
  await page.keyboard.press('End');
  await page.keyboard.type('!');
  await page.keyboard.press('Alt+Enter');
  assert.match((await panel(page)).chain, /“01!”: typed or edited/);
  assert.deepEqual(page.errors, []);
});

test('a line of code marks the memo lines it appended, and one that appends none marks none', async () => {
  const page = await open(env.browser, env.url.real);
  await ready(page);
  await clickAt(page, 'Button_1_1');
  await clickAt(page, 'Button_1_1');
  await page.locator('#marrow-code [role="tab"]', { hasText: 'selection_sort_run.cpp' }).click();
  const marked = () => page.evaluate(() => [document.getElementById('Memo1').dataset.marrowMarked ?? '',
                                            document.getElementById('Memo1').style.backgroundImage !== '']);
  // The mark beside line 29: the C strings' five lines of each click.
  await page.locator('#marrow-code .marrow-code-mark[data-line="29"]').click();
  const lines = await memoLines(page);
  const texts = ['01', '02', '14', '15', '16'];
  const expected = lines.flatMap((text, i) => (i > 10 && texts.includes(text) ? [i + 1] : []));
  assert.deepEqual(expected, [12, 13, 14, 15, 16, 27, 28, 29, 30, 31]);
  assert.deepEqual(await marked(), [expected.join(' '), true]);
  assert.match(await page.locator('#marrow-code [aria-live="polite"]').textContent(),
               /appended 10 lines of Memo1, from 12\.$/);
  // A click on the line's code does the same; a line that appends nothing
  // takes the marks away.
  await page.locator('#marrow-code .marrow-code-line').nth(12).click();
  assert.deepEqual(await marked(), ['2 3 4 5 6 17 18 19 20 21', true]);
  await page.locator('#marrow-code .marrow-code-line').nth(27).click();
  assert.deepEqual(await marked(), ['', false]);
  assert.deepEqual(page.errors, []);
});

test('each call carries what it called as a hint, which is no part of the code\'s text', async () => {
  const page = await open(env.browser, env.url.real);
  await ready(page);
  await clickAt(page, 'Button_1_1');
  const hints = async (file) => {
    await page.locator('#marrow-code [role="tab"]', { hasText: file.slice(file.lastIndexOf('/') + 1) }).click();
    return page.evaluate(() => Object.fromEntries(
      [...document.querySelectorAll('#marrow-code .marrow-code-line')].flatMap((line, i) =>
        [...line.querySelectorAll('.marrow-code-hint')].map((hint) => [`${i + 1}`, hint.dataset.hint]))));
  };
  const run = await hints('shell/runs/selection_sort_run.cpp');
  assert.equal(run[11], 'selection_sort<int>');
  assert.equal(run[22], 'selection_sort<int *>');
  assert.equal(run[27], 'selection_sort<const char *>');
  // The template's call of is_less: each form, for each instantiation.
  const sort = await hints('generic/selection_sort.h');
  const line = readFileSync(join(top, 'generic/selection_sort.h'), 'utf8').split('\n')
                 .findIndex((text) => text.includes('is_less(items[j], items[min])')) + 1;
  assert.equal(sort[line],
               'selection_sort<int>: is_less<int>(int, int) \u00b7 ' +
               'selection_sort<int *>: is_less<int>(int *, int *) \u00b7 ' +
               'selection_sort<const char *>: is_less(const char *, const char *)');
  // Hidden from a screen reader (the chain says it), left out of the text.
  const [hidden, text] = await page.evaluate(() => [
    [...document.querySelectorAll('#marrow-code .marrow-code-hint')].every((hint) =>
      hint.getAttribute('aria-hidden') === 'true' && hint.textContent === ''),
    document.querySelector('#marrow-code [role="tabpanel"] code').textContent]);
  assert.equal(hidden, true);
  assert.equal(text, readFileSync(join(top, 'generic/selection_sort.h'), 'utf8'));
  assert.deepEqual(page.errors, []);
});

test('after Button_1_2 every tab is in sight, in the order of the build', async () => {
  const page = await open(env.browser, env.url.real);
  await page.setViewportSize({ width: 1280, height: 800 });
  await ready(page, false);
  await clickAt(page, 'Button_1_2');
  const tabs = await page.evaluate(() => [...document.querySelectorAll('#marrow-code [role="tab"]')].map((tab) => {
    const box = tab.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return { path: tab.dataset.path, seen: box.width > 0 && box.right <= innerWidth && hit === tab };
  }));
  const files = code.buttons.find((button) => button.name === 'Button_1_2').files;
  assert.equal(files.length, 19);
  assert.deepEqual(tabs, files.map((path) => ({ path, seen: true })));
  assert.deepEqual(page.errors, []);
});

test('after a click the handler that ran is highlighted and in view', async () => {
  const page = await open(env.browser, env.url.real);
  await page.setViewportSize({ width: 1280, height: 800 });
  await ready(page, false);
  const unit = readFileSync(join(top, 'shell/MarrowU.cpp'), 'utf8').split('\n');
  for (const button of code.buttons) {
    await clickAt(page, button.name);
    const shown = await panel(page);
    const first = unit.findIndex((text) => text.includes(`TForm1::${button.handler}(`)) + 1;
    assert.equal(shown.file, 'shell/MarrowU.cpp');
    assert.equal(shown.here[0], first, button.name);
    assert.equal(unit[shown.here.at(-1) - 1], '}', button.name);
    assert.equal(shown.seen, true, button.name);
  }
  assert.deepEqual(page.errors, []);
});

test('the lesson\'s own functions are not coloured as a library\'s built-ins', () => {
  // The names the compiler found defined in the lesson's files.
  const lesson = /^(shell|generic|conversion)\//;
  const names = new Set(calls.functions.filter((fn) => lesson.test(fn.file))
                          .map((fn) => fn.name.replace(/<.*$/, '').replace(/^.*::/, '')));
  assert.ok(names.has('is_less') && names.has('swap_elements') && names.has('selection_sort_run'));
  const builtIns = new Set(Object.values(code.files).flat().flatMap((line) =>
    [...line.matchAll(/<span class="hljs-built_in">(\w+)<\/span>/g)].map(([, name]) => name)));
  assert.deepEqual([...names].filter((name) => builtIns.has(name)), []);
});

test('the keyboard alone: the caret\'s line, the chain\'s links, a mark, announced once', async () => {
  const page = await open(env.browser, env.url.real);
  await ready(page);
  await page.locator('#Button_1_1').focus();
  await page.keyboard.press('Enter');
  await pointWithKeys(page, 11);
  let shown = await panel(page);
  assert.match(shown.chain, /“01”: appended by selection_sort_run\.cpp:29$/);
  assert.match(shown.said, /^Line 12 of Memo1/);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#marrow-code [aria-live]').length), 1);
  // Tab on from the memo reaches the chain's first link; Enter follows it.
  const focusedLink = () => page.evaluate(() => document.activeElement.closest('.marrow-code-chain') &&
                                              document.activeElement.textContent);
  for (let i = 0; i < 20 && !(await focusedLink()); ++i)
    await page.keyboard.press('Tab');
  assert.equal(await focusedLink(), 'selection_sort_run.cpp:29');
  await page.keyboard.press('Tab');
  assert.equal(await focusedLink(), 'MarrowU.cpp:18');
  await page.keyboard.press('Enter');
  shown = await panel(page);
  assert.deepEqual([shown.file, shown.here], ['shell/MarrowU.cpp', [18]]);
  // On to the file's marks: the one of line 18 appends nothing of its own,
  // selection_sort_run.cpp's line 29 marks its lines.
  await page.locator('#marrow-code [role="tab"]', { hasText: 'selection_sort_run.cpp' }).focus();
  await page.keyboard.press('Enter');
  const focusedMark = () => page.evaluate(() => document.activeElement.dataset.line ?? null);
  for (let i = 0; i < 10 && (await focusedMark()) !== '29'; ++i)
    await page.keyboard.press('Tab');
  assert.equal(await focusedMark(), '29');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.getElementById('Memo1').dataset.marrowMarked),
               '12 13 14 15 16');
  assert.deepEqual(page.errors, []);
});

test('on a 360-pixel phone a tap on a memo line scrolls the panel below to its site', async () => {
  const context = await env.browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true,
                                                 isMobile: true });
  const page = await context.newPage();
  await page.goto(env.url.real);
  await ready(page);
  await page.locator('#Button_1_1').tap();
  await memoLines(page);
  const { x, y } = await memoLineAt(page, 11);
  await page.touchscreen.tap(x, y);
  const shown = await panel(page);
  assert.match(shown.chain, /“01”: appended by selection_sort_run\.cpp:29$/);
  assert.deepEqual([shown.file, shown.here, shown.seen], [run, [29], true]);
  await context.close();
});

test('the form\'s lines are as ever', async () => {
  const page = await open(env.browser, env.url.real);
  await ready(page);
  for (const button of code.buttons)
    await clickAt(page, button.name);
  const lines = expectedLines();
  assert.deepEqual(await memoLines(page), ['Memo1', ...code.buttons.flatMap((button) => lines[button.name])]);
});
