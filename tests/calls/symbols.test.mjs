// The functions that lesson-calls.json says the lesson's calls reach are the
// ones the compiler emitted for the compiled runs: each lesson unit compiled
// again by the build's own compiler with its own flags, unoptimised (so that
// nothing is inlined away), and read by nm, demangled, with the line
// each symbol's debug information gives. Weak or local symbols with template
// arguments are what the compiler instantiated (an inline explicit
// specialisation is weak too); strong ones with template arguments are
// explicit specialisations; the rest are plain functions and members.
import assert from 'node:assert/strict';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import { comparable, functionName, lessonFile, lessonUnits, options, pool, readData, recompile, run,
         templated } from './lesson.mjs';

const { source, build, commands, data: dataFile, nm, work, launcher } = options();
// The build's compiler launcher (its compiler cache), its words joined by |.
const launch = launcher ? launcher.split('|') : [];
const data = readData(dataFile);

// Every lesson function the compiled objects define, by its demangled symbol.
async function compiledFunctions() {
  const units = lessonUnits(source, build, commands);
  const objects = await pool(units.map((unit, i) => async () => {
    const object = join(work, `${i}.o`);
    // The compilation folder as '.' in the debug information: the compiler
    // cache may hand back an object compiled in another clone's folder.
    const [compiler, args] = recompile(unit, unit.file, object,
                                       ['-O0', '-g', `-fdebug-prefix-map=${unit.directory}=.`]);
    const [program, ...words] = [...launch, compiler, ...args];
    await run(program, words, { cwd: unit.directory, maxBuffer: 64 << 20 });
    return { object, directory: unit.directory };
  }));
  const symbols = new Map();
  for (const { object, directory } of objects) {
    const { stdout } = await run(nm, ['-C', '-l', '--defined-only', object], { maxBuffer: 64 << 20 });
    for (const line of stdout.split('\n')) {
      const match = /^[0-9a-f]*\s+([A-Za-z])\s+([^\t]+)\t(.+):\d+$/.exec(line);
      if (!match || !'TtWw'.includes(match[1]) ||
          !lessonFile(source, resolve(directory, match[3])))
        continue;
      const binding = match[1] === 'T' ? 'strong' : 'weak or local';
      symbols.set(match[2], { name: functionName(match[2]), binding });
    }
  }
  return [...symbols.values()];
}

// Sorted, so that two lists with the same names, each as often, are equal.
const names = (list) => list.map((item) => comparable(item.name)).sort();

const INSTANTIATION = "instantiation of the lesson's template";
const SPECIALISATION = 'explicit specialisation';
const compiled = await compiledFunctions();
const called = new Set(data.calls.map((call) => call.callee));
const reached = data.functions.filter((fn, id) => called.has(id) && fn.file &&
                                                  lessonFile(source, fn.file));

test('the compiled runs hold lesson functions at all', () => {
  assert.ok(compiled.some((fn) => templated(fn.name)), 'no template instantiation among the symbols');
  assert.ok(reached.some((fn) => fn.kind === INSTANTIATION), 'no instantiation in the data');
});

test('the template instantiations and specialisations the calls reach are the compiled ones', () => {
  assert.deepEqual(names(reached.filter((fn) => [INSTANTIATION, SPECIALISATION].includes(fn.kind))),
                   names(compiled.filter((fn) => templated(fn.name))));
});

test('what the data calls an instantiation is weak or local; a strong templated symbol is a specialisation', () => {
  const instantiations = new Set(names(reached.filter((fn) => fn.kind === INSTANTIATION)));
  const specializations = new Set(names(reached.filter((fn) => fn.kind === SPECIALISATION)));
  for (const fn of compiled.filter((f) => templated(f.name))) {
    if (fn.binding === 'strong')
      assert.ok(specializations.has(comparable(fn.name)), `${fn.name}: strong, but no specialisation in the data`);
    else if (!specializations.has(comparable(fn.name)))
      assert.ok(instantiations.has(comparable(fn.name)), `${fn.name}: weak, but no instantiation in the data`);
  }
});

// (Members are left out: a class's implicit trivial assignment is called, and
// never compiled to a function.)
test('the plain functions the calls reach are compiled, with no template arguments', () => {
  const plain = new Set(names(compiled.filter((fn) => !templated(fn.name))));
  for (const fn of reached.filter((f) => f.kind === 'plain function'))
    assert.ok(plain.has(comparable(fn.name)), `${fn.name} (${fn.kind}): no such compiled function`);
});
