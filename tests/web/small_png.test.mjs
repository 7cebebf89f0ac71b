// The site's 32 px icon is made smaller at build time (platform/web/build/
// small_png.mjs): Chromium's own decoder must see the same pixels in both
// files, for the icon that the build renders and for images that Chromium
// encodes itself, one of few colours (written as a palette) and one of many
// with every kind of transparency (written as they are).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { smallPng } from '../../platform/web/build/small_png.mjs';
import { launch } from './e2e/harness.mjs';

const icon = process.env.MARROW_ICON_PNG_32;

test('the smaller PNG has the same pixels as the one it is made from', async () => {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const pixels = (png) => page.evaluate(async (base64) => {
      const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
      const bitmap = await createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return [bitmap.width, bitmap.height, ...context.getImageData(0, 0, bitmap.width, bitmap.height).data];
    }, png.toString('base64'));
    const drawn = (draw) => page.evaluate(async (source) => {
      const canvas = document.createElement('canvas');
      new Function('canvas', source)(canvas);
      return canvas.toDataURL('image/png').split(',')[1];
    }, draw).then((base64) => Buffer.from(base64, 'base64'));

    // Scattered, so that a palette is the smaller file.
    const fewColours = await drawn(`canvas.width = canvas.height = 64;
      const c = canvas.getContext('2d');
      const colours = ['#2b4c7e', 'rgba(255, 0, 0, 0.5)', '#ffffff', 'rgba(0, 0, 0, 0)'];
      let seed = 1;
      for (let x = 0; x < 64; x++)
        for (let y = 0; y < 64; y++) {
          seed = (seed * 1103515245 + 12345) % 2147483648;
          c.fillStyle = colours[seed % 4];
          c.fillRect(x, y, 1, 1);
        }`);
    const manyColours = await drawn(`canvas.width = canvas.height = 40;
      const c = canvas.getContext('2d');
      for (let x = 0; x < 40; x++)
        for (let y = 0; y < 40; y++) {
          c.fillStyle = 'rgba(' + x * 6 + ', ' + y * 6 + ', ' + (x + y) * 3 + ', ' + (x % 5) / 4 + ')';
          c.fillRect(x, y, 1, 1);
        }`);
    const colourType = (png) => png[25];
    for (const [name, png, type] of [['the rendered icon', readFileSync(icon), undefined],
                                     ['few colours', fewColours, 3], ['many colours', manyColours, 6]]) {
      const smaller = smallPng(png);
      assert.deepEqual(await pixels(smaller), await pixels(png), name);
      assert.ok(smaller.length < png.length, `${name}: ${smaller.length} B, not less than ${png.length} B`);
      if (type !== undefined)
        assert.equal(colourType(smaller), type, `${name}: the colour type`);
    }
  } finally {
    await browser.close();
  }
});
