// The window on every screen and with the reader's text settings: scaled down
// to a narrow screen's width, hit by touch in 24 by 24 CSS pixels round each
// button, and with every caption whole at a 16-pixel minimum font size and
// with the text spacing of WCAG 1.4.12.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserAndSites, expectedLines, formShown, memoLines, rectangles,
         withPreferences } from './harness.mjs';

const lines = expectedLines();
const buttons = ['Button_1_1', 'Button_1_2', 'Button_1_3', 'Button_1_4'];
const env = browserAndSites('real');

async function shown(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(env.url.real);
  await formShown(page);
  return page;
}

// The window's frame and the page's scrollable size, in CSS pixels.
function layout(page) {
  return page.evaluate(() => {
    const frame = document.querySelector('.marrow-window').getBoundingClientRect();
    return { frame: { x: frame.x, y: frame.y, width: frame.width, height: frame.height },
             viewport: { width: visualViewport.width, height: visualViewport.height },
             scroll: { width: document.documentElement.scrollWidth,
                       height: document.documentElement.scrollHeight } };
  });
}

const screens = [
  { name: 'a phone, 360 CSS px, touch', width: 360, height: 640, touch: true },
  { name: '320 CSS px (a desktop at 400%)', width: 320, height: 256, touch: false },
  { name: 'a desktop, 800 CSS px', width: 800, height: 600, touch: false },
];

for (const screen of screens) {
  test(`${screen.name}: the whole window in view, in proportion; each button works`, async () => {
    const context = await env.browser.newContext({
      viewport: { width: screen.width, height: screen.height }, hasTouch: screen.touch,
      isMobile: screen.touch, deviceScaleFactor: screen.touch ? 2 : 1 });
    const page = await shown(context);
    const { frame, viewport, scroll } = await layout(page);
    // Not zoomed out to a wider page: the screen's own width.
    assert.deepEqual(viewport, { width: screen.width, height: screen.height });
    assert.ok(frame.x >= 0 && frame.y >= 0, JSON.stringify(frame));
    assert.ok(frame.x + frame.width <= viewport.width + 0.5, JSON.stringify(frame));
    assert.ok(frame.y + frame.height <= viewport.height + 0.5, JSON.stringify(frame));
    // The page may scroll down to the code panel below the window; never
    // sideways.
    assert.equal(scroll.width, viewport.width, 'nothing to pan to sideways');
    // Scaled down to the width, never up; every control at its place in the
    // definition, times the scale.
    const client = await page.locator('#Form1').boundingBox();
    const scale = Math.min(1, viewport.width / (426 + 2));
    assert.ok(Math.abs(client.width - 426 * scale) < 0.5, `${client.width} at ${scale}`);
    for (const [name, rect] of Object.entries(rectangles())) {
      const box = await page.locator(`#${name}`).boundingBox();
      const at = [box.x - client.x, box.y - client.y, box.width, box.height];
      const expected = [rect.x, rect.y, rect.width, rect.height].map((value) => value * scale);
      at.forEach((value, i) => assert.ok(Math.abs(value - expected[i]) < 0.5, `${name}: ${at} ${expected}`));
    }

    // On a touch screen the hit area reaches 12 CSS px from each button's
    // centre both ways, beyond what is drawn, and a tap there presses that
    // button.
    const reach = screen.touch ? 11.5 : 0;
    const hits = await page.evaluate(({ names, reach }) => names.map((name) => {
      const box = document.getElementById(name).getBoundingClientRect();
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      const half = { x: Math.max(reach, box.width / 2 - 1), y: Math.max(reach, box.height / 2 - 1) };
      return [[x - half.x, y], [x + half.x, y], [x, y - half.y], [x, y + half.y]]
        .map(([px, py]) => document.elementFromPoint(px, py)?.id);
    }), { names: buttons, reach });
    assert.deepEqual(hits, buttons.map((name) => [name, name, name, name]));

    let expected = ['Memo1'];
    for (const name of buttons) {
      const box = await page.locator(`#${name}`).boundingBox();
      // Just above what is drawn: inside the hit area on a touch screen.
      const y = screen.touch ? box.y + box.height / 2 - reach : box.y + box.height / 2;
      if (screen.touch)
        await page.touchscreen.tap(box.x + box.width / 2, y);
      else
        await page.mouse.click(box.x + box.width / 2, y);
      expected = expected.concat(lines[name]);
    }
    assert.deepEqual(await memoLines(page), expected);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

// What readers set: a minimum font size in the browser's settings, and the
// text spacing that WCAG 1.4.12 asks content to bear, as a user's style.
const spacing = `* { line-height: 1.5 !important; letter-spacing: 0.12em !important;
  word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }`;
const settings = [
  { name: 'a 16-pixel minimum font size', minimum: 16, spacing: false },
  { name: 'the text spacing of WCAG 1.4.12', minimum: 0, spacing: true },
  { name: 'both', minimum: 16, spacing: true },
];

for (const setting of settings) {
  test(`${setting.name}: every caption whole and its own, the form in proportion`, async () => {
    await withPreferences({ webkit: { webprefs: { minimum_font_size: setting.minimum } } },
                          { viewport: { width: 800, height: 600 } }, async (context) => {
      const page = await context.newPage();
      page.errors = [];
      page.on('pageerror', (error) => page.errors.push(error.message));
      if (setting.spacing)
        await page.addInitScript((style) => {
          document.addEventListener('DOMContentLoaded', () => {
            const sheet = document.createElement('style');
            sheet.textContent = style;
            document.head.append(sheet);
          });
        }, spacing);
      await page.goto(env.url.real);
      await formShown(page);
      await page.evaluate(() => document.fonts.ready);
      const seen = await page.evaluate((names) => names.map((name) => {
        const button = document.getElementById(name);
        const box = button.getBoundingClientRect();
        const range = document.createRange();
        range.selectNodeContents(button);
        const text = range.getBoundingClientRect();
        return { caption: button.textContent, fontSize: parseFloat(getComputedStyle(button).fontSize),
                 inside: text.left >= box.left && text.right <= box.right &&
                         text.top >= box.top && text.bottom <= box.bottom,
                 box: [box.x, box.y, box.width, box.height] };
      }), buttons);
      for (const [i, button] of seen.entries()) {
        assert.equal(button.caption, buttons[i]);
        assert.ok(button.inside, `${buttons[i]} cut off: ${JSON.stringify(button)}`);
        assert.ok(button.fontSize >= setting.minimum, `${buttons[i]}: ${button.fontSize} px`);
      }
      // The form grew by one factor: the buttons' places and sizes keep the
      // definition's proportions.
      const client = await page.locator('#Form1').boundingBox();
      const factor = client.width / 426;
      assert.ok(factor > 1, `${factor}`);
      assert.ok(Math.abs(client.height - 251 * factor) < 1, `${client.height} at ${factor}`);
      const rects = rectangles();
      for (const [i, name] of buttons.entries()) {
        const [x, y, width, height] = seen[i].box;
        const expected = [rects[name].x, rects[name].y, rects[name].width, rects[name].height]
          .map((value) => value * factor);
        [x - client.x, y - client.y, width, height].forEach((value, at) =>
          assert.ok(Math.abs(value - expected[at]) < 1, `${name}: ${seen[i].box} ${expected}`));
      }
      await page.locator('#Button_1_3').click();
      assert.deepEqual(await memoLines(page), ['Memo1', ...lines.Button_1_3]);
      assert.deepEqual(page.errors, []);
    });
  });
}

// The spacing put in after the page has loaded, as a reader's bookmarklet
// does: the captions grow then, and the form with them, before the next paint.
test('the text spacing of WCAG 1.4.12 applied after load: every caption whole', async () => {
  const page = await env.browser.newPage({ viewport: { width: 800, height: 600 } });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(env.url.real, { waitUntil: 'load' });
  await formShown(page);
  await page.evaluate(() => document.fonts.ready);
  const captions = () => page.evaluate((names) => names.map((name) => {
    const button = document.getElementById(name);
    return { caption: button.textContent, text: button.scrollWidth, room: button.clientWidth };
  }), buttons);
  for (const seen of await captions())
    assert.ok(seen.text <= seen.room, `before: ${JSON.stringify(seen)}`);
  await page.evaluate((style) => {
    const sheet = document.createElement('style');
    sheet.textContent = style;
    document.head.append(sheet);
  }, spacing);
  // The frame that lays out the new spacing, and the one after it.
  await page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(() => done()))));
  for (const [i, seen] of (await captions()).entries()) {
    assert.equal(seen.caption, buttons[i]);
    assert.ok(seen.text <= seen.room, `${buttons[i]} cut off: ${JSON.stringify(seen)}`);
  }
  await page.locator('#Button_1_4').click();
  assert.deepEqual(await memoLines(page), ['Memo1', ...lines.Button_1_4]);
  assert.deepEqual(page.errors, []);
  await page.close();
});
