// 10,000 clicks of Button_1_2 queued faster than they are handled: every line
// is there and in order, and the page still answers.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserAndSites, expectedLines, formShown, open } from './harness.mjs';

const env = browserAndSites('real');

test('10,000 queued clicks: 250,000 lines, all in order, and the page answers', async () => {
  const clicks = 10000;
  const lines = expectedLines().Button_1_2;
  const page = await open(env.browser, env.url.real);
  await formShown(page);
  const started = Date.now();
  // Each click a task of its own in the page's queue, as clicks faster than
  // the handler arrive.
  await page.evaluate((count) => {
    const button = document.getElementById('Button_1_2');
    for (let i = 0; i < count; ++i)
      setTimeout(() => button.click(), 0);
  }, clicks);
  const expected = ['Memo1'];
  for (let i = 0; i < clicks; ++i)
    expected.push(...lines);
  // Waits for the whole text's length: a cheap look, where splitting ten
  // megabytes of text at each poll took the page's time from the clicks.
  await page.waitForFunction((length) => document.getElementById('Memo1').value.length >= length,
                             expected.join('\n').length, { timeout: 600000, polling: 1000 });
  const seconds = (Date.now() - started) / 1000;

  const text = await page.evaluate(() => document.getElementById('Memo1').value);
  const shown = text.split('\n');
  assert.equal(shown.length, expected.length);
  const first = shown.findIndex((line, i) => line !== expected[i]);
  assert.equal(first, -1, `line ${first}: ${shown[first]} instead of ${expected[first]}`);

  // Still answering: a click's lines are painted, and typing works, promptly.
  const answer = Date.now();
  await page.locator('#Button_1_3').click();
  await page.waitForFunction(() => document.getElementById('Memo1').value.endsWith('\n0\n0\n0'));
  await page.locator('#Memo1').click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type('!');
  assert.ok((await page.evaluate(() => document.getElementById('Memo1').value)).endsWith('0!'));
  const answered = (Date.now() - answer) / 1000;
  console.log(`# ${clicks} clicks handled in ${seconds.toFixed(1)} s; ` +
              `a click and a key at 250,000 lines answered in ${answered.toFixed(2)} s`);
  // Chromium lays out the whole text area after each change: seconds at
  // 250,000 lines, for a plain page too (docs/performance.md).
  assert.ok(answered < 30, `the page took ${answered} s to answer`);
  assert.deepEqual(page.errors, []);
});
