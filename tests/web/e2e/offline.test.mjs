// Offline and installable: in a profile kept between visits, as a user's is,
// Chromium finds nothing against installing the site; after one visit the
// page loads and works without a network, its first visit having fetched
// each file once; a new build of the site replaces what the old one left in
// the cache, and the page of the old one says so.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { expectedLines, formShown, launchPersistent, sites, startSite,
         watchErrors } from './harness.mjs';
import { finish } from '../../../platform/web/build/finish_site.mjs';

const profile = mkdtempSync(join(tmpdir(), 'marrow-profile-'));
// A copy of the site, which the last test builds anew.
const folder = mkdtempSync(join(tmpdir(), 'marrow-site-'));
cpSync(sites.real, folder, { recursive: true });
let context;
let site;
// The whole files the server has sent (200), by path.
const sent = {};
before(async () => {
  context = await launchPersistent(profile);
  site = await startSite(folder);
  site.server.on('request', (request, response) => response.on('finish', () => {
    if (response.statusCode === 200) {
      const path = new URL(request.url, site.url).pathname;
      sent[path] = (sent[path] ?? 0) + 1;
    }
  }));
});
after(async () => {
  await context.close();
  site.server.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(folder, { recursive: true, force: true });
});

// A visit that ends once the service worker controls the page and has the
// whole site in its cache.
async function visit(page) {
  await page.goto(site.url);
  await formShown(page);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
  });
}

// The width of a PNG, from its header.
const pngWidth = (bytes) => bytes.readUInt32BE(16);

test('installable: Chromium reports no error, and the manifest has the icons', async () => {
  const page = watchErrors(await context.newPage());
  await visit(page);
  // The first visit's worker is no new build.
  assert.equal(await page.locator('#marrow-update').count(), 0);
  // It keeps what the page fetched: each file came whole once.
  for (const path of ['/marrow.wasm', '/marrow.js', '/marrow.css', '/marrow-code.js',
                      '/marrow-code.css', '/marrow-code.json'])
    assert.equal(sent[path], 1, path);
  const session = await context.newCDPSession(page);
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const { errors, url } = await session.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  const manifest = JSON.parse(readFileSync(join(sites.real, new URL(url).pathname), 'utf8'));
  assert.equal(manifest.display, 'standalone');
  assert.ok(manifest.name && manifest.theme_color);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.purpose === 'maskable' && i.sizes === `${size}x${size}`);
    assert.ok(icon, `a maskable ${size} px icon`);
    assert.equal(pngWidth(readFileSync(join(sites.real, icon.src))), size);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('after a visit the page loads and works offline', async () => {
  const page = watchErrors(await context.newPage());
  await visit(page);
  await context.setOffline(true);
  try {
    await page.reload();
    await formShown(page);
    await page.locator('#Button_1_2').click();
    await page.waitForFunction(() => document.getElementById('Memo1').value.includes('bad lexical'));
    assert.deepEqual((await page.locator('#Memo1').inputValue()).split('\n'),
                     ['Memo1', ...expectedLines().Button_1_2]);
  } finally {
    await context.setOffline(false);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a new build of the site replaces the old one in the cache', async () => {
  const page = watchErrors(await context.newPage());
  await visit(page);
  // The new build: a changed style, and the worker and copies made anew.
  const mark = `/* build ${Date.now()} */`;
  writeFileSync(join(folder, 'marrow.css'), readFileSync(join(sites.real, 'marrow.css'), 'utf8') + mark);
  await finish(folder);
  const worker = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const installing = registration.installing ?? registration.waiting;
    if (installing && installing.state !== 'activated')
      await new Promise((done) => installing.addEventListener('statechange', () => {
        if (installing.state === 'activated')
          done();
      }));
    return registration.active.scriptURL;
  });
  assert.match(worker, /sw\.js$/);
  // The page of the earlier build says that a new one is ready, and its
  // button loads it (from the new worker's cache).
  const update = page.getByRole('status').filter({ hasText: 'A new version is ready.' });
  await update.waitFor();
  await context.setOffline(true);
  try {
    await Promise.all([page.waitForEvent('load'),
                       update.getByRole('button', { name: 'Reload' }).click()]);
    await formShown(page);
    assert.equal(await update.count(), 0);
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const styles = [];
      for (const name of names)
        for (const request of await (await caches.open(name)).keys())
          if (new URL(request.url).pathname.endsWith('/marrow.css'))
            styles.push(await (await caches.match(request)).text());
      return styles;
    });
    assert.equal(kept.length, 1, 'one style in the cache');
    assert.ok(kept[0].endsWith(mark), 'and the new one');
    // The boxes' style, asked for once the page has settled.
    const style = page.locator('link[rel="stylesheet"][href^="marrow.css"]');
    await style.waitFor({ state: 'attached' });
    const served = await page.evaluate(async (href) => (await fetch(href)).text(),
                                       await style.evaluate((link) => link.href));
    assert.ok(served.endsWith(mark));
  } finally {
    await context.setOffline(false);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});
