// lesson-calls.json against its schema (tools/calls/lesson-calls.schema.json):
// the build's real data fits it, and each malformed document of the table
// that the desktop's reader refuses too (malformed_lesson_calls.json: a JSON
// Patch of the real data and the member it breaks) is refused by the tool's
// check, naming that member; the tool then writes nothing.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { violation, writeData } from '../../tools/calls/calls.mjs';
import { options, readData } from './lesson.mjs';

const { data: dataFile, work } = options();
const cases = JSON.parse(readFileSync(new URL('malformed_lesson_calls.json', import.meta.url), 'utf8'));

// The operations of JSON Patch that the table uses: add, replace, remove.
function patched(document, operations) {
  const copy = structuredClone(document);
  for (const { op, path, value } of operations) {
    const keys = path.split('/').slice(1).map((key) => key.replaceAll('~1', '/').replaceAll('~0', '~'));
    const last = keys.pop();
    const parent = keys.reduce((node, key) => node[key], copy);
    assert.ok(op === 'add' || last in parent, `the real data has no ${path}`);
    if (op === 'remove')
      delete parent[last];
    else
      parent[last] = value;
  }
  return copy;
}

test('the build\'s data fits the schema', () => {
  assert.equal(violation(readData(dataFile)), null);
});

for (const { name, member, patch } of cases) {
  test(`refused: ${name}`, () => {
    const found = violation(patched(readData(dataFile), patch));
    assert.ok(found?.startsWith(`${member}: `), `expected ${member}, got ${found}`);
  });
}

test('a document that does not fit is not written', () => {
  const out = join(work, 'lesson-calls.json');
  rmSync(out, { force: true });
  const broken = patched(readData(dataFile), cases[0].patch);
  assert.throws(() => writeData(broken, out), /lesson-calls\.json does not fit .*: \/functions: missing/);
  assert.equal(existsSync(out), false);
  writeData(readData(dataFile), out);
  assert.deepEqual(readData(out), readData(dataFile));
});
