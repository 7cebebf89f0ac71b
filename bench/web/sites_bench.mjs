// The cost of the memo lines' sites in the page: 10,000 clicks of Button_1_2
// queued at once (250,000 lines), each its own task, from the first until
// the task after the frame that shows the last lines, on the site with the
// sites against the same site built with MARROW_LINE_SITES off (the layer's
// twin that keeps none), in pairs, each pair's order drawn at random, each
// run a page of its own. Each run checks that its site is what it says: the
// last line has a site on the one, none on the other.
//
//   node bench/web/sites_bench.mjs <site> <site without sites> [pairs]
//
// Prints JSON: each side's median, and the median, lowest and highest of the
// pairs' ratios.
import { launch, startSite } from '../../tests/web/e2e/harness.mjs';
import { queuedProbe } from './queued_clicks.mjs';

const [withSites, withoutSites, pairsGiven] = process.argv.slice(2);
if (!withoutSites) {
  console.error('usage: node bench/web/sites_bench.mjs <site> <site without sites> [pairs]');
  process.exit(2);
}
const pairs = Number(pairsGiven ?? 5);
const clicks = 10000;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The memo's lines, and whether the last has a site.
const memoAfter = () => {
  const memo = document.getElementById('Memo1');
  const lines = memo.value.split('\n').length;
  return { lines, sited: Module.lineSites(memo).siteOf(lines - 1) !== null };
};

const browser = await launch();
const subjects = [
  { name: 'sites', sited: true, ...(await startSite(withSites)), ms: [] },
  { name: 'no_sites', sited: false, ...(await startSite(withoutSites)), ms: [] },
];
try {
  const ratios = [];
  for (let pair = 0; pair < pairs; ++pair) {
    const order = Math.random() < 0.5 ? [0, 1] : [1, 0];
    const took = [];
    for (const index of order) {
      const subject = subjects[index];
      const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
      await page.goto(subject.url);
      await page.waitForFunction(() => document.getElementById('Form1') && window.Module &&
                                        window.Module.calledRun);
      took[index] = await page.evaluate(queuedProbe, clicks);
      const after = await page.evaluate(memoAfter);
      if (after.lines !== 25 * clicks + 1)
        throw new Error(`${subject.name}: ${after.lines} lines after ${clicks} clicks`);
      if (after.sited !== subject.sited)
        throw new Error(`${subject.name}: the last line has ${after.sited ? 'a' : 'no'} site`);
      subject.ms.push(took[index]);
      await page.close();
    }
    ratios.push(took[0] / took[1]);
  }
  console.log(JSON.stringify({
    clicks, pairs,
    sites_ms: median(subjects[0].ms), no_sites_ms: median(subjects[1].ms),
    ratio: median(ratios), ratio_min: Math.min(...ratios), ratio_max: Math.max(...ratios),
  }, null, 2));
} finally {
  await browser.close();
  subjects.forEach((subject) => subject.server.close());
}
