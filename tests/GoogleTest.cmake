# GoogleTest for a backend's tests, the same set-up for each
# (tests/<backend>/Tests.cmake includes it): Debian's package where the tests
# run on this machine; built from Debian's sources (/usr/src/googletest) for a
# cross build, which cannot link the host's. Either way the targets are
# GTest::gtest and GTest::gtest_main, and CMake's GoogleTest module is loaded
# (gtest_discover_tests).
if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF)
  set(BUILD_GMOCK OFF)
  if(EMSCRIPTEN)
    set(gtest_disable_pthreads ON)
  endif()
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# marrow_gtest_header_for(<executable>): GoogleTest's header, which every test
# file reads, is about a second of each file's compile (with debug
# information) and takes about three to precompile: precompiled for a target
# of many test files, once for the target. One header shared by every target
# of a build would need the same flags in each, and they differ (Qt's -fPIC,
# the Windows form tests' UNICODE), which GCC checks (-Winvalid-pch). Not for
# clang (em++): CMake hands it the header's absolute path behind -Xclang,
# which ccache cannot make relative, so another clone would compile every
# file of the target again.
function(marrow_gtest_header_for name)
  get_target_property(sources ${name} SOURCES)
  list(LENGTH sources count)
  if(count GREATER_EQUAL 4 AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  endif()
endfunction()

# marrow_discover_tests(<executable> <label>): one CTest test per case, where
# the tests run on this machine.
function(marrow_discover_tests name label)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES LABELS ${label} ENVIRONMENT "${MARROW_TEST_ENVIRONMENT}")
endfunction()

# marrow_test(<executable> <label> <sources...>): plain units with GoogleTest's
# main. How they run is the backend's: its marrow_test_runs(<executable>
# <label>) where it defines one (tests/<backend>/Tests.cmake), else one CTest
# test per case here.
function(marrow_test name label)
  add_executable(${name} ${ARGN})
  marrow_gtest_header_for(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  if(COMMAND marrow_test_runs)
    marrow_test_runs(${name} ${label})
  else()
    marrow_discover_tests(${name} ${label})
  endif()
endfunction()
