# marrow_lesson_objects(<target> <compile options...>): the lesson's own code
# (shell/, generic/, conversion/) compiled once more, unoptimised so that
# every call of it stays a call of its own, with the given options: for the
# tools and tests that watch its calls as they run (tools/traces,
# tests/sites). With its form definition; on the platform that the build has.
function(marrow_lesson_objects target)
  set(sources ${MARROW_LESSON_SOURCES})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
  add_library(${target} OBJECT ${sources})
  # Not the lesson as the program builds it: the tools that read the build's
  # compile commands (tools/calls, tools/verdicts) must not take these.
  set_target_properties(${target} PROPERTIES EXPORT_COMPILE_COMMANDS OFF)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  # Fortified calls need an optimising build, and announce it.
  target_compile_options(${target} PRIVATE -O0 -g -U_FORTIFY_SOURCE ${ARGN})
  marrow_embed_resource(${target} TFORM1 ${PROJECT_SOURCE_DIR}/shell/MarrowU.ui)
  target_link_libraries(${target} PUBLIC platform Boost::headers)
endfunction()
