# How the Qt backend's tests are built and run: GoogleTest from Debian's
# package, one CTest test per case; the form tests in Qt's offscreen platform.
find_package(GTest REQUIRED)
include(GoogleTest)
set(MARROW_TEST_DRIVER_DIR ${CMAKE_CURRENT_LIST_DIR})

# marrow_test(<executable> <label> <sources...>)
function(marrow_test name label)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES LABELS ${label} ENVIRONMENT "${MARROW_TEST_ENVIRONMENT}")
endfunction()

# marrow_form_test(<executable> <sources...>): tests of the program's real form,
# with the backend's driver and the toolkit started as the program starts it.
function(marrow_form_test name)
  add_executable(${name} ${ARGN} ${MARROW_TEST_DRIVER_DIR}/driver.cpp
                         ${MARROW_TEST_DRIVER_DIR}/main.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE marrow_program platform_testing Qt6::Widgets Qt6::Test
                                        GTest::gtest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES LABELS form ENVIRONMENT "${MARROW_TEST_ENVIRONMENT}")
endfunction()
