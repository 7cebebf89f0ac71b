// A site published without its module, or with a damaged one: the page says
// that Marrow cannot start instead of staying blank.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, open, sites } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// The real site, with one file replaced (null: missing).
async function siteWith(file, contents) {
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
    if (name === file && contents === null) {
      response.writeHead(404).end();
      return;
    }
    let body;
    try {
      body = name === file ? contents : readFileSync(join(sites.real, name));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                    '.css': 'text/css', '.png': 'image/png' };
    response.writeHead(200, { 'Content-Type': types[extname(name)] ?? 'application/octet-stream' })
        .end(body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return server;
}

for (const [what, file, contents] of [
  ['without marrow.wasm', 'marrow.wasm', null],
  ['with a damaged marrow.wasm', 'marrow.wasm', Buffer.from('not a WebAssembly module')],
  ['with a truncated marrow.wasm', 'marrow.wasm', readFileSync(join(sites.real, 'marrow.wasm')).subarray(0, 1000)],
  ['without marrow.js', 'marrow.js', null],
]) {
  test(`a site ${what} says that Marrow cannot start`, async () => {
    const server = await siteWith(file, contents);
    try {
      const page = await open(browser, `http://127.0.0.1:${server.address().port}/`);
      const status = page.locator('#marrow-status');
      await status.getByText('Marrow cannot start').waitFor({ timeout: 10000 });
      assert.ok(await status.isVisible());
      assert.equal(await page.locator('#Form1').count(), 0);
    } finally {
      server.close();
    }
  });
}
