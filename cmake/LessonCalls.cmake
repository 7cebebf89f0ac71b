# What the compiler made of each call in the lesson's code: lesson-calls.json
# (tools/calls/calls.mjs), made at build time from clang's AST of the lesson's
# translation units with this build's own flags (MARROW_COMPILE_COMMANDS), and
# made again when a lesson source, the layer's interface, the form definition
# or the build's flags change. Every build makes it: a GNU build's units are
# read by clang++ for the same target with the GNU compiler's C++ library (so
# the Windows builds' by clang++ --target=<mingw triple> with MinGW-w64's
# headers), the browser build's by em++ itself.
#
# A backend may set before this is included:
#   MARROW_LESSON_CALLS_JSON  where the file goes (default: the build folder)
#   MARROW_LESSON_CALLS_EMBED OFF when the program does not carry it (default
#                             ON: the resource LESSON_CALLS, which the layer's
#                             DescribeSite reads)
#   MARROW_LESSON_STORY_NATIVE whether a nested null build on this machine
#                             makes the trace and the verdicts that the story
#                             joins (default: in a build for another system)
if(NOT DEFINED MARROW_LESSON_CALLS_JSON)
  set(MARROW_LESSON_CALLS_JSON ${PROJECT_BINARY_DIR}/lesson-calls.json)
endif()
if(NOT DEFINED MARROW_LESSON_CALLS_EMBED)
  set(MARROW_LESSON_CALLS_EMBED ON)
endif()
set(MARROW_LESSON_CALLS_TOOL ${PROJECT_SOURCE_DIR}/tools/calls/calls.mjs)
set(MARROW_LESSON_CALLS_TOOL_MODULES ${PROJECT_SOURCE_DIR}/tools/calls/story.mjs
                                     ${PROJECT_SOURCE_DIR}/tools/calls/violation.mjs)

# The lesson's compile commands, as CMake itself writes them for the targets
# that export theirs (CMAKE_EXPORT_COMPILE_COMMANDS, set at this project's top,
# gives its targets EXPORT_COMPILE_COMMANDS): into one file at the top of the
# whole build, which is a parent project's build folder when this one is added
# by add_subdirectory, whatever that project asks for itself. Only the
# Makefile and Ninja generators write it.
if(NOT CMAKE_GENERATOR MATCHES "Makefiles|Ninja")
  message(FATAL_ERROR "The lesson's compile commands come from a Makefile or Ninja generator; "
                      "CMAKE_GENERATOR is ${CMAKE_GENERATOR}")
endif()
set(MARROW_COMPILE_COMMANDS ${CMAKE_BINARY_DIR}/compile_commands.json)
set(MARROW_LESSON_DIRS shell generic conversion)

find_program(MARROW_NODE node REQUIRED)
# The tool checks what it writes against the schema beside it, with ajv from
# node_modules/ (npm ci, scripts/install-deps.sh).
set(MARROW_LESSON_CALLS_SCHEMA ${PROJECT_SOURCE_DIR}/tools/calls/lesson-calls.schema.json)
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/node_modules/ajv/package.json)
  message(FATAL_ERROR "node_modules/ajv is missing, which tools/calls/calls.mjs checks its data with: "
                      "scripts/install-deps.sh installs it (npm ci)")
endif()
# The dumping compiler of a GNU build; em++ and clang++ builds bring their own.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(MARROW_LESSON_CALLS_CLANGXX clang++ REQUIRED)
endif()

# Where the build cannot trace the lesson's runs or ask clang for its verdicts
# itself (a build for another system, the browser's or Windows', which runs
# nothing here), a build of its own on this machine's null backend makes both
# for it (marrow_lesson_story_native): what a call beat comes from them.
if(NOT DEFINED MARROW_LESSON_STORY_NATIVE)
  set(MARROW_LESSON_STORY_NATIVE ${CMAKE_CROSSCOMPILING})
endif()
find_program(MARROW_CXXFILT NAMES c++filt llvm-cxxfilt-14 llvm-cxxfilt REQUIRED)

# marrow_lesson_story_native(): the nested null build, its files as
# MARROW_LESSON_TRACES_JSON and MARROW_VERDICTS_JSON (the verdicts where this
# machine has clang 14's libraries, as tools/verdicts needs them).
function(marrow_lesson_story_native)
  find_program(MARROW_NATIVE_CXX NAMES g++ c++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  find_path(MARROW_NATIVE_CLANG_INCLUDE_DIR clang/Sema/Sema.h HINTS /usr/lib/llvm-14/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  set(null_build ${PROJECT_BINARY_DIR}/lesson-story-null)
  set(targets lesson_traces_json)
  set(files ${null_build}/tools/traces/lesson-traces.json)
  if(MARROW_NATIVE_CLANG_INCLUDE_DIR)
    list(APPEND targets lesson_verdicts)
    list(APPEND files ${null_build}/lesson-verdicts.json)
    set(MARROW_VERDICTS_JSON ${null_build}/lesson-verdicts.json PARENT_SCOPE)
  endif()
  include(ExternalProject)
  # The runs traced as the desktop's builds trace them, whatever this build's
  # own type.
  ExternalProject_Add(
    lesson_story_native
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${null_build}
    CMAKE_ARGS -DMARROW_BACKEND=null -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DCMAKE_CXX_COMPILER=${MARROW_NATIVE_CXX} -DMARROW_WERROR=${MARROW_WERROR}
               -DMARROW_CCACHE=${MARROW_CCACHE}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${null_build} --target ${targets}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${files})
  set(MARROW_LESSON_TRACES_JSON ${null_build}/tools/traces/lesson-traces.json PARENT_SCOPE)
endfunction()

# marrow_lesson_calls(): the target lesson_calls, part of every build, and the
# command that makes ${MARROW_LESSON_CALLS_JSON}: left to the end of this
# folder's configuration, when the trace of the runs (tools/traces) and the
# verdicts (tools/verdicts) are known, where the build makes them.
add_custom_target(lesson_calls ALL DEPENDS ${MARROW_LESSON_CALLS_JSON})
if(MARROW_LESSON_STORY_NATIVE)
  marrow_lesson_story_native()
endif()
function(marrow_lesson_calls)
  set(globs)
  foreach(dir ${MARROW_LESSON_DIRS} platform/include)
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  endforeach()
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${globs})
  set(lesson_options)
  foreach(dir ${MARROW_LESSON_DIRS})
    list(APPEND lesson_options --lesson ${dir})
  endforeach()
  set(story_options --cxxfilt ${MARROW_CXXFILT})
  set(story_inputs)
  if(MARROW_LESSON_TRACES_JSON)
    list(APPEND story_options --traces ${MARROW_LESSON_TRACES_JSON})
    list(APPEND story_inputs ${MARROW_LESSON_TRACES_JSON})
  endif()
  if(MARROW_VERDICTS_JSON)
    list(APPEND story_options --verdicts ${MARROW_VERDICTS_JSON})
    list(APPEND story_inputs ${MARROW_VERDICTS_JSON})
  endif()
  set(form ${PROJECT_SOURCE_DIR}/shell/MarrowU.ui)
  add_custom_command(
    OUTPUT ${MARROW_LESSON_CALLS_JSON}
    COMMAND ${MARROW_NODE} ${MARROW_LESSON_CALLS_TOOL} --source ${PROJECT_SOURCE_DIR} --build ${PROJECT_BINARY_DIR}
            --commands ${MARROW_COMPILE_COMMANDS} --form ${form} --out ${MARROW_LESSON_CALLS_JSON} ${lesson_options}
            ${story_options}
    DEPENDS ${inputs} ${form} ${MARROW_LESSON_CALLS_TOOL} ${MARROW_LESSON_CALLS_TOOL_MODULES} ${MARROW_LESSON_CALLS_SCHEMA}
            ${MARROW_COMPILE_COMMANDS} ${story_inputs}
    COMMENT "Reading what the compiler made of the lesson's calls, and the story of each line"
    VERBATIM)
  foreach(target lesson_traces_json lesson_verdicts lesson_story_native)
    if(TARGET ${target})
      add_dependencies(lesson_calls ${target})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL marrow_lesson_calls)

# marrow_embed_lesson_calls(<target>): the file in <target> as the resource
# LESSON_CALLS, where the program carries it.
function(marrow_embed_lesson_calls target)
  if(MARROW_LESSON_CALLS_EMBED)
    marrow_embed_resource(${target} LESSON_CALLS ${MARROW_LESSON_CALLS_JSON})
    add_dependencies(${target} lesson_calls)
  endif()
endfunction()
