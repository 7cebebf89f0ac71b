# cmake -DCHECK=<NpmPackages.cmake> -DWORK=<folder> -P npm_packages_test.cmake
# The configure-time check of the npm packages on small trees of its own: one
# with none installed, one lacking a package, and one with all of them.
set(manifest [[{"devDependencies": {"highlight.js": "11.12.0", "workbox-build": "7.4.1",
                                   "playwright-core": "^1.49.0"}}]])
# <case> <installed packages> <expected exit: 0 or 1> <regular expression of the output>
set(cases
    "none|-|1|lacks highlight.js, playwright-core, workbox-build\\. Install them with scripts/install-deps.sh"
    "one missing|highlight.js,playwright-core|1|lacks workbox-build\\. Install"
    "all|highlight.js,workbox-build,playwright-core|0|^$")
set(failures 0)
foreach(case ${cases})
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 installed)
  list(GET case 2 expected_exit)
  list(GET case 3 expected_output)
  set(top "${WORK}/${name}")
  file(REMOVE_RECURSE "${top}")
  file(WRITE "${top}/package.json" "${manifest}")
  if(NOT installed STREQUAL "-")
    string(REPLACE "," ";" installed "${installed}")
    foreach(package ${installed})
      file(WRITE "${top}/node_modules/${package}/package.json" "{}")
    endforeach()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DMARROW_NPM_TOP=${top} -P ${CHECK}
                  RESULT_VARIABLE exit OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
  string(STRIP "${flat}" flat)
  if(exit EQUAL 0)
    set(exit 0)
  else()
    set(exit 1)
  endif()
  if(NOT exit EQUAL expected_exit OR NOT flat MATCHES "${expected_output}")
    message(SEND_ERROR "${name}: exit ${exit} (expected ${expected_exit}), output: ${flat}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
