// The code panel's files follow the compiled code, not a list: a small
// program of its own, compiled with the build's compiler, whose template then
// moves to another header and whose run file is renamed, re-derived each time.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, test } from 'node:test';

const here = dirname(fileURLToPath(import.meta.url));
const script = join(here, '../../lesson-viewer/build/code.mjs');
const compiler = process.env.MARROW_CXX ?? 'em++';
const nm = process.env.MARROW_LLVM_NM ?? 'llvm-nm';
const objdump = process.env.MARROW_LLVM_OBJDUMP ?? 'llvm-objdump';
const source = mkdtempSync(join(tmpdir(), 'marrow-code-'));
const build = join(source, 'build');
after(() => rmSync(source, { recursive: true, force: true }));

const form = `<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TLesson</class>
 <widget class="TLesson" name="Lesson">
  <widget class="TButton" name="Sort">
   <property name="OnClick" stdset="0"><string>SortClick</string></property>
  </widget>
  <widget class="TButton" name="Count">
   <property name="OnClick" stdset="0"><string>CountClick</string></property>
  </widget>
 </widget>
</ui>
`;

// The program's files, by path; write() compiles every source anew and
// writes compile_commands.json as CMake does.
function write(files) {
  rmSync(source, { recursive: true, force: true });
  mkdirSync(build, { recursive: true });
  writeFileSync(join(source, 'form.ui'), form);
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(dirname(join(source, path)), { recursive: true });
    writeFileSync(join(source, path), text);
  }
  const entries = Object.keys(files).filter((path) => path.endsWith('.cpp')).map((path) => {
    const object = `objects/${path}.o`;
    mkdirSync(dirname(join(build, object)), { recursive: true });
    return { directory: build, file: join(source, path),
             command: `${compiler} -I${source} -std=c++20 -Os -o ${object} -c ${join(source, path)}` };
  });
  writeFileSync(join(build, 'compile_commands.json'), JSON.stringify(entries));
  for (const entry of entries) {
    const [program, ...args] = entry.command.split(' ');
    execFileSync(program, args, { cwd: build });
  }
  const out = join(build, 'code.json');
  execFileSync(process.execPath, [script, '--source', source, '--build', build, '--form',
                                   join(source, 'form.ui'), '--nm', nm, '--objdump', objdump,
                                   '--out', out,
                                   ...entries.map((entry) => join(build, /-o (\S+)/.exec(entry.command)[1]))]);
  return JSON.parse(readFileSync(out, 'utf8'));
}

const files = (data) => Object.fromEntries(data.buttons.map((button) => [button.name, button.files]));

const unit = `#include "lesson/Lesson.h"
#include "lesson/runs.h"
void TLesson::SortClick(TObject*) { sort_run(); }
void TLesson::CountClick(TObject*) { count_run(); }
`;
const lesson = `#pragma once
struct TObject;
struct TLesson { void SortClick(TObject*); void CountClick(TObject*); };
`;
const runs = 'void sort_run();\nvoid count_run();\n';
const sorting = '#pragma once\ntemplate <class T> void sort_two(T& a, T& b) { if (b < a) { T t = a; a = b; b = t; } }\n';
const counting = '#pragma once\nint count_to(int n);\n';
const sortRun = (header) => `#include "lesson/runs.h"
#include "${header}"
#include <vector>
void sort_run() { std::vector<int> v{2, 1}; sort_two(v[0], v[1]); }
`;
const countRun = `#include "lesson/runs.h"
#include "lib/counting.h"
void count_run() { count_to(3); }
`;
const counted = '#include "lib/counting.h"\nint count_to(int n) { return n; }\n';

test('each button: its handler\'s file, its run and what the run includes and calls; a moved template and a renamed file follow', () => {
  const program = {
    'lesson/Lesson.cpp': unit, 'lesson/Lesson.h': lesson, 'lesson/runs.h': runs,
    'lesson/sort_run.cpp': sortRun('lib/sorting.h'), 'lib/sorting.h': sorting,
    'lesson/count_run.cpp': countRun, 'lib/counting.h': counting, 'lib/counting.cpp': counted,
  };
  let data = write(program);
  assert.deepEqual(data.handlers, ['lesson/Lesson.cpp']);
  assert.deepEqual(files(data), {
    Sort: ['lesson/Lesson.cpp', 'lesson/sort_run.cpp', 'lesson/runs.h', 'lib/sorting.h'],
    Count: ['lesson/Lesson.cpp', 'lesson/count_run.cpp', 'lesson/runs.h', 'lib/counting.h',
            'lib/counting.cpp'],
  });
  assert.deepEqual(Object.keys(data.files).sort(),
                   [...new Set(Object.values(files(data)).flat())].sort());

  // The template moves to a header of another name; the sort run's file is
  // renamed. Nothing else changes.
  delete program['lib/sorting.h'];
  program['lib/ordering.h'] = sorting;
  delete program['lesson/sort_run.cpp'];
  program['lesson/sorting_run.cpp'] = sortRun('lib/ordering.h');
  data = write(program);
  assert.deepEqual(files(data).Sort,
                   ['lesson/Lesson.cpp', 'lesson/sorting_run.cpp', 'lesson/runs.h', 'lib/ordering.h']);
});

test('a handler that the compiled program lacks stops the build, naming it', () => {
  assert.throws(() => write({
    'lesson/Lesson.cpp': '#include "lesson/Lesson.h"\nvoid TLesson::SortClick(TObject*) {}\n',
    'lesson/Lesson.h': lesson,
  }), /TLesson::CountClick, the handler of Count: defined in no object/);
});
