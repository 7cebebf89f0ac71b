// The browser benchmarks: the site against the plain page (floor.html), in
// one headless Chromium, as medians of per-pair ratios (each pair run back to
// back, in a random order).
// Usage: node bench/web/bench.mjs <site> [<other site>...]   (the first is
// the one the goals apply to; another, such as a build with other
// exceptions, is measured beside it)
// MARROW_BENCH_PAIRS: pairs per figure (default 9).
// MARROW_BENCH_ONLY: a comma-separated choice of load (a first visit at
// loopback), throttled (the same at 1.6 Mbps and 150 ms), repeat (a second
// visit, and one offline), click, handler, memory (click includes handler),
// queued (10,000 clicks queued at once, each site against the last one
// given: e.g. a build with MARROW_LINE_SITES off, the floor of the
// memo's sites; not in the default choice).
import { existsSync, readFileSync, readdirSync, copyFileSync, mkdtempSync, rmSync,
         statSync, writeFileSync } from 'node:fs';
import { spawn } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, launchPersistent } from '../../tests/web/e2e/harness.mjs';
import { compress } from '../../platform/web/build/finish_site.mjs';
import { inlineStyle } from '../../platform/web/build/inline_style.mjs';
import { queuedProbe } from './queued_clicks.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const sites = process.argv.slice(2);
const pairs = Number(process.env.MARROW_BENCH_PAIRS ?? 9);
const only = (process.env.MARROW_BENCH_ONLY ?? 'load,throttled,repeat,click,memory').split(',');
if (sites.length === 0) {
  console.error('usage: node bench/web/bench.mjs <site> [<other site>...]');
  process.exit(2);
}

// The floor: the page a plain site would have, with the window's style in
// it (the site's own rules, so that both draw the same window), beside the
// site's icon, with compressed copies, served by the same server: what
// differs is the page alone.
const floorDir = mkdtempSync(join(tmpdir(), 'marrow-floor-'));
const windowStyle = join(here, '../../platform/web/site/marrow-window.css');
writeFileSync(join(floorDir, 'index.html'),
              inlineStyle(readFileSync(join(here, 'floor.html'), 'utf8'),
                          readFileSync(windowStyle, 'utf8'), 'marrow-window.css'));
copyFileSync(join(sites[0], 'marrow-32.png'), join(floorDir, 'marrow-32.png'));
compress(floorDir);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const shuffled = (items) => items.map((item) => [Math.random(), item]).sort((a, b) => a[0] - b[0])
                                 .map(([, item]) => item);

// Transfer size: each file of the site as it is sent to a browser that
// takes Brotli (its .br copy where there is one).
function transfer(site) {
  const size = (file) => (existsSync(file) ? statSync(file).size : null);
  const files = readdirSync(site).filter((name) => !/\.(br|gz)$/.test(name)).map((name) => {
    const file = join(site, name);
    return { name, bytes: size(file), br: size(`${file}.br`), gzip: size(`${file}.gz`) };
  });
  return { files, sent: files.reduce((sum, file) => sum + (file.br ?? file.bytes), 0) };
}

// Each site served by a process of its own, as a visitor's server is: a
// server in this process would answer only when the driver's own work for
// the browser lets it, which delayed every request of both pages.
function serveApart(folder) {
  const server = spawn(process.execPath, [join(here, '../../scripts/serve.mjs'), folder, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((done, failed) => {
    server.once('exit', (code) => failed(new Error(`serve.mjs ${folder}: exit code ${code}`)));
    server.stdout.setEncoding('utf8').once('data', (line) => done({ server, url: line.trim() }));
  });
}

const browser = await launch({ args: ['--js-flags=--expose-gc'] });
const started = await Promise.all([floorDir, ...sites].map(serveApart));
// However this run ends, its servers end with it.
process.on('exit', () => started.forEach(({ server }) => server.kill()));
const urls = started.map((site) => site.url);
const [floorUrl, ...siteUrls] = urls;

// From the start of the navigation: when Form1's client area is first painted
// (the browser's first contentful paint, waited for where it is not reported
// yet, or the first animation frame that finds the form shown if that is
// later); a click of Button_1_2 made in the task after the frame after that
// one, and the task right after the frame that shows its lines (the first
// click answered: the animation frame whose callback first finds them is the
// one that paints them); the bytes the page had received by then (the page and every
// resource, compressed, headers included); and the layout shifts until then.
const firstVisitProbe = () => {
  const shifts = [];
  new PerformanceObserver((list) => {
    for (const shift of list.getEntries())
      shifts.push(shift.value);
  }).observe({ type: 'layout-shift', buffered: true });
  // The paint is reported a little after it happened, at times only after
  // the page's next tasks: its entry, whenever it comes, not a frame's time.
  const contentfulPaint = new Promise((done) => {
    new PerformanceObserver((list, observer) => {
      const entry = list.getEntriesByName('first-contentful-paint')[0];
      if (entry) {
        observer.disconnect();
        done(entry.startTime);
      }
    }).observe({ type: 'paint', buffered: true });
  });
  // The task right after this frame's rendering.
  const afterThisFrame = (then) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => then(performance.now());
    channel.port2.postMessage(0);
  };
  const answered = () => {
    const memo = document.getElementById('Memo1');
    if (!memo.value.includes('bad lexical cast')) {
      requestAnimationFrame(answered);
      return;
    }
    afterThisFrame(async (ms) => {
      const entries = [...performance.getEntriesByType('navigation'),
                       ...performance.getEntriesByType('resource')];
      window.marrowVisit.clickMs = ms;
      window.marrowVisit.bytes = entries.reduce((sum, entry) => sum + entry.transferSize, 0);
      window.marrowVisit.shift = shifts.reduce((sum, value) => sum + value, 0);
      window.marrowVisit.paintMs = Math.max(window.marrowVisit.seenMs, await contentfulPaint);
      console.debug(`marrow-visit ${JSON.stringify(window.marrowVisit)}`);
    });
  };
  const look = () => {
    const form = document.getElementById('Form1');
    const frame = form && form.closest('section');
    if (form && frame && !frame.hidden && form.offsetWidth > 0) {
      const seenMs = performance.now();
      requestAnimationFrame(() => afterThisFrame(() => {
        window.marrowVisit = { seenMs };
        document.getElementById('Button_1_2').click();
        requestAnimationFrame(answered);
      }));
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

// 1.6 Mbps down, 750 kbps up, 150 ms of latency, as Chromium's tools throttle.
const slow = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
               uploadThroughput: 0.75e6 / 8 };

// Each new context opens a window of the browser's own, whose top-chrome
// WebUI renderer (SystemInfo.getProcessInfo shows it, with --top-chrome-webui
// on its command line, beside a spare renderer that stays idle) starts with
// the context's first page and spends about half a second of CPU then: the
// measured navigation waits, in a blank page, until the browser's processes
// are quiet (under 5 ms of CPU in 100 ms, 3 s at most).
const browserSession = await browser.newBrowserCDPSession();
async function quiet() {
  const cpu = async () => (await browserSession.send('SystemInfo.getProcessInfo'))
    .processInfo.reduce((sum, process) => sum + process.cpuTime, 0);
  let before = await cpu();
  for (let waited = 0; waited < 3000; waited += 100) {
    await new Promise((done) => setTimeout(done, 100));
    const now = await cpu();
    if (now - before < 0.005)
      return;
    before = now;
  }
}

async function visitOnce(context, url, throttled) {
  const page = await context.newPage();
  if (context.browser() === browser)
    await quiet();
  if (throttled) {
    const session = await context.newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', slow);
  }
  await page.addInitScript(firstVisitProbe);
  // The probe reports through the console: waiting for it with
  // waitForFunction would have Playwright evaluate its own script in the
  // page (about 10 ms of the main thread) while the visit is timed.
  const report = 'marrow-visit ';
  const [message] = await Promise.all([
    page.waitForEvent('console', { predicate: (m) => m.text().startsWith(report), timeout: 60000 })
      .catch((error) => { throw new Error(`${url}: no first click answered in 60 s (${error.message})`); }),
    page.goto(url),
  ]);
  const visit = JSON.parse(message.text().slice(report.length));
  return { page, visit };
}

// A first visit: a new context, nothing cached, the module compiled anew.
async function firstVisit(url, throttled) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const { visit } = await visitOnce(context, url, throttled);
  await context.close();
  return visit;
}

// A visit after one (the site's service worker in control, the floor's files
// in the HTTP cache, revalidated), and, for the site, one more offline.
async function repeatVisits(url, floor) {
  const profile = mkdtempSync(join(tmpdir(), 'marrow-bench-profile-'));
  const context = await launchPersistent(profile);
  const { page } = await visitOnce(context, url, false);
  if (!floor)
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
    });
  await page.close();
  const repeat = (await visitOnce(context, url, false)).visit;
  let offline = null;
  if (!floor) {
    await context.setOffline(true);
    offline = (await visitOnce(context, url, false)).visit;
  }
  await context.close();
  rmSync(profile, { recursive: true, force: true });
  return { repeat, offline };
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

// The form there and, on the site, the program running it.
async function running(page) {
  await page.waitForFunction(() => document.getElementById('Form1') &&
                                   (!window.Module || window.Module.calledRun));
}

// A page at the memo size: the site's memo filled by real clicks, the
// floor's by its text set at once (the same text).
async function pageAt(url, lines, floor, beforeFilling = async () => {}) {
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  await page.goto(url);
  await running(page);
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

const results = { pairs, transfer: sites.map(transfer), click: {}, memory: {} };

const quartiles = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.round(q * (sorted.length - 1))];
  return [at(0.25), at(0.75)];
};

// Paired figures of one kind of visit: for each figure (a field of what
// visit returns, or {pick, against}: the site's value set against
// against(floor's visit, site's visit) of the same pair in place of the
// floor's value), the floor's median, and each site's median, median of
// per-pair ratios against the floor and their quartiles.
async function paired(visit, figures) {
  const times = urls.map(() => []);
  for (let i = 0; i < pairs; ++i) {
    const order = shuffled(urls.map((url, index) => ({ url, index })));
    for (const { url, index } of order)
      times[index].push(await visit(url, index === 0));
  }
  const result = {};
  for (const [name, figure] of Object.entries(figures)) {
    const pick = figure.pick ?? figure;
    const against = figure.against ?? ((floor) => pick(floor));
    const reference = (s) => times[0].map((floor, i) => against(floor, times[s + 1][i]));
    result[name] = { floor: median(sites.map((_, s) => reference(s))[0]), sites: sites.map((site, s) => {
      const ratios = times[s + 1].map((visit, i) => pick(visit) / reference(s)[i]);
      return { site, value: median(times[s + 1].map(pick)), ratio: median(ratios),
               quartiles: quartiles(ratios) };
    }) };
  }
  return result;
}

const firstVisitFigures = { formPaintedMs: (v) => v.paintMs, firstClickMs: (v) => v.clickMs,
                            bytesBeforeClick: (v) => v.bytes, layoutShift: (v) => v.shift };
if (only.includes('load'))
  results.firstVisit = await paired((url) => firstVisit(url, false), firstVisitFigures);
// The limit of a throttled first click: the floor's, one more round trip
// (for the program, asked for once the page is in) and the bytes that the
// site sends more, at the line's rate.
const limitMs = (floor, visit) =>
  floor.clickMs + slow.latency + (visit.bytes - floor.bytes) / slow.downloadThroughput * 1000;
if (only.includes('throttled'))
  results.throttled = await paired((url) => firstVisit(url, true), {
    ...firstVisitFigures, firstClickAgainstLimitMs: { pick: (v) => v.clickMs, against: limitMs } });
if (only.includes('repeat')) {
  // Offline, the floor cannot load at all: the site offline is set against
  // the floor's repeat visit online.
  results.repeat = await paired((url, floor) => repeatVisits(url, floor), {
    formPaintedMs: (v) => v.repeat.paintMs, firstClickMs: (v) => v.repeat.clickMs,
    offlineFormPaintedMs: (v) => (v.offline ?? v.repeat).paintMs,
    offlineFirstClickMs: (v) => (v.offline ?? v.repeat).clickMs,
  });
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
    await running(page);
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

// 10,000 clicks of Button_1_2 queued at once (queued_clicks.mjs); the sites
// only, in pairs, each against the last site given.
if (only.includes('queued') && siteUrls.length > 1) {
  const times = siteUrls.map(() => []);
  for (let i = 0; i < pairs; ++i) {
    for (const { url, index } of shuffled(siteUrls.map((url, index) => ({ url, index })))) {
      const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
      await page.goto(url);
      await running(page);
      times[index].push(await page.evaluate(queuedProbe, 10000));
      const lines = await page.evaluate(() => document.getElementById('Memo1').value.split('\n').length);
      if (lines !== 250001)
        throw new Error(`${url}: ${lines} lines after 10,000 clicks`);
      await page.close();
    }
  }
  const last = times.length - 1;
  results.queued = sites.map((site, s) => ({
    site, ms: median(times[s]),
    ratio: median(times[s].map((value, i) => value / times[last][i])) }));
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
// The servers' pipes would keep this process waiting for them.
for (const { server } of started) {
  server.removeAllListeners('exit');
  server.kill();
}
rmSync(floorDir, { recursive: true, force: true });
console.log(JSON.stringify(results, null, 1));
