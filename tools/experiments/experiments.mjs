// "What if?" experiments on the lesson: each a patch of the lesson's files
// (experiments/<Button>/<id>.patch, listed in experiments/experiments.json),
// applied to a copy of the lesson in the build folder; the units it touches
// compiled again by g++ and by clang++ with the build's own flags (its compile
// commands); where they compile, linked with the rest of the lesson and the
// null backend (experiment_run.cpp) and the button clicked once. Writes
// lesson-experiments-<Button>.json per button, checked against
// lesson-experiments.schema.json: per compiler whether it compiles, its
// diagnostics as it printed them (paths made relative to the tree), the lines
// the click appended; the lines of the unpatched lesson beside them.
//
//   node experiments.mjs --source <tree> --build <build folder> --link <link.json>
//        --real <experiment_run> --out-dir <folder> [--commands <compile_commands.json>]
//        [--manifest <experiments.json>] [--clangxx clang++] [--launcher <word>]...
//        [--only <Button>/<id>] [--jobs <n>]
//        [--verdicts <tools/verdicts' program> --real-verdicts <lesson-verdicts.json>
//         --verdicts-option=<word>...]
//
// With tools/verdicts, also clang's verdict on each call whose choice the
// edit changed, beside what the unpatched lesson called there.
//
// link.json (written by cmake/LessonExperiments.cmake) names the objects and
// archives of the runner: {runner, probe, lesson, libraries, options}.
import { execFile } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { basename, dirname, isAbsolute, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs, promisify } from 'node:util';
import Ajv2020 from 'ajv/dist/2020.js';
import { pointerToken } from '../calls/violation.mjs';
import { pool, unitFlags, words } from '../calls/calls.mjs';

const run = promisify(execFile);
const lessonDirs = ['shell', 'generic', 'conversion'];

// A command's outcome, never an exception: what it printed and whether it
// succeeded.
async function outcome(program, args, options = {}) {
  try {
    const { stdout, stderr } = await run(program, args, { maxBuffer: 64 << 20, ...options });
    return { ok: true, stdout, stderr };
  } catch (error) {
    if (error.code === 'ENOENT')
      throw new Error(`${program} is not installed`);
    return { ok: false, stdout: error.stdout ?? '', stderr: error.stderr ?? String(error.message) };
  }
}

function outputOf(args, directory) {
  const at = args.indexOf('-o');
  return at < 0 ? null : resolve(directory, args[at + 1]);
}

// The units the runner links: the lesson's, and the comparisons probe, each
// with its command's flags and the object that the build made of it.
export function unitsOf(commands, source, link) {
  const lessonObjects = new Set(link.lesson.map((object) => resolve(object)));
  const probeObjects = new Set(link.probe.map((object) => resolve(object)));
  const units = [];
  for (const entry of commands) {
    const args = entry.arguments ?? words(entry.command);
    const file = resolve(entry.directory, entry.file);
    const object = outputOf(args, entry.directory);
    const path = relative(source, file);
    const inLesson = lessonDirs.some((dir) => path.startsWith(`${dir}/`));
    // Not the build's generated units (its resources), which read no lesson file.
    if (!object || !(inLesson ? lessonObjects : probeObjects).has(object))
      continue;
    units.push({
      file, object, compiler: args[0], directory: entry.directory,
      // Without the dependency files' flags as well.
      flags: unitFlags(args, file, entry.directory, (arg) => arg === '-MD' || arg === '-MMD'),
      // A unit of the lesson is compiled from the patched copy, the probe
      // from where it is.
      inLesson, path,
    });
  }
  return units;
}

// The files of the tree that a unit reads, as its compiler lists them.
async function dependenciesOf(unit, source) {
  const { ok, stdout, stderr } = await outcome(unit.compiler,
    [...unit.flags, '-MM', '-MT', 'unit', unit.file], { cwd: unit.directory });
  if (!ok)
    throw new Error(`${unit.path} does not preprocess: ${stderr}`);
  return stdout.replace(/\\\n/g, ' ').replace(/^unit:/, '').split(/\s+/).filter(Boolean)
    .map((file) => relative(source, resolve(unit.directory, file)));
}

// The files a patch changes, from its "+++ b/<file>" lines.
export function patchedFiles(patch) {
  return [...patch.matchAll(/^\+\+\+ b\/(\S+)/gm)].map(([, file]) => file);
}

// The diagnostics as the compiler printed them, with the tree's and the
// copy's paths relative to the tree (roots: each as an absolute path, and as
// the compiler may print it relative to the folder it ran in): the full
// text, and each error with what the compiler printed about it up to the
// next one (the inclusion and instantiation lines before it, its notes and
// context after it), without the quoted source.
export function diagnosticsOf(text, roots) {
  const full = relativePaths(text, roots);
  const located = /^(?:In file included from |\s+from )?[^\s:][^:]*:\d+(?::\d+)?[:,]/;
  const context = /^(?:In file included from |\s+from |[^\s:][^:]*: (?:In |At ))/;
  const headline = /^[^\s:][^:]*:\d+:\d+: (?:fatal )?error: /;
  const warning = /^[^\s:][^:]*:\d+:\d+: warning: /;
  const errors = [];
  let current = null;
  let pending = [];
  for (const line of full.split('\n')) {
    if (headline.test(line)) {
      current = [...pending, line];
      errors.push(current);
      pending = [];
    } else if (warning.test(line)) {
      current = null;
      pending = [];
    } else if (context.test(line)) {
      pending.push(line);
    } else if (located.test(line)) {
      if (current)
        current.push(...pending, line);
      pending = [];
    }
  }
  return { full: full.trimEnd(), errors };
}

// The lines a runner printed: "<file>:<line>\t<text>" for each appended line,
// "= <expression>\t<value>" for each comparison of the probe.
export function runOutput(stdout) {
  const lines = [];
  const comparisons = [];
  for (const row of stdout.split('\n').filter((row) => row !== '')) {
    const tab = row.indexOf('\t');
    if (tab < 0)
      throw new Error(`the runner printed "${row}", which is no line of its output`);
    const head = row.slice(0, tab);
    const text = row.slice(tab + 1);
    if (head.startsWith('= '))
      comparisons.push({ expression: head.slice(2), value: text === 'true' });
    else
      lines.push({ text, site: head });
  }
  return { lines, comparisons };
}

// For each file a patch changes, what each line of the patched file was in
// the unpatched one, from the patch's hunks: { line, changed } — a line the
// patch kept, or one that replaced a line (a run of removed lines followed
// by a run of added ones pairs them in order, as the diff shows them); null
// for a line the patch added beyond those.
export function lineMaps(patch) {
  const maps = new Map();
  let hunks = null;
  let removed = [];
  let oldLine = 0;
  let newLine = 0;
  for (const line of patch.split('\n')) {
    const file = /^\+\+\+ b\/(\S+)/.exec(line);
    const hunk = /^@@ -(\d+)(?:,\d+)? \+(\d+)(?:,\d+)? @@/.exec(line);
    if (file) {
      hunks = [];
      maps.set(file[1], hunks);
    } else if (hunk && hunks) {
      oldLine = Number(hunk[1]);
      newLine = Number(hunk[2]);
      hunks.push({ newStart: newLine, newEnd: newLine, oldEnd: oldLine, lines: new Map() });
      removed = [];
    } else if (hunks?.length > 0 && /^[ +-]/.test(line) && !line.startsWith('---')) {
      const current = hunks.at(-1);
      if (line[0] === '-') {
        removed.push(oldLine++);
      } else if (line[0] === '+') {
        const was = removed.shift();
        current.lines.set(newLine++, was === undefined ? null : { line: was, changed: true });
      } else {
        removed = [];
        current.lines.set(newLine++, { line: oldLine++, changed: false });
      }
      current.newEnd = newLine;
      current.oldEnd = oldLine;
    }
  }
  return (file, line) => {
    let shift = 0;
    for (const hunk of maps.get(file) ?? []) {
      if (line < hunk.newStart)
        break;
      if (line < hunk.newEnd)
        return hunk.lines.get(line);
      shift = hunk.oldEnd - hunk.newEnd;
    }
    return { line: line + shift, changed: false };
  };
}

// Each call as clang resolved it, by its site and the function instance
// that makes it: the winner.
function winnersOf(verdicts) {
  const winners = new Map();
  for (const [site, byWinner] of Object.entries(verdicts.calls))
    for (const verdict of Object.values(byWinner))
      winners.set(`${site} ${verdict.caller}`, verdict);
  return winners;
}

// The paths in a text made relative to the tree (roots: each as an absolute
// path, and as a compiler may print it relative to the folder it ran in).
export function relativePaths(text, roots) {
  let relative = text;
  for (const root of roots) {
    const escaped = root.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    relative = relative.replace(new RegExp(`(^|[\\s'"(\u2018])${escaped}/`, 'gm'), '$1');
  }
  return relative;
}

// The calls whose choice the edit may have changed, with clang's verdict on
// each: every call on a line the patch added or changed, and every call whose
// winner is not the unpatched lesson's at the same place in the same caller.
// was: what the unpatched lesson called there (at the same column, or the
// one call that caller makes on the line the patch changed).
export function changedChoices(patched, real, originalLine, roots) {
  const before = winnersOf(real);
  const choices = [];
  for (const [key, verdict] of winnersOf(patched)) {
    const [site, ...callerWords] = key.split(' ');
    const caller = callerWords.join(' ');
    const [, file, line, column] = /^(.*):(\d+):(\d+)$/.exec(site);
    const original = originalLine(file, Number(line));
    let was;
    if (original) {
      was = before.get(`${file}:${original.line}:${column} ${caller}`);
      if (!was && original.changed) {
        const onLine = [...before].filter(([other]) =>
          other.startsWith(`${file}:${original.line}:`) && other.endsWith(` ${caller}`));
        was = onLine.length === 1 ? onLine[0][1] : undefined;
      }
    }
    // The candidate that won: for a rewritten operator (a > b as (a <=> b) > 0)
    // the function it was rewritten to, not the comparison of its result.
    const now = verdict.candidates?.find((candidate) => candidate.best)?.function ?? verdict.called;
    if (original && !original.changed && was?.called?.signature === now?.signature)
      continue;
    const choice = {
      site, caller,
      now: now ? { signature: now.signature, kind: now.kind, declared: now.declared ?? null,
        templateArguments: now.templateArguments ?? [], ...(now.symbol ? { symbol: now.symbol } : {}) } : null,
    };
    if (was)
      choice.was = was.called?.signature ?? null;
    if (verdict.candidates)
      choice.candidates = verdict.candidates.map((candidate) => ({
        function: candidate.function?.signature ?? null,
        viable: candidate.viable,
        ...(candidate.best ? { best: true } : {}),
        notes: candidate.notes ?? [],
        ...(candidate.lostBecause ? { lostBecause: { clause: candidate.lostBecause.clause, rule: candidate.lostBecause.rule } } : {}),
      }));
    choices.push(JSON.parse(relativePaths(JSON.stringify(choice), roots)));
  }
  return choices.sort((a, b) => a.site.localeCompare(b.site, 'en', { numeric: true }));
}

function verdictOf(compiles) {
  if (compiles.every(Boolean))
    return 'compiles with both';
  if (!compiles.some(Boolean))
    return 'fails with both';
  return 'the compilers disagree';
}

async function versionOf(compiler) {
  const { stdout } = await outcome(compiler, ['--version']);
  return stdout.split('\n')[0];
}

class Experiments {
  constructor({ source, work, units, link, compilers, launcher, verdicts }) {
    Object.assign(this, { source, work, units, link, compilers, launcher, verdicts });
  }

  // Clang's verdict on each call of the patched units (tools/verdicts, with
  // the units' commands in the copy), against the unpatched lesson's.
  async choices(experiment, tree, units) {
    const dir = join(this.work, experiment.button, experiment.id, 'verdicts');
    mkdirSync(dir, { recursive: true });
    const commands = units.map((unit) => ({
      directory: tree, file: join(tree, unit.path),
      arguments: [unit.compiler, ...this.flagsIn(unit, tree), '-c', join(tree, unit.path),
        '-o', join(dir, `${basename(unit.path)}.o`)],
    }));
    writeFileSync(join(dir, 'compile_commands.json'), JSON.stringify(commands));
    const out = join(dir, 'verdicts.json');
    const { ok, stderr } = await outcome(this.verdicts.program, ['--source', tree, '--build', dir,
      '--commands', join(dir, 'compile_commands.json'), '--out', out, ...this.verdicts.options,
      ...units.flatMap((unit) => ['--unit', join(tree, unit.path)])]);
    if (!ok)
      throw new Error(`tools/verdicts fails on ${experiment.button}/${experiment.id}: ${stderr}`);
    return changedChoices(JSON.parse(readFileSync(out, 'utf8')), this.verdicts.real, lineMaps(experiment.patch),
      this.roots(tree));
  }

  // The prefixes that the copy's and the tree's paths have in what a
  // compiler run in the copy prints.
  roots(tree) {
    return [tree, this.source, relative(tree, this.source), '.'];
  }

  // The copy of the lesson with the patch applied; a patch that no longer
  // applies stops everything, naming it.
  async patchedCopy(experiment) {
    const tree = join(this.work, experiment.button, experiment.id, 'tree');
    rmSync(tree, { recursive: true, force: true });
    mkdirSync(tree, { recursive: true });
    for (const dir of lessonDirs)
      cpSync(join(this.source, dir), join(tree, dir), { recursive: true });
    const { ok, stdout, stderr } = await outcome('patch',
      ['-p1', '--fuzz=0', '--forward', '--batch', '--no-backup-if-mismatch', '-d', tree, '-i', experiment.patchFile]);
    if (!ok)
      throw new Error(`${relative(this.source, experiment.patchFile)} no longer applies to the lesson:\n${stdout}${stderr}`);
    return tree;
  }

  // The unit's own flags with the tree's folder on the include path replaced
  // by the copy's.
  flagsIn(unit, tree) {
    return unit.flags.map((flag) => (flag === `-I${this.source}` ? `-I${tree}` : flag));
  }

  // A unit of the copy compiled by one compiler with the unit's own flags,
  // the copy's paths in __FILE__ made relative to it as the build makes the
  // tree's.
  async compile(unit, tree, compiler, out) {
    const flags = this.flagsIn(unit, tree);
    const file = unit.inLesson ? join(tree, unit.path) : unit.file;
    mkdirSync(dirname(out), { recursive: true });
    // A compiler cache may give the compiler the copy's paths relative to
    // the folder it runs in, the copy itself.
    const args = [...flags, `-fmacro-prefix-map=${tree}/=`, '-fmacro-prefix-map=./=', '-fdiagnostics-color=never',
      '-c', file, '-o', out];
    const [program, ...rest] = [...this.launcher, compiler, ...args];
    return outcome(program, rest, { cwd: tree });
  }

  async experiment(experiment, dependencies) {
    const tree = await this.patchedCopy(experiment);
    const touched = new Set(experiment.files);
    const units = this.units.filter((unit) => dependencies.get(unit).some((file) => touched.has(file)));
    const result = {
      id: experiment.id, title: experiment.title, patch: experiment.patch, files: experiment.files,
      units: units.filter((unit) => unit.inLesson).map((unit) => unit.path),
      compilers: {},
    };
    for (const { name, program } of this.compilers) {
      const objects = new Map();
      let diagnostics = '';
      let compiles = true;
      let probeDiagnostics = null;
      for (const unit of units) {
        const out = join(this.work, experiment.button, experiment.id, name, `${unit.path}.o`);
        const { ok, stderr } = await this.compile(unit, tree, program, out);
        if (unit.inLesson) {
          diagnostics += stderr;
          compiles &&= ok;
        } else if (!ok) {
          probeDiagnostics = stderr;
        }
        if (ok)
          objects.set(unit.object, out);
      }
      const entry = { compiles, diagnostics: diagnosticsOf(diagnostics, this.roots(tree)) };
      if (compiles)
        entry.run = probeDiagnostics === null
          ? await this.linkAndRun(experiment, tree, name, program, objects)
          : { links: false, output: diagnosticsOf(probeDiagnostics, this.roots(tree)).full };
      result.compilers[name] = entry;
    }
    result.verdict = verdictOf(Object.values(result.compilers).map((entry) => entry.compiles));
    const lessonUnits = units.filter((unit) => unit.inLesson);
    if (this.verdicts && result.compilers['clang++'].compiles && lessonUnits.length > 0)
      result.choices = await this.choices(experiment, tree, lessonUnits);
    return result;
  }

  // The runner linked with the patched objects in place of the build's, by
  // the compiler's own driver, and the button clicked.
  async linkAndRun(experiment, tree, name, program, objects) {
    const exe = join(this.work, experiment.button, experiment.id, name, 'experiment_run');
    const inputs = [...this.link.runner, ...this.link.probe, ...this.link.lesson]
      .map((object) => objects.get(resolve(object)) ?? object);
    const linked = await outcome(program,
      [...this.link.options, ...inputs, ...this.link.libraries, '-o', exe]);
    if (!linked.ok)
      return { links: false, output: diagnosticsOf(linked.stderr, this.roots(tree)).full };
    const ran = await outcome(exe, [experiment.button], { timeout: 20000 });
    if (!ran.ok)
      return { links: true, exits: false, output: ran.stderr.trimEnd() };
    return { links: true, exits: true, ...runOutput(ran.stdout) };
  }
}

const validate = new Ajv2020().compile(
  JSON.parse(readFileSync(new URL('lesson-experiments.schema.json', import.meta.url), 'utf8')));

// The first place where data breaks the schema, as "<JSON Pointer>: <why>",
// or null where it fits.
export function violation(data) {
  if (validate(data))
    return null;
  const [error] = validate.errors;
  const member = error.params.missingProperty ?? error.params.additionalProperty;
  const path = member === undefined ? error.instancePath : `${error.instancePath}/${pointerToken(member)}`;
  return `${path || '/'}: ${error.message}`;
}

// Written only where it fits the schema; a site's compressed copies, which
// are of the old file, go with it.
function writeChecked(data, out) {
  const broken = violation(data);
  if (broken)
    throw new Error(`${basename(out)} does not fit tools/experiments/lesson-experiments.schema.json: ${broken}`);
  mkdirSync(dirname(out), { recursive: true });
  for (const stale of [out + '.br', out + '.gz'])
    rmSync(stale, { force: true });
  writeFileSync(out, JSON.stringify(data) + '\n');
}

// The experiments of the manifest, each with its patch read.
export function manifestOf(manifestFile) {
  const root = dirname(manifestFile);
  const manifest = JSON.parse(readFileSync(manifestFile, 'utf8'));
  return manifest.experiments.map((experiment) => {
    const patchFile = join(root, experiment.button, `${experiment.id}.patch`);
    if (!existsSync(patchFile))
      throw new Error(`${relative(root, patchFile)}, which experiments.json lists, is missing`);
    const patch = readFileSync(patchFile, 'utf8');
    return { ...experiment, patchFile, patch, files: patchedFiles(patch) };
  });
}

async function main() {
  const { values } = parseArgs({
    options: {
      source: { type: 'string' }, build: { type: 'string' }, link: { type: 'string' },
      real: { type: 'string' }, 'out-dir': { type: 'string' }, commands: { type: 'string' },
      manifest: { type: 'string' }, clangxx: { type: 'string' }, launcher: { type: 'string', multiple: true },
      only: { type: 'string' }, jobs: { type: 'string' },
      verdicts: { type: 'string' }, 'real-verdicts': { type: 'string' },
      'verdicts-option': { type: 'string', multiple: true },
    },
  });
  for (const option of ['source', 'build', 'link', 'real', 'out-dir']) {
    if (!values[option] || !isAbsolute(values[option]))
      throw new Error(`--${option} needs an absolute path`);
  }
  const source = resolve(values.source);
  const build = resolve(values.build);
  const link = JSON.parse(readFileSync(values.link, 'utf8'));
  const commands = JSON.parse(readFileSync(values.commands ?? join(build, 'compile_commands.json'), 'utf8'));
  const units = unitsOf(commands, source, link);
  if (!units.some((unit) => unit.inLesson))
    throw new Error('the compile commands hold none of the lesson\'s units that the runner links');
  let experiments = manifestOf(values.manifest ?? join(source, 'experiments', 'experiments.json'));
  if (values.only)
    experiments = experiments.filter(({ button, id }) => `${button}/${id}` === values.only);
  const jobs = Number(values.jobs ?? Math.min(4, availableParallelism()));
  const gxx = units[0].compiler;
  const compilers = [{ name: 'g++', program: gxx }, { name: 'clang++', program: values.clangxx ?? 'clang++' }];
  const tool = new Experiments({
    source, work: join(build, 'experiments'), units, link, compilers, launcher: values.launcher ?? [],
    verdicts: values.verdicts ? {
      program: values.verdicts, options: values['verdicts-option'] ?? [],
      real: JSON.parse(readFileSync(values['real-verdicts'], 'utf8')),
    } : null,
  });

  const dependencyLists = await pool(units.map((unit) => () => dependenciesOf(unit, source)), jobs);
  const dependencies = new Map(units.map((unit, i) => [unit, dependencyLists[i]]));
  const results = await pool(experiments.map((experiment) => () => tool.experiment(experiment, dependencies)), jobs);
  const versions = Object.fromEntries(await Promise.all(
    compilers.map(async ({ name, program }) => [name, await versionOf(program)])));

  for (const button of [...new Set(experiments.map((experiment) => experiment.button))]) {
    const real = await outcome(values.real, [button]);
    if (!real.ok)
      throw new Error(`the unpatched lesson's runner fails for ${button}: ${real.stderr}`);
    const data = {
      button, compilers: versions, real: runOutput(real.stdout),
      experiments: results.filter((_, i) => experiments[i].button === button),
    };
    writeChecked(data, join(values['out-dir'], `lesson-experiments-${button}.json`));
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  main().catch((error) => {
    console.error(`experiments.mjs: ${error.message}`);
    process.exit(1);
  });
}
