# The page's "C" locale with the char facets alone. libc++'s classic locale
# makes and installs every standard facet (wide, money, time, messages, the
# UTF codecvts), so that a program with one string stream carries them all:
# about 45 KB of the module's 206, and the C library's wide and time
# functions behind them. The program's streams use char and the facets of
# numbers (ctype, numpunct, num_get, num_put) alone, so the page links a copy
# of Emscripten's own locale.cpp, compiled as Emscripten compiles its libc++,
# whose classic locale installs only those, with codecvt<char> and
# collate<char> that any char stream may ask for; it defines every symbol of
# the library's locale.cpp, so the linker takes none of the library's.
#
# marrow_classic_locale(<target>): links it into target.

# marrow_write_if_changed(<file> <text>): a source made when the build is
# configured, written only when its text changes, so that it is not compiled
# again at every configure (DoubleScan.cmake's too).
function(marrow_write_if_changed file text)
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT text STREQUAL old)
    file(WRITE ${file} "${text}")
  endif()
endfunction()

set(libcxx_src ${EMSCRIPTEN_ROOT_PATH}/system/lib/libcxx/src)
if(NOT EXISTS ${libcxx_src}/locale.cpp)
  message(FATAL_ERROR "Emscripten's libc++ sources are not at ${libcxx_src}")
endif()
set(char_facets "collate<char>" "ctype<char>" "codecvt<char,char,mbstate_t>" "numpunct<char>"
                "num_get<char>" "num_put<char>")

file(READ ${libcxx_src}/locale.cpp source)
set(constructor "locale::__imp::__imp(size_t refs)")
string(FIND "${source}" "${constructor}" start)
if(start LESS 0)
  message(FATAL_ERROR "${libcxx_src}/locale.cpp has no ${constructor}: see ClassicLocale.cmake")
endif()
string(SUBSTRING "${source}" 0 ${start} before)
string(SUBSTRING "${source}" ${start} -1 rest)
string(FIND "${rest}" "\n}" end)
string(SUBSTRING "${rest}" 0 ${end} body)
string(SUBSTRING "${rest}" ${end} -1 after)

# Each statement of the constructor that installs a facet: kept for a char
# facet, else left as a comment. (No statement has a ';' but its last.)
string(REGEX MATCHALL "install\\(&make<[^;]*>\\([^;]*\\)\\)" installs "${body}")
set(kept)
set(dropped 0)
foreach(install IN LISTS installs)
  string(REGEX REPLACE "^install\\(&make<(.*)>\\(.*$" "\\1" facet "${install}")
  string(REPLACE "_VSTD::" "" facet "${facet}")
  string(REGEX REPLACE "[ \t]" "" facet "${facet}")
  if(facet IN_LIST char_facets)
    list(APPEND kept ${facet})
  else()
    string(REPLACE "${install};" "// not in the page's classic locale: ${facet}" body "${body}")
    math(EXPR dropped "${dropped} + 1")
  endif()
endforeach()
list(LENGTH kept kept_count)
list(LENGTH char_facets wanted_count)
if(NOT kept_count EQUAL wanted_count OR dropped EQUAL 0)
  message(FATAL_ERROR "${libcxx_src}/locale.cpp's classic locale installs other facets than "
                      "ClassicLocale.cmake expects (kept: ${kept})")
endif()

set(classic_locale_cpp ${CMAKE_BINARY_DIR}/generated/web/classic_locale.cpp)
set(classic_locale_text "// Made by the build from ${libcxx_src}/locale.cpp (platform/web/build/ClassicLocale.cmake).\n${before}${body}${after}")
marrow_write_if_changed(${classic_locale_cpp} "${classic_locale_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${libcxx_src}/locale.cpp)

# As system_libs.py builds libc++ (its flags, its exceptions); the library's
# own code, so without the program's warnings.
add_library(marrow_classic_locale OBJECT ${classic_locale_cpp})
set_target_properties(marrow_classic_locale PROPERTIES COMPILE_OPTIONS "" CXX_EXTENSIONS OFF)
target_compile_options(marrow_classic_locale PRIVATE -w -Oz $<IF:$<BOOL:${MARROW_WASM_EXCEPTIONS}>,-fwasm-exceptions,-fexceptions>)
target_compile_definitions(marrow_classic_locale PRIVATE LIBCXX_BUILDING_LIBCXXABI=1 _LIBCPP_BUILDING_LIBRARY
                                                         _LIBCPP_DISABLE_VISIBILITY_ANNOTATIONS)
target_include_directories(marrow_classic_locale PRIVATE ${libcxx_src})

function(marrow_classic_locale target)
  target_link_libraries(${target} PRIVATE marrow_classic_locale)
endfunction()
