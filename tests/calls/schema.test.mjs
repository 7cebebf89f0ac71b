// lesson-calls.json against its schema (tools/calls/lesson-calls.schema.json):
// the build's real data fits it, and each malformed document of the table
// that the desktop's reader refuses too (malformed_lesson_calls.json: a JSON
// Patch of the real data and the member it breaks) is refused by the tool's
// check and by the page's (the schema compiled into a module of its own,
// lesson-viewer/build/calls_check.mjs), each naming that member; the tool
// then writes nothing.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { checkModule } from '../../lesson-viewer/build/calls_check.mjs';
import { violation, writeData } from '../../tools/calls/calls.mjs';
import { options, readData } from './lesson.mjs';

const { data: dataFile, work } = options();
const cases = JSON.parse(readFileSync(new URL('malformed_lesson_calls.json', import.meta.url), 'utf8'));
// Ids that name no entry: beyond the schema, refused by both checks as well.
const unnamed = [
  { name: 'CalleeNamesNoFunction', member: '/calls/0/callee',
    patch: [{ op: 'replace', path: '/calls/0/callee', value: 1e6 }] },
  { name: 'SinceNamesNoCall', member: '/sites/0/since/0', patch: [{ op: 'replace', path: '/sites/0/since/0', value: 1e6 }] },
  { name: 'InstanceNamesNoFunction', member: '/stories/0/lines/0/instance',
    patch: [{ op: 'replace', path: '/stories/0/lines/0/instance', value: 1e6 }] },
  { name: 'StepNamesNoVerdict', member: '/stories/0/lines/0/chain/0/verdict',
    patch: [{ op: 'add', path: '/stories/0/lines/0/chain/0/verdict', value: 1e6 }] },
  { name: 'VerdictNamesNoCandidateTable', member: '/verdicts/0/candidates',
    patch: [{ op: 'replace', path: '/verdicts/0/candidates', value: 1e6 }] },
];
mkdirSync(work, { recursive: true });
const pageCheckFile = join(work, 'lesson-calls-check.js');
writeFileSync(pageCheckFile, checkModule(JSON.parse(readFileSync(
  new URL('../../tools/calls/lesson-calls.schema.json', import.meta.url), 'utf8'))));
const pageCheck = await import(pathToFileURL(pageCheckFile));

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
  assert.equal(pageCheck.violation(readData(dataFile)), null);
});

for (const { name, member, patch } of [...cases, ...unnamed]) {
  test(`refused: ${name}`, () => {
    const broken = patched(readData(dataFile), patch);
    for (const [check, found] of [['tool', violation(broken)], ['page', pageCheck.violation(broken)]])
      assert.ok(found?.startsWith(`${member}: `), `the ${check}'s check: expected ${member}, got ${found}`);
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
