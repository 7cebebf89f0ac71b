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

# marrow_discover_tests(<executable> <label>): one CTest test per case, where
# the tests run on this machine.
function(marrow_discover_tests name label)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES LABELS ${label} ENVIRONMENT "${MARROW_TEST_ENVIRONMENT}")
endfunction()
