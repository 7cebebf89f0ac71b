// The browser benchmarks: the site against the plain page (floor.html), in
// one headless Chromium, as medians of per-pair ratios (each pair run back to
// back, in a random order).
// Usage: node bench/web/bench.mjs <site> [<other site>...]   (the first is
// the one the goals apply to; another, such as a build with other
// exceptions, is measured beside it)
// MARROW_BENCH_PAIRS: pairs per figure (default 9).
// MARROW_BENCH_ONLY: a comma-separated choice of load, click, handler, memory
// (click includes handler).
import { readFileSync, readdirSync, copyFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, startSite } from '../../tests/web/e2e/harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const sites = process.argv.slice(2);
const pairs = Number(process.env.MARROW_BENCH_PAIRS ?? 9);
const only = (process.env.MARROW_BENCH_ONLY ?? 'load,click,memory').split(',');
if (sites.length === 0) {
  console.error('usage: node bench/web/bench.mjs <site> [<other site>...]');
  process.exit(2);
}

// The floor: its page beside the site's style and icon.
const floorDir = mkdtempSync(join(tmpdir(), 'marrow-floor-'));
copyFileSync(join(here, 'floor.html'), join(floorDir, 'index.html'));
for (const file of ['marrow.css', 'marrow-32.png'])
  copyFileSync(join(sites[0], file), join(floorDir, file));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const shuffled = (items) => items.map((item) => [Math.random(), item]).sort((a, b) => a[0] - b[0])
                                 .map(([, item]) => item);

// Transfer size: each file of the site gzipped.
function transfer(site) {
  const files = readdirSync(site).map((name) => {
    const bytes = readFileSync(join(site, name));
    return { name, bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
  return { files, gzip: files.reduce((sum, file) => sum + file.gzip, 0) };
}

const browser = await launch({ args: ['--js-flags=--expose-gc'] });
const started = await Promise.all([floorDir, ...sites].map(startSite));
const urls = started.map((site) => site.url);
const [floorUrl, ...siteUrls] = urls;

// The time from the start of the navigation until the frame in which Form1's
// client area is first painted: the first animation frame that finds it
// shown, and the paint after it (the task that follows the frame).
const firstPaintProbe = () => {
  const look = () => {
    const form = document.getElementById('Form1');
    const frame = form && form.closest('section');
    if (form && frame && !frame.hidden && form.offsetWidth > 0) {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { window.marrowFirstPaint = performance.now(); };
      channel.port2.postMessage(0);
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

async function firstPaint(url) {
  // A new context each time: nothing cached, the WebAssembly compiled anew.
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  await page.addInitScript(firstPaintProbe);
  await page.goto(url);
  await page.waitForFunction(() => window.marrowFirstPaint !== undefined);
  const ms = await page.evaluate(() => window.marrowFirstPaint);
  await context.close();
  return ms;
}

// One click of Button_1_2 until its lines are painted: from the click to the
// task after the frame that shows them.
const clickProbe = () => new Promise((done) => {
  const start = performance.now();
  document.getElementById('Button_1_2').click();
  requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now() - start);
    channel.port2.postMessage(0);
  });
});

// A page at the memo size: the site's memo filled by real clicks, the
// floor's by its text set at once (the same text).
async function pageAt(url, lines, floor, beforeFilling = async () => {}) {
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  await page.goto(url);
  await page.locator('#Form1').waitFor({ state: 'visible' });
  await beforeFilling(page);
  const clicks = Math.round((lines - 1) / 25);
  await page.evaluate(({ clicks, floor }) => {
    const button = document.getElementById('Button_1_2');
    if (floor) {
      const memo = document.getElementById('Memo1');
      memo.value = 'Memo1' + block.repeat(clicks);
      memo.scrollTop = memo.scrollHeight;
    } else {
      for (let i = 0; i < clicks; ++i)
        button.click();
    }
  }, { clicks, floor });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
  return page;
}

// Resident memory of the page's renderer process, in bytes.
async function rendererMemory(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('HeapProfiler.collectGarbage');
  await session.detach();
  // The page is the only one open: the largest renderer process is its own.
  const renderers = [];
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (command.includes('--type=renderer'))
        renderers.push(pid);
    } catch {}
  }
  let rss = 0;
  for (const pid of renderers) {
    const status = readFileSync(`/proc/${pid}/status`, 'utf8');
    rss = Math.max(rss, Number(/VmRSS:\s+(\d+)/.exec(status)[1]) * 1024);
  }
  return rss;
}

const results = { pairs, transfer: sites.map(transfer), firstPaint: [], click: {}, memory: {} };

// Load to first paint.
if (only.includes('load')) {
  const ratios = sites.map(() => []);
  const times = [[], ...sites.map(() => [])];
  for (let i = 0; i < pairs; ++i) {
    const order = shuffled(urls.map((url, index) => ({ url, index })));
    const ms = [];
    for (const { url, index } of order)
      ms[index] = await firstPaint(url);
    ms.forEach((value, index) => times[index].push(value));
    sites.forEach((_, s) => ratios[s].push(ms[s + 1] / ms[0]));
  }
  results.firstPaint = { floorMs: median(times[0]), sites: sites.map((site, s) => ({
    site, ms: median(times[s + 1]), ratio: median(ratios[s]) })) };
}

// Clicks at 25 and 250,000 lines; one page per subject, each at that size.
for (const lines of only.includes('click') ? [25, 250000] : []) {
  const pages = [await pageAt(floorUrl, lines, true)];
  for (const url of siteUrls)
    pages.push(await pageAt(url, lines, false));
  const ratios = sites.map(() => []);
  const times = pages.map(() => []);
  const rounds = lines > 1000 ? Math.min(pairs, 7) : pairs * 4;
  for (let i = 0; i < rounds; ++i) {
    const order = shuffled(pages.map((page, index) => ({ page, index })));
    const ms = [];
    for (const { page, index } of order)
      ms[index] = await page.evaluate(clickProbe);
    ms.forEach((value, index) => times[index].push(value));
    sites.forEach((_, s) => ratios[s].push(ms[s + 1] / ms[0]));
  }
  results.click[lines] = { floorMs: median(times[0]), sites: sites.map((site, s) => ({
    site, ms: median(times[s + 1]), ratio: median(ratios[s]) })) };
  for (const page of pages)
    await page.close();
}

// The click's own work, without the frame: the handler, its runs (with their
// three exceptions) and 25 Adds, whose lines wait for the frame; the median
// of 15 rounds of 200 clicks in one task, after 200 unmeasured. Shows what
// the kind of C++ exceptions costs; the floor has no such part.
if (only.includes('click') || only.includes('handler')) {
  results.handler = [];
  for (const [s, url] of siteUrls.entries()) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.locator('#Form1').waitFor({ state: 'visible' });
    const us = await page.evaluate(() => {
      const button = document.getElementById('Button_1_2');
      for (let i = 0; i < 200; ++i)
        button.click();
      const rounds = [];
      for (let round = 0; round < 15; ++round) {
        const start = performance.now();
        for (let i = 0; i < 200; ++i)
          button.click();
        rounds.push((performance.now() - start) * 1000 / 200);
      }
      return rounds.sort((a, b) => a - b)[7];
    });
    results.handler.push({ site: sites[s], usPerClick: us });
    await page.close();
  }
}

// Memory per line at 250,000 lines: a page alone in the browser, the growth
// of its renderer's resident memory from its start to 250,000 lines.
if (only.includes('memory')) {
  const perLine = [];
  for (const [index, url] of urls.entries()) {
    let before = 0;
    const filled = await pageAt(url, 250001, index === 0, async (page) => {
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
      before = await rendererMemory(page);
    });
    const afterBytes = await rendererMemory(filled);
    perLine.push((afterBytes - before) / 250000);
    await filled.close();
  }
  results.memory = { floorBytesPerLine: perLine[0], sites: sites.map((site, s) => ({
    site, bytesPerLine: perLine[s + 1], ratio: perLine[s + 1] / perLine[0] })) };
}

await browser.close();
for (const site of started)
  site.server.close();
console.log(JSON.stringify(results, null, 1));
