// "What if…?" under a click's code: what it fetches and when, each of the
// build's experiments chosen from the keyboard (its edit in place in the
// code against the patch applied by git, its verdict, the compilers' words
// or the lines the click would append beside the lesson's own), axe-core
// over it on a desktop and a phone in both schemes, and data it cannot use.
// It reads the experiments the build put into the site
// (lesson-experiments-<Button>.json); a tree without the tool that makes
// them has none to show, and the tests say so and skip; with the tool, a
// button's file missing from the site is a failure.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { browserAndSites, expectedLines, formShown, memoLines, open, sites,
         top, watchErrors } from './harness.mjs';

const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const code = JSON.parse(readFileSync(join(sites.real, 'marrow-code.json'), 'utf8'));
const dataFile = (button) => join(sites.real, `lesson-experiments-${button}.json`);
const data = Object.fromEntries(code.buttons.filter((button) => existsSync(dataFile(button.name)))
  .map((button) => [button.name, JSON.parse(readFileSync(dataFile(button.name), 'utf8'))]));
const made = existsSync(join(top, 'tools/experiments'));
const skip = made ? false : 'this tree makes no lesson-experiments-*.json';
if (made)
  test('the site holds each button\'s experiments', () => {
    assert.deepEqual(Object.keys(data), code.buttons.map((button) => button.name));
  });
const env = browserAndSites('real');

async function panelShown(page) {
  await formShown(page);
  await page.locator('#marrow-code [role="tabpanel"]').waitFor({ state: 'visible' });
}

// A button clicked, and its experiments offered under its code.
async function click(page, button) {
  await page.locator(`#${button}`).click();
  await page.locator(`.marrow-whatif[data-button="${button}"]`).waitFor();
}

// The list opened from the keyboard, and the experiment at index chosen
// with Tab and Enter from the list's toggle.
async function openList(page) {
  await page.locator('#marrow-whatif-toggle').focus();
  if (await page.locator('#marrow-whatif-toggle').getAttribute('aria-expanded') !== 'true')
    await page.keyboard.press('Enter');
  await page.locator('.marrow-whatif-choice, .marrow-whatif-failed').first().waitFor();
}
async function choose(page, index) {
  await openList(page);
  for (let i = 0; i <= index; ++i)
    await page.keyboard.press('Tab');
  const focused = await page.evaluate(() => document.activeElement.textContent);
  await page.keyboard.press('Enter');
  await page.locator('.marrow-whatif-result:not([hidden]), .marrow-whatif-failed').first().waitFor();
  return focused;
}

// The file shown as its lines: each one's text (with its line break), and
// whether the edit removed it or added it.
function view(page) {
  return page.evaluate(() => {
    const box = document.querySelector('#marrow-code [role="tabpanel"] code');
    return [...box.children].filter((row) => row.matches('.marrow-code-line, .marrow-whatif-added'))
      .map((row) => ({ text: row.textContent, removed: row.classList.contains('marrow-whatif-removed'),
                       added: row.classList.contains('marrow-whatif-added') }));
  });
}

// The tree's files that a patch changes, as git applies it: an independent
// reading of the diff.
function applied(patch, files) {
  const folder = mkdtempSync(join(tmpdir(), 'marrow-whatif-'));
  try {
    for (const file of files) {
      mkdirSync(dirname(join(folder, file)), { recursive: true });
      writeFileSync(join(folder, file), readFileSync(join(top, file)));
    }
    execFileSync('git', ['apply', '-'], { cwd: folder, input: patch });
    return Object.fromEntries(files.map((file) => [file, readFileSync(join(folder, file), 'utf8')]));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A table of lines or comparisons as a reader finds it: its caption, its
// header, and each row's cells and whether it is marked as differing.
function tables(page) {
  return page.evaluate(() => [...document.querySelectorAll('.marrow-whatif-lines table')].map((table) => ({
    caption: table.caption.textContent,
    head: [...table.tHead.rows[0].cells].map((cell) => cell.textContent),
    rows: [...table.tBodies[0].rows].map((row) => ({
      cells: [...row.cells].map((cell) => cell.textContent),
      marked: row.classList.contains('marrow-whatif-differs'),
    })),
  })));
}

test('nothing of it comes before the first click, and a button\'s experiments only once its list is opened',
     { skip }, async () => {
  const page = await open(env.browser, env.url.real);
  const asked = [];
  page.on('request', (request) => asked.push(new URL(request.url()).pathname.slice(1)));
  await panelShown(page);
  await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
  assert.deepEqual(asked.filter((name) => /whatif|experiments/.test(name)), [], 'before a click');

  await click(page, 'Button_1_1');
  await page.locator('#marrow-whatif-toggle').waitFor();
  assert.deepEqual(asked.filter((name) => /experiments/.test(name)), [], 'after a click, the list closed');
  await openList(page);
  await click(page, 'Button_1_3');
  await openList(page);
  assert.deepEqual(asked.filter((name) => /experiments/.test(name)),
                   ['lesson-experiments-Button_1_1.json', 'lesson-experiments-Button_1_3.json']);
  // The list offers the button's own experiments, by their titles.
  assert.deepEqual(await page.locator('.marrow-whatif-choice').allTextContents(),
                   data.Button_1_3.experiments.map((experiment) => experiment.title));
  assert.deepEqual(page.errors, []);
});

test('each experiment, chosen from the keyboard: the edit in place, the verdict, the compilers\' words or the lines',
     { skip }, async () => {
  const page = await open(env.browser, env.url.real);
  await page.setViewportSize({ width: 1280, height: 900 });
  await panelShown(page);
  const lines = expectedLines();
  for (const [button, { experiments, compilers }] of Object.entries(data)) {
    await click(page, button);
    const shownFiles = code.buttons.find((one) => one.name === button).files;
    for (const [index, experiment] of experiments.entries()) {
      const what = `${button}, ${experiment.id}`;
      assert.equal(await choose(page, index), experiment.title, what);
      assert.equal(await page.locator(`.marrow-whatif-choice[data-id="${experiment.id}"]`)
        .getAttribute('aria-pressed'), 'true', what);
      const polite = await page.locator('#marrow-code [role="status"][aria-live="polite"]').textContent();
      assert.ok(polite.startsWith(`${experiment.title}: ${experiment.verdict}`), `${what}: said ${polite}`);

      // Each changed file of the click's, through its links: the lines not
      // added are the tree's file byte for byte, the lines not removed the
      // file as git applies the patch.
      const after = applied(experiment.patch, experiment.files);
      for (const file of experiment.files.filter((one) => shownFiles.includes(one))) {
        await page.locator(`.marrow-whatif-link[data-path="${file}"]`).first().click();
        const rows = await view(page);
        const text = (keep) => rows.filter(keep).map((row) => row.text).join('');
        assert.equal(text((row) => !row.added), readFileSync(join(top, file), 'utf8'), `${what}: ${file}`);
        assert.equal(text((row) => !row.removed), after[file], `${what}: ${file} patched`);
        assert.ok(rows.some((row) => row.added || row.removed), `${what}: ${file} marked`);
      }

      // The verdict, each compiler named with what it did.
      const verdict = await page.locator('.marrow-whatif-verdict').textContent();
      const said = Object.entries(experiment.compilers).map(([name, compiler]) =>
        `${name} ${/(\d+(?:\.\d+)+)\s*$/.exec(compilers[name])[1]} ${compiler.compiles ? 'compiles' : 'rejects'} it`);
      assert.equal(verdict, `${experiment.verdict[0].toUpperCase()}${experiment.verdict.slice(1)}: ${said.join(', ')}.`,
                   what);

      // Clang's verdict on each call the edit changed or added: what it
      // calls now, and each candidate that lost with its rule.
      const choices = await page.locator('.marrow-whatif-choices > li').allTextContents();
      assert.equal(choices.length, (experiment.choices ?? []).length, what);
      for (const [i, choice] of (experiment.choices ?? []).entries()) {
        assert.ok(choices[i].startsWith(`${choice.site} in ${choice.caller}: ${choice.now?.signature ?? 'no function'}`),
                  `${what}: ${choices[i]}`);
        for (const loser of (choice.candidates ?? []).filter((candidate) => candidate.lostBecause))
          assert.ok(choices[i].includes(`${loser.lostBecause.rule} (${loser.lostBecause.clause})`), `${what}: ${choices[i]}`);
      }

      // A compiler that rejects it: its first error as printed, and, one
      // step away (a disclosure opened with Enter), all that it printed.
      const rejecting = Object.values(experiment.compilers).filter((compiler) => !compiler.compiles);
      const shortened = await page.locator('.marrow-whatif-result > .marrow-whatif-diagnostic').allTextContents();
      assert.deepEqual(shortened, rejecting.map((compiler) => compiler.diagnostics.errors[0].join('\n')), what);
      for (const [i, compiler] of rejecting.entries()) {
        assert.match(shortened[i], /error:/, what);
        const disclosure = page.locator('.marrow-whatif-full').nth(i);
        await disclosure.locator('summary').focus();
        await page.keyboard.press('Enter');
        assert.equal(await disclosure.getAttribute('open'), '');
        assert.equal(await disclosure.locator('pre').innerText(), compiler.diagnostics.full, what);
      }

      // Where it ran: the lines beside the lesson's own (the table of the
      // tests' expected lines), the rows that differ marked, no other.
      const ran = Object.values(experiment.compilers).filter((compiler) => compiler.run?.exits);
      const shown = await tables(page);
      if (ran.length === 0) {
        assert.equal(shown.length, 0, what);
        continue;
      }
      // A click that appends no line: its comparisons' values, each row's
      // marked where a value with the edit is not the lesson's.
      if (lines[button].length === 0) {
        assert.match(await page.locator('.marrow-whatif-lines').first().textContent(), /appends no line/, what);
        const [table] = shown;
        assert.deepEqual(table.rows.map((row) => [row.cells[0], row.cells.at(-1)]),
                         data[button].real.comparisons.map((one) => [one.expression, String(one.value)]), what);
        for (const [at, compiler] of ran.entries())
          assert.deepEqual(table.rows.map((row) => row.cells[Math.min(at, table.head.length - 3) + 1]),
                           compiler.run.comparisons.map((one) => String(one.value)), `${what}: column ${at}`);
        for (const row of table.rows)
          assert.equal(row.marked, row.cells.slice(1, -1).some((cell) => cell !== row.cells.at(-1)), what);
        continue;
      }
      const table = shown[0];
      // A column's cells as lines: a row past its end says "(none)".
      const column = (at) => table.rows.map((row) => row.cells[at]).filter((cell) => cell !== '(none)');
      assert.equal(table.head.at(-1), 'As the lesson is', what);
      assert.deepEqual(column(table.head.length - 1), lines[button], what);
      for (const [at, compiler] of ran.entries())
        assert.deepEqual(column(Math.min(at, table.head.length - 3) + 1),
                         compiler.run.lines.map((line) => line.text), `${what}: column ${at}`);
      for (const row of table.rows)
        assert.equal(row.marked, row.cells.slice(1, -1).some((cell) => cell !== row.cells.at(-1)),
                     `${what}: ${row.cells.join(' | ')}`);
      const differing = table.rows.filter((row) => row.marked).length;
      assert.match(table.caption, new RegExp(differing === 0 ? `the same ${lines[button].length} lines`
                                                             : `${differing} of ${table.rows.length} lines differ`));
    }
  }
  // Chosen again, the last one goes: the code as the lesson has it.
  await page.locator('.marrow-whatif-choice[aria-pressed="true"]').focus();
  await page.keyboard.press('Enter');
  assert.equal(await page.locator('.marrow-whatif-choice[aria-pressed="true"]').count(), 0);
  assert.ok((await view(page)).every((row) => !row.added && !row.removed));
  assert.deepEqual(page.errors, []);
});

test('another tab and back, the edit is marked again; another button\'s click offers its own', { skip }, async () => {
  const page = await open(env.browser, env.url.real);
  await panelShown(page);
  await click(page, 'Button_1_1');
  await choose(page, 0);
  const marked = await view(page);
  const tab = page.locator('#marrow-code [role="tab"][aria-selected="true"]');
  await tab.focus();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowLeft');
  assert.deepEqual(await view(page), marked);
  // The memo's lines are the program's own, the edit notwithstanding.
  assert.deepEqual((await memoLines(page)).slice(1), expectedLines().Button_1_1);
  await click(page, 'Button_1_2');
  assert.equal(await page.locator('#marrow-whatif-toggle').getAttribute('aria-expanded'), 'false');
  await openList(page);
  assert.deepEqual(await page.locator('.marrow-whatif-choice').allTextContents(),
                   data.Button_1_2.experiments.map((experiment) => experiment.title));
  assert.ok((await view(page)).every((row) => !row.added && !row.removed));
  assert.deepEqual(page.errors, []);
});

async function violations(page) {
  await page.addScriptTag({ path: axe });
  const results = await page.evaluate(() => window.axe.run(document));
  return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
}

for (const colorScheme of ['light', 'dark']) {
  test(`an experiment's edit, lines and diagnostics have no violation and fit a phone, ${colorScheme}`,
       { skip }, async () => {
    for (const width of [1280, 360]) {
      const page = watchErrors(await env.browser.newPage({ viewport: { width, height: 800 }, colorScheme }));
      await page.goto(env.url.real);
      await panelShown(page);
      for (const [button, { experiments }] of Object.entries(data)) {
        await click(page, button);
        for (const index of experiments.keys()) {
          await choose(page, index);
          for (const summary of await page.locator('.marrow-whatif-full summary').all())
            await summary.click();
          assert.deepEqual(await violations(page), [], `${width} px, ${button} ${experiments[index].id}`);
          const across = await page.evaluate(() => document.documentElement.scrollWidth);
          assert.ok(across <= Math.max(width, 345), `${width} px: the page ${across} px wide`);
        }
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });
}

test('data it cannot use is said so, and the panel and the form go on', { skip }, async () => {
  const real = data.Button_1_1;
  const patch = real.experiments[0].patch;
  const changed = (change) => {
    const copy = structuredClone(real);
    change(copy);
    return JSON.stringify(copy);
  };
  for (const [what, answer, said] of [
    ['missing', { status: 404, body: 'not found' }, /cannot be shown \(lesson-experiments-Button_1_1\.json: 404/],
    ['damaged', { status: 200, body: '{"experiments": ' }, /cannot be shown/],
    ['a verdict its compilers contradict', { status: 200, body: changed((copy) => {
      copy.experiments[0].verdict = copy.experiments[0].verdict === 'fails with both' ? 'compiles with both'
                                                                                      : 'fails with both';
    }) }, /\/experiments\/0\/verdict/],
    ['a hunk cut short', { status: 200, body: changed((copy) => {
      copy.experiments[0].patch = patch.split('\n').slice(0, -3).join('\n');
    }) }, /hunk shorter than its header/],
    ['a patch made against other code', { status: 200, body: changed((copy) => {
      copy.experiments[0].patch = patch.replace(/^ (.*\S.*)$/m, ' $1 (not the tree\'s)');
    }) }, /does not fit .* as this site shows it/],
  ]) {
    // The site's service worker would answer the fetch itself, past the route.
    const page = await env.browser.newPage({ viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' });
    await page.route(/\/lesson-experiments-Button_1_1\.json(\?|$)/,
                     (route) => route.fulfill({ contentType: 'application/json', ...answer }));
    await page.goto(env.url.real);
    await panelShown(page);
    await click(page, 'Button_1_1');
    await openList(page).catch(() => {});
    if (await page.locator('.marrow-whatif-choice').count() > 0)
      await choose(page, 0);
    const failed = page.locator('.marrow-whatif-failed').first();
    await failed.waitFor({ timeout: 5000 }).catch(() => assert.fail(`${what}: nothing said`));
    assert.match(await failed.textContent(), said, what);
    // Nothing of a patch that does not fit is marked.
    assert.ok((await view(page)).every((row) => !row.added && !row.removed), what);
    await click(page, 'Button_1_3');
    assert.equal((await memoLines(page)).length, 1 + 15 + 10, what);
    assert.match(await page.locator('#marrow-code h2').textContent(), /Button_1_3/, what);
    await page.close();
  }
});
