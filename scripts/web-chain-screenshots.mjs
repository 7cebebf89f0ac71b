// Takes docs/web-chain.png and docs/web-chain-phone.png: the built site in
// headless Chromium after a click of Button_1_1, with the memo's line "01"
// pointed at (its site, its story, why the plain is_less beat the templates,
// opened to the candidates); at a desktop's width, and on a 360-pixel phone
// (a tap).
// Usage: node scripts/web-chain-screenshots.mjs [site folder] [output folder]
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const [site = 'build-web/site', folder = 'docs'] = process.argv.slice(2);
const server = await serve(site);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });

// The caret on the memo's line "01", then Alt+Enter; on a phone a tap on it.
async function point(page, tap) {
  const memo = page.locator('#Memo1');
  const line = await page.evaluate(() => document.getElementById('Memo1').value.split('\n').indexOf('01'));
  if (tap) {
    const box = await memo.boundingBox();
    const height = await page.evaluate(() => {
      const memo = document.getElementById('Memo1');
      const probe = document.createElement('div');
      probe.style.font = getComputedStyle(memo).font;
      probe.textContent = 'x';
      document.body.append(probe);
      const high = probe.getBoundingClientRect().height;
      probe.remove();
      return high * memo.getBoundingClientRect().height / memo.offsetHeight;
    });
    await page.touchscreen.tap(box.x + 16, box.y + 3 + (line + 0.5) * height);
  } else {
    await memo.focus();
    await page.keyboard.press('Control+Home');
    for (let i = 0; i < line; ++i)
      await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Alt+Enter');
  }
  await page.locator('#marrow-code .marrow-code-chain a').first().waitFor();
  // Why the plain is_less won, opened to its candidates where the line has
  // its story; the choice in sight, as a reader scrolls to it: in the
  // chain's box on a desktop, in the page on a phone.
  const why = page.locator('#marrow-code .marrow-code-why > summary', { hasText: /^Why is_less/ }).first();
  if (await why.count() > 0) {
    await why.click();
    await page.locator('#marrow-code .marrow-code-candidates').waitFor();
  }
  await page.evaluate((tap) => {
    const chain = document.querySelector('#marrow-code .marrow-code-chain');
    const chosen = chain.querySelector('.marrow-code-loser').closest('li');
    if (tap) {
      scrollTo(0, chosen.getBoundingClientRect().top + scrollY - 40);
      return;
    }
    const below = chosen.getBoundingClientRect().top - chain.getBoundingClientRect().top - 120;
    if (below > 0)
      chain.scrollTop += below;
  }, tap);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
}

try {
  for (const { name, options, tap } of [
    { name: 'web-chain.png', options: { viewport: { width: 1280, height: 1000 } }, tap: false },
    { name: 'web-chain-phone.png', tap: true,
      options: { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true,
                 deviceScaleFactor: 2 } },
  ]) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.locator('#Form1').waitFor({ state: 'visible' });
    await page.waitForFunction(() => window.Module?.calledRun === true);
    await page.locator('#marrow-code .marrow-code-tab').first().waitFor();
    await page.locator('#Button_1_1').click();
    // The calls' data loads when the browser is idle: its hints show it is in.
    await page.locator('#marrow-code .marrow-code-hint').first().waitFor({ state: 'attached' });
    await point(page, tap);
    const output = join(folder, name);
    await page.screenshot({ path: output });
    console.log(output);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
