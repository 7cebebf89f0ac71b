# The browser backend's part of the build (Emscripten, see the preset `web`),
# included by the top level before anything is built: no toolkit but the
# page's own elements, and resources compiled into the WebAssembly module.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "MARROW_BACKEND=web needs Emscripten's tool chain (cmake --preset web)")
endif()

include(${PROJECT_SOURCE_DIR}/cmake/HostBoostHeaders.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/ResourceTable.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/build/NpmPackages.cmake)
marrow_require_npm_packages(${PROJECT_SOURCE_DIR})

# C++ exceptions: WebAssembly's own (a throw and a catch stay in the module)
# or Emscripten's older JavaScript-based ones (every call that may throw goes
# out through JavaScript). docs/performance.md compares the two.
option(MARROW_WASM_EXCEPTIONS "Use WebAssembly exception handling" ON)
if(MARROW_WASM_EXCEPTIONS)
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
else()
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
add_link_options(-sALLOW_MEMORY_GROWTH=1)
include(${CMAKE_CURRENT_LIST_DIR}/build/ClassicLocale.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/build/DoubleScan.cmake)
# How a page's program is linked (the site's, and the tests' sites): for the
# browser alone, no file system; a small stack and a small first memory that
# grows when needed, so that the page's start does not pay for a garbage
# collection of a large buffer it does not use. The module is what a first
# visit waits for on a slow line, so it is made as small as Binaryen makes it
# (-Oz), with Emscripten's small allocator (emmalloc: about 10 KB less than
# dlmalloc; the program allocates little, and only on its clicks), its passes
# repeated while they still make it smaller (--converge: 0.4 KB less in Brotli).
# Every browser the page runs in has TextDecoder: no decoder of Emscripten's
# own beside it (-sTEXTDECODER=2, 0.15 KB). Optimised at the link across the
# layer and the libraries (-flto, platform/web/CMakeLists.txt).
set(MARROW_WEB_PAGE_LINK_OPTIONS -Oz -flto -sBINARYEN_EXTRA_PASSES=--converge -sMALLOC=emmalloc
                                 -sENVIRONMENT=web -sFILESYSTEM=0 -sTEXTDECODER=2
                                 -sTOTAL_STACK=262144 -sINITIAL_MEMORY=2097152)

# Emscripten's JavaScript optimizer needs Debian's acorn, which a Node.js that
# is not Debian's finds only through NODE_PATH; at link time, whoever builds.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# The tests' programs run under Node.js (node.sh says how).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/build/node.sh)

# What the compiler made of the lesson's calls (cmake/LessonCalls.cmake): in
# the site beside the code panel's text, for the page; not in the module.
set(MARROW_LESSON_CALLS_JSON ${CMAKE_BINARY_DIR}/site/lesson-calls.json)
set(MARROW_LESSON_CALLS_EMBED OFF)
# The lesson viewer's page files (lesson-viewer/page/), copied into the site
# whole: named once for the site (Packaging.cmake) and the tests' sites.
set(MARROW_VIEWER_PAGE_FILES marrow-code.js marrow-code.css marrow-chain.js marrow-whatif.js
                             marrow-whatif.css)

# LLVM's tools that read the compiled objects, for the code panel's text
# (Packaging.cmake) and its tests; found here, before either is configured.
find_program(MARROW_LLVM_NM NAMES llvm-nm-14 llvm-nm REQUIRED)
find_program(MARROW_LLVM_OBJDUMP NAMES llvm-objdump-14 llvm-objdump REQUIRED)

# The numbers by which the page (page/*.js) and the C++ side name the kinds of
# element and the user's events, written here once: as a header (web::Kind,
# web::Event) and a JavaScript library (MarrowKind, MarrowEvent), made when the
# build is configured. Emscripten's library preprocessor cannot read a C++
# header, and its #include looks only in its own folder and the working one.
set(MARROW_WEB_KINDS Form=0 Memo=1 Button=2)
set(MARROW_WEB_EVENTS Clicked=1 CloseBox=2 Edited=3 Removed=4)
set(MARROW_WEB_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated/web)
set(MARROW_WEB_NUMBERS_LIBRARY ${MARROW_WEB_GENERATED_DIR}/marrow_numbers.js)
# NAME=value pairs as C++ enumerators (the name and suffix) and JavaScript
# properties, each joined into one line.
function(marrow_web_enumerators pairs suffix cpp js)
  set(cpp_list)
  set(js_list)
  foreach(pair ${pairs})
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 name)
    list(GET pair 1 value)
    list(APPEND cpp_list "${name}${suffix} = ${value}")
    list(APPEND js_list "${name}: ${value}")
  endforeach()
  list(JOIN cpp_list ", " cpp_list)
  list(JOIN js_list ", " js_list)
  set(${cpp} "${cpp_list}" PARENT_SCOPE)
  set(${js} "${js_list}" PARENT_SCOPE)
endfunction()
function(marrow_web_numbers)
  marrow_web_enumerators("${MARROW_WEB_KINDS}" Kind cpp_kinds js_kinds)
  marrow_web_enumerators("${MARROW_WEB_EVENTS}" "" cpp_events js_events)
  set(made "Made by the build from platform/web/Backend.cmake (MARROW_WEB_KINDS, MARROW_WEB_EVENTS).")
  file(CONFIGURE OUTPUT ${MARROW_WEB_GENERATED_DIR}/PageNumbers.h @ONLY CONTENT [[
#pragma once

// @made@
namespace web {

// What the page tells the C++ side about an element.
enum Event { @cpp_events@ };
// The kinds of element that the page makes (page/elements.js).
enum Kind { @cpp_kinds@ };

} // namespace web
]])
  file(CONFIGURE OUTPUT ${MARROW_WEB_NUMBERS_LIBRARY} @ONLY CONTENT [[
// @made@
mergeInto(LibraryManager.library, {
  $MarrowKind: {@js_kinds@},
  $MarrowEvent: {@js_events@},
});
]])
endfunction()
marrow_web_numbers()

# marrow_embed_resource(<target> <NAME> <file>): the page keeps no resources
# of its own, so they are in the layer's table, as on the null backend. For a
# form definition (.ui) the build also compiles the form from it
# (build/form_markup.cpp --compiled, with the layer's reader: a definition it
# refuses fails the build) and embeds that in a source of its own, which the
# site's program has in the place of the definition's (Packaging.cmake), so
# that its module holds neither the XML nor its reader
# (CompiledFormReader.cpp): 3.2 KB of its Brotli. The target's property
# MARROW_COMPILED_FORMS pairs them: <source>=<compiled form's source>.
function(marrow_embed_resource target name file)
  marrow_embed_resource_in_table(${target} ${name} ${file})
  get_filename_component(extension ${file} LAST_EXT)
  if(NOT extension STREQUAL ".ui")
    return()
  endif()
  get_filename_component(source ${file} ABSOLUTE)
  set(compiled ${CMAKE_CURRENT_BINARY_DIR}/${name}.compiled-form)
  set(compiled_cpp ${CMAKE_CURRENT_BINARY_DIR}/resource_${name}_compiled.cpp)
  add_custom_command(
    OUTPUT ${compiled}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:marrow_form_markup> --compiled
            ${source} ${compiled}
    DEPENDS marrow_form_markup ${source}
    COMMENT "Compiling the form definition ${name} from ${source}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${compiled_cpp}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${compiled} -DOUTPUT=${compiled_cpp} -P
            ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    DEPENDS ${compiled} ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    COMMENT "Embedding the compiled form ${name}"
    VERBATIM)
  add_custom_target(${target}_${name}_compiled DEPENDS ${compiled_cpp})
  set_property(TARGET ${target} APPEND PROPERTY MARROW_COMPILED_FORMS
                                               ${CMAKE_CURRENT_BINARY_DIR}/resource_${name}.cpp=${compiled_cpp})
  set_property(TARGET ${target} APPEND PROPERTY MARROW_COMPILED_FORM_TARGETS ${target}_${name}_compiled)
endfunction()

# marrow_embed_icon(<target> <NAME>): the icon that cmake/Icons.cmake renders,
# as a 32 px PNG: what a browser's tab shows. The same pixels in a smaller
# file (build/small_png.mjs: 1,148 B to 616 B), which the site's page also
# names (MARROW_WEB_ICON_PNG_32, Packaging.cmake).
set(MARROW_WEB_ICON_PNG_32 ${MARROW_WEB_GENERATED_DIR}/marrow-32.png)
find_program(MARROW_NODE node REQUIRED)
function(marrow_embed_icon target name)
  if(NOT TARGET marrow_web_icon)
    add_custom_command(
      OUTPUT ${MARROW_WEB_ICON_PNG_32}
      COMMAND ${MARROW_NODE} ${MARROW_BACKEND_DIR}/build/small_png.mjs ${MARROW_ICON_PNG_32}
              ${MARROW_WEB_ICON_PNG_32}
      DEPENDS ${MARROW_ICON_PNG_32} ${MARROW_BACKEND_DIR}/build/small_png.mjs
              ${MARROW_BACKEND_DIR}/build/place.mjs
      COMMENT "Making the 32 px icon smaller"
      VERBATIM)
    add_custom_target(marrow_web_icon DEPENDS ${MARROW_WEB_ICON_PNG_32})
    add_dependencies(marrow_web_icon marrow_icons)
  endif()
  marrow_embed_resource(${target} ${name} ${MARROW_WEB_ICON_PNG_32})
  add_dependencies(${target} marrow_web_icon)
endfunction()
