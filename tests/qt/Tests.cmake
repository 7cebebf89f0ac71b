# How the Qt backend's tests are built and run: GoogleTest from Debian's
# package, one CTest test per case; the form tests in Qt's offscreen platform.
include(${PROJECT_SOURCE_DIR}/tests/GoogleTest.cmake)

# marrow_form_test_runs(<executable>): the toolkit linked in (Qt Test for the
# driver's input), one test per case in Qt's offscreen platform.
function(marrow_form_test_runs name)
  # Qt Test without its compile definitions, which name this clone's folders
  # (for QFINDTESTDATA, which the tests do not use) and would keep ccache from
  # sharing these files' objects with another clone: linked, its headers found.
  target_link_libraries(${name} PRIVATE Qt6::Widgets $<LINK_ONLY:Qt6::Test> GTest::gtest)
  target_include_directories(${name} SYSTEM PRIVATE
                             $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name} PRIVATE QT_TESTLIB_LIB)
  marrow_discover_tests(${name} form)
endfunction()
