# How the null backend's tests are built and run: one CTest test per case, as
# on Qt, with nothing to start: no display, no emulator, no browser.
include(${PROJECT_SOURCE_DIR}/tests/GoogleTest.cmake)

# marrow_form_test_runs(<executable>): the toolkit is in the library platform;
# the driver reaches it through platform/null/testing/NullToolkit.h.
function(marrow_form_test_runs name)
  target_link_libraries(${name} PRIVATE GTest::gtest)
  marrow_discover_tests(${name} form)
endfunction()
