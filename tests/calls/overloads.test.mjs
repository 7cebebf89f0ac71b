// The overload choices that generic/selection_sort.h explains, as the compiler
// made them and lesson-calls.json records them: the call is_less(items[j],
// items[min]) in each selection_sort<T>, its winner and the viable candidates
// it beat. The runs sort int, int* and const char*; char*, which they do not,
// is read from a fixture unit with the build's own flags.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { lessonUnits, options, readData, recompile, run } from './lesson.mjs';

const values = options();
const { source, build, commands, data: dataFile, work } = values;

// The comparison call in selection_sort<element>: its callee and what it beat.
function comparison(data, element) {
  const sort = data.functions.findIndex((fn) => fn.name === `selection_sort<${element}>`);
  assert.ok(sort >= 0, `no selection_sort<${element}> in the data`);
  const calls = data.calls.filter((call) => call.caller === sort &&
                                            data.functions[call.callee].name.startsWith('is_less'));
  assert.equal(calls.length, 1, `selection_sort<${element}> calls is_less ${calls.length} times`);
  const describe = (id) => ({ name: data.functions[id].name, type: data.functions[id].type,
                              kind: data.functions[id].kind });
  return { winner: describe(calls[0].callee),
           beat: calls[0].beat.map(describe).sort((a, b) => a.name.localeCompare(b.name)) };
}

// The fixture read by the tool as the build reads the lesson: the compile
// command of a lesson unit, given the fixture's file.
async function fixtureData() {
  const fixture = fileURLToPath(new URL('fixture/char_pointers.cpp', import.meta.url));
  const unit = lessonUnits(source, build, commands).find((u) => u.file.endsWith('/shell/runs/selection_sort_run.cpp'));
  assert.ok(unit, 'the build compiles no shell/runs/selection_sort_run.cpp');
  const [compiler, args] = recompile(unit, fixture, join(work, 'fixture.o'), []);
  const fixtureCommands = join(work, 'compile_commands.json');
  writeFileSync(fixtureCommands, JSON.stringify([{ directory: unit.directory, file: fixture,
                                            arguments: [compiler, ...args] }]));
  // The losers are clang's verdict's, asked of the fixture as of the lesson.
  const verdicts = join(work, 'fixture-verdicts.json');
  await run(values['verdicts-tool'], ['--source', source, '--build', work, '--commands', fixtureCommands,
                                      '--out', verdicts, '--resource-dir', values['resource-dir'],
                                      '--lesson', 'generic,tests/calls/fixture',
                                      ...(values['cxx-library'] ?? []).flatMap((dir) => ['--cxx-library', dir])],
            { maxBuffer: 64 << 20 });
  const out = join(work, 'fixture-calls.json');
  await run(process.execPath, [fileURLToPath(new URL('../../tools/calls/calls.mjs', import.meta.url)),
                               '--source', source, '--build', work, '--commands', fixtureCommands, '--out', out,
                               '--lesson', 'generic', '--lesson', 'tests/calls/fixture', '--verdicts', verdicts,
                               '--cxxfilt', values.cxxfilt],
            { maxBuffer: 16 << 20 });
  return readData(out);
}

const cases = [
  // Exact matches all three; the function that is no template wins.
  { element: 'const char *', data: () => readData(dataFile),
    winner: { name: 'is_less', type: 'bool (const char *, const char *)', kind: 'plain function' },
    beat: [{ name: 'is_less<const char *>', type: 'bool (const char *, const char *)', kind: "instantiation of the lesson's template" },
           { name: 'is_less<const char>', type: 'bool (const char *, const char *)', kind: "instantiation of the lesson's template" }] },
  // The plain function needs a qualification conversion: the templates match
  // better, and of them partial ordering takes the pointer form.
  { element: 'char *', data: fixtureData,
    winner: { name: 'is_less<char>', type: 'bool (char *, char *)', kind: "instantiation of the lesson's template" },
    beat: [{ name: 'is_less', type: 'bool (const char *, const char *)', kind: 'plain function' },
           { name: 'is_less<char *>', type: 'bool (char *, char *)', kind: "instantiation of the lesson's template" }] },
  // Both templates match exactly; the pointer form is the more specialised.
  { element: 'int *', data: () => readData(dataFile),
    winner: { name: 'is_less<int>', type: 'bool (int *, int *)', kind: "instantiation of the lesson's template" },
    beat: [{ name: 'is_less<int *>', type: 'bool (int *, int *)', kind: "instantiation of the lesson's template" }] },
  // Only the primary template deduces; the plain function takes no int.
  { element: 'int', data: () => readData(dataFile),
    winner: { name: 'is_less<int>', type: 'bool (int, int)', kind: "instantiation of the lesson's template" }, beat: [] },
];

for (const { element, data, winner, beat } of cases) {
  test(`selection_sort<${element}> compares by ${winner.name}${winner.type.slice(winner.type.indexOf('('))}`,
       async () => {
         const found = comparison(await data(), element);
         assert.deepEqual(found.winner, winner);
         assert.deepEqual(found.beat, beat);
       });
}
