# CPack pre-build script: removes the compilers' .comment section from the
# staged programs, as Debian's dh_strip does. The section only names the
# compiler versions; the debug symbols are split off afterwards, unchanged.
file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*)
foreach(program IN LISTS programs)
  file(READ ${program} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND objcopy --remove-section=.comment ${program} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
