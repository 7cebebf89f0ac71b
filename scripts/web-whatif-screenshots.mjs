// Takes docs/whatif-*.png: the built site in headless Chromium with one
// experiment of "What if…?" chosen after its button's click (the edit marked
// in the code, each compiler's verdict, the compilers' words or the lines the
// click would append beside the lesson's own), at a desktop's width and on a
// 360-pixel phone.
// Usage: node scripts/web-whatif-screenshots.mjs [site folder] [output folder]
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const [site = 'build-web/site', folder = 'docs'] = process.argv.slice(2);
const shots = [
  { name: 'whatif-without-plain-is-less', button: 'Button_1_1', id: 'without-plain-is-less' },
  { name: 'whatif-maximum-of-int-and-double', button: 'Button_1_3', id: 'maximum-of-int-and-double' },
  { name: 'whatif-three-way-comparison', button: 'Button_1_4',
    id: 'three-way-comparison-in-place-of-less-and-equal' },
];
const screens = [
  { suffix: '', options: { viewport: { width: 1280, height: 1000 } } },
  { suffix: '-phone',
    options: { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 } },
];

const server = await serve(site);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
try {
  for (const shot of shots) {
    for (const screen of screens) {
      const context = await browser.newContext(screen.options);
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      await page.locator('#Form1').waitFor({ state: 'visible' });
      await page.waitForFunction(() => window.Module?.calledRun === true);
      await page.locator(`#${shot.button}`).click();
      await page.locator('#marrow-whatif-toggle').click();
      await page.locator(`.marrow-whatif-choice[data-id="${shot.id}"]`).click();
      await page.locator('.marrow-whatif-verdict').waitFor();
      // The result in sight, from its title down.
      await page.locator('.marrow-whatif-title').evaluate((title) => title.scrollIntoView());
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
      const output = join(folder, `${shot.name}${screen.suffix}.png`);
      await page.screenshot({ path: output });
      console.log(output);
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}
