// A memo line to the code that appended it, in the code panel: its site,
// the calls from the handler down to it and what the compiler chose on the
// way (lesson-calls.json, the build's); a typed line has none; the sites
// follow the user's edits; a line of code marks the memo lines it appended;
// the hints after the calls; every tab in sight; the handler that ran in
// view; the lesson's names not coloured as a library's; the keyboard path;
// a phone.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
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

// The caret put at the start of a memo line (0-based), the page at its top,
// then Alt+Enter: quicker than the keys for many lines.
async function pointAt(page, line) {
  await page.evaluate((line) => {
    scrollTo(0, 0);
    const memo = document.getElementById('Memo1');
    const at = memo.value.split('\n').slice(0, line).join('\n').length + 1;
    memo.focus();
    memo.setSelectionRange(at, at);
  }, line);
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
      winners: [...(chain?.querySelectorAll('ul li:has(> .marrow-code-winner)') ?? [])].map((li) => ({
        winner: li.querySelector('.marrow-code-winner').textContent,
        losers: [...li.querySelectorAll('.marrow-code-loser')].map((loser) => loser.textContent),
      })),
      file: region.querySelector('[role="tab"][aria-selected="true"]').dataset.path,
      here,
      current: lines.flatMap((line, i) => (line.getAttribute('aria-current') === 'true' ? [i + 1] : [])),
      seen,
      text: file.querySelector('code').textContent,
      said: region.querySelector('[aria-live="polite"]')?.textContent,
    };
  });
}

test('without its click known, a program line shows its site, the calls down to it, and the plain function that beat the templates', async () => {
  const page = await open(env.browser, env.url.real);
  await page.setViewportSize({ width: 1280, height: 800 });
  await formShown(page);
  // The build's chains of the site serve where a line's click is not known.
  await page.evaluate(() => {
    const real = Module.lineSites;
    Module.lineSites = (memo) => {
      const sites = real(memo);
      return sites && { linesOf: sites.linesOf,
                        siteOf: (line) => sites.siteOf(line) && { file: sites.siteOf(line).file,
                                                                  line: sites.siteOf(line).line } };
    };
  });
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
  assert.deepEqual({ ...chosen, losers: chosen.losers.sort() },
                   { winner: 'is_less(const char *, const char *)',
                     losers: ['is_less<const char *>', 'is_less<const char>'] });
  assert.match(shown.said, /^Line 12 of Memo1, “01”, appended by selection_sort_run\.cpp:29; .*is_less\(const char \*, const char \*\) chosen over (is_less<const char \*> and is_less<const char>|is_less<const char> and is_less<const char \*>)\.$/);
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
    assert.deepEqual(shown.current, shown.here, button.name);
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

// How the file shown fits its box: the lines (text and hints) that reach
// past the box's right edge, the lines whose first row holds no code (a
// wrapped indent), and whether the box scrolls across.
function fit(page) {
  return page.evaluate(() => {
    const file = document.querySelector('#marrow-code [role="tabpanel"]');
    const edge = file.getBoundingClientRect().left + file.clientLeft + file.clientWidth + 0.5;
    const past = [];
    const blank = [];
    [...file.querySelectorAll('.marrow-code-line')].forEach((line, i) => {
      // Each run of signs (the spaces that end a row hang past it unseen)
      // and each hint.
      const range = document.createRange();
      const boxes = [...line.querySelectorAll('.marrow-code-hint')].flatMap((hint) => [...hint.getClientRects()]);
      const words = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
      for (let text = words.nextNode(); text; text = words.nextNode()) {
        for (const word of text.nodeValue.matchAll(/\S+/g)) {
          range.setStart(text, word.index);
          range.setEnd(text, word.index + word[0].length);
          boxes.push(...range.getClientRects());
        }
      }
      if (boxes.some((box) => box.right > edge))
        past.push(i + 1);
      // The first sign of code, on the line's first row.
      const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
      for (let text = walker.nextNode(); text; text = walker.nextNode()) {
        const at = text.nodeValue.search(/\S/);
        if (at < 0)
          continue;
        range.setStart(text, at);
        range.setEnd(text, at + 1);
        const row = parseFloat(getComputedStyle(line).lineHeight);
        if (range.getBoundingClientRect().top >= line.getBoundingClientRect().top + row)
          blank.push(i + 1);
        break;
      }
    });
    return { past, blank, across: file.scrollWidth > file.clientWidth };
  });
}

test('at a phone\'s and a desktop\'s width the code and its hints wrap within the file\'s box, never a blank row; on the phone no box of the panel scrolls', async () => {
  for (const { width, height, mobile } of [{ width: 360, height: 640, mobile: true },
                                            { width: 1280, height: 800, mobile: false }]) {
    const context = await env.browser.newContext({ viewport: { width, height }, hasTouch: mobile,
                                                   isMobile: mobile });
    const page = watchErrors(await context.newPage());
    await page.goto(env.url.real);
    await ready(page);
    // The form is scaled down to a phone's width: its buttons by their elements.
    await page.locator('#Button_1_1').click();
    await page.locator('#Button_1_2').click();
    const files = code.buttons.find((button) => button.name === 'Button_1_2').files;
    for (const file of files) {
      await page.locator(`#marrow-code [role="tab"][data-path="${file}"]`).click();
      assert.deepEqual(await fit(page), { past: [], blank: [], across: false }, `${width} px, ${file}`);
    }
    // The hints of selection_sort_run.cpp are there to be measured.
    await page.locator('#Memo1').focus();
    await page.keyboard.press('Control+Home');
    await pointWithKeys(page, 1 + (await memoLines(page)).slice(1).indexOf('01'));
    assert.equal((await panel(page)).file, run);
    assert.ok(await page.locator('#marrow-code .marrow-code-hint').count() >= 10);
    assert.deepEqual(await fit(page), { past: [], blank: [], across: false }, `${width} px, ${run}`);
    if (mobile) {
      const scrolled = await page.evaluate(() => ['.marrow-code-chain', '[role="tabpanel"]'].filter((part) => {
        const box = document.querySelector(`#marrow-code ${part}`);
        return box.scrollHeight > box.clientHeight + 1;
      }));
      assert.deepEqual(scrolled, [], 'boxes that scroll on a phone');
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test('on the desktop a chosen memo line shows the chain from its top with the line in sight, and no empty band above the tabs', async () => {
  const page = await open(env.browser, env.url.real);
  await page.setViewportSize({ width: 1280, height: 700 });
  await ready(page);
  for (const name of ['Button_1_1', 'Button_1_2', 'Button_1_3'])
    await clickAt(page, name);
  const lines = await memoLines(page);
  const failures = [];
  for (let line = 1; line < lines.length; ++line) {
    await pointAt(page, line);
    const shown = await panel(page);
    const [chainTop, band] = await page.evaluate(() => {
      const tabs = document.querySelector('#marrow-code [role="tablist"]');
      return [document.querySelector('#marrow-code .marrow-code-chain').getBoundingClientRect().top,
              tabs.firstElementChild.getBoundingClientRect().top - tabs.getBoundingClientRect().top];
    });
    if (!(chainTop >= 0 && shown.seen && band <= 1))
      failures.push({ line: line + 1, chainTop, seen: shown.seen, band });
  }
  assert.deepEqual(failures, []);
  assert.deepEqual(page.errors, []);
});

test('the chain\'s title keeps the memo line\'s spaces', async () => {
  const page = await open(env.browser, env.url.real);
  await ready(page);
  await clickAt(page, 'Button_1_2');
  const line = (await memoLines(page)).indexOf('1/2:     1|2');
  assert.ok(line > 0);
  await pointWithKeys(page, line);
  // As the reader sees it (innerText follows the style's white space).
  assert.match(await page.locator('#marrow-code .marrow-code-chain h3').innerText(), /\u201c1\/2: {5}1\|2\u201d/);
  assert.deepEqual(page.errors, []);
});

test('a click and a memo line chosen before the panel\'s scripts came are shown when they come', async () => {
  // The line chosen by a click on it, or by Alt+Enter on the caret's line
  // (in a memo scrolled by the lines of two clicks), or none.
  for (const { clicks, chosen, keys } of [
    { clicks: ['Button_1_1'], chosen: '01', keys: false },
    { clicks: ['Button_1_2', 'Button_1_1'], chosen: '01', keys: true },
    { clicks: ['Button_1_1', 'Button_1_3'], chosen: null },
  ]) {
    // Low enough that showing the line at once would scroll the page.
    const page = watchErrors(await env.browser.newPage({ viewport: { width: 1280, height: 420 } }));
    // The panel's script held back, as on a slow line, until let go.
    let letGo;
    const held = new Promise((done) => { letGo = done; });
    await page.route(/\/marrow-code\.js(\?|$)/, async (route) => { await held; await route.continue(); });
    const asked = page.waitForRequest(/\/marrow-code\.js(\?|$)/);
    await page.goto(env.url.real);
    await formShown(page);
    for (const name of clicks)
      await clickAt(page, name);
    await asked;
    const lines = await memoLines(page);
    if (chosen && keys) {
      await pointAt(page, lines.lastIndexOf(chosen));
    } else if (chosen) {
      const { x, y } = await memoLineAt(page, lines.lastIndexOf(chosen));
      await page.mouse.click(x, y);
    }
    assert.equal(await page.locator('#marrow-code').isHidden(), true, 'the panel not yet there');
    const scrolled = await page.evaluate(() => scrollY);
    letGo();
    await ready(page);
    const last = clicks.at(-1);
    assert.equal(await page.locator('#marrow-code h2').textContent(), `The code that ${last} ran`);
    if (chosen) {
      await page.locator('#marrow-code .marrow-code-chain h3').waitFor();
      const shown = await panel(page);
      assert.equal(shown.chain, `Line ${lines.lastIndexOf(chosen) + 1} of Memo1, \u201c01\u201d: ` +
                                'appended by selection_sort_run.cpp:29');
      assert.deepEqual([shown.file, shown.here], [run, [29]]);
    } else {
      assert.equal(await page.locator('#marrow-code .marrow-code-chain').isHidden(), true);
    }
    // Shown late, it moved no page: the form stays where the user's pointer
    // may be on its way to a button.
    assert.equal(await page.evaluate(() => scrollY), scrolled, 'the page scrolled by itself');
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// Each line's story, from the run (lesson-calls.json's stories), where the
// build's data has them.
const noStories = !Array.isArray(calls.stories) && 'the build\'s lesson-calls.json has no stories';
const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// The page's lines told the click that appended each, as the layer's sites
// tell it ({file, line, button, ordinal}); where the layer does not yet, as
// these clicks, each once in order, on a memo of the program's lines alone.
async function clicksOfLines(page, clicks) {
  const lines = expectedLines();
  await page.evaluate(({ clicks, counts }) => {
    const real = Module.lineSites;
    Module.lineSites = (memo) => {
      const sites = real(memo);
      return sites && {
        linesOf: sites.linesOf,
        siteOf: (line) => {
          const site = sites.siteOf(line);
          if (!site || site.button !== undefined)
            return site;
          for (let k = 0, at = 1; k < clicks.length; at += counts[k++])
            if (line < at + counts[k])
              return { ...site, button: clicks[k], ordinal: line - at + 1 };
          return site;
        },
      };
    };
  }, { clicks, counts: clicks.map((name) => lines[name].length) });
}

// A fresh page at the width, its program's lines told their clicks, these
// clicks made and the calls' data in.
async function storyPage(width, clicks) {
  const mobile = width < 700;
  const context = await env.browser.newContext({ viewport: { width, height: mobile ? 740 : 900 },
                                                 hasTouch: mobile, isMobile: mobile });
  const page = watchErrors(await context.newPage());
  await page.goto(env.url.real);
  await formShown(page);
  await clicksOfLines(page, clicks);
  for (const name of clicks)
    await page.locator(`#${name}`).click();
  await ready(page);
  return page;
}

// The caret on the memo's line with this text, then Alt+Enter.
async function choose(page, text) {
  const line = (await memoLines(page)).indexOf(text);
  assert.ok(line > 0, text);
  await pointAt(page, line);
  await page.locator('#marrow-code .marrow-code-chain h3').waitFor();
}

// The story as the chain shows it: the instance, each list of steps under
// its heading, and what is said.
function story(page) {
  return page.evaluate(() => {
    const chain = document.querySelector('#marrow-code .marrow-code-chain');
    const instance = chain.querySelector('.marrow-code-instance');
    const text = (node) => node.textContent.replace(/\s+/g, ' ').trim();
    const lists = [...chain.querySelectorAll('.marrow-code-story')].map((list) => ({
      heading: list.previousElementSibling?.tagName === 'H4' ? list.previousElementSibling.textContent : null,
      steps: [...list.children].map((step) => ({
        name: step.querySelector('code').textContent,
        full: step.querySelector('code').title,
        at: step.querySelector(':scope > a')?.textContent ?? null,
        why: step.querySelector(':scope > details > summary') && text(step.querySelector(':scope > details > summary')),
      })),
    }));
    return {
      title: chain.hidden ? null : chain.querySelector('h3').textContent,
      instance: instance && { name: instance.querySelector('code').textContent,
                              full: instance.querySelector('code').title,
                              at: instance.querySelector('a') && `${instance.querySelector('a').dataset.path}:${instance.querySelector('a').dataset.line}` },
      lists,
      said: document.querySelector('#marrow-code [aria-live="polite"]').textContent,
    };
  });
}

// The candidates' table of a disclosure, opened from the keyboard: each row's
// cells by their column.
async function openTable(page, summary) {
  await summary.focus();
  await page.keyboard.press('Enter');
  const table = summary.locator('xpath=..').locator('table');
  await table.waitFor();
  return table.evaluate((table) => [...table.querySelectorAll('tbody tr')].map((row) =>
    Object.fromEntries([...row.children].map((cell) => [cell.dataset.label, cell.textContent]))));
}

test('"Cannot convert \'eins\' to int" was appended by read_value<int>, called at exercise_2a.cpp:42, by one chain', { skip: noStories }, async () => {
  for (const width of [1280, 360]) {
    const page = await storyPage(width, ['Button_1_2']);
    await choose(page, 'Cannot convert \'eins\' to int');
    const shown = await story(page);
    assert.match(shown.title, /appended by exercise_2a\.cpp:16$/);
    assert.equal(shown.instance.name, 'read_value<int>');
    assert.match(shown.instance.full, /read_value<int>/);
    assert.equal(shown.instance.at, 'shell/runs/exercise_2a.cpp:42');
    // What the source has there: the call whose T is int.
    assert.match(readFileSync(join(top, 'shell/runs/exercise_2a.cpp'), 'utf8').split('\n')[41],
                 /read_value\("eins", eins\);/);
    // One chain, from the handler to the instance, and never the Bruch one.
    const chains = shown.lists.filter((list) => list.heading === 'The calls that led to it in the run');
    assert.equal(chains.length, 1);
    assert.deepEqual(chains[0].steps.map((step) => step.name),
                     ['TForm1::Button_1_2Click', 'exercise_2a', 'read_value<int>']);
    assert.deepEqual(chains[0].steps.slice(1).map((step) => step.at), ['MarrowU.cpp:25', 'exercise_2a.cpp:42']);
    assert.match(chains[0].steps[2].why, /T = int deduced/);
    assert.ok(!JSON.stringify(shown.instance).includes('Bruch') &&
              !chains[0].steps.some((step) => step.name.includes('Bruch')));
    assert.match(shown.said, /by read_value<int>, called at exercise_2a\.cpp:42; called by TForm1::Button_1_2Click, then exercise_2a, then read_value<int>/);
    // Its link opens the call.
    await page.locator('#marrow-code .marrow-code-instance a').click();
    assert.deepEqual([(await panel(page)).file, (await panel(page)).here], ['shell/runs/exercise_2a.cpp', [42]]);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  }
});

test('"01": the plain is_less over the two templates, the rule that decided, and the three candidates a step away', { skip: noStories }, async () => {
  for (const width of [1280, 360]) {
    const page = await storyPage(width, ['Button_1_1']);
    await choose(page, '01');
    const shown = await story(page);
    assert.equal(shown.instance.name, 'selection_sort_run');
    const since = shown.lists.find((list) => list.heading === 'What ran since the line before');
    // In the run's order: the sort of the texts, then its comparisons.
    assert.equal(since.steps[0].name, 'selection_sort<const char *>');
    const compared = since.steps.find((step) => step.why?.startsWith('Why'));
    assert.equal(compared.name, 'is_less(const char *, const char *)');
    assert.match(compared.why, /^Why is_less\(const char \*, const char \*\) over is_less<const char> \(T = const char\) and is_less<const char \*> \(T = const char \*\): .*template specialisation.* \(\[over\.match\.best\]\/2\.4\)\. The 3 candidates$/);
    // Said once, not for every comparison.
    assert.equal(since.steps.filter((step) => step.why?.startsWith('Why')).length, 1);
    const rows = await openTable(page, page.locator('#marrow-code .marrow-code-why > summary', { hasText: /^Why is_less/ }).first());
    assert.deepEqual(rows.map((row) => [row.Candidate, row.Viable, row.Deduced]),
                     [['is_less(const char *, const char *) (chosen)', 'yes', '\u2014'],
                      ['is_less<const char>', 'yes', 'T = const char'],
                      ['is_less<const char *>', 'yes', 'T = const char *']]);
    for (const row of rows.slice(1))
      assert.match(row['Clang\u2019s reason'], /\[over\.match\.best\]\/2\.4/);
    for (const row of rows)
      assert.match(row['Arguments: conversion, rank'], /^1: const char \* \u2192 const char \*, exact match.*2: const char \* \u2192 const char \*, exact match/);
    // On a phone each candidate is a block with its cells named; nothing
    // reaches past the panel.
    const past = await page.evaluate(() => {
      const edge = document.getElementById('marrow-code').getBoundingClientRect().right;
      return [...document.querySelectorAll('#marrow-code .marrow-code-chain *')].filter((node) =>
        node.getBoundingClientRect().right > edge + 0.5).length;
    });
    assert.equal(past, 0, `${width} px`);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  }
});

test('Button_1_4 appends no line, and the panel says what its click ran and chose', { skip: noStories }, async () => {
  const page = await storyPage(1280, ['Button_1_4']);
  assert.deepEqual(await memoLines(page), ['Memo1']);
  await page.locator('#marrow-code .marrow-code-chain h3').waitFor();
  const shown = await story(page);
  assert.equal(shown.title, 'Button_1_4 appended no line; what its click ran');
  const [ran] = shown.lists;
  // The run's order, as relational_operators_run.cpp writes the calls.
  const source = readFileSync(join(top, 'shell/runs/relational_operators_run.cpp'), 'utf8').split('\n');
  const called = ran.steps.filter((step) => step.at?.startsWith('relational_operators_run.cpp:'));
  assert.deepEqual(called.map((step) => Number(step.at.split(':')[1])), [13, 14, 15, 16, 17, 25]);
  for (const step of called)
    assert.match(source[Number(step.at.split(':')[1]) - 1], /[<>=!]=?/, step.at);
  // operator!= is the lesson's template, called by name, T deduced.
  const notEqual = called.at(-1);
  assert.equal(notEqual.name, 'relational::operator!=<Bruch>');
  assert.match(notEqual.why, /T = Bruch deduced/);
  assert.match(shown.said, /^Button_1_4 appended no line/);
  // Every candidate of every call there, in its table.
  const verdicts = calls.stories.find((one) => one.button === 'Button_1_4').after
    .filter((step) => step.verdict !== undefined).map((step) => calls.verdicts[step.verdict]);
  const summaries = page.locator('#marrow-code .marrow-code-why > summary');
  assert.equal(await summaries.count(), new Set(verdicts).size);
  for (let i = 0; i < await summaries.count(); ++i) {
    const rows = await openTable(page, summaries.nth(i));
    assert.ok(rows.length >= 1 && rows.filter((row) => row.Candidate.endsWith('(chosen)')).length === 1);
  }
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a line\'s story, its disclosures open, has no axe-core violation, on a desktop and a phone, light and dark', { skip: noStories }, async () => {
  for (const colorScheme of ['light', 'dark']) {
    for (const width of [1280, 360]) {
      const page = await storyPage(width, ['Button_1_1']);
      await page.emulateMedia({ colorScheme });
      await choose(page, '01');
      await openTable(page, page.locator('#marrow-code .marrow-code-why > summary').nth(1));
      await openTable(page, page.locator('#marrow-code .marrow-code-why > summary').first());
      await page.addScriptTag({ path: axe });
      const results = await page.evaluate(() => window.axe.run(document));
      assert.deepEqual(results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [],
                       `${width} px, ${colorScheme}`);
      await page.context().close();
    }
  }
});
