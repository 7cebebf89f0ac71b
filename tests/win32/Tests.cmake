# How the Win32 backend's tests are built and run: GoogleTest built for Windows
# from Debian's sources, the executables run under Wine. Each Wine process
# costs seconds to start, so each executable is one test, not one per case.
set(INSTALL_GTEST OFF)
set(BUILD_GMOCK OFF)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set(MARROW_TEST_DRIVER_DIR ${CMAKE_CURRENT_LIST_DIR})

# One Wine prefix for the build's tests, made once, and one Wine server that
# stays for the whole run (see scripts/windows.sh).
set(MARROW_WINE_ENVIRONMENT WINEDEBUG=-all WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix)

# marrow_test(<executable> <label> <sources...>)
function(marrow_test name label)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600
                                           ENVIRONMENT "${MARROW_WINE_ENVIRONMENT}")
endfunction()

# marrow_form_test_runs(<executable>): the program's real windows, all cases
# in one Wine process.
function(marrow_form_test_runs name)
  target_compile_definitions(${name} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
  target_include_directories(${name} PRIVATE ${MARROW_TEST_DRIVER_DIR})
  target_link_libraries(${name} PRIVATE gtest comctl32 gdi32 user32)
  add_test(NAME ${name} COMMAND ${name})
  # One at a time: two of them on one display take the focus from each other,
  # and the keyboard's tests type into the other's window.
  set_tests_properties(${name} PROPERTIES LABELS form TIMEOUT 600 RESOURCE_LOCK windows
                                           ENVIRONMENT "${MARROW_WINE_ENVIRONMENT}")
endfunction()
