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
if(NOT DEFINED MARROW_LESSON_CALLS_JSON)
  set(MARROW_LESSON_CALLS_JSON ${PROJECT_BINARY_DIR}/lesson-calls.json)
endif()
if(NOT DEFINED MARROW_LESSON_CALLS_EMBED)
  set(MARROW_LESSON_CALLS_EMBED ON)
endif()
set(MARROW_LESSON_CALLS_TOOL ${PROJECT_SOURCE_DIR}/tools/calls/calls.mjs)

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

# marrow_lesson_calls(): the command that makes ${MARROW_LESSON_CALLS_JSON},
# and the target lesson_calls, part of every build.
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
  set(form ${PROJECT_SOURCE_DIR}/shell/MarrowU.ui)
  add_custom_command(
    OUTPUT ${MARROW_LESSON_CALLS_JSON}
    COMMAND ${MARROW_NODE} ${MARROW_LESSON_CALLS_TOOL} --source ${PROJECT_SOURCE_DIR} --build ${PROJECT_BINARY_DIR}
            --commands ${MARROW_COMPILE_COMMANDS} --form ${form} --out ${MARROW_LESSON_CALLS_JSON} ${lesson_options}
    DEPENDS ${inputs} ${form} ${MARROW_LESSON_CALLS_TOOL} ${MARROW_LESSON_CALLS_SCHEMA} ${MARROW_COMPILE_COMMANDS}
    COMMENT "Reading what the compiler made of the lesson's calls"
    VERBATIM)
  add_custom_target(lesson_calls ALL DEPENDS ${MARROW_LESSON_CALLS_JSON})
endfunction()
marrow_lesson_calls()

# marrow_embed_lesson_calls(<target>): the file in <target> as the resource
# LESSON_CALLS, where the program carries it.
function(marrow_embed_lesson_calls target)
  if(MARROW_LESSON_CALLS_EMBED)
    marrow_embed_resource(${target} LESSON_CALLS ${MARROW_LESSON_CALLS_JSON})
    add_dependencies(${target} lesson_calls)
  endif()
endfunction()
