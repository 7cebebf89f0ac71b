# "What if?" experiments: small edits of the lesson (experiments/), each
# compiled by g++ and clang++ with the build's flags and, where it compiles,
# run on the null backend with its button clicked (tools/experiments/):
# lesson-experiments-<Button>.json in the build folder. A build on another
# backend makes them in a null build of its own, with the host's compiler
# (the browser's build too, whose page shows them).
#
# Sets MARROW_LESSON_EXPERIMENTS_JSON: the files, where the build makes them;
# MARROW_EXPERIMENTS_BUILD: the build folder that makes them (this one, or
# the null build's), and MARROW_EXPERIMENTS_COMMANDS, its compile commands;
# MARROW_EXPERIMENT_BUTTONS: the buttons, one file each.
if(EMSCRIPTEN OR (NOT CMAKE_CROSSCOMPILING AND NOT MARROW_SANITIZE AND NOT MARROW_FUZZ))
  set(marrow_experiments_default ON)
else()
  set(marrow_experiments_default OFF)
endif()
option(MARROW_EXPERIMENTS "Compile and run the lesson's experiments at build time (lesson-experiments-*.json)"
       ${marrow_experiments_default})
if(NOT MARROW_EXPERIMENTS)
  return()
endif()

set(MARROW_EXPERIMENT_BUTTONS Button_1_1 Button_1_2 Button_1_3 Button_1_4)

if(MARROW_BACKEND STREQUAL "null" AND NOT CMAKE_CROSSCOMPILING)
  set(MARROW_EXPERIMENTS_BUILD ${PROJECT_BINARY_DIR})
  set(MARROW_EXPERIMENTS_COMMANDS ${MARROW_COMPILE_COMMANDS})
  set(tool_dir ${PROJECT_SOURCE_DIR}/tools/experiments)
  # The runner and the probe of Button_1_4's comparisons: objects of their
  # own, which the tool links again with an experiment's objects.
  add_library(experiment_probe OBJECT ${tool_dir}/comparisons_probe.cpp)
  target_include_directories(experiment_probe PUBLIC ${PROJECT_SOURCE_DIR} ${tool_dir})
  add_library(experiment_runner OBJECT ${tool_dir}/experiment_run.cpp)
  target_link_libraries(experiment_runner PRIVATE experiment_probe marrow_program platform_testing)
  add_executable(experiment_run $<TARGET_OBJECTS:experiment_runner> $<TARGET_OBJECTS:experiment_probe>)
  target_link_libraries(experiment_run PRIVATE marrow_program)

  # What the runner is linked from, for the tool to link it again.
  set(link ${PROJECT_BINARY_DIR}/lesson-experiments-link.json)
  set(options)
  if(CMAKE_POSITION_INDEPENDENT_CODE)
    list(APPEND options -pie)
  endif()
  set(quoted_options)
  foreach(option ${options})
    list(APPEND quoted_options "\"${option}\"")
  endforeach()
  list(JOIN quoted_options ", " quoted_options)
  set(list_of "\", \"")
  file(
    GENERATE
    OUTPUT ${link}
    CONTENT
      "{
  \"runner\": [\"$<JOIN:$<TARGET_OBJECTS:experiment_runner>,${list_of}>\"],
  \"probe\": [\"$<JOIN:$<TARGET_OBJECTS:experiment_probe>,${list_of}>\"],
  \"lesson\": [\"$<JOIN:$<TARGET_OBJECTS:marrow_program>;$<TARGET_OBJECTS:marrow_generic>;$<TARGET_OBJECTS:marrow_conversion>,${list_of}>\"],
  \"libraries\": [\"$<TARGET_FILE:platform>\", \"$<TARGET_FILE:form_definition>\", \"$<TARGET_FILE:platform_base>\"],
  \"options\": [${quoted_options}]
}
")

  find_program(MARROW_EXPERIMENTS_CLANGXX clang++ REQUIRED)
  find_program(MARROW_EXPERIMENTS_PATCH patch REQUIRED)
  file(GLOB_RECURSE patches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/experiments/*.patch)
  set(inputs ${MARROW_LESSON_SOURCES})
  list(TRANSFORM inputs PREPEND ${PROJECT_SOURCE_DIR}/)
  file(GLOB_RECURSE layer_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/include/*.h)
  set(MARROW_LESSON_EXPERIMENTS_JSON)
  foreach(button ${MARROW_EXPERIMENT_BUTTONS})
    list(APPEND MARROW_LESSON_EXPERIMENTS_JSON ${PROJECT_BINARY_DIR}/lesson-experiments-${button}.json)
  endforeach()
  set(launcher)
  foreach(word ${CMAKE_CXX_COMPILER_LAUNCHER})
    list(APPEND launcher --launcher ${word})
  endforeach()
  # Where the build asks clang for its verdicts (tools/verdicts), the calls
  # whose choice an edit changes, with clang's verdict on each.
  set(verdicts)
  if(TARGET verdicts)
    set(verdicts --verdicts $<TARGET_FILE:verdicts> --real-verdicts ${MARROW_VERDICTS_JSON})
    foreach(word --jobs 1 --lesson shell,generic,conversion --resource-dir ${MARROW_VERDICTS_RESOURCE_DIR}
                 ${MARROW_VERDICTS_LIBRARY_OPTIONS})
      list(APPEND verdicts --verdicts-option=${word})
    endforeach()
    set(verdicts_inputs verdicts ${MARROW_VERDICTS_JSON})
  endif()
  add_custom_command(
    OUTPUT ${MARROW_LESSON_EXPERIMENTS_JSON}
    COMMAND ${MARROW_NODE} ${tool_dir}/experiments.mjs --source ${PROJECT_SOURCE_DIR} --build ${PROJECT_BINARY_DIR}
            --link ${link} --real $<TARGET_FILE:experiment_run> --out-dir ${PROJECT_BINARY_DIR}
            --commands ${MARROW_COMPILE_COMMANDS} --clangxx ${MARROW_EXPERIMENTS_CLANGXX} ${launcher} ${verdicts}
    DEPENDS experiment_run ${verdicts_inputs} ${link} ${patches} ${PROJECT_SOURCE_DIR}/experiments/experiments.json ${inputs}
            ${layer_headers} ${tool_dir}/experiments.mjs ${tool_dir}/lesson-experiments.schema.json
            ${PROJECT_SOURCE_DIR}/tools/calls/calls.mjs ${PROJECT_SOURCE_DIR}/tools/calls/violation.mjs
            ${MARROW_COMPILE_COMMANDS}
    COMMENT "Compiling and running the lesson's experiments"
    VERBATIM)
  add_custom_target(lesson_experiments ALL DEPENDS ${MARROW_LESSON_EXPERIMENTS_JSON})
else()
  include(ExternalProject)
  set(null_build ${PROJECT_BINARY_DIR}/experiments-null)
  set(MARROW_EXPERIMENTS_BUILD ${null_build})
  set(MARROW_EXPERIMENTS_COMMANDS ${null_build}/compile_commands.json)
  if(CMAKE_CROSSCOMPILING)
    # This machine's own compiler, as a native build would find it (the
    # story's null build of its own, cmake/LessonCalls.cmake, finds the same).
    find_program(MARROW_NATIVE_CXX NAMES g++ c++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
    set(host_cxx ${MARROW_NATIVE_CXX})
    set(host_build_type RelWithDebInfo)
  else()
    set(host_cxx ${CMAKE_CXX_COMPILER})
    set(host_build_type ${CMAKE_BUILD_TYPE})
  endif()
  set(MARROW_LESSON_EXPERIMENTS_JSON)
  foreach(button ${MARROW_EXPERIMENT_BUTTONS})
    list(APPEND MARROW_LESSON_EXPERIMENTS_JSON ${null_build}/lesson-experiments-${button}.json)
  endforeach()
  ExternalProject_Add(
    lesson_experiments
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${null_build}
    CMAKE_ARGS -DMARROW_BACKEND=null -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=${host_build_type}
               -DCMAKE_CXX_COMPILER=${host_cxx} -DMARROW_WERROR=${MARROW_WERROR} -DMARROW_CCACHE=${MARROW_CCACHE}
               -DMARROW_EXPERIMENTS=ON
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${null_build} --target lesson_experiments
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${MARROW_LESSON_EXPERIMENTS_JSON})
endif()

# marrow_copy_lesson_experiments(<folder> <files variable>): the files copied
# into folder (the page's site), made again when the experiments are; sets
# the variable to the copies.
function(marrow_copy_lesson_experiments folder files)
  set(copies)
  foreach(file ${MARROW_LESSON_EXPERIMENTS_JSON})
    get_filename_component(name ${file} NAME)
    add_custom_command(
      OUTPUT ${folder}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${folder}/${name}
      DEPENDS ${file} lesson_experiments
      COMMENT "Taking ${name} into the site"
      VERBATIM)
    list(APPEND copies ${folder}/${name})
  endforeach()
  set(${files} ${copies} PARENT_SCOPE)
endfunction()
