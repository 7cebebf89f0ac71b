// Takes docs/web.png: the built site in headless Chromium, after a click of
// Button_1_2, the window and a margin of the page around it.
// Usage: node scripts/web-screenshot.mjs [site folder] [output]
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const [site = 'build-web/site', output = 'docs/web.png'] = process.argv.slice(2);
const server = await serve(site);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
try {
  const page = await browser.newPage({ viewport: { width: 480, height: 320 } });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.locator('#Form1').waitFor({ state: 'visible' });
  await page.locator('#Button_1_2').click();
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
  const window = await page.locator('.marrow-window').boundingBox();
  await page.screenshot({ path: output, clip: { x: 0, y: 0, width: window.width + 12,
                                                  height: window.height + 12 } });
  console.log(output);
} finally {
  await browser.close();
  server.close();
}
