# The page's strtod in double. Emscripten's long double is 128 bits wide,
# computed in software, and musl's strtod, strtof and strtold all read through
# one __floatscan that computes in long double: it brings compiler-rt's
# 128-bit division, multiplication and addition and fmodl, about 5 KB of the
# module's code, for a program that reads no long double. musl builds the
# same file where long double is double (LDBL_MANT_DIG 53, as on ARM), and its
# results for float and double are the same there, correctly rounded. So the
# page links a copy of Emscripten's floatscan.c, made at build time, that
# computes in double, compiled as Emscripten compiles its libc; it defines
# the one symbol of the library's floatscan.o, so the linker takes none of
# the library's. What it changes: strtold (and num_get of a long double)
# reads at double's precision, which the program never asks for.

enable_language(C)
set(musl ${EMSCRIPTEN_ROOT_PATH}/system/lib/libc/musl)
set(floatscan_c ${musl}/src/internal/floatscan.c)
if(NOT EXISTS ${floatscan_c})
  message(FATAL_ERROR "Emscripten's musl sources are not at ${musl}")
endif()
file(READ ${floatscan_c} source)

# Every long double, its limits and its functions become double's; the entry
# point keeps its signature (its callers are the library's, built against
# it) and calls the scanner in double.
set(entry "long double __floatscan(FILE *f, int prec, int pok)\n{")
string(FIND "${source}" "${entry}" at)
if(at LESS 0)
  message(FATAL_ERROR "${floatscan_c} has no ${entry}: see DoubleScan.cmake")
endif()
string(REPLACE "${entry}" "static double scan(FILE *f, int prec, int pok)\n{" source "${source}")
string(REPLACE "long double" "double" source "${source}")
string(REGEX REPLACE "([^A-Za-z_])LDBL_" "\\1DBL_" source "${source}")
foreach(function copysign fmod fabs scalbn)
  string(REGEX REPLACE "([^A-Za-z_])${function}l\\(" "\\1${function}(" source "${source}")
endforeach()
foreach(left "long double" "LDBL_" "copysignl" "fmodl" "fabsl" "scalbnl")
  string(FIND "${source}" "${left}" found)
  if(NOT found LESS 0)
    message(FATAL_ERROR "${floatscan_c} still has ${left} after DoubleScan.cmake's changes")
  endif()
endforeach()

set(double_scan_c ${CMAKE_BINARY_DIR}/generated/web/floatscan.c)
set(double_scan_text "// Made by the build from ${floatscan_c} (platform/web/build/DoubleScan.cmake).\n${source}
long double __floatscan(FILE *f, int prec, int pok)
{
\treturn scan(f, prec, pok);
}
")
marrow_write_if_changed(${double_scan_c} "${double_scan_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${floatscan_c})

# As system_libs.py builds libc (MuslInternalLibrary, libc) for a link at
# -Oz (libc-optz): the library's own code, so without the program's warnings.
add_library(marrow_double_scan OBJECT ${double_scan_c})
set_target_properties(marrow_double_scan PROPERTIES COMPILE_OPTIONS "" C_STANDARD 99 C_EXTENSIONS OFF)
target_compile_options(marrow_double_scan PRIVATE -w -Oz -fno-builtin)
target_compile_definitions(marrow_double_scan PRIVATE _XOPEN_SOURCE=700)
target_include_directories(marrow_double_scan PRIVATE ${musl}/src/internal ${musl}/src/include
                                                      ${EMSCRIPTEN_ROOT_PATH}/system/lib/pthread)

