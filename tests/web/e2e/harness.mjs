// What the browser tests share: Debian's Chromium driven through
// playwright-core, a site served on the loopback interface, the definition's
// rectangles and the table of expected lines, and the browser's console
// watched for errors.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { serve } from '../../../scripts/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const top = join(here, '../../..');

export const sites = {
  real: process.env.MARROW_SITE ?? join(top, 'build-web/site'),
  throwing: process.env.MARROW_THROWING_SITE ?? join(top, 'build-web/tests/web/marrow_throwing_site'),
  broken: process.env.MARROW_BROKEN_SITE ?? join(top, 'build-web/tests/web/marrow_broken_site'),
};

// The rectangles of the form's client area (at 0, 0) and of its controls, in
// CSS pixels, as the layer's own reader takes them from the form definition
// (form_markup --geometry, when the tests are built).
export function rectangles() {
  return JSON.parse(readFileSync(process.env.MARROW_FORM_GEOMETRY ??
                                 join(top, 'build-web/tests/web/form_geometry.json'), 'utf8'));
}

// The lines that one click of each button appends: tests/expected_lines.h,
// printed by a program built from it.
export function expectedLines() {
  const program = process.env.MARROW_EXPECTED_LINES ??
                  join(top, 'build-web/tests/web/expected_lines_json.js');
  return JSON.parse(execFileSync(join(top, 'platform/web/build/node.sh'), [program], { encoding: 'utf8' }));
}

// Debian's Chromium (no browser is downloaded); options as Playwright takes them.
export async function launch(options = {}) {
  return chromium.launch({ executablePath: '/usr/bin/chromium', ...options });
}

// Debian's Chromium with a profile of its own in folder, kept between pages as
// a user's is (what a service worker and installing need).
export async function launchPersistent(folder, options = {}) {
  return chromium.launchPersistentContext(folder, { executablePath: '/usr/bin/chromium',
                                                    viewport: { width: 800, height: 600 },
                                                    ...options });
}

// Runs use(context) in Debian's Chromium with a profile of its own whose
// preferences are these (as the browser's settings page writes them, e.g. a
// minimum font size); the profile is removed after.
export async function withPreferences(preferences, options, use) {
  const profile = mkdtempSync(join(tmpdir(), 'marrow-profile-'));
  mkdirSync(join(profile, 'Default'));
  writeFileSync(join(profile, 'Default/Preferences'), JSON.stringify(preferences));
  const context = await launchPersistent(profile, options);
  try {
    return await use(context);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

// Collects the page's console errors and uncaught errors in page.errors.
export function watchErrors(page) {
  page.errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning')
      page.errors.push(`${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => page.errors.push(`page error: ${error.message}`));
  return page;
}

// A page of the site; its console's errors and the page's uncaught errors
// collect in page.errors.
export async function open(browser, url) {
  const page = watchErrors(await browser.newPage({ viewport: { width: 800, height: 600 } }));
  await page.goto(url);
  return page;
}

export async function startSite(folder) {
  const server = await serve(folder);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// What most test files share, started before their tests and closed after
// them: Debian's Chromium (env.browser) and a server for each of the named
// sites (env.url.real, env.url.throwing...).
export function browserAndSites(...names) {
  const env = { browser: null, url: {} };
  const started = [];
  before(async () => {
    env.browser = await launch();
    for (const name of names) {
      const site = await startSite(sites[name]);
      started.push(site);
      env.url[name] = site.url;
    }
  });
  after(async () => {
    await env.browser?.close();
    for (const site of started)
      site.server.close();
  });
  return env;
}

// The form shown and the program running it (the page shows the form before
// the program has started). Module.calledRun is set as the program starts,
// in the same task as its main and the clicks kept until then.
export async function formShown(page) {
  await page.locator('#Form1').waitFor({ state: 'visible' });
  await page.waitForFunction(() => window.Module?.calledRun === true);
}

// The memo's text as the page shows it once the frame of the last click is
// drawn.
export async function memoLines(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  return page.evaluate(() => document.getElementById('Memo1').value.split('\n'));
}

// A click at the centre of the control's rectangle in the definition,
// measured from the top left corner of Form1's client area.
export async function clickAt(page, name) {
  const client = await page.locator('#Form1').boundingBox();
  const rect = rectangles()[name];
  await page.mouse.click(client.x + rect.x + rect.width / 2, client.y + rect.y + rect.height / 2);
}
