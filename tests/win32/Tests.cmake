# How the Win32 backend's tests are built and run: GoogleTest built for Windows
# from Debian's sources, the executables run under Wine. Each Wine process
# costs seconds to start, so each executable is one test, not one per case.
include(${PROJECT_SOURCE_DIR}/tests/GoogleTest.cmake)
set(MARROW_TEST_DRIVER_DIR ${CMAKE_CURRENT_LIST_DIR})

# What differs between the 64- and the 32-bit build. The Wine that runs the
# programs is the tool chain's emulator (cmake/toolchains/). Xvfb has no window
# manager: Wine would wait two seconds for one whenever a window is hidden or
# destroyed, unless its windows are its own (unmanaged, N). Unmanaged windows
# are activated when the X server says so, later under qemu's emulation: the
# driver waits for that (WaitUntilShown). The sessions against the program
# have Wine's windows managed, as a user's window manager has them.
set(MARROW_WINE_MANAGED N CACHE STRING
    "Whether Wine's windows are managed (Y) or its own (N) while the tests run")
set_property(CACHE MARROW_WINE_MANAGED PROPERTY STRINGS Y N)

# The build's tests share one Wine prefix, made once, and one Wine server kept
# for the whole run, so that each process start costs a fraction of a second
# instead of seconds: CTest fixtures (tests/win32/CMakeLists.txt).
# marrow_in_wine_prefix(<test>...): the tests run in that prefix, and make no
# menu entries or file associations on the host's desktop; a function, not a
# variable, since bench/ needs it too.
function(marrow_in_wine_prefix)
  set(environment WINEDEBUG=-all WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix
                  WINEDLLOVERRIDES=winemenubuilder.exe=d)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT "${environment}")
endfunction()
# A 32-bit Wine starts each further process (its desktop, explorer.exe; its
# services; a test's child) as a 32-bit Linux program, which this kernel must
# hand to qemu-i386 (scripts/i386_handler.sh): the fixture i386_handler, which
# every test of the 32-bit build that runs Wine requires. Of the 64-bit build,
# only what runs 32-bit programs requires it: the prefix's 32-bit half and the
# installer (NSIS makes 32-bit installers).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(MARROW_I386_FIXTURE i386_handler)
else()
  set(MARROW_I386_FIXTURE "")
endif()
# A test in the shared server, with the windows set up for the tests.
set(MARROW_WINE_FIXTURES wine_prefix wine_server wine_managed ${MARROW_I386_FIXTURE})

# marrow_test_runs(<executable> <label>): a unit test executable is one test,
# all its cases in one Wine process.
function(marrow_test_runs name label)
  add_test(NAME ${name} COMMAND ${name})
  marrow_in_wine_prefix(${name})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600
                                           FIXTURES_REQUIRED "${MARROW_WINE_FIXTURES}")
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
  marrow_in_wine_prefix(${name})
  set_tests_properties(${name} PROPERTIES LABELS form TIMEOUT 600 RESOURCE_LOCK windows
                                           FIXTURES_REQUIRED "${MARROW_WINE_FIXTURES}")
endfunction()
