// What the lesson_calls tests share: their options, the data, the build's
// compile commands, and names as compilers and demanglers print them, made
// comparable.
import { execFile } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { relative, resolve, sep } from 'node:path';
import { parseArgs, promisify } from 'node:util';
import { pool, words } from '../../tools/calls/calls.mjs';

export { pool };

export const run = promisify(execFile);
export const LESSON = ['shell', 'generic', 'conversion'];

export function options() {
  const { values } = parseArgs({
    options: {
      ...Object.fromEntries(['source', 'build', 'commands', 'data', 'nm', 'work', 'launcher', 'verdicts-tool',
                             'resource-dir', 'cxxfilt'].map((name) => [name, { type: 'string' }])),
      'cxx-library': { type: 'string', multiple: true },
    },
  });
  mkdirSync(values.work, { recursive: true });
  return values;
}

export const readData = (file) => JSON.parse(readFileSync(file, 'utf8'));

// The file relative to the source tree when it is one of the lesson's, else null.
export function lessonFile(source, file, lesson = LESSON) {
  const path = relative(source, resolve(source, file)).split(sep).join('/');
  return lesson.some((dir) => path.startsWith(dir + '/')) ? path : null;
}

// The build's compile commands of the lesson's units, each once.
export function lessonUnits(source, build, commands) {
  const units = new Map();
  for (const entry of JSON.parse(readFileSync(commands, 'utf8'))) {
    const file = resolve(entry.directory, entry.file);
    if (lessonFile(source, file) && !file.startsWith(build + sep))
      units.set(file, { file, directory: entry.directory, args: entry.arguments ?? words(entry.command) });
  }
  return [...units.values()];
}

// The same command compiling file into object, with the given flags in place
// of its optimisation and debug flags.
export function recompile(unit, file, object, flags) {
  const args = [];
  for (let i = 1; i < unit.args.length; ++i) {
    const arg = unit.args[i];
    if (arg === '-o' || arg === '-MF' || arg === '-MT' || arg === '-MQ')
      ++i;
    else if (!/^-(O|g|M)/.test(arg) && arg !== '-c' && resolve(unit.directory, arg) !== unit.file)
      args.push(arg);
  }
  return [unit.args[0], [...args, ...flags, '-c', file, '-o', object]];
}

const OPERATORS = ['<=>', '<<=', '>>=', '->*', '()', '[]', '<<', '>>', '<=', '>=', '==', '!=', '&&', '||', '++', '--',
                   '->', '+=', '-=', '*=', '/=', '%=', '^=', '&=', '|=', '<', '>', '+', '-', '*', '/', '%', '^', '&',
                   '|', '~', '!', '=', ','];

// Walks a name, with each operator function's symbol as one piece (its < or >
// opens or closes no template argument list).
function pieces(text) {
  const found = [];
  for (let i = 0; i < text.length;) {
    const word = /^operator\b/.exec(text.slice(i));
    if (word && (i === 0 || !/\w/.test(text[i - 1]))) {
      const after = i + word[0].length;
      const symbol = OPERATORS.find((op) => text.startsWith(op, after) && /^[<(]?$/.test(text[after + op.length] ?? ''));
      const end = after + (symbol?.length ?? 0);
      found.push({ text: text.slice(i, end), atomic: true });
      i = end;
    } else {
      found.push({ text: text[i], atomic: false });
      ++i;
    }
  }
  return found;
}

// The function's qualified name with its template arguments, from a
// demangled symbol: what stands right before its parameter list, after any
// return type ("void (*for_each_element<int*, void (*)(int)>(int*, ...))(int)").
export function functionName(demangled) {
  const text = demangled.replaceAll('(anonymous namespace)', '{anonymous}');
  let angle = 0;
  let start = 0;
  let name = '';
  let ends = false; // whether what came last may end a function's name
  for (const piece of pieces(text)) {
    const c = piece.text;
    if (piece.atomic) {
      name += c;
      ends = true;
      continue;
    }
    if (c === '<')
      ++angle;
    else if (c === '>')
      --angle;
    if (angle === 0 && c === '(' && ends)
      return name.slice(start).replaceAll('{anonymous}', '(anonymous namespace)');
    if (angle === 0 && /[\s*&(]/.test(c))
      start = name.length + 1;
    name += c;
    ends = /[\w>}]/.test(c);
  }
  return name.slice(start).replaceAll('{anonymous}', '(anonymous namespace)');
}

// A name as both compilers and the demangler may print it: const after what
// it qualifies, no blanks, and template arguments nested in template
// arguments left out (a demangler prints their defaults, std::allocator<int>,
// which the compiler's own names leave out).
export function comparable(name) {
  const text = name.replace(/\bconst\s+([\w:]+)/g, '$1 const').replace(/\s+/g, '');
  let depth = 0;
  let out = '';
  for (const piece of pieces(text)) {
    if (piece.atomic) {
      if (depth < 2)
        out += piece.text;
      continue;
    }
    if (piece.text === '<' && ++depth === 2)
      out += '<';
    else if (piece.text === '>' && depth-- === 2)
      out += '>';
    else if (depth < 2)
      out += piece.text;
  }
  return out;
}

// Whether the name ends in template arguments (operator>> does not).
export function templated(name) {
  const last = pieces(name).at(-1);
  return last !== undefined && !last.atomic && last.text === '>';
}
