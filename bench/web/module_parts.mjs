// The module's bytes by part: each function's body in the code section, by
// the name that a link with --profiling-funcs leaves in the name section,
// summed by the part its name says it belongs to; the data segments beside.
// docs/performance.md's tables of the module's bytes come from it
// (module_parts.sh makes the link and runs it).
// Usage: node module_parts.mjs <marrow.wasm linked with --profiling-funcs> [--functions]
import { readFileSync } from 'node:fs';
import { brotliCompressSync, constants } from 'node:zlib';

// Parts in the order they are tried; a function goes to the first whose
// pattern its name matches. C functions have no parameter list in their name.
const parts = [
  ['the program', /^(TForm1::|WinMain|exercise_|print_int|add_labelled_line|relational|Bruch|SixteenDigits)|(^|[ :])(selection_sort|maximum|for_each_element|swap_elements|value_to_string|string_to_value|read_value)\b|\((std::__2::basic_[io]stream<char, std::__2::char_traits<char> >&, )?(Bruch|SixteenDigits) const&/],
  ['the layer', /(^| )(std::__2::)?[a-z_<>:, ]*(TControl|TComponent|TForm|TMemo|TButton|TStrings|Window|ControlDefinition|FormDefinition|PublishedMembers|TextAreaLines|Published<TForm1>)\b|^(marrow_|web::|backend::|embedded::|T[A-Z][A-Za-z]*::|AnsiString|MemoLines|LineSites|CodeSites|OneLine|RunWinMain|FindSite|RecordSite|ResourceData|RegisterResource|Published|PublishedMembers|ResourceTable|Scaled|IntToStr|Exception|LoadForm|ReadFormDefinition|ControlDefinition|FormDefinition|main_form_run|\(anonymous namespace\)::(Build|TextAreaLines|Color|Read|Require|Sequence|LineAt|Number|Unreadable|Attribute|Value|Properties|Text|ResourceName|Find|Windows|Pending|Embedded|Registered))|^(void |bool |int )?(TApplication|TComponent|TControl|TForm|TMemo|TButton|TStrings|TObject|Published)/],
  ['Boost', /boost::/],
  ['C++ locales', /locale|facet|ctype|numpunct|num_get|num_put|codecvt|collate|__num_get|__num_put|__stage2|__widen_and_group|__check_grouping/],
  ['C++ streams', /basic_ios|basic_istream|basic_ostream|basic_streambuf|basic_stringbuf|ios_base|stringstream|__pad_and_output|istreambuf_iterator|ostreambuf_iterator/],
  ['the C++ runtime (exceptions, RTTI)', /__cxxabiv1|__cxa_|_Unwind|__gxx_|std::terminate|std::exception|std::bad_|std::logic_error|std::runtime_error|std::__2::__throw|type_info|__wasm_lpad|demangle|abort_message|std::__2::__libcpp_refstring|std::out_of_range|std::length_error|std::invalid_argument|std::range_error|std::overflow_error/],
  ['the allocator (emmalloc)', /^(emmalloc|malloc|free|realloc|calloc|memalign|aligned_alloc|claim_more_memory|sbrk|posix_memalign|validate_|attempt_|compute_free_list|prev_region|next_region|link_to_free_list|unlink_from_free_list|create_memory_region|allocate_memory|emscripten_builtin|operator new|operator delete|std::__2::__libcpp_aligned)/],
  ['the rest of the C++ library', /std::|operator new|operator delete/],
  ['the C library and compiler-rt', /^[^(]*$/],
];
const other = 'other';

export function partOf(name) {
  return parts.find(([, pattern]) => pattern.test(name))?.[0] ?? other;
}

// The sections of a module: {names, bodies (sizes by function index), data (bytes)}.
export function readModule(bytes) {
  let at = 8;
  const leb = () => {
    let value = 0;
    let shift = 0;
    let byte;
    do {
      byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  const text = () => {
    const length = leb();
    const value = bytes.subarray(at, at + length).toString();
    at += length;
    return value;
  };
  const limits = () => {
    const flags = bytes[at++];
    leb();
    if (flags & 1)
      leb();
  };
  let imported = 0;
  const names = new Map();
  const bodies = [];
  const data = [];
  const skipExpression = () => {
    while (bytes[at++] !== 0x0b);
  };
  while (at < bytes.length) {
    const id = bytes[at++];
    const size = leb();
    const end = at + size;
    if (id === 0 && text() === 'name') {
      while (at < end) {
        const kind = bytes[at++];
        const subsectionEnd = leb() + at;
        if (kind === 1)
          for (let count = leb(); count > 0; count--)
            names.set(leb(), text());
        at = subsectionEnd;
      }
    } else if (id === 2) {
      for (let count = leb(); count > 0; count--) {
        text();
        text();
        const kind = bytes[at++];
        if (kind === 0) {
          leb();
          imported++;
        } else if (kind === 1) {
          at++;
          limits();
        } else if (kind === 2) {
          limits();
        } else if (kind === 3) {
          at += 2;
        } else {
          at++;
          leb();
        }
      }
    } else if (id === 10) {
      for (let count = leb(); count > 0; count--) {
        const length = leb();
        bodies.push(length);
        at += length;
      }
    } else if (id === 11) {
      for (let count = leb(); count > 0; count--) {
        const flags = leb();
        if (flags === 2)
          leb();
        if (flags !== 1)
          skipExpression();
        const length = leb();
        data.push(bytes.subarray(at, at + length));
        at += length;
      }
    }
    at = end;
  }
  if (names.size === 0)
    throw new Error('the module has no function names: link it with --profiling-funcs');
  return {
    functions: bodies.map((size, index) => ({ size, name: names.get(imported + index) ?? `#${imported + index}` })),
    data: Buffer.concat(data),
  };
}

const brotli = (bytes) => brotliCompressSync(bytes, { params: {
  [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
  [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }).length;

if (import.meta.url === `file://${process.argv[1]}`) {
  const [file, option] = process.argv.slice(2);
  const { functions, data } = readModule(readFileSync(file));
  if (option === '--functions') {
    for (const { size, name } of functions.sort((a, b) => b.size - a.size))
      console.log(size, partOf(name), name);
  } else {
    const sums = new Map([...parts.map(([part]) => [part, 0]), [other, 0]]);
    for (const { size, name } of functions)
      sums.set(partOf(name), sums.get(partOf(name)) + size);
    const kb = (n) => (n / 1024).toFixed(1);
    for (const [part, size] of sums)
      if (size > 0)
        console.log(`${part}: ${kb(size)} KB`);
    const code = functions.reduce((sum, { size }) => sum + size, 0);
    console.log(`code / data: ${kb(code)} / ${kb(data.length)} KB (the data ${brotli(data)} B in Brotli)`);
  }
}
