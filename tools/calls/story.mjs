// Each memo line's story, joined from what the build recorded elsewhere: the
// run (lesson-traces.json, tools/traces: the instance that appended each
// line, its one chain of calls, what ran since the line before, in the run's
// order) and clang's verdict on each overloaded call (lesson-verdicts.json,
// tools/verdicts). The verdicts are made compact here (winner, losers with
// clang's reason, the deciding rule, deduced arguments, conversions); each
// keeps its full candidate table one id away.
//
// Functions are named once, in the functions table of lesson-calls.json
// (fid), and matched across the three sources by their symbol as the objects
// name it, demangled by the binutils' c++filt where a source has no symbol.
import { execFileSync } from 'node:child_process';

// The kinds of function as clang's verdicts name them (kindExact); the AST's
// own four kinds are worded the same way where a function has no verdict.
// The last three are candidates that are no function of their own: a
// template whose deduction failed, a built-in operator.
export const KINDS = ['plain function', 'member function', "instantiation of the lesson's template",
                      'specialisation of a library template', 'explicit specialisation',
                      'rewritten operator', 'implicit conversion', "the lesson's template",
                      'library template', 'built-in operator'];

// Demangled names, each of the symbols once; full with parameters, or without
// (c++filt -p).
export function demangler(cxxfilt = 'c++filt') {
  const cache = new Map();
  return (symbols, noParameters = false) => {
    const key = (symbol) => `${noParameters ? 'p' : 'f'}${symbol}`;
    const missing = [...new Set(symbols.filter((symbol) => symbol && !cache.has(key(symbol))))];
    if (missing.length > 0) {
      const out = execFileSync(cxxfilt, noParameters ? ['-p'] : [], { input: missing.join('\n') + '\n' })
        .toString().split('\n');
      missing.forEach((symbol, i) => cache.set(key(symbol), out[i]));
    }
    return symbols.map((symbol) => (symbol ? cache.get(key(symbol)) : ''));
  };
}

// A name for reading: the library's spelled-out string and stream types as
// the lesson writes them, no anonymous namespace.
export function readable(name) {
  return name
    .replaceAll('(anonymous namespace)::', '')
    .replace(/std::(__cxx11::|__2::)?basic_string<char, std::(__2::)?char_traits<char>, std::(__2::)?allocator<char> ?>/g,
             'std::string')
    .replace(/std::(__2::)?basic_string<char>/g, 'std::string')
    .replace(/std::(__2::)?basic_([io]stream)<char, std::(__2::)?char_traits<char> ?>/g, 'std::$2')
    .replace(/std::(__2::)?basic_([io]stream)<char>/g, 'std::$2')
    .replaceAll('std::__cxx11::', 'std::')
    .replaceAll('std::__2::', 'std::');
}

// The AST's kind of a function, in the verdicts' words.
export function exactKind(astKind, inLessonFile) {
  switch (astKind) {
    case 'plain': return 'plain function';
    case 'member': return 'member function';
    case 'specialization': return 'explicit specialisation';
    default: return inLessonFile ? "instantiation of the lesson's template" : 'specialisation of a library template';
  }
}

// A verdict function's kind: the exact one where the verdict tool gives it,
// else worded from its coarse kind and where the function is declared.
function verdictKind(fn, inLesson) {
  if (KINDS.includes(fn.kindExact))
    return fn.kindExact;
  const lessons = inLesson((fn.declared ?? '').replace(/:\d+(:\d+)?$/, ''));
  switch (fn.kind) {
    case 'template': return lessons ? "the lesson's template" : 'library template';
    case 'built-in': return 'built-in operator';
    case 'explicit specialisation': return 'explicit specialisation';
    case 'plain': return fn.member ? 'member function' : 'plain function';
    default: return exactKind(fn.kind, lessons);
  }
}

// A function's own name: no scope, no template arguments.
const OPERATOR = /^operator\s*(<=>|<<=|>>=|<<|>>|<=|>=|==|!=|&&|\|\||\+\+|--|->\*|->|\(\)|\[\]|[-+*/%^&|~!=<>,])/;
function unqualified(name) {
  let depth = 0;
  let start = 0;
  for (let i = 0; i < name.length; ++i) {
    if (depth === 0 && name.startsWith('operator', i) && !/\w/.test(name[i - 1] ?? ''))
      return OPERATOR.exec(name.slice(i))?.[0].replace(/\s+/g, '') ?? name.slice(i);
    depth += name[i] === '<' || name[i] === '(' ? 1 : name[i] === '>' || name[i] === ')' ? -1 : 0;
    if (depth === 0 && name.startsWith('::', i))
      start = i + 2;
  }
  const own = name.slice(start);
  return own.includes('<') ? own.slice(0, own.indexOf('<')) : own;
}

const where = (text) => {
  const match = /^(.*):(\d+)$/.exec(text ?? '');
  return match ? { file: match[1], line: Number(match[2]) } : null;
};

// The joined story and verdicts. functions(fields) gives a function's id in
// lesson-calls.json, made once per symbol (or name and type where there is
// none); inLesson(file) says whether a file is the lesson's own.
export function joinStory({ traces, verdicts, demangle, functionId, inLesson }) {
  const verdictList = [];
  const candidateTables = [];
  const verdictIds = new Map(); // verdict object -> id

  // Every verdict's functions, demangled once.
  const allVerdicts = Object.entries(verdicts?.calls ?? {}).flatMap(([at, bySignature]) =>
    Object.values(bySignature).map((verdict) => ({ at, verdict })));
  const verdictSymbols = allVerdicts.flatMap(({ verdict }) =>
    [verdict.called, ...verdict.candidates.map((c) => c.function)].map((fn) => fn.symbol ?? ''));
  demangle(verdictSymbols);
  demangle(verdictSymbols, true);

  const verdictFunction = (fn) => {
    const [full] = fn.symbol ? demangle([fn.symbol]) : [''];
    const kind = verdictKind(fn, inLesson);
    return functionId({
      symbol: fn.symbol, name: fn.name, type: fn.type ?? '', kind, full,
      short: fn.shortName ?? null, shortSignature: fn.shortSignature ?? null, declared: where((fn.declared ?? '').replace(/:\d+$/, '')),
    });
  };
  const conversion = (c) => {
    const entry = { argument: c.argument, kind: c.kind };
    for (const member of ['from', 'to', 'rank'])
      if (c[member] !== undefined)
        entry[member] = c[`${member}Short`] ?? c[member];
    if (c.by)
      entry.by = verdictFunction(c.by);
    return entry;
  };

  const verdictId = (at, verdict) => {
    if (verdictIds.has(verdict))
      return verdictIds.get(verdict);
    const [file, line, column] = at.split(/:(?=\d)/);
    // A call in the library is placed at the lesson's call that made it.
    const placed = inLesson(file) ? null : (verdict.instantiatedBy ?? [])[0]?.split(/:(?=\d)/);
    const winner = verdict.candidates.find((c) => c.best) ?? null;
    const table = verdict.candidates.map((c) => {
      const entry = { function: verdictFunction(c.function), viable: c.viable, notes: c.notes,
                      conversions: c.conversions.map(conversion) };
      if (c.failure)
        entry.failure = c.failure;
      if (c.deduction)
        entry.deduction = c.deduction;
      if (c.lostBecause)
        entry.lostBecause = { rule: c.lostBecause.rule, clause: c.lostBecause.clause };
      if (c.constraints)
        entry.constraints = { satisfied: c.constraints.satisfied, notes: c.constraints.notes ?? [] };
      return entry;
    });
    candidateTables.push(table);
    const losers = [];
    let notViable = 0;
    verdict.candidates.forEach((c, i) => {
      if (c.best)
        return;
      const declaredHere = inLesson((c.function.declared ?? '').replace(/:\d+(:\d+)?$/, ''));
      if (c.viable && c.lostBecause)
        losers.push({ function: table[i].function, viable: true, reason: c.lostBecause.rule,
                      clause: c.lostBecause.clause });
      else if (!c.viable && declaredHere)
        losers.push({ function: table[i].function, viable: false, reason: c.notes[0] ?? c.failure ?? '' });
      else if (!c.viable)
        ++notViable;
    });
    const entry = { file: placed?.[0] ?? file, line: Number(placed?.[1] ?? line),
                    column: Number(placed?.[2] ?? column), caller: verdict.caller,
                    winner: verdictFunction(verdict.called), losers, notViable,
                    candidates: candidateTables.length - 1 };
    const rules = [...new Set(losers.filter((l) => l.viable).map((l) => `${l.reason}|${l.clause}`))];
    if (rules.length > 0)
      entry.decided = rules.map((both) => {
        const [rule, clause] = both.split('|');
        return { rule, clause };
      });
    const deduced = verdict.called.templateArguments;
    if (deduced?.length)
      entry.deduced = deduced.map((a) => ({ parameter: a.parameter, argument: a.argument }));
    if (winner)
      entry.conversions = winner.conversions.map(conversion);
    verdictIds.set(verdict, verdictList.length);
    verdictList.push(entry);
    return verdictIds.get(verdict);
  };

  // The verdict on the call of the function of this symbol (or demangled
  // name) on this line, or none.
  const byLine = new Map();
  for (const { at, verdict } of allVerdicts) {
    const line = at.replace(/:\d+$/, '');
    if (!byLine.has(line))
      byLine.set(line, []);
    byLine.get(line).push({ at, verdict });
  }
  // The calls that the library's instantiations make back into the lesson,
  // which the run enters from no line of the lesson's.
  const fromLibrary = Object.entries(verdicts?.libraryCalls ?? {}).flatMap(([at, bySignature]) =>
    Object.values(bySignature).map((verdict) => ({ at, verdict })));
  demangle(fromLibrary.map(({ verdict }) => verdict.called.symbol ?? ''));
  const verdictOf = (site, symbol, name) => {
    const same = ({ verdict }) => (symbol && verdict.called.symbol === symbol) ||
      (verdict.called.symbol && demangle([verdict.called.symbol])[0] === name);
    const found = site ? (byLine.get(site) ?? []).find(same) : fromLibrary.find(same);
    return found ? verdictId(found.at, found.verdict) : null;
  };

  // The static calls' verdicts: at the call's own place, the entry for its
  // callee (by symbol), else the one entry there for a function of the
  // callee's name in the instance the call is in, or in any.
  const staticVerdict = (call) => {
    const bySignature = verdicts?.calls?.[call.verdictAt];
    const entries = Object.values(bySignature ?? {});
    // A conversion that the compiler inserted for an argument is placed where
    // the argument begins, which may be where a call begins too.
    // The verdict tool words a call that resolves alike in every instance
    // once, for one of them.
    const named = entries.filter((v) => v.form !== 'implicit conversion' &&
                                        unqualified(v.called.name) === unqualified(call.callee.name));
    const inCaller = named.filter((v) => v.caller === call.caller.name);
    const found = entries.find((v) => call.callee.symbol && v.called.symbol === call.callee.symbol) ??
                  (inCaller.length === 1 ? inCaller[0] : named.length === 1 ? named[0] : null);
    return found ? verdictId(call.verdictAt, found) : null;
  };

  if (!traces)
    return { stories: [], verdicts: verdictList, candidates: candidateTables, staticVerdict };

  const traced = traces.functions.map((fn) => {
    const defined = where(fn.defined);
    const [short] = demangle([fn.symbol], true);
    return functionId({ symbol: fn.symbol, name: short, type: '', full: fn.name, kind: null, short: null,
                        declared: defined });
  });
  const step = (call, withDepth) => {
    const fn = traces.functions[call.function];
    const entry = { function: traced[call.function] };
    const site = where(call.call_site);
    if (site)
      Object.assign(entry, site);
    if (withDepth)
      entry.depth = call.depth;
    const verdict = verdictOf(site ? call.call_site : null, fn.symbol, fn.name);
    if (verdict !== null)
      entry.verdict = verdict;
    return entry;
  };
  // What the instance calls in the library on the line that appended (read
  // from its machine code, which says where, not when).
  const library = (instance, site) => traces.functions[instance].calls_into_library
    .filter((call) => call.call_site === site)
    .map((call) => {
      const entry = { function: functionId({ symbol: call.symbol, name: demangle([call.symbol], true)[0] || call.function,
                                             type: '', full: call.function, kind: null, short: null, declared: null }) };
      const verdict = verdictOf(site, call.symbol, call.function);
      if (verdict !== null)
        entry.verdict = verdict;
      return entry;
    });

  const stories = traces.buttons.map((click) => ({
    button: click.button,
    lines: click.lines.map((line) => {
      const site = where(line.site);
      return {
        ordinal: line.index, file: site.file, line: site.line, instance: traced[line.instance],
        chain: line.chain.map((call) => step(call, false)),
        since: line.calls_since_previous.map((call) => step(call, true)),
        library: library(line.instance, line.site),
      };
    }),
    after: click.calls_after_last_line.map((call) => step(call, true)),
  }));
  return { stories, verdicts: verdictList, candidates: candidateTables, staticVerdict };
}
