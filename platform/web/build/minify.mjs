// The site's marrow.js, which a first visit waits for before its first click,
// minified with terser (package-lock.json pins it): about 2.6 KB less in
// Brotli. Its global names too (toplevel), but for Module, which the page
// defines and reads, and MarrowTesting, which only the tests' programs may
// have: kept under its name, a leak into the site stays one that
// tests/web/testing_hooks.test.mjs sees (object properties are never renamed).
// Written whole (place.mjs).
// Usage: node minify.mjs <loader> <site's loader>
import { readFileSync } from 'node:fs';
import { minify } from 'terser';
import { writeWhole } from './place.mjs';

const [source, target] = process.argv.slice(2);
if (!target) {
  console.error('usage: node minify.mjs <loader> <site\'s loader>');
  process.exit(2);
}
const { code } = await minify(readFileSync(source, 'utf8'), {
  toplevel: true,
  compress: { passes: 2 },
  mangle: { reserved: ['Module', 'MarrowTesting'] },
});
writeWhole(target, code);
