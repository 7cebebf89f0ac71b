// tools/experiments/experiments.mjs on what it must refuse, and the line map
// by which it names what the lesson called before an edit.
//
//   node tool.test.mjs --source <tree> --commands <compile_commands.json> --link <link.json> --work <folder>
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs, promisify } from 'node:util';
import { test } from 'node:test';
import { lineMaps } from '../../tools/experiments/experiments.mjs';

const { values } = parseArgs({
  options: Object.fromEntries(['source', 'commands', 'link', 'work'].map((name) => [name, { type: 'string' }])),
});
const tool = fileURLToPath(new URL('../../tools/experiments/experiments.mjs', import.meta.url));
const fixture = fileURLToPath(new URL('fixture', import.meta.url));

test('a patch that no longer applies stops the tool, which names it and writes nothing', async () => {
  const out = join(values.work, 'stale');
  const failure = await promisify(execFile)(process.execPath, [tool, '--source', values.source, '--build',
    values.work, '--link', values.link, '--real', '/bin/false', '--out-dir', out,
    '--commands', values.commands, '--manifest', join(fixture, 'experiments.json')])
    .then(() => null, (error) => error);
  assert.ok(failure, 'the tool succeeded');
  assert.match(failure.stderr, /tests\/experiments\/fixture\/Button_1_1\/stale\.patch no longer applies/);
  assert.equal(existsSync(join(out, 'lesson-experiments-Button_1_1.json')), false);
});

// Two hunks of one file: a line replaced and one added in the first, a line
// removed in the second.
const patch = `--- a/f.h
+++ b/f.h
@@ -2,4 +2,5 @@
 two
-three
+THREE
+added
 four
 five
@@ -10,3 +11,2 @@
 ten
-eleven
 twelve
`;

test('the line map: each patched line as the unpatched one it was', () => {
  const was = lineMaps(patch);
  const cases = [
    ['a line before any hunk', 'f.h', 1, { line: 1, changed: false }],
    ['a kept line of a hunk', 'f.h', 2, { line: 2, changed: false }],
    ['a replaced line', 'f.h', 3, { line: 3, changed: true }],
    ['a line added beyond the replaced ones', 'f.h', 4, null],
    ['a kept line after the addition', 'f.h', 5, { line: 4, changed: false }],
    ['a line between the hunks', 'f.h', 8, { line: 7, changed: false }],
    ['the kept line after a removal', 'f.h', 12, { line: 12, changed: false }],
    ['a line after the last hunk (their shifts cancel)', 'f.h', 20, { line: 20, changed: false }],
    ['a file the patch leaves alone', 'g.h', 7, { line: 7, changed: false }],
  ];
  for (const [name, file, line, expected] of cases)
    assert.deepEqual(was(file, line), expected, name);
});
