// tools/verdicts against witnesses that are not its own data: clang's notes
// on probe copies of a call whose winner is deleted, what clang does when the
// rule that decided no longer holds, and the symbols that the compiled code
// references. First a fixture of the cases the lesson does not have
// (fixture/overloads.cpp), then the lesson itself (lesson-verdicts.json).
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { test } from 'node:test';
import { lessonFile, lessonUnits, pool, recompile, run } from '../calls/lesson.mjs';

const { values } = parseArgs({
  options: {
    ...Object.fromEntries(['source', 'build', 'commands', 'data', 'tool', 'resource-dir', 'nm', 'clang', 'work',
                           'launcher', 'dwarfdump']
                            .map((name) => [name, { type: 'string' }])),
    'cxx-library': { type: 'string', multiple: true },
  },
});
const { source, build, commands: buildCommands, data: dataFile, tool, nm, clang, work, dwarfdump } = values;
const launch = values.launcher ? values.launcher.split('|') : [];
mkdirSync(work, { recursive: true });
const fixture = fileURLToPath(new URL('fixture/overloads.cpp', import.meta.url));
const fixtureText = readFileSync(fixture, 'utf8');

// The fixture is read, compiled and probed with a lesson unit's own flags.
const unit = lessonUnits(source, build, buildCommands).find((u) => u.file.endsWith('/shell/runs/relational_operators_run.cpp'));
assert.ok(unit, 'the build compiles no shell/runs/relational_operators_run.cpp');

// The unit's command for another file: [compiler, args], compiling it to
// object, or only checking it (object null) with the given compiler.
function commandFor(file, object, compiler = unit.args[0]) {
  const [, args] = recompile(unit, file, object ?? '/dev/null', ['-O0']);
  return object ? [compiler, args] : [compiler, [...args.filter((arg) => arg !== '-c' && arg !== '-o' &&
                                                                           arg !== '/dev/null' && arg !== file),
                                                 '-fsyntax-only', '-fno-caret-diagnostics',
                                                 '-fno-color-diagnostics', file]];
}

// The tool's verdicts on the file, read as a lesson folder of its own (a
// probe that does not compile too).
async function verdictsOf(file, name, folder = 'tests/verdicts/fixture') {
  const [compiler, args] = commandFor(file, join(work, `${name}.o`));
  const commands = join(work, `${name}-commands.json`);
  writeFileSync(commands, JSON.stringify([{ directory: unit.directory, file, arguments: [compiler, ...args] }]));
  const out = join(work, `${name}-verdicts.json`);
  await run(tool, ['--source', source, '--build', build, '--commands', commands, '--out', out,
                   '--resource-dir', values['resource-dir'], '--lesson', folder, '--keep-going',
                   ...(values['cxx-library'] ?? []).flatMap((dir) => ['--cxx-library', dir])]);
  return JSON.parse(readFileSync(out, 'utf8')).calls;
}

// The functions an object defines or references, by their symbols (the
// mangled names, which g++ and clang agree on).
async function symbols(object, flags) {
  const { stdout } = await run(nm, [...flags, object], { maxBuffer: 64 << 20 });
  return stdout.split('\n').map((line) => /^\s*[0-9a-f]*\s+[A-Za-z]\s+(_Z\S+)$/.exec(line)?.[1]).filter(Boolean);
}

// The diagnostics clang writes for a file: each error with the notes after it.
const diagnostics = (file) => diagnose(...commandFor(file, null, clang), unit.directory);
async function diagnose(compiler, args, cwd) {
  const result = await run(compiler, args, { cwd, maxBuffer: 16 << 20 }).then(() => ({ stderr: '' }), (error) => error);
  const errors = [];
  for (const line of result.stderr.split('\n')) {
    const match = /^(.*?):(\d+):(\d+): (error|note): (.*)$/.exec(line);
    const where = match && { file: match[1], line: Number(match[2]), column: Number(match[3]), text: match[5] };
    if (match?.[4] === 'error')
      errors.push({ ...where, notes: [] });
    else if (match && errors.length)
      errors.at(-1).notes.push(where);
  }
  return errors;
}

const lines = fixtureText.split('\n');
const lineOf = (marker) => {
  const index = lines.findIndex((line) => line.trimEnd().endsWith(marker));
  assert.ok(index >= 0, `fixture: no line ending in '${marker}'`);
  return index + 1;
};
// The fixture with its case's winner (the line after its marker) changed.
function probe(name, label, change) {
  const winner = lineOf(`// winner of ${name}`);
  const text = lines.map((line, i) => (i === winner ? change(line) : line)).join('\n');
  const file = join(work, `probe-${name}-${label}.cpp`);
  writeFileSync(file, text);
  return { file, winner: winner + 1 };
}
const deleted = (line) => line.replace(/;\s*$/, ' = delete;');

// Each case: the clause that made the winner beat each viable loser (none
// when only the winner is viable), and what takes that rule away ('without')
// with what clang then does: the call is ambiguous (and 'tied' says what
// found the tie), or another function wins.
const cases = [
  { name: 'user_defined', clause: '[over.match.best]/2.1, [over.ics.rank]',
    without: 'struct Flag { Flag(const char*); }; int label(const Flag&);', then: 'ambiguous' },
  { name: 'derived_to_base', clause: null },
  { name: 'deduction_failure', clause: null },
  { name: 'partial_ordering', clause: '[over.match.best]/2.5, [temp.func.order]',
    without: 'template <class T> int pick(T, int = 0);', then: 'ambiguous', tied: 'partial ordering' },
  // Without the plain function, two templates each as specialised as the
  // other: the partial-ordering ambiguity.
  { name: 'plain_over_template', clause: '[over.match.best]/2.4',
    without: 'template <class T> int twice(int a, T b);', then: 'ambiguous', tied: 'partial ordering' },
  // Both templates: partial ordering finds neither more specialised, and the
  // candidate that is not rewritten wins.
  { name: 'rewritten', clause: '[over.match.best]/2.4',
    without: 'template <class T> bool operator==(const T&, const T&);',
    then: { winner: 'bool by_equality::operator!=<Fraction>(Fraction const&, Fraction const&)',
            signature: 'by_equality::operator!=<Fraction>(const Fraction &, const Fraction &)',
            clause: '[over.match.best]/2.8' } },
  { name: 'reversed', clause: null },
  { name: 'constructor', clause: '[over.match.best]/2.1, [over.ics.rank]',
    without: '    Length(float metres);', then: 'ambiguous', deletedShows: 'Length' },
  // Without the exact match, a pointer conversion beats one to bool.
  { name: 'implicit_conversion', clause: '[over.match.best]/2.1, [over.ics.rank]',
    without: '    Label(const void* text);',
    then: { winner: 'Label::Label(void const*)', signature: 'Label::Label(const void *)',
            clause: '[over.match.best]/2.1, [over.ics.rank]' },
    deletedShows: 'Label' },
  // Without the exact match, a conversion beats the ellipsis.
  { name: 'member', clause: '[over.match.best]/2.1, [over.ics.rank]', without: '    int add(...);',
    then: { winner: 'Counter::add(double)', signature: 'Counter::add(double)',
            clause: '[over.match.best]/2.1, [over.ics.rank]' } },
  { name: 'constraint', clause: null },
  // Braces: the initializer-list constructor alone in the first phase;
  // without it, the second phase's best.
  { name: 'list_initialisation', clause: null, without: '    Area(long square_metres);',
    then: { winner: 'Area::Area(int)', signature: 'Area::Area(int)', clause: '[over.match.best]/2.1, [over.ics.rank]' },
    deletedShows: 'Area' },
  // Without the explicit specialisation, the template's implicit one: the
  // same symbol, another kind.
  { name: 'explicit_specialisation', clause: '[over.match.best]/2.1, [over.ics.rank]',
    without: 'template <> int describe<char>(char letter);',
    then: { winner: 'int describe<bool>(bool)', signature: 'describe<bool>(bool)',
            clause: '[over.match.best]/2.1, [over.ics.rank]', kindExact: "instantiation of the lesson's template" } },
  // The library's own: nothing here to delete or take away. Its losers lose
  // by their conversions, or to it as a more specialised template.
  { name: 'library_template', clause: ['[over.match.best]/2.1, [over.ics.rank]', '[over.match.best]/2.5, [temp.func.order]'],
    probes: false },
];

const fixtureObject = join(work, 'fixture.o');
const [fixtureVerdicts, chosenSymbols] = await Promise.all([
  verdictsOf(fixture, 'fixture'),
  (async () => {
    const [compiler, args] = commandFor(fixture, fixtureObject);
    await run(compiler, args, { cwd: unit.directory });
    return symbols(fixtureObject, ['-u']);
  })(),
]);

// The verdict of the case's call: one site on its line, one function called.
function verdictOf(calls, name, file = 'tests/verdicts/fixture/overloads.cpp') {
  const line = lineOf(`// case ${name}`);
  const sites = Object.keys(calls).filter((site) => site.startsWith(`${file}:${line}:`));
  assert.equal(sites.length, 1, `case ${name}: ${sites.length} sites on line ${line}`);
  const functions = Object.values(calls[sites[0]]);
  assert.equal(functions.length, 1);
  return functions[0];
}
const winnerOf = (verdict) => verdict.candidates.filter((c) => c.best);

test('the fixture: each winner is what the compiled call references, and nothing else is', () => {
  const winners = cases.map(({ name }) => {
    const verdict = verdictOf(fixtureVerdicts, name);
    assert.equal(verdict.result, 'success', name);
    assert.equal(verdict.agreesWithParse, true, name);
    assert.equal(winnerOf(verdict).length, 1, name);
    return winnerOf(verdict)[0].function.symbol;
  });
  assert.deepEqual(winners.sort(), chosenSymbols.sort());
});

for (const { name, clause, without, then, tied, deletedShows, probes } of cases) {
  if (probes !== false)
  test(`the fixture's ${name}: candidates and reasons as clang's notes with the winner deleted`, async () => {
    const verdict = verdictOf(fixtureVerdicts, name);
    const { file, winner } = probe(name, 'deleted', deleted);
    const errors = await diagnostics(file);
    assert.equal(errors.length, 1, `${name}: ${JSON.stringify(errors)}`);
    assert.match(errors[0].text,
                 /call to deleted (member )?(function|constructor)|selected deleted operator|attempt to use a deleted function/);
    assert.equal(errors[0].line, lineOf(`// case ${name}`));
    // A call of its own at the operand (a conversion put in) or the call's name.
    const [site] = Object.keys(fixtureVerdicts).filter((s) => s.includes(`:${errors[0].line}:`));
    assert.equal(Number(site.split(':').at(-1)), errors[0].column, site);
    const probeNotes = errors[0].notes;
    if (deletedShows) {
      // For a constructor clang 14 notes the deleted one alone: the others
      // are seen in the probe without the rule (below).
      assert.deepEqual(probeNotes.map((note) => [note.line, note.text]),
                       [[winner, `'${deletedShows}' has been explicitly marked deleted here`]]);
      return;
    }
    const deletedNotes = probeNotes.filter((note) => note.line === winner && / has been (explicitly|implicitly) deleted$/.test(note.text));
    assert.equal(deletedNotes.length, 1, `${name}: ${JSON.stringify(probeNotes)}`);
    // The winner's note is clang's note on the deleted one, less its ending.
    const expected = verdict.candidates.flatMap((c) => c.notes);
    const found = probeNotes.map((note) => note.text.replace(/ has been (explicitly|implicitly) deleted$/, ''));
    assert.deepEqual(found.sort(), expected.sort());
    // A conversion that fails, with its types as clang's note names them
    // (the note names one of the candidate's).
    for (const candidate of verdict.candidates.filter((c) => c.failure === 'bad conversion')) {
      const bad = candidate.conversions.filter((c) => c.kind === 'bad');
      assert.ok(bad.some((c) => found.some((note) => note.includes(`from '${c.fromShort}' to '${c.toShort}'`))),
                `${name}: ${JSON.stringify(bad)}`);
    }
  });

  test(`the fixture's ${name}: the rule that decided, and the compiler without it`, async () => {
    const verdict = verdictOf(fixtureVerdicts, name);
    const losers = verdict.candidates.filter((c) => c.viable && !c.best);
    if (clause === null) {
      assert.deepEqual(losers, [], `${name}: a viable loser`);
      if (!without)
        return;
    } else {
      assert.ok(losers.length > 0, `${name}: no viable loser`);
      for (const loser of losers) {
        assert.ok([clause].flat().includes(loser.lostBecause.clause), `${name}: ${JSON.stringify(loser.lostBecause)}`);
        assert.equal(loser.lostBecause.clangPrefersWinner, true);
      }
    }
    if (probes === false)
      return;
    const { file } = probe(name, 'without', () => without);
    if (then === 'ambiguous') {
      const errors = await diagnostics(file);
      assert.equal(errors.length, 1, `${name}: ${JSON.stringify(errors)}`);
      assert.match(errors[0].text, /is ambiguous/);
      assert.equal(errors[0].line, lineOf(`// case ${name}`));
      // The tool on the same probe: ambiguous, between the candidates that
      // clang names, and for two templates by partial ordering.
      const folder = relative(source, work).split(sep).join('/');
      const ambiguous = verdictOf(await verdictsOf(file, `without-${name}`, folder), name,
                                  `${folder}/${basename(file)}`);
      assert.equal(ambiguous.result, 'ambiguous');
      // Clang names the candidates that tie: the first viable one, and each
      // that it prefers no more than the other. (Viable candidates worse
      // than these, as a copy constructor reached by a user-defined
      // conversion, it leaves out.)
      const [first, ...others] = ambiguous.candidates.filter((c) => c.viable);
      const ties = others.filter((c) => !c.versusFirstAmbiguous.clangPrefersWinner);
      assert.deepEqual([first, ...ties].flatMap((c) => c.notes).sort(),
                       errors[0].notes.map((n) => n.text).sort());
      assert.ok(ties.length > 0);
      for (const tie of ties)
        assert.equal(Boolean(tie.versusFirstAmbiguous.partialOrdering), tied === 'partial ordering',
                     JSON.stringify(tie.versusFirstAmbiguous));
    } else {
      const object = join(work, `without-${name}.o`);
      const [compiler, args] = commandFor(file, object);
      await run(compiler, args, { cwd: unit.directory });
      const { stdout } = await run(nm, ['-C', '-u', object]);
      assert.ok(stdout.split('\n').some((line) => line.trim() === `U ${then.winner}`), `${name}: ${stdout}`);
      // And the tool on the same probe: that winner, by the rule that then decides.
      const folder = relative(source, work).split(sep).join('/');
      const after = verdictOf(await verdictsOf(file, `without-${name}`, folder), name, `${folder}/${basename(file)}`);
      const [best] = winnerOf(after);
      assert.equal(best.function.signature, then.signature);
      if (then.kindExact)
        assert.equal(best.function.kindExact, then.kindExact);
      assert.ok((await symbols(object, ['-u'])).includes(best.function.symbol), best.function.symbol);
      for (const loser of after.candidates.filter((c) => c.viable && !c.best))
        assert.equal(loser.lostBecause.clause, then.clause, JSON.stringify(loser.lostBecause));
    }
  });
}

test("the fixture's deduction failure and conversions, in clang's words", () => {
  const deduction = verdictOf(fixtureVerdicts, 'deduction_failure');
  const template = deduction.candidates.find((c) => c.function.kind === 'template');
  assert.equal(template.deduction, 'inconsistent');
  const user = verdictOf(fixtureVerdicts, 'user_defined').candidates.find((c) => !c.best);
  assert.equal(user.conversions[0].kind, 'user-defined');
  const base = winnerOf(verdictOf(fixtureVerdicts, 'derived_to_base'))[0];
  assert.deepEqual(base.conversions[0].steps, ['derived-to-base conversion']);
  assert.equal(base.conversions[0].rank, 'conversion');
  const reversed = winnerOf(verdictOf(fixtureVerdicts, 'reversed'))[0];
  assert.equal(reversed.reversed, true);
  assert.deepEqual(reversed.conversions.map((c) => [c.argument, c.parameter, c.from]),
                   [[0, 1, 'int'], [1, 0, 'const Meters']]);
  assert.equal(winnerOf(verdictOf(fixtureVerdicts, 'rewritten'))[0].rewritten, true);
});

// Each case's winner as the learner is told it: what kind of function, and
// what it is when the call did not name it itself (a conversion put in, an
// operator rewritten).
test("the fixture's kinds: each case's winner", () => {
  const kinds = {
    user_defined: 'plain function', derived_to_base: 'plain function', deduction_failure: 'plain function',
    partial_ordering: "instantiation of the lesson's template", plain_over_template: 'plain function',
    rewritten: 'rewritten operator', reversed: 'rewritten operator', constructor: 'member function',
    implicit_conversion: 'implicit conversion', member: 'member function', constraint: 'plain function',
    list_initialisation: 'member function', explicit_specialisation: 'explicit specialisation',
    library_template: 'specialisation of a library template',
  };
  assert.deepEqual(Object.keys(kinds).sort(), cases.map((c) => c.name).sort());
  for (const [name, kind] of Object.entries(kinds)) {
    const verdict = verdictOf(fixtureVerdicts, name);
    assert.equal(verdict.called.kindExact, kind, name);
    assert.equal(winnerOf(verdict)[0].function.kindExact, kind, name);
  }
  // A template that deduction could not specialise, named with its own
  // parameters as clang's note names them.
  const failed = verdictOf(fixtureVerdicts, 'deduction_failure').candidates.find((c) => !c.viable);
  assert.equal(failed.function.kindExact, "the lesson's template");
  assert.equal(failed.function.shortSignature, 'maximum(const T &, const T &)');
});

test("the fixture's constraint: each one as clang checked it, in clang's words", async () => {
  const verdict = verdictOf(fixtureVerdicts, 'constraint');
  const template = verdict.candidates.find((c) => c.function.kind === 'template');
  assert.equal(template.constraints.satisfied, false);
  assert.deepEqual(template.constraints.checked, ['halvable<T>']);
  assert.deepEqual(template.constraints.unsatisfied, [{ constraint: 'halvable<T>', substituted: 'halvable<int>' }]);
  // The probe with the winner deleted: clang's notes after its "constraints
  // not satisfied" note on the template are the reasons.
  const [error] = await diagnostics(probe('constraint', 'deleted', deleted).file);
  const at = error.notes.findIndex((note) => /constraints not satisfied/.test(note.text));
  assert.ok(at >= 0, JSON.stringify(error.notes));
  assert.deepEqual(template.constraints.notes, error.notes.slice(at + 1).map((note) => note.text));
});

// Each function that an object's debug information declares, by its symbol:
// whether the compiler put it in a class, whether it has template parameters
// of its own, and where it says it is declared (for a specialisation, its
// template or, explicit, its own declaration).
async function declarations(object) {
  const { stdout } = await run(dwarfdump, ['--debug-info', object], { maxBuffer: 1 << 30 });
  const entries = new Map();
  const open = [];
  let entry = null;
  for (const line of stdout.split('\n')) {
    const tag = /^0x([0-9a-f]+):( +)(\w+)/.exec(line);
    if (tag) {
      while (open.length && open.at(-1).indent >= tag[2].length)
        open.pop();
      entry = tag[3] === 'NULL' ? null : { tag: tag[3], parent: open.at(-1)?.entry, attributes: {} };
      if (entry) {
        entries.set(Number.parseInt(tag[1], 16), entry);
        open.push({ indent: tag[2].length, entry });
        if (/template_(type|value)_param|GNU_template_(parameter_pack|template_param)/.test(entry.tag) && entry.parent)
          entry.parent.templated = true;
      }
      continue;
    }
    const attribute = /^\s+(DW_AT_\w+)\s+\((.*)\)$/.exec(line);
    if (attribute && entry)
      entry.attributes[attribute[1]] = attribute[2].replace(/^"(.*)"$/, '$1');
  }
  // A definition out of its class or namespace names its declaration (a
  // constructor's, its abstract one first).
  const declarationOf = (found) => {
    const named = found.attributes.DW_AT_specification ?? found.attributes.DW_AT_abstract_origin;
    const declaration = named && entries.get(Number.parseInt(named, 16));
    if (!declaration)
      return found;
    declaration.templated ||= found.templated;
    return declarationOf(declaration);
  };
  const out = new Map();
  for (const entry of entries.values()) {
    // A function of internal linkage has no symbol there: its name.
    const symbol = entry.attributes.DW_AT_linkage_name ??
      (entry.attributes.DW_AT_declaration && `name ${entry.attributes.DW_AT_name}`);
    if (entry.tag !== 'DW_TAG_subprogram' || !symbol)
      continue;
    const found = declarationOf(entry);
    let scope = found.parent;
    while (scope && scope.tag === 'DW_TAG_lexical_block')
      scope = scope.parent;
    const member = /DW_TAG_(class|structure|union)_type/.test(scope?.tag ?? '');
    // A specialisation is named with its template arguments ("f<int>", and
    // "basic_string<>" where an unnamed parameter has no entry of its own).
    const name = found.attributes.DW_AT_name ?? '';
    const templated = Boolean(found.templated) ||
      /<.*>$/.test(name.replace(/^operator(<=>|<<=|>>=|->\*|<<|>>|<=|>=|->|[<>])?/, ''));
    const declared = { member, templated, name,
                       className: member ? scope.attributes.DW_AT_name ?? '' : null,
                       file: found.attributes.DW_AT_decl_file, line: Number(found.attributes.DW_AT_decl_line) };
    // Overloads of one name say nothing by their name.
    out.set(symbol, out.has(symbol) && symbol.startsWith('name ') ? null : declared);
    // A constructor that makes a complete object is the one that makes a
    // base (C1 an alias of C2), which is the one described.
    const complete = symbol.replace(/C2(?=[EI][^]*$)/, 'C1');
    if (complete !== symbol)
      out.set(complete, declared);
  }
  return out;
}

// The lesson: its units compiled again unoptimised (nothing inlined away),
// with debug information, through the build's compiler cache, and every
// symbol and declaration of their objects read.
const lessonData = JSON.parse(readFileSync(dataFile, 'utf8'));
const lesson = lessonData.calls;
const units = lessonUnits(source, build, buildCommands);
const compiled = await pool(units.map((u, i) => async () => {
  const object = join(work, `lesson-${i}.o`);
  const [compiler, args] = recompile(u, u.file, object, ['-O0', '-g']);
  const [program, ...words] = [...launch, compiler, ...args];
  await run(program, words, { cwd: u.directory, maxBuffer: 64 << 20 });
  const { stdout } = await run(nm, [object], { maxBuffer: 64 << 20 });
  const local = stdout.split('\n').map((line) => /^[0-9a-f]+ t (_Z\S+)$/.exec(line)?.[1]).filter(Boolean);
  return { symbols: await symbols(object, []), declared: await declarations(object), local };
}));
const localSymbols = new Set(compiled.flatMap((c) => c.local));
const lessonSymbols = new Set(compiled.flatMap((c) => c.symbols));
const debug = new Map(compiled.flatMap((c) => [...c.declared]));

test('the lesson: every call is resolved again as the parse resolved it, to a function its objects reference', () => {
  let count = 0;
  for (const [site, byFunction] of Object.entries(lesson)) {
    for (const [key, verdict] of Object.entries(byFunction)) {
      ++count;
      assert.equal(verdict.agreesWithParse, true, `${site} ${key}`);
      const best = winnerOf(verdict);
      assert.equal(best.length, 1, `${site} ${key}`);
      // (A defaulted member may be compiled to no function of its own:
      // std::vector<int>'s default constructor is not.)
      const { signature, symbol, defaulted } = best[0].function;
      if (!defaulted)
        assert.ok(lessonSymbols.has(symbol), `${site}: ${signature} (${symbol}) is in no object`);
    }
  }
  assert.ok(count > 50, `only ${count} calls`);
});

test('the lesson: is_less in selection_sort<const char *>, three candidates and the plain function', () => {
  const site = Object.keys(lesson).find((s) => s.startsWith('generic/selection_sort.h:') &&
                                                 Object.values(lesson[s]).some((v) => v.caller === 'selection_sort<const char *>'));
  assert.ok(site, 'no is_less call in selection_sort<const char *>');
  const verdict = Object.values(lesson[site]).find((v) => v.caller === 'selection_sort<const char *>');
  const seen = verdict.candidates.map((c) => [c.function.name, (c.function.templateArguments ?? [])
    .map((a) => `${a.parameter} = ${a.argument}`).join(), Boolean(c.best)]);
  assert.deepEqual(seen.sort(), [['is_less', '', true], ['is_less<const char *>', 'T = const char *', false],
                                 ['is_less<const char>', 'T = const char', false]]);
  for (const loser of verdict.candidates.filter((c) => !c.best))
    assert.equal(loser.lostBecause.clause, '[over.match.best]/2.4');
  // A template that deduction could not specialise, with its own parameters.
  const ints = Object.values(lesson[site]).find((v) => v.caller === 'selection_sort<int>');
  const failed = ints.candidates.filter((c) => c.function.kind === 'template');
  assert.deepEqual(failed.map((c) => [c.function.signature, c.function.shortSignature, c.function.kindExact]),
                   [['is_less(T *, T *)', 'is_less(T *, T *)', "the lesson's template"]]);
  // The plain function, and neither template for const char*, in the objects.
  const symbolOf = (c) => c.function.symbol;
  for (const candidate of verdict.candidates)
    assert.equal(lessonSymbols.has(symbolOf(candidate)), Boolean(candidate.best), candidate.function.signature);
});

// Every function object of a verdict: the called one, the candidates' and
// the conversions' own.
function* functionsOf(verdict) {
  yield { function: verdict.called, called: true };
  for (const candidate of verdict.candidates) {
    yield { function: candidate.function, called: false };
    for (const conversion of candidate.conversions)
      if (conversion.by)
        yield { function: conversion.by, called: false };
  }
}
const everyVerdict = () => [lesson, lessonData.libraryCalls].flatMap((calls) =>
  Object.entries(calls).flatMap(([site, byFunction]) => Object.values(byFunction).map((verdict) => ({ site, verdict }))));
const textOf = (file) => readFileSync(lessonFile(source, file) ? join(source, lessonFile(source, file)) : file, 'utf8');

test("the lesson: each function's kind as the compiler's debug information declares it", () => {
  // An explicit specialisation is declared where "template <>" stands; an
  // instantiation where its template is.
  const explicit = (found) => textOf(found.file).split('\n').slice(Math.max(0, found.line - 2), found.line)
    .some((line) => /template\s*<>/.test(line));
  const bare = (name) => name.replace(/<.*$/, '');
  const expected = {
    'plain function': (d) => !d.member && !d.templated,
    'member function': (d) => d.member && !d.templated,
    "instantiation of the lesson's template": (d) => d.templated && lessonFile(source, d.file) && !explicit(d),
    'specialisation of a library template': (d) => d.templated && !lessonFile(source, d.file),
    'explicit specialisation': (d) => d.templated && explicit(d),
    // A converting constructor or a conversion function.
    'implicit conversion': (d) => d.member && (bare(d.name) === bare(d.className) || d.name.startsWith('operator ')),
    // The operator is another than the one written (below).
    'rewritten operator': (d) => d.name.startsWith('operator'),
  };
  const checked = new Map();
  const missing = new Set();
  for (const { site, verdict } of everyVerdict())
    for (const { function: f, called } of functionsOf(verdict)) {
      if (!f.symbol)
        continue;
      const found = localSymbols.has(f.symbol) ? debug.get(`name ${f.shortName.replace(/^.*::/, '')}`)
                                                : debug.get(f.symbol);
      if (!found) {
        // (A defaulted constructor that is compiled to no function has no
        // symbol to find it by.)
        if (called && !f.defaulted)
          missing.add(`${site}: ${f.signature}`);
        continue;
      }
      assert.ok(expected[f.kindExact]?.(found), `${site}: ${f.signature} is no ${f.kindExact}: ${JSON.stringify(found)}`);
      // A member's symbol is a name nested in its class's (_ZNSo... for std::ostream's).
      if (found.member)
        assert.match(f.symbol, /^_ZN/, `${site}: ${f.signature}`);
      checked.set(f.kindExact, (checked.get(f.kindExact) ?? 0) + 1);
    }
  assert.deepEqual([...missing], [], 'called functions the debug information does not declare');
  assert.deepEqual([...checked.keys()].sort(), Object.keys(expected).sort(), 'a kind the lesson has no function of');
});

test('the lesson: an operator is rewritten exactly where the operator written is not the one called', () => {
  let rewritten = 0;
  for (const [site, byFunction] of Object.entries(lesson))
    for (const verdict of Object.values(byFunction).filter((v) => v.form === 'operator')) {
      const [file, line, column] = site.split(':');
      const written = /^(<=>|==|!=|<=|>=|<<|>>|\+\+|--|[-+*\/<>])/.exec(textOf(file).split('\n')[line - 1].slice(column - 1))?.[1];
      assert.ok(written, site);
      const [best] = winnerOf(verdict);
      const other = !verdict.called.name.endsWith(`operator${written}`) && !verdict.called.name.includes(`operator${written}<`);
      assert.equal(verdict.called.kindExact === 'rewritten operator', other || Boolean(best.reversed), site);
      rewritten += verdict.called.kindExact === 'rewritten operator';
    }
  assert.ok(rewritten > 0);
});

// A probe folder of headers (path in the tree: text), written once before
// any compiler reads it.
function probeHeaders(name, headers) {
  const folder = join(work, `headers-${name}`);
  for (const [path, text] of Object.entries(headers)) {
    mkdirSync(dirname(join(folder, path)), { recursive: true });
    writeFileSync(join(folder, path), text);
  }
  return folder;
}
// Clang's diagnostics on a lesson unit that reads the folder's headers in
// place of the tree's.
async function withHeaders(folder, u, flags = []) {
  const [, args] = recompile(u, u.file, '/dev/null', ['-O0']);
  const check = args.filter((arg) => arg !== '-c' && arg !== '-o' && arg !== '/dev/null' && arg !== u.file);
  return diagnose(clang, ['-I', folder, ...check, '-fsyntax-only', '-fno-caret-diagnostics', '-fno-color-diagnostics',
                          ...flags, u.file], u.directory);
}
const unitOf = (file) => units.find((u) => lessonFile(source, u.file) === file);
const lessonSite = (where) => `${lessonFile(source, where.file)}:${where.line}:${where.column}`;

test("the lesson: the library's calls back into it, where clang warns of them once they are deprecated", async () => {
  // Each function that the library calls, marked deprecated in a copy of its
  // header: clang then warns at each call (an error here), and its notes
  // lead back through the instantiations to the lesson's call.
  const called = Object.entries(lessonData.libraryCalls).flatMap(([site, byFunction]) =>
    Object.values(byFunction).map((verdict) => ({ site, verdict })));
  assert.ok(called.length > 0, 'no call of the library into the lesson');
  const marked = new Map();
  for (const { verdict } of called) {
    const [file, line] = verdict.called.declared.split(':');
    marked.set(file, new Set([...(marked.get(file) ?? []), Number(line)]));
  }
  const headers = Object.fromEntries([...marked].map(([file, lines]) => [file, readFileSync(join(source, file), 'utf8')
    .split('\n').map((text, i) => (lines.has(i + 1) ? `[[deprecated]] ${text}` : text)).join('\n')]));
  const origins = new Set(called.flatMap(({ verdict }) => verdict.instantiatedBy.map((site) => site.split(':')[0])));
  const folder = probeHeaders('deprecated', headers);
  const errors = (await Promise.all([...origins].map((file) => withHeaders(folder, unitOf(file),
    ['-Wno-everything', '-Wdeprecated-declarations', '-Wsystem-headers', '-Werror=deprecated-declarations']))))
    .flat().filter((error) => / is deprecated/.test(error.text));
  // A file in the source tree (the layer's) from the tree, as the tool names it.
  const place = (file) => (relative(source, file).startsWith('..') ? file : relative(source, file));
  const seen = errors.map((error) => {
    const [note] = error.notes.filter((n) => /marked deprecated here/.test(n.text));
    return `${place(error.file)}:${error.line}:${error.column} ${relative(folder, note.file)}:${note.line}`;
  });
  assert.deepEqual([...new Set(seen)].sort(),
                   called.map(({ site, verdict }) => `${site} ${verdict.called.declared.split(':').slice(0, 2).join(':')}`).sort());
  for (const [i, error] of errors.entries()) {
    const { verdict } = called.find(({ site, verdict: v }) =>
      `${site} ${v.called.declared.split(':').slice(0, 2).join(':')}` === seen[i]);
    const requested = error.notes.filter((n) => /requested here/.test(n.text) && lessonFile(source, n.file)).map(lessonSite);
    assert.ok(requested.length > 0, JSON.stringify(error));
    for (const site of requested)
      assert.ok(verdict.instantiatedBy.includes(site), `${site} not in ${verdict.instantiatedBy}`);
  }
  // And each lesson call that made one is a call of the library's template.
  for (const { verdict } of called)
    for (const site of verdict.instantiatedBy)
      assert.ok(Object.values(lesson[site]).some((v) => v.called.kindExact === 'specialisation of a library template'), site);
});

test("the lesson: AnsiString(const char *) is put in exactly where clang, with it explicit, finds no conversion", async () => {
  // The layer's headers copied, so that they include the copy of this one.
  const layer = join(source, 'platform/include');
  const headers = Object.fromEntries(readdirSync(layer).filter((name) => name.endsWith('.h'))
    .map((name) => [name, readFileSync(join(layer, name), 'utf8')]));
  const text = headers['AnsiString.h'];
  headers['AnsiString.h'] = text.replace(/^(\s*)(AnsiString\(const char\* text\);)$/m, '$1explicit $2');
  assert.notEqual(headers['AnsiString.h'], text);
  const folder = probeHeaders('explicit', headers);
  const errors = (await pool(units.map((u) => () => withHeaders(folder, u))))
    .flat().filter((error) => lessonFile(source, error.file));
  const conversions = Object.entries(lesson).filter(([, byFunction]) => Object.values(byFunction).some((v) =>
    v.form === 'implicit conversion' && v.called.signature === 'AnsiString::AnsiString(const char *)'));
  assert.ok(conversions.length > 0);
  assert.deepEqual([...new Set(errors.map((e) => `${lessonFile(source, e.file)}:${e.line}`))].sort(),
                   conversions.map(([site]) => site.split(':').slice(0, 2).join(':')).sort());
});

test("the lesson: each type's name for reading is the same type as its full name, as clang compiles them", async () => {
  // Appended to a copy of each unit, where the lesson's names are declared:
  // the arguments' types and the called functions' template arguments.
  const pairs = new Map();
  for (const [site, byFunction] of Object.entries(lesson)) {
    const file = site.split(':')[0];
    if (!file.endsWith('.cpp'))
      continue;
    for (const verdict of Object.values(byFunction)) {
      const found = pairs.get(file) ?? new Set();
      for (const argument of verdict.arguments)
        found.add(JSON.stringify([argument.typeShort, argument.typeFull]));
      for (const argument of verdict.called.templateArguments ?? [])
        if (argument.argumentFull)
          found.add(JSON.stringify([argument.argumentShort, argument.argumentFull]));
      pairs.set(file, found);
    }
  }
  let differ = 0;
  const errors = await pool([...pairs].map(([file, found]) => async () => {
    const checks = [...found].map((pair) => JSON.parse(pair)).filter(([short, full]) => short !== full);
    differ += checks.length;
    const copy = join(work, `names-${basename(file)}`);
    writeFileSync(copy, [readFileSync(join(source, file), 'utf8'), '#include <type_traits>',
                         ...checks.map(([short, full]) => `static_assert(std::is_same_v<${short}, ${full}>);`)].join('\n'));
    const u = unitOf(file);
    const [, args] = recompile(u, copy, '/dev/null', ['-O0']);
    return diagnose(clang, [...args.filter((arg) => arg !== '-c' && arg !== '-o' && arg !== '/dev/null' && arg !== copy),
                            '-fsyntax-only', '-fno-caret-diagnostics', '-fno-color-diagnostics', copy], u.directory);
  }));
  assert.deepEqual(errors.flat(), []);
  assert.ok(differ > 0, 'no name for reading differs from the full one');
});

test("the lesson's Button_1_4: each relational operator's candidates as clang's notes with its winner deleted", async () => {
  // The winners deleted in copies of their headers: Bruch's own < and ==
  // for a < b and a == b, the lesson's operator templates for the others
  // (each probe apart: a deleted < leaves the templates' constraints unmet).
  const file = 'shell/runs/relational_operators_run.cpp';
  const read = (path) => readFileSync(join(source, path), 'utf8');
  const templates = read('generic/relational_operators.h')
    .replace(/^(template <\w+ T> bool operator\S+\(const T& x, const T& y\))\n\{\n[^}]*\n\}/gm, '$1 = delete;');
  const own = read('generic/Bruch.h').replace(/^(bool operator(<|==)\(const Bruch& left, const Bruch& right\));$/gm,
                                              '$1 = delete;');
  assert.equal((templates.match(/= delete;/g) ?? []).length, 4);
  assert.equal((own.match(/= delete;/g) ?? []).length, 2);
  const sites = Object.keys(lesson).filter((site) => site.startsWith(`${file}:`));
  const probes = [[{ 'generic/relational_operators.h': templates }, (v) => v.called.name.startsWith('relational::')],
                  [{ 'generic/Bruch.h': own }, (v) => !v.called.name.startsWith('relational::')]];
  let compared = 0;
  for (const [i, [headers, deletedHere]] of probes.entries()) {
    const errors = (await withHeaders(probeHeaders(`button-1-4-${i}`, headers), unitOf(file)))
      .filter((error) => lessonFile(source, error.file) === file);
    for (const site of sites) {
      const [verdict] = Object.values(lesson[site]);
      if (!deletedHere(verdict))
        continue;
      const line = Number(site.split(':')[1]);
      const [error] = errors.filter((e) => e.line === line);
      assert.ok(error, `${site}: clang sees no deleted winner`);
      assert.match(error.text, /deleted/);
      assert.deepEqual(error.notes.map((n) => n.text.replace(/ has been (explicitly|implicitly) deleted$/, '')).sort(),
                       verdict.candidates.flatMap((c) => c.notes).sort(), site);
      // The templates' constraints met, as clang found them: it names none unmet.
      const constrained = verdict.candidates.filter((c) => c.constraints);
      assert.equal(constrained.length, i === 0 ? 1 : 0, site);
      assert.equal(constrained.filter((c) => !c.constraints.satisfied).length,
                   error.notes.filter((n) => /constraints not satisfied/.test(n.text)).length, site);
      ++compared;
    }
  }
  assert.equal(compared, sites.length);
  // a == b: Bruch's == is no template, and clang adds it no reversed twin.
  const equal = Object.values(lesson[sites.find((s) => s.startsWith(`${file}:17:`))])[0];
  assert.deepEqual(equal.candidates.map((c) => [c.function.shortSignature, Boolean(c.reversed), Boolean(c.reversedNotAdded)]),
                   [['operator==(const Bruch &, const Bruch &)', false, true]]);
});
