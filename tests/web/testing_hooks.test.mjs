// What only the tests reach of the page (platform/web/testing/marrow_testing.js)
// is in the tests' programs and nowhere in the site's marrow.js: a learner's
// page hands none of the page's elements or state to other scripts.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

const here = dirname(fileURLToPath(import.meta.url));
const top = join(here, '../..');
const site = process.env.MARROW_SITE ?? join(top, 'build-web/site');
const testProgram = process.env.MARROW_FORM_TESTS ?? join(top, 'build-web/tests/form_tests.js');

// The hooks by name, as the library defines them: an Emscripten JS library is
// plain JavaScript, run here with what Emscripten gives it.
function hookNames() {
  const library = {};
  const source = readFileSync(join(top, 'platform/web/testing/marrow_testing.js'), 'utf8');
  new Function('mergeInto', 'LibraryManager', source)(Object.assign, { library });
  return Object.keys(library.$MarrowTesting);
}

// The names of the hooks that a program's JavaScript defines as methods.
function definedHooks(file) {
  const js = readFileSync(file, 'utf8');
  return hookNames().filter((name) => new RegExp(`[{,]\\s*"?${name}"?\\s*:\\s*function\\b`).test(js))
                    .concat(/\bMarrowTesting\b/.test(js) ? ['MarrowTesting'] : []);
}

test('the tests\' programs have the hooks', () => {
  assert.ok(hookNames().length > 0);
  assert.deepEqual(definedHooks(testProgram), [...hookNames(), 'MarrowTesting']);
});

test('the site\'s marrow.js has none of them', () => {
  assert.deepEqual(definedHooks(join(site, 'marrow.js')), []);
});
