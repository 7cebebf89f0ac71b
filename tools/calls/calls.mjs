// What the compiler made of each call in the lesson's code, at build time:
// which function each call reaches (the template's specialisation as deduced
// or given, an explicit specialisation, a plain function) and which calls lead
// from a button's handler to each line of code that appends a memo line; and,
// where the build made them, each line's story from a run of the lesson
// (lesson-traces.json) and clang's verdict on each overloaded call
// (lesson-verdicts.json), which says what a call's winner beat (story.mjs).
// Written as lesson-calls.json for the page's code panel and the desktop's
// tooltips.
//
// Read from clang's JSON AST of every lesson translation unit, compiled with
// the build's own flags (compile_commands.json; g++ swapped for clang++). The
// system and Boost headers that the lesson includes are compiled once per set
// of flags into a precompiled header: an AST dump leaves out what a
// precompiled header declares, which keeps each dump at a megabyte or two
// instead of hundreds, while everything the lesson and the layer's interface
// declare, and every specialisation of their templates, is still in it.
//
// What it writes is checked first against its schema, lesson-calls.schema.json
// beside this file, which every reader keeps to.
//
// Usage: node calls.mjs --source <dir> --build <dir> --out <json>
//            [--form <file.ui>] [--compiler <c++>] [--lesson <dir>]...
//            [--commands <compile_commands.json>] [--jobs <n>]
//            [--traces <lesson-traces.json>] [--verdicts <lesson-verdicts.json>]
//            [--cxxfilt <c++filt>]
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, isAbsolute, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs, promisify } from 'node:util';
import Ajv2020 from 'ajv/dist/2020.js';
import { demangler, exactKind, joinStory, readable } from './story.mjs';
import { violationOf } from './violation.mjs';

const run = promisify(execFile);

// A symbol as the objects' own mangling names it, without the global prefix
// that some targets put before every name (i686 Windows: "__Z..." for
// "_Z..."), so that the run's symbols (a native build's), the AST's and the
// verdicts' match whatever the build's target.
export function plainSymbol(symbol) {
  return typeof symbol === 'string' ? symbol.replace(/^_(?=_Z)/, '') : symbol;
}

// A compile command's words, as CMake writes them (no shell expansions).
export function words(command) {
  const found = [];
  for (const [, quoted, plain] of command.matchAll(/"((?:[^"\\]|\\.)*)"|((?:[^\s"\\]|\\.)+)/g))
    found.push((quoted ?? plain).replace(/\\(.)/g, '$1'));
  return found;
}

// A unit's flags other than the compiler, its source, its output, its
// dependency file and -c, and those that dropped(arg) says to leave out.
export function unitFlags(args, file, directory, dropped = () => false) {
  const flags = [];
  for (let i = 1; i < args.length; ++i) {
    const arg = args[i];
    if (['-o', '-MF', '-MT', '-MQ'].includes(arg))
      ++i;
    else if (arg === '-c' || dropped(arg) || resolve(directory, arg) === file)
      continue;
    else
      flags.push(arg);
  }
  return flags;
}

// The flags that decide what a translation unit means: not its output, its
// dependency files, the optimisation or the debug information.
function meaningFlags(args, file, directory) {
  return unitFlags(args, file, directory, (arg) => /^-(M|O|g|Werror)/.test(arg));
}

// The compiler that dumps a unit's AST: a clang-based one (clang++, em++) as
// the build has it; for a GNU compiler, clang++ for the same target with the
// GNU compiler's own C++ library headers, so that the AST is of the code the
// build compiles (a cross compiler's library is not the one clang would find).
const gnuCompilers = new Map();
async function dumpingCompiler(compiler, override) {
  if (override)
    return { program: override, flags: [] };
  if (!/(^|[/-])(g\+\+|c\+\+)(-[\w.]+)?$/.test(compiler))
    return { program: compiler, flags: [] };
  if (!gnuCompilers.has(compiler)) {
    gnuCompilers.set(compiler, (async () => {
      const target = (await run(compiler, ['-dumpmachine'])).stdout.trim();
      const { stderr } = await run(compiler, ['-E', '-v', '-x', 'c++', '-o', '/dev/null', '/dev/null']);
      const list = /#include <\.\.\.> search starts here:\n([\s\S]*?)\nEnd of search list/.exec(stderr);
      const library = (list?.[1] ?? '').split('\n').map((line) => resolve(line.trim()))
                                     .filter((dir) => /\/c\+\+(\/|$)/.test(dir));
      if (library.length === 0)
        throw new Error(`${compiler}: no C++ library headers in its search list`);
      return { program: 'clang++',
               flags: [`--target=${target}`, '-nostdinc++', ...library.flatMap((dir) => ['-cxx-isystem', dir])] };
    })());
  }
  return gnuCompilers.get(compiler);
}

const inside = (file, folder) => file === folder || file.startsWith(folder + sep);

// The headers outside the project that a unit includes, as spelled, in the
// order first met: the project's own files are followed, the others are not.
function systemIncludes(unit, project) {
  const includeDirs = [];
  for (let i = 0; i < unit.flags.length; ++i) {
    const match = /^-(I|isystem|iquote)(.*)$/.exec(unit.flags[i]);
    if (match)
      includeDirs.push(resolve(unit.directory, match[2] || unit.flags[++i]));
  }
  const found = [];
  const seen = new Set();
  const visit = (file) => {
    if (seen.has(file))
      return;
    seen.add(file);
    const text = readFileSync(file, 'utf8');
    for (const [, open, name] of text.matchAll(/^\s*#\s*include\s*([<"])([^>"]+)[>"]/gm)) {
      const dirs = open === '"' ? [dirname(file), ...includeDirs] : includeDirs;
      const path = dirs.map((dir) => resolve(dir, name)).find((candidate) => {
        try {
          return project(candidate) && readFileSync(candidate) !== null;
        } catch {
          return false;
        }
      });
      if (path)
        visit(path);
      else if (!found.includes(name))
        found.push(name);
    }
  };
  visit(unit.file);
  return found;
}

// Every location in the dump complete: clang writes a location's file and
// line only where they differ from the previous location it wrote.
function completeLocations(root) {
  let file = null;
  let line = null;
  const walk = (value) => {
    if (Array.isArray(value)) {
      value.forEach(walk);
    } else if (value && typeof value === 'object') {
      if ('offset' in value && 'col' in value) {
        file = value.file ?? file;
        line = value.line ?? line;
        value.file = file;
        value.line = line;
      }
      for (const key in value)
        walk(value[key]);
    }
  };
  walk(root);
}

const FUNCTION_KINDS = new Set(['FunctionDecl', 'CXXMethodDecl', 'CXXConstructorDecl',
                                'CXXDestructorDecl', 'CXXConversionDecl']);
const CALL_KINDS = new Set(['CallExpr', 'CXXMemberCallExpr', 'CXXOperatorCallExpr']);
const BODY_KINDS = new Set(['CompoundStmt', 'CXXTryStmt']);
// What lies between a value and the expression that gives it, where the value
// keeps its type: the conversions that overload resolution ranks.
const TRANSPARENT = new Set(['ImplicitCastExpr', 'ParenExpr', 'MaterializeTemporaryExpr',
                             'CXXBindTemporaryExpr', 'ExprWithCleanups', 'ConstantExpr']);
// An expression without the conversions that keep its value's type (a
// decay to a pointer changes it, and stays).
function unconverted(node) {
  while (node && TRANSPARENT.has(node.kind) &&
         !['ArrayToPointerDecay', 'FunctionToPointerDecay'].includes(node.castKind))
    node = children(node)[0];
  return node;
}

const typeOf = (node) => node?.type?.desugaredQualType ?? node?.type?.qualType ?? '';
const children = (node) => node.inner ?? [];

// A type as a by-value parameter or an argument has it: no reference, no
// top-level const.
function plainType(type) {
  let t = type.replace(/\s*&&?$/, '').trim();
  t = t.replace(/\s+const$/, '');
  if (!t.includes('*') && t.startsWith('const '))
    t = t.slice(6);
  return t;
}

class Analysis {
  constructor({ source, lesson, build, traces = null, verdicts = null, demangle }) {
    this.traces = traces;
    this.verdicts = verdicts;
    this.demangle = demangle;
    this.source = source;
    this.lesson = lesson;
    this.build = build;
    this.functions = new Map(); // key -> function
    this.calls = [];
    this.texts = new Map();
  }

  relativeFile(file, directory) {
    if (!file || file.startsWith('<'))
      return null;
    const absolute = resolve(directory, file);
    if (!inside(absolute, this.source) || inside(absolute, this.build))
      return null;
    return relative(this.source, absolute).split(sep).join('/');
  }

  inLesson(file) {
    return file !== null && this.lesson.some((dir) => file === dir || file.startsWith(dir + '/'));
  }

  text(file, begin, end) {
    if (!this.texts.has(file))
      this.texts.set(file, readFileSync(join(this.source, file)));
    return this.texts.get(file).subarray(begin, end).toString('utf8');
  }

  // The function of this key, made on first sight; a definition's location
  // takes the place of a declaration's.
  function(key, fields) {
    let fn = this.functions.get(key);
    if (!fn) {
      fn = { key, ...fields, calls: [] };
      this.functions.set(key, fn);
    } else if (fields.defined && !fn.defined) {
      Object.assign(fn, { file: fields.file, line: fields.line, defined: true });
    }
    return fn;
  }

  // One translation unit's dump.
  unit(ast, directory) {
    completeLocations(ast);
    const where = (location) => {
      const bare = location?.expansionLoc ?? location;
      return bare?.offset === undefined ? null : bare;
    };
    const fileOf = (location) => this.relativeFile(where(location)?.file, directory);
    const decls = new Map(); // id -> { node, fn, params, template }
    const records = new Map(); // id -> qualified name
    const bodies = [];

    const templateArgs = (node) => {
      const args = children(node).filter((child) => child.kind === 'TemplateArgument');
      const spell = (arg) => arg.isPack || (!arg.type && !('value' in arg) && arg.inner)
        ? children(arg).map(spell).join(', ')
        : arg.type?.qualType ?? String(arg.value ?? '');
      return args.length ? `<${args.map(spell).join(', ')}>` : '';
    };

    const declare = (node, scope, template) => {
      const owner = node.parentDeclContextId ? records.get(node.parentDeclContextId) : scope;
      const base = owner ? `${owner}::${node.name}` : node.name;
      const args = templateArgs(node);
      const body = children(node).find((child) => BODY_KINDS.has(child.kind));
      const file = fileOf(node.loc);
      const kind = template ? 'instantiation'
        : args ? 'specialization'
        : node.kind === 'FunctionDecl' ? 'plain' : 'member';
      const fields = { name: base + args, type: node.type?.qualType ?? '', kind, file,
                       line: where(node.loc)?.line ?? 0, defined: Boolean(body),
                       symbol: plainSymbol(node.mangledName) };
      const fn = this.function(`${base + args}|${fields.type}`, fields);
      const params = children(node).filter((child) => child.kind === 'ParmVarDecl');
      const decl = { node, fn, params, template, base };
      decls.set(node.id, decl);
      if (body && this.inLesson(file) && !fn.processed) {
        fn.processed = true;
        bodies.push({ decl, body });
      }
    };

    const walk = (node, scope) => {
      if (!node || typeof node !== 'object' || !node.kind)
        return;
      // What the compiler declared on its own: only its functions (a class's
      // implicit assignment) are called by name.
      if (node.isImplicit && !FUNCTION_KINDS.has(node.kind))
        return;
      const name = (n) => n.name ?? '(anonymous namespace)';
      switch (node.kind) {
        case 'NamespaceDecl':
          children(node).forEach((child) => walk(child, scope ? `${scope}::${name(node)}` : name(node)));
          return;
        case 'CXXRecordDecl':
        case 'ClassTemplateSpecializationDecl': {
          if (!node.name || !node.inner)
            return;
          const qualified = scope ? `${scope}::${node.name}` : node.name;
          records.set(node.id, qualified);
          children(node).forEach((child) => walk(child, qualified));
          return;
        }
        case 'FunctionTemplateDecl':
          // Its pattern (no template arguments) is dependent: only the
          // specialisations after it are code the compiler made.
          for (const child of children(node)) {
            if (FUNCTION_KINDS.has(child.kind) && child.loc && templateArgs(child))
              declare(child, scope, node);
          }
          return;
        case 'LinkageSpecDecl':
          children(node).forEach((child) => walk(child, scope));
          return;
        default:
          if (FUNCTION_KINDS.has(node.kind) && node.loc)
            declare(node, scope, null);
      }
    };
    children(ast).forEach((child) => walk(child, ''));

    for (const { decl, body } of bodies)
      this.body(decl, body, { decls, where, fileOf });
  }

  // The calls of one function's body, in the order they run: what a call's
  // callee and arguments call first, then the call.
  body(caller, body, { decls, where, fileOf }) {
    const calleeDecl = (expression) => {
      let node = expression;
      while (node && ['ImplicitCastExpr', 'ParenExpr'].includes(node.kind))
        node = children(node)[0];
      if (node?.kind === 'DeclRefExpr')
        return { ref: node.referencedDecl, node };
      if (node?.kind === 'MemberExpr')
        return { ref: { id: node.referencedMemberDecl, name: node.name, kind: 'CXXMethodDecl' }, node };
      return null;
    };
    // A function outside the unit's own declarations (one a precompiled
    // header declares): its name as written with the template arguments
    // given, its type as the call sees it.
    const outside = (ref, node) => {
      let name = ref.name;
      let given = false; // template arguments
      const begin = where(node.range?.begin);
      const end = where(node.range?.end);
      const file = fileOf(node.range?.begin);
      if (begin && end && file && begin.file === end.file) {
        const written = this.text(file, begin.offset, end.offset + end.tokLen);
        const at = written.lastIndexOf(ref.name);
        const rest = at >= 0 ? written.slice(at + ref.name.length) : '';
        if (rest.startsWith('<')) {
          name += rest.replace(/\s+/g, ' ');
          given = true;
        }
      }
      if (node.kind === 'MemberExpr') {
        const object = plainType(typeOf(children(node)[0])).replace(/\s*\*$/, '').replace(/^const /, '');
        name = `${object}::${name}`;
      }
      const type = node.kind === 'MemberExpr' ? '' : ref.type?.qualType ?? '';
      const kind = given ? 'instantiation' : node.kind === 'MemberExpr' ? 'member' : 'plain';
      return this.function(`${name}|${type}`, { name, type, kind, file: null, line: 0, defined: false });
    };
    // The token at a location, as the source spells it.
    const token = (location) => {
      const at = where(location);
      const file = fileOf(location);
      return at && file ? this.text(file, at.offset, at.offset + at.tokLen) : '';
    };
    const functionRef = (expression) => {
      const node = unconverted(expression);
      const inner = node?.kind === 'ImplicitCastExpr' || node?.kind === 'UnaryOperator'
        ? unconverted(children(node)[0]) : node;
      const ref = inner?.kind === 'DeclRefExpr' ? inner.referencedDecl : null;
      if (!ref || !FUNCTION_KINDS.has(ref.kind))
        return null;
      return decls.get(ref.id)?.fn ?? outside(ref, inner);
    };

    const visit = (node) => {
      if (!node || typeof node !== 'object')
        return;
      if (node.kind === 'LambdaExpr')
        return;
      children(node).forEach(visit);
      if (!CALL_KINDS.has(node.kind))
        return;
      const [calleeExpression, ...args] = children(node);
      const found = calleeDecl(calleeExpression);
      const file = fileOf(node.range?.begin);
      if (!found || !this.inLesson(file))
        return;
      const begin = where(node.range.begin);
      const end = where(node.range.end);
      const call = { file, line: begin.line, column: begin.col, endLine: end.line,
                     endColumn: end.col + end.tokLen - 1, caller: caller.fn };
      // Clang places an operator's call at its operator, where its verdict is.
      const at = node.kind === 'CXXOperatorCallExpr' ? where(found.node.range?.begin) ?? begin : begin;
      call.verdictAt = `${file}:${at.line}:${at.col}`;
      const target = decls.get(found.ref.id);
      if (['ParmVarDecl', 'VarDecl'].includes(found.ref.kind)) {
        // Through a function pointer: the function comes from the caller's
        // callers, found once every unit is read.
        const index = caller.params.findIndex((param) => param.id === found.ref.id);
        if (index < 0)
          return;
        call.throughParameter = { fn: caller.fn, index };
      } else if (target) {
        call.callee = target.fn;
        // A call that leaves the callee's __builtin_FILE() to its default
        // argument appends under its own line: a site.
        const offset = node.kind === 'CXXOperatorCallExpr' && target.node.kind === 'CXXMethodDecl' ? 1 : 0;
        call.site = target.params.some((param, i) => {
          const init = children(param)[0];
          return init?.kind === 'SourceLocExpr' && token(init.range?.begin) === '__builtin_FILE' &&
                 args[i + offset]?.kind === 'CXXDefaultArgExpr';
        });
      } else {
        call.callee = outside(found.ref, found.node);
      }
      call.argFunctions = args.map(functionRef);
      caller.fn.calls.push(call);
      this.calls.push(call);
    };
    visit(body);
  }

  // Calls through a function pointer parameter reach what the instantiation's
  // callers passed for it.
  resolveThrough() {
    for (const call of this.calls) {
      if (!call.throughParameter)
        continue;
      const { fn, index } = call.throughParameter;
      const passed = this.calls.map((other) => other.callee === fn && other.argFunctions[index])
                         .find(Boolean);
      if (passed)
        call.callee = call.through = passed;
    }
    this.calls = this.calls.filter((call) => call.callee);
    for (const fn of this.functions.values())
      fn.calls = fn.calls.filter((call) => call.callee);
  }

  // Each way from a handler's calls down to an appending call.
  chains(handlers) {
    const found = new Map(); // call -> [[call...]]
    const descend = (fn, path, active) => {
      if (active.has(fn))
        return;
      active.add(fn);
      for (const call of fn.calls) {
        const here = [...path, call];
        if (call.site) {
          if (!found.has(call))
            found.set(call, []);
          found.get(call).push(here);
        }
        descend(call.callee, here, active);
      }
      active.delete(fn);
    };
    for (const handler of handlers)
      descend(handler, [], new Set());
    return found;
  }

  // The calls that run between the previous appending call of the same
  // function and this one, each followed by what its callee calls.
  since(call) {
    const own = call.caller.calls;
    const at = own.indexOf(call);
    let from = at - 1;
    while (from >= 0 && !own[from].site)
      --from;
    const list = [];
    const expand = (c, active) => {
      list.push(c);
      if (active.has(c.callee))
        return;
      active.add(c.callee);
      c.callee.calls.forEach((nested) => expand(nested, active));
      active.delete(c.callee);
    };
    own.slice(from + 1, at).forEach((c) => expand(c, new Set([call.caller])));
    return list;
  }

  result(handlerNames) {
    this.resolveThrough();
    const handlers = Object.entries(handlerNames).map(([button, name]) => {
      const fn = [...this.functions.values()].find((candidate) => candidate.name === name);
      if (!fn)
        throw new Error(`${name}, the handler of ${button}: no lesson function of that name`);
      return [button, fn];
    });
    const chains = this.chains(handlers.map(([, fn]) => fn));
    const sites = new Map();
    for (const call of this.calls.filter((c) => c.site)) {
      const key = `${call.file}:${call.line}`;
      if (!sites.has(key))
        sites.set(key, { file: call.file, line: call.line, chains: [], since: [] });
      const site = sites.get(key);
      site.chains.push(...(chains.get(call) ?? []));
      for (const c of this.since(call)) {
        if (!site.since.includes(c))
          site.since.push(c);
      }
    }

    // Ids in the order of first mention.
    const functionIds = new Map();
    const fid = (fn) => {
      if (!functionIds.has(fn))
        functionIds.set(fn, functionIds.size);
      return functionIds.get(fn);
    };
    handlers.forEach(([, fn]) => fid(fn));

    // The functions of the run and of the verdicts, matched with the AST's
    // by symbol, else by their demangled names read alike (another build's
    // library spells its strings its own way), else by name and type.
    const demangle = this.demangle;
    const known = [...this.functions.values()];
    const bySymbol = new Map(known.filter((fn) => fn.symbol).map((fn) => [fn.symbol, fn]));
    const astNames = demangle(known.map((fn) => fn.symbol ?? ''));
    const byName = new Map(known.map((fn, i) => [astNames[i] && readable(astNames[i]), fn])
                                .filter(([name]) => name));
    const functionId = (fields) => {
      const key = `${fields.name}|${fields.type}`;
      let fn = (fields.symbol && bySymbol.get(fields.symbol)) ??
               (fields.full && byName.get(readable(fields.full))) ?? this.functions.get(key);
      if (!fn) {
        fn = this.function(key, { name: fields.name, type: fields.type, kind: null,
                                  file: fields.declared?.file ?? null, line: fields.declared?.line ?? 0 });
        if (fields.symbol)
          bySymbol.set(fields.symbol, fn);
      }
      fn.symbol ??= fields.symbol;
      fn.full ??= fields.full || null;
      fn.short ??= fields.short;
      fn.shortSignature ??= fields.shortSignature;
      if (fields.kind)
        fn.exactKind = fields.kind;
      if (!fn.file && fields.declared)
        Object.assign(fn, fields.declared);
      return fid(fn);
    };
    const story = joinStory({ traces: this.traces, verdicts: this.verdicts, demangle, functionId,
                              inLesson: (file) => this.inLesson(file) });

    const callIds = new Map(this.calls.map((call, i) => [call, i]));
    const calls = this.calls.map((call) => {
      const entry = { file: call.file, line: call.line, column: call.column, endLine: call.endLine,
                      endColumn: call.endColumn, caller: fid(call.caller), callee: fid(call.callee), beat: [] };
      const verdict = story.staticVerdict(call);
      if (verdict !== null) {
        entry.verdict = verdict;
        // A library function that the AST declares only in the precompiled
        // header, named there as the call wrote it: the verdict has it whole.
        if (!call.callee.symbol)
          entry.callee = story.verdicts[verdict].winner;
        entry.beat = story.verdicts[verdict].losers.filter((loser) => loser.viable).map((loser) => loser.function);
      }
      if (call.through)
        entry.through = fid(call.through);
      return entry;
    });
    // Every id is given out by now: the names for reading, made unique with
    // the parameters where two functions would read alike.
    const fns = [...functionIds.keys()];
    const shortNames = fns.map((fn) => fn.short ?? readable(fn.name));
    const count = new Map();
    shortNames.forEach((name) => count.set(name, (count.get(name) ?? 0) + 1));
    const functions = fns.map((fn, i) => {
      const kind = fn.exactKind ?? (fn.kind ? exactKind(fn.kind, this.inLesson(fn.file)) : null);
      const entry = { name: fn.name, type: fn.type };
      if (kind)
        entry.kind = kind;
      entry.short = count.get(shortNames[i]) <= 1 ? shortNames[i] : fn.shortSignature ?? shortNames[i] + parameters(fn);
      if (fn.full && fn.full !== fn.name)
        entry.full = fn.full;
      if (fn.symbol)
        entry.symbol = fn.symbol;
      if (fn.file)
        Object.assign(entry, { file: fn.file, line: fn.line });
      return entry;
    });
    return {
      functions,
      calls,
      sites: [...sites.values()].map((site) => ({
        file: site.file,
        line: site.line,
        chains: site.chains.map((chain) => chain.map((c) => callIds.get(c))),
        since: site.since.map((c) => callIds.get(c)),
      })),
      handlers: Object.fromEntries(handlers.map(([button, fn]) => [button, fid(fn)])),
      stories: story.stories,
      verdicts: story.verdicts,
      candidates: story.candidates,
    };
  }
}

// A function's parameter list: from its type as the compiler writes it, else
// from its full name as the objects give it.
function parameters(fn) {
  const text = readable(fn.type || fn.full || '');
  let angles = 0;
  for (let i = 0; i < text.length; ++i) {
    angles += text[i] === '<' ? 1 : text[i] === '>' ? -1 : 0;
    if (text[i] !== '(' || angles !== 0 || text.startsWith('(anonymous', i))
      continue;
    for (let j = i, depth = 0; j < text.length; ++j) {
      depth += text[j] === '(' ? 1 : text[j] === ')' ? -1 : 0;
      if (depth === 0)
        return text.slice(i, j + 1);
    }
  }
  return '';
}

// The buttons of a form definition and the handlers it names for them, as
// qualified member names.
function handlersOf(ui) {
  const formClass = /<class>(\w+)<\/class>/.exec(ui)?.[1];
  const handlers = {};
  const widget = /<widget class="\w+" name="(\w+)">([\s\S]*?)(?=<\/?widget)/g;
  for (const [, name, body] of ui.matchAll(widget)) {
    const handler = /<property name="OnClick"[^>]*>\s*<string>(\w+)<\/string>/.exec(body)?.[1];
    if (handler)
      handlers[name] = `${formClass}::${handler}`;
  }
  if (!formClass || Object.keys(handlers).length === 0)
    throw new Error('the form definition names no form class or no handlers');
  return handlers;
}

// At most jobs of the tasks at once, the results in the tasks' order.
export async function pool(tasks, jobs = 2) {
  const results = [];
  let next = 0;
  const worker = async () => {
    while (next < tasks.length) {
      const i = next++;
      results[i] = await tasks[i]();
    }
  };
  await Promise.all(Array.from({ length: Math.min(jobs, tasks.length) }, worker));
  return results;
}

const validate = new Ajv2020().compile(
  JSON.parse(readFileSync(new URL('lesson-calls.schema.json', import.meta.url), 'utf8')));

export function violation(data) {
  return violationOf(validate, data);
}

// The data, checked, as the file out; nothing is written where it does not fit.
export function writeData(data, out) {
  const broken = violation(data);
  if (broken)
    throw new Error(`${basename(out)} does not fit tools/calls/lesson-calls.schema.json: ${broken}`);
  const part = join(dirname(out), `.${basename(out)}.${process.pid}.part`);
  mkdirSync(dirname(out), { recursive: true });
  writeFileSync(part, JSON.stringify(data) + '\n');
  // A site's compressed copies are of the old file: made anew from this one.
  for (const suffix of ['.br', '.gz'])
    rmSync(out + suffix, { force: true });
  renameSync(part, out);
}

async function main() {
  const { values } = parseArgs({
    options: {
      source: { type: 'string' }, build: { type: 'string' }, out: { type: 'string' },
      form: { type: 'string' }, compiler: { type: 'string' }, commands: { type: 'string' },
      lesson: { type: 'string', multiple: true }, jobs: { type: 'string' },
      traces: { type: 'string' }, verdicts: { type: 'string' }, cxxfilt: { type: 'string' },
    },
  });
  for (const option of ['source', 'build', 'out']) {
    if (!values[option] || !isAbsolute(values[option]))
      throw new Error(`--${option} needs an absolute path`);
  }
  const source = resolve(values.source);
  const build = resolve(values.build);
  const lesson = values.lesson ?? ['shell', 'generic', 'conversion'];
  const commandsFile = values.commands ?? join(build, 'compile_commands.json');
  const work = join(build, 'lesson-calls');
  mkdirSync(work, { recursive: true });

  // The run's story and clang's verdicts, where the build made them.
  const read = (file) => (file ? JSON.parse(readFileSync(file, 'utf8'),
                                           (key, value) => (key === 'symbol' ? plainSymbol(value) : value)) : null);
  const analysis = new Analysis({ source, lesson, build, traces: read(values.traces),
                                  verdicts: read(values.verdicts), demangle: demangler(values.cxxfilt) });
  const units = [];
  for (const entry of JSON.parse(readFileSync(commandsFile, 'utf8'))) {
    const file = resolve(entry.directory, entry.file);
    if (!analysis.inLesson(analysis.relativeFile(file, '/')))
      continue;
    const args = entry.arguments ?? words(entry.command);
    const { program, flags } = await dumpingCompiler(args[0], values.compiler);
    units.push({ file, directory: entry.directory, compiler: program,
                 flags: [...flags, ...meaningFlags(args, file, entry.directory)] });
  }
  if (units.length === 0)
    throw new Error(`${commandsFile}: no translation unit of the lesson (${lesson.join(', ')})`);
  // One translation unit once, whichever targets compile it.
  const unique = [...new Map(units.map((unit) => [unit.file, unit])).values()];

  // One precompiled header for the units of the same flags.
  const project = (file) => inside(file, source) && !inside(file, build);
  const groups = new Map();
  for (const unit of unique) {
    const key = JSON.stringify([unit.compiler, unit.directory, unit.flags]);
    if (!groups.has(key))
      groups.set(key, { ...unit, units: [], headers: [] });
    const group = groups.get(key);
    group.units.push(unit);
    for (const header of systemIncludes(unit, project)) {
      if (!group.headers.includes(header))
        group.headers.push(header);
    }
  }
  const jobs = Number(values.jobs ?? 2);
  const quiet = ['-Wno-everything'];
  // Named by what it is made of: a rerun with the same flags and headers
  // takes the one it made before.
  await pool([...groups.values()].map((group) => async () => {
    // em++ is a script that starts clang: asked once for the flags it would
    // give clang, the dumps start clang themselves.
    if (/^em(\+\+|cc)$/.test(basename(group.compiler))) {
      const [cflags, root] = await Promise.all([
        run(group.compiler, [...group.flags, '--cflags'], { cwd: group.directory }),
        run(join(dirname(group.compiler), 'em-config'), ['LLVM_ROOT']),
      ]);
      group.compiler = join(root.stdout.trim(), 'clang++');
      group.flags = words(cflags.stdout.trim());
    }
    const text = group.headers.map((name) => `#if __has_include(<${name}>)\n#include <${name}>\n#endif\n`)
                     .join('');
    const key = createHash('sha256').update(JSON.stringify([group.compiler, group.directory, group.flags, text]))
                    .digest('hex').slice(0, 16);
    group.prefix = join(work, `prefix-${key}.h`);
    group.pch = join(work, `prefix-${key}.pch`);
    group.make = async () => {
      writeFileSync(group.prefix, text);
      const part = `${group.pch}.${process.pid}.part`;
      await run(group.compiler, [...group.flags, ...quiet, '-x', 'c++-header', group.prefix, '-o', part],
                { cwd: group.directory, maxBuffer: 16 << 20 });
      renameSync(part, group.pch);
    };
    if (!existsSync(group.pch) || !existsSync(group.prefix))
      await group.make();
  }), jobs);

  const dump = (group, unit) => run(group.compiler,
                                    [...group.flags, ...quiet, '-include-pch', group.pch, '-Xclang',
                                     '-ast-dump=json', '-fsyntax-only', unit.file],
                                    { cwd: unit.directory, maxBuffer: 512 << 20 });
  const dumps = await pool([...groups.values()].flatMap((group) => group.units.map((unit) => async () => {
    let result;
    try {
      result = await dump(group, unit);
    } catch {
      // A header the precompiled one was made from has changed since (an
      // upgraded package): made again, once for the group, and tried again.
      group.remade ??= group.make();
      await group.remade;
      result = await dump(group, unit);
    }
    return { directory: unit.directory, ast: JSON.parse(result.stdout) };
  })), jobs);
  for (const { directory, ast } of dumps)
    analysis.unit(ast, directory);

  const handlers = values.form ? handlersOf(readFileSync(values.form, 'utf8')) : {};
  writeData(analysis.result(handlers), values.out);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  main().catch((error) => {
    console.error(`calls.mjs: ${error.stderr ?? ''}${error.message}`);
    process.exit(1);
  });
}
