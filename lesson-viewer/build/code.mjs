// The code behind each button, for the page's code panel (marrow-code.js):
// which source files a click runs, as the compiler saw them, and their text
// highlighted once, here, so that the page loads no highlighter.
//
// Which files: the handler that the form definition names for the button is
// found in the compiled objects, and the functions it calls are read from its
// relocations (llvm-objdump); each call leads to the object that defines it
// (llvm-nm), and from there every symbol the object needs leads to the object
// that defines it, as the linker follows them. Each object's source comes with
// the project headers it includes, from the compiler's own dependency output
// (a -MM run of the very command that compiled it, from compile_commands.json).
//
// Usage: node code.mjs --source <dir> --build <dir> --form <file.ui>
//            --nm <llvm-nm> --objdump <llvm-objdump> --out <json> <object>...
// The objects are those of the program's own code (not the layer's).
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, isAbsolute, join, relative, resolve, sep } from 'node:path';
import { parseArgs } from 'node:util';
import hljs from 'highlight.js/lib/core';
import cpp from 'highlight.js/lib/languages/cpp';
import { writeWhole } from '../../platform/web/build/place.mjs';

const run = (program, args) =>
  execFileSync(program, args, { encoding: 'utf8', maxBuffer: 64 << 20 });

// A compile command's words, as CMake writes them into compile_commands.json.
function words(command) {
  const found = [];
  let word = null;
  let quote = null;
  for (let i = 0; i < command.length; ++i) {
    const c = command[i];
    if (quote) {
      if (c === quote)
        quote = null;
      else if (c === '\\' && quote === '"' && i + 1 < command.length)
        word += command[++i];
      else
        word += c;
    } else if (c === '"' || c === "'") {
      quote = c;
      word ??= '';
    } else if (c === '\\' && i + 1 < command.length) {
      word = (word ?? '') + command[++i];
    } else if (/\s/.test(c)) {
      if (word !== null)
        found.push(word);
      word = null;
    } else {
      word = (word ?? '') + c;
    }
  }
  if (quote)
    throw new Error(`unterminated quote in compile command: ${command}`);
  if (word !== null)
    found.push(word);
  return found;
}

// The rules of a make-style dependency output: source -> prerequisites, in
// the compiler's order, keyed by each rule's first prerequisite (its source).
function dependencyRules(text) {
  const rules = new Map();
  const joined = text.replace(/\\\r?\n/g, ' ');
  for (const line of joined.split(/\r?\n/)) {
    const colon = line.search(/:(\s|$)/);
    if (colon < 0)
      continue;
    const files = line.slice(colon + 1).trim().split(/(?<!\\)\s+/).filter(Boolean)
                      .map((file) => file.replace(/\\(.)/g, '$1'));
    if (files.length > 0)
      rules.set(files[0], files);
  }
  return rules;
}

// The buttons of a form definition and the handlers it names for them.
function buttonsOf(ui) {
  const formClass = /<class>(\w+)<\/class>/.exec(ui)?.[1];
  const buttons = [];
  // A widget's own properties: up to its first child or its end.
  const widget = /<widget class="\w+" name="(\w+)">([\s\S]*?)(?=<\/?widget)/g;
  for (const [, name, body] of ui.matchAll(widget)) {
    const handler = /<property name="OnClick"[^>]*>\s*<string>(\w+)<\/string>/.exec(body)?.[1];
    if (handler)
      buttons.push({ name, handler });
  }
  if (!formClass || buttons.length === 0)
    throw new Error('the form definition names no form class or no handlers');
  return { formClass, buttons };
}

// llvm-nm's defined and undefined symbols of an object (mangled). Weak
// definitions (inline functions, templates) are every user's own copy: they
// lead nowhere.
function symbols(nm, object) {
  const defined = new Set();
  const undefined = [];
  for (const line of run(nm, [object]).split('\n')) {
    const match = /^(?:[0-9a-f]+)?\s+([A-Za-z])\s+(.+)$/.exec(line);
    if (!match)
      continue;
    if (match[1] === 'U')
      undefined.push(match[2]);
    else if ('TDBR'.includes(match[1]))
      defined.add(match[2]);
  }
  return { defined, undefined };
}

// The symbols that each function of an object refers to, from its
// relocations, in the order of its code.
function references(objdump, object) {
  const functions = new Map();
  let current = null;
  for (const line of run(objdump, ['-d', '-r', object]).split('\n')) {
    const start = /^[0-9a-f]+ <(.+)>:$/.exec(line);
    if (start) {
      current = [];
      functions.set(start[1], current);
      continue;
    }
    const relocation = /R_WASM_(?:FUNCTION_INDEX|TABLE_INDEX)\w*\s+(.+?)(?:\+\d+)?$/.exec(line);
    if (relocation && current)
      current.push(relocation[1]);
  }
  return functions;
}

// The compile command of each object, by its absolute path.
function compileCommands(build) {
  const commands = new Map();
  for (const entry of JSON.parse(readFileSync(join(build, 'compile_commands.json'), 'utf8'))) {
    const args = entry.arguments ?? words(entry.command);
    const output = args.indexOf('-o');
    if (output < 0)
      continue;
    commands.set(resolve(entry.directory, args[output + 1]),
                 { directory: entry.directory, args, file: resolve(entry.directory, entry.file) });
  }
  return commands;
}

// Each source's prerequisites, from -MM runs of its own compile command;
// sources with the same flags in one run.
function dependencies(commands) {
  const groups = new Map();
  for (const command of commands) {
    const args = [];
    for (let i = 0; i < command.args.length; ++i) {
      const arg = command.args[i];
      if (arg === '-o' || arg === '-MF' || arg === '-MT' || arg === '-MQ')
        ++i;
      else if (arg !== '-c' && arg !== '-MD' && arg !== '-MMD' &&
               resolve(command.directory, arg) !== command.file)
        args.push(arg);
    }
    const key = JSON.stringify([command.directory, args]);
    if (!groups.has(key))
      groups.set(key, { directory: command.directory, args, files: [] });
    groups.get(key).files.push(command.file);
  }
  const rules = new Map();
  for (const { directory, args, files } of groups.values()) {
    const [program, ...flags] = args;
    const text = execFileSync(program, [...flags, '-MM', ...files],
                              { cwd: directory, encoding: 'utf8', maxBuffer: 64 << 20 });
    for (const [source, prerequisites] of dependencyRules(text))
      rules.set(resolve(directory, source), prerequisites.map((file) => resolve(directory, file)));
  }
  return rules;
}

// Which files each button's click runs, the handler's file first.
function derive({ source, build, form, nm, objdump, objects }) {
  const inside = (file, folder) => file === folder || file.startsWith(folder + sep);
  const all = compileCommands(build);
  const units = [];
  for (const object of objects.map((file) => resolve(build, file))) {
    const command = all.get(object);
    if (!command)
      throw new Error(`${object}: not in compile_commands.json`);
    // The program's own sources; not the ones the build generates.
    if (inside(command.file, source) && !inside(command.file, build))
      units.push({ object, ...command, ...symbols(nm, object) });
  }
  // The program's headers: those beside its sources (the layer's interface
  // and the libraries' are not the lesson's).
  const folders = new Set(units.map((unit) => dirname(unit.file)));
  const rules = dependencies(units);
  for (const unit of units) {
    const prerequisites = rules.get(unit.file);
    if (!prerequisites)
      throw new Error(`${unit.file}: the compiler gave no dependencies`);
    unit.headers = prerequisites.slice(1).filter((file) => folders.has(dirname(file)) &&
                                                           !inside(file, build));
  }
  const definer = (symbol) => units.find((unit) => unit.defined.has(symbol));

  const { formClass, buttons } = buttonsOf(readFileSync(form, 'utf8'));
  const name = (file) => relative(source, file).split(sep).join('/');
  const mapping = buttons.map(({ name: button, handler }) => {
    // The member function's name as the Itanium C++ ABI mangles it (a nested
    // name, E, then its parameters).
    const mangled = `_ZN${formClass.length}${formClass}${handler.length}${handler}E`;
    let handlerUnit = null;
    let calls = null;
    for (const unit of units) {
      unit.references ??= references(objdump, unit.object);
      for (const [fn, refs] of unit.references) {
        if (fn.startsWith(mangled) && unit.defined.has(fn)) {
          handlerUnit = unit;
          calls = refs;
        }
      }
    }
    if (!handlerUnit)
      throw new Error(`${formClass}::${handler}, the handler of ${button}: defined in no object`);
    // The runs in the order the handler calls them, then what they need, as
    // far as it is the program's own; each source followed by its headers.
    const visited = new Set([handlerUnit]);
    const queue = [];
    const reach = (symbol) => {
      const unit = definer(symbol);
      if (unit && !visited.has(unit)) {
        visited.add(unit);
        queue.push(unit);
      }
    };
    calls.forEach(reach);
    const files = [handlerUnit.file];
    const add = (file) => { if (!files.includes(file)) files.push(file); };
    for (let i = 0; i < queue.length; ++i) {
      add(queue[i].file);
      queue[i].headers.forEach(add);
      queue[i].undefined.forEach(reach);
    }
    return { name: button, handler, files: files.map(name) };
  });
  // Before any click: the form unit with the four handlers.
  const handlers = [...new Set(mapping.map((button) => button.files[0]))];
  return { handlers, buttons: mapping };
}

// Highlighted HTML, one string per line of the file, each with its line
// break: the spans open at a line's end are closed there and opened again on
// the next line, so that each line stands alone in the page.
function highlightedLines(text, language) {
  const html = hljs.highlight(text, { language, ignoreIllegals: true }).value;
  const lines = [];
  const open = [];
  let line = '';
  for (const [token] of html.matchAll(/<span class="[\w -]+">|<\/span>|[^<]+/g)) {
    if (token.startsWith('<span')) {
      open.push(token);
      line += token;
    } else if (token === '</span>') {
      open.pop();
      line += token;
    } else {
      const pieces = token.split('\n');
      pieces.forEach((piece, i) => {
        line += piece;
        if (i < pieces.length - 1) {
          lines.push(line + '\n' + '</span>'.repeat(open.length));
          line = open.join('');
        }
      });
    }
  }
  if (open.length > 0)
    throw new Error('the highlighter left a span open');
  if (line !== '')
    lines.push(line);
  const entities = { '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"', '&#x27;': "'" };
  const shown = lines.join('').replace(/<[^>]*>/g, '').replace(/&[#\w]+;/g, (e) => entities[e] ?? e);
  if (shown !== text)
    throw new Error('the highlighted text is not the file\'s');
  return lines;
}

// The names of the functions that the lesson declares: what the
// highlighter itself takes for a function's declaration in its files.
function declaredFunctions(texts) {
  const names = new Set();
  for (const text of texts) {
    const html = hljs.highlight(text, { language: 'cpp', ignoreIllegals: true }).value;
    for (const [, name] of html.matchAll(/<span class="hljs-title">([\w:~]+)<\/span>/g))
      names.add(name.slice(name.lastIndexOf(':') + 1));
  }
  return [...names].filter((name) => /^\w+$/.test(name));
}

// C++ as highlight.js reads it, but a call of one of the lesson's own
// functions is a call of a function (hljs-title), not of a library's: its
// rule for calls ("function.dispatch", shown as built_in) takes every name
// followed by "(", so the lesson's names get a rule of their own before it.
function lessonCpp(names) {
  const own = names.map((name) => name.replace(/[^\w]/g, '')).join('|');
  return (hljs) => {
    const language = cpp(hljs);
    if (names.length === 0)
      return language;
    const seen = new Set();
    let dispatch = null;
    const call = { scope: 'title.function.invoke', relevance: 0,
                   begin: `\\b(?:${own})(?=(?:<[^<>]+>|)\\s*\\()` };
    const walk = (mode) => {
      if (!mode || typeof mode !== 'object' || seen.has(mode))
        return;
      seen.add(mode);
      for (const key of ['contains', 'variants']) {
        const list = mode[key];
        if (!Array.isArray(list))
          continue;
        for (let i = 0; i < list.length; ++i) {
          if (list[i]?.className === 'function.dispatch') {
            dispatch = list[i];
            list.splice(i, 0, call);
            ++i;
          } else {
            walk(list[i]);
          }
        }
      }
      for (const key of ['starts', 'endsParent'])
        walk(mode[key]);
    };
    walk(language);
    if (!dispatch)
      throw new Error('highlight.js\'s C++ has no rule for calls any more');
    return language;
  };
}

hljs.registerLanguage('cpp', cpp);

const options = ['source', 'build', 'form', 'nm', 'objdump', 'out'];
const { values, positionals } = parseArgs({
  options: Object.fromEntries(options.map((option) => [option, { type: 'string' }])),
  allowPositionals: true,
});
for (const option of options) {
  if (!values[option])
    throw new Error(`--${option} is needed`);
}
for (const option of ['source', 'build', 'form', 'out']) {
  if (!isAbsolute(values[option]))
    throw new Error(`--${option} needs an absolute path, not ${values[option]}`);
}
const mapping = derive({ ...values, objects: positionals });
const decoder = new TextDecoder('utf-8', { fatal: true });
const texts = {};
for (const path of [...mapping.handlers, ...mapping.buttons.flatMap((button) => button.files)])
  texts[path] ??= decoder.decode(readFileSync(join(values.source, path)));
hljs.registerLanguage('lesson-cpp', lessonCpp(declaredFunctions(Object.values(texts))));
const files = {};
for (const [path, text] of Object.entries(texts))
  files[path] = highlightedLines(text, 'lesson-cpp');
writeWhole(values.out, JSON.stringify({ ...mapping, files }));
