// The experiments' recorded answers (lesson-experiments-<Button>.json)
// against a fresh build and run of each patch here, made without the tool:
// the patch applied by git, every lesson unit that reads a changed file (as
// the compiler's own dependency list has it) compiled by g++ and clang++
// with the build's flags and no compiler cache, the runner linked again and
// the button clicked. The compilers' error and note lines, and the lines the
// click appended, must be what the file holds; so a change of the lesson
// that changes an answer, and a tool that records one wrongly, are seen.
//
//   node experiments.test.mjs --source <tree> --build <build> --commands <compile_commands.json> --button <Button>
//        --link <link.json> --clang <clang++> --nm <nm> --work <folder>
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join, relative, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { test } from 'node:test';
import { LESSON, lessonUnits, pool, recompile, run } from '../calls/lesson.mjs';
import { words } from '../../tools/calls/calls.mjs';

const { values } = parseArgs({
  options: Object.fromEntries(['source', 'build', 'commands', 'button', 'link', 'clang', 'nm', 'work']
                                .map((name) => [name, { type: 'string' }])),
});
const { source, build, button, clang, nm } = values;
const work = join(values.work, button);
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
const data = JSON.parse(readFileSync(join(build, `lesson-experiments-${button}.json`), 'utf8'));
const link = JSON.parse(readFileSync(values.link, 'utf8'));
const units = lessonUnits(source, build, values.commands)
  .filter((unit) => link.lesson.some((object) => resolve(object) === resolve(unit.directory, unit.args[unit.args.indexOf('-o') + 1])));
const objectOf = (unit) => resolve(unit.directory, unit.args[unit.args.indexOf('-o') + 1]);
// The probe of Button_1_4's comparisons, which the runner links beside the lesson.
const probe = JSON.parse(readFileSync(values.commands, 'utf8'))
  .map((entry) => ({ file: resolve(entry.directory, entry.file), directory: entry.directory,
                     args: entry.arguments ?? words(entry.command) }))
  .find((unit) => resolve(objectOf(unit)) === resolve(link.probe[0]));
assert.ok(probe, 'the compile commands hold no command for the comparisons probe');
const gxx = units[0].args[0];
const compilers = { 'g++': gxx, 'clang++': clang };
const pathOf = (unit) => relative(source, unit.file);

const outcome = (program, args, options) => run(program, args, { maxBuffer: 64 << 20, ...options })
  .then(({ stdout, stderr }) => ({ ok: true, stdout, stderr }),
        (error) => ({ ok: false, stdout: error.stdout ?? '', stderr: error.stderr ?? error.message }));

// The files of the tree that each unit reads, as g++ lists them.
const reads = new Map(await pool([...units, probe].map((unit) => async () => {
  const [, args] = recompile(unit, unit.file, '/dev/null', []);
  const { stdout } = await run(gxx, [...args.filter((arg) => !['-c', '-o', '/dev/null'].includes(arg)), '-M'],
                               { cwd: unit.directory, maxBuffer: 16 << 20 });
  const files = stdout.replace(/\\\n/g, ' ').split(/\s+/).slice(1).filter(Boolean)
    .map((file) => relative(source, resolve(unit.directory, file)));
  return [unit, files];
}), 4));

// The lesson copied and the patch applied by git (which takes no fuzz), out
// of any repository.
async function patched(experiment) {
  const tree = join(work, experiment.id);
  for (const dir of [...LESSON, 'tools/experiments'])
    cpSync(join(source, dir), join(tree, dir), { recursive: true });
  const patch = join(work, `${experiment.id}.patch`);
  cpSync(join(source, 'experiments', button, `${experiment.id}.patch`), patch);
  const applied = await outcome('git', ['apply', patch],
                                { cwd: tree, env: { ...process.env, GIT_CEILING_DIRECTORIES: work } });
  assert.ok(applied.ok, `${experiment.id}.patch does not apply: ${applied.stderr}`);
  return tree;
}

// The unit's command on the copy: run in it, its files named relative to it.
function commandIn(tree, unit, extra) {
  const [, args] = recompile(unit, pathOf(unit), '/dev/null', []);
  const flags = args.filter((arg) => !['-c', '-o', '/dev/null', pathOf(unit)].includes(arg))
    .map((arg) => (arg === `-I${source}` ? '-I.' : arg));
  // The build's optimisation and debug flags, which recompile leaves out.
  const kept = unit.args.filter((arg) => /^-(O|g)/.test(arg));
  return [...flags, ...kept, ...extra, '-fdiagnostics-color=never', pathOf(unit)];
}

// A compiler's error and note lines, paths relative to the copy.
const errorAndNoteLines = (text) => text.split('\n')
  .map((line) => line.replace(/^\.\//, '').split(`${source}/`).join(''))
  .filter((line) => /^\S[^:]*:\d+:\d+: (?:fatal )?(?:error|note): /.test(line));

const recordedLines = (diagnostics) => diagnostics.errors.flat()
  .filter((line) => /^\S[^:]*:\d+:\d+: (?:fatal )?(?:error|note): /.test(line));

// Every unit that reads a file the patch changes, compiled afresh.
async function compiled(experiment, tree, name, extra = [], among = units) {
  const changed = new Set(experiment.files);
  const touched = among.filter((unit) => reads.get(unit).some((file) => changed.has(file)));
  if (among === units)
    assert.ok(touched.length > 0, `no lesson unit reads what ${experiment.id}.patch changes`);
  const results = await pool(touched.map((unit) => async () => {
    const object = join(tree, `${name}-${extra.join('')}`, `${pathOf(unit)}.o`);
    mkdirSync(join(object, '..'), { recursive: true });
    const result = await outcome(compilers[name], [...commandIn(tree, unit, extra), '-c', '-o', object], { cwd: tree });
    return { unit, object, ...result };
  }), 4);
  return { touched, results, ok: results.every((result) => result.ok),
           stderr: results.map((result) => result.stderr).join('') };
}

// The runner linked again with the fresh objects, the button clicked: the
// lines it printed, "<site>\t<text>", and the probe's "= <expression>\t<value>".
async function clicked(tree, name, results) {
  const fresh = new Map(results.map(({ unit, object }) => [objectOf(unit), object]));
  const exe = join(tree, `${name}-run`);
  const inputs = [...link.runner, ...link.probe, ...link.lesson].map((object) => fresh.get(resolve(object)) ?? object);
  await run(compilers[name], [...link.options, ...inputs, ...link.libraries, '-o', exe]);
  const { stdout } = await run(exe, [button]);
  return stdout.split('\n').filter(Boolean);
}

const printed = (output) => [
  ...output.lines.map(({ site, text }) => `${site}\t${text}`),
  ...output.comparisons.map(({ expression, value }) => `= ${expression}\t${value}`),
];

const expectedLines = (() => {
  // tests/expected_lines.h, the one table of every backend's tests.
  const header = readFileSync(join(source, 'tests', 'expected_lines.h'), 'utf8');
  const table = new RegExp(`${button.toLowerCase()}\\{([^}]*)\\}`).exec(header);
  assert.ok(table, `tests/expected_lines.h has no table for ${button}`);
  return [...table[1].matchAll(/"((?:[^"\\]|\\.)*)"/g)].map(([, text]) => JSON.parse(`"${text}"`));
})();

test(`${button}: the unpatched click, as the runner records it, appends the lines of tests/expected_lines.h`, () => {
  assert.deepEqual(data.real.lines.map((line) => line.text), expectedLines);
});

if (button === 'Button_1_4') {
  test('Button_1_4: the probe compares what the run compares, in its order', () => {
    const run = readFileSync(join(source, 'shell/runs/relational_operators_run.cpp'), 'utf8');
    const compared = [...run.matchAll(/const bool \w+ = (.+);/g)].map(([, expression]) => expression);
    assert.deepEqual(data.real.comparisons.map((c) => c.expression), compared);
  });
}

for (const experiment of data.experiments) {
  test(`${button}/${experiment.id}: as recorded, compiled and run afresh`, async () => {
    const tree = await patched(experiment);
    for (const [name, recorded] of Object.entries(experiment.compilers)) {
      const fresh = await compiled(experiment, tree, name);
      assert.equal(recorded.compiles, fresh.ok, `${name}: ${fresh.stderr}`);
      assert.deepEqual(recordedLines(recorded.diagnostics), errorAndNoteLines(fresh.stderr), name);
      if (!fresh.ok) {
        assert.ok(recorded.diagnostics.errors.length > 0, `${name}: fails, and no error is recorded`);
        continue;
      }
      const probed = await compiled(experiment, tree, name, [], [probe]);
      assert.ok(probed.ok, `${name}: the probe does not compile: ${probed.stderr}`);
      const lines = await clicked(tree, name, [...fresh.results, ...probed.results]);
      assert.deepEqual(printed(recorded.run), lines, name);
      // Each line's site is a line of code in the patched copy, named
      // relative to it.
      for (const { site } of recorded.run.lines) {
        const [, file, line] = /^(.*):(\d+)$/.exec(site);
        const text = readFileSync(join(tree, file), 'utf8').split('\n')[Number(line) - 1];
        assert.match(text ?? '', /\w\(/, `${name}: ${site} is no line of code`);
      }
    }
    const verdict = experiment.verdict;
    const compiles = Object.values(experiment.compilers).map((entry) => entry.compiles);
    assert.equal(verdict, compiles.every(Boolean) ? 'compiles with both'
      : compiles.some(Boolean) ? 'the compilers disagree' : 'fails with both');

    // What clang now calls at each changed choice is what its unoptimised
    // objects of the patched units reference or define: compiled with
    // constant evaluation cut short, so that a call it could make at compile
    // time (a defaulted <=> of constants) is made at run time, in the object;
    // a unit that needs more constant evaluation than that, as it is.
    const choices = (experiment.choices ?? []).filter((choice) => choice.now?.symbol);
    if (choices.length > 0) {
      const [short, plain] = await Promise.all([
        compiled(experiment, tree, 'clang++', ['-O0', '-fconstexpr-steps=1']),
        compiled(experiment, tree, 'clang++', ['-O0']),
      ]);
      const symbols = new Set();
      for (const [i, result] of short.results.entries()) {
        const { object } = result.ok ? result : plain.results[i];
        const { stdout } = await run(nm, [object], { maxBuffer: 16 << 20 });
        for (const line of stdout.split('\n'))
          symbols.add(line.trim().split(/\s+/).at(-1));
      }
      for (const choice of choices)
        assert.ok(symbols.has(choice.now.symbol), `${choice.site}: ${choice.now.signature} is not in the objects`);
    }
  });
}
