// What a first visit waits for before its first click, minified with terser
// (package-lock.json pins it). Written whole (place.mjs).
//
// The site's marrow.js: about 2.6 KB less in Brotli. Its global names too
// (toplevel), but for Module, which the page defines and reads, and
// MarrowTesting, which only the tests' programs may have: kept under its name,
// a leak into the site stays one that tests/web/testing_hooks.test.mjs sees
// (object properties are never renamed).
//
// With --page, the page: its comments gone and its own scripts minified,
// their global names kept (the page's scripts and marrow.js share them):
// 1.1 KB less in Brotli, most of it the scripts' comments. Its style stays
// as it is.
//
// With --style, the rest of the page's style (marrow.css, which the page asks
// for after the first click): its comments left out, as inline_style.mjs leaves out the
// window's; 0.2 KB less in Brotli.
//
// Usage: node minify.mjs <loader> <site's loader>
//        node minify.mjs --page <page> <site's page>
//        node minify.mjs --style <style sheet> <site's style sheet>
import { readFileSync } from 'node:fs';
import { minify } from 'terser';
import { writeWhole } from './place.mjs';

const mode = ['--page', '--style'].includes(process.argv[2]) ? process.argv[2] : '';
const [source, target] = process.argv.slice(mode ? 3 : 2);
if (!target) {
  console.error('usage: node minify.mjs <loader> <site\'s loader>\n' +
                '       node minify.mjs --page <page> <site\'s page>\n' +
                '       node minify.mjs --style <style sheet> <site\'s style sheet>');
  process.exit(2);
}
const text = readFileSync(source, 'utf8');

// The page's own scripts are those written in it (<script> without
// attributes); a script it loads is minified where it is made.
async function minifiedPage(html) {
  const own = /(<script>)([\s\S]*?)(<\/script>)/g;
  const uncommented = html.replace(/<!--[\s\S]*?-->\n?/g, '');
  const minified = [];
  for (const [, , script] of uncommented.matchAll(own))
    minified.push((await minify(script, { compress: { passes: 2 } })).code);
  return uncommented.replace(own, (all, open, script, close) => open + minified.shift() + close);
}

const minified = {
  '--page': () => minifiedPage(text),
  '--style': () => text.replace(/\/\*[\s\S]*?\*\/\n?/g, ''),
  '': async () => (await minify(text, {
    toplevel: true,
    compress: { passes: 2 },
    mangle: { reserved: ['Module', 'MarrowTesting'] },
  })).code,
};
writeWhole(target, await minified[mode]());
