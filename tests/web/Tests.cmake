# How the browser backend's tests are built and run: GoogleTest compiled to
# WebAssembly from Debian's sources; the plain C++ units under Node.js (the
# cross-compiling emulator), the program's real form in a page of Debian's
# Chromium (run_page.sh); one CTest test per case.

include(${PROJECT_SOURCE_DIR}/tests/GoogleTest.cmake)
set(MARROW_TEST_DRIVER_DIR ${CMAKE_CURRENT_LIST_DIR})
find_program(MARROW_NODE node REQUIRED)
# The browser tests' tools are in node_modules/ at the top of the tree
# (`npm ci`, scripts/install-deps.sh), where the scripts' imports find them.

# marrow_test_runs(<executable> <label>): a unit test executable runs under
# Node, its exit code the tests' result; one CTest test per case.
function(marrow_test_runs name label)
  target_link_options(${name} PRIVATE -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
  marrow_discover_tests(${name} ${label})
endfunction()

# The shared cases that go round the form with Tab, as a desktop dialog does:
# a page goes on past the form's ends instead (page_keyboard_test.cpp).
set(MARROW_WEB_FORM_TEST_FILTER
    "-Definitions/Keyboard.TabWalksTheTabOrderAndShiftTabWalksBack/*:Memo.TheUsersSelectionStaysWhileAButtonHasTheFocus")

# marrow_form_test_runs(<executable>): each case in a page of Chromium, the
# driver reaching the page's elements through what the site's page has not
# (marrow_testing.js), and the numbers of their kinds (PageNumbers.h).
# The test page has no form written beforehand: its elements' markup is
# written as they come, by the writer that writes the site's page
# (written_markup.cpp).
set(MARROW_TESTING_LIBRARY ${MARROW_BACKEND_DIR}/testing/marrow_testing.js)
function(marrow_form_test_runs name)
  target_link_libraries(${name} PRIVATE gtest)
  target_sources(${name} PRIVATE ${MARROW_BACKEND_DIR}/testing/written_markup.cpp
                                 ${MARROW_BACKEND_DIR}/WindowMarkup.cpp)
  target_include_directories(${name} PRIVATE ${MARROW_WEB_GENERATED_DIR} ${MARROW_BACKEND_DIR})
  target_link_options(${name} PRIVATE -sEXIT_RUNTIME=1 -sENVIRONMENT=web -lembind
                      "SHELL:--js-library ${MARROW_TESTING_LIBRARY}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${MARROW_TESTING_LIBRARY})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
                                           ${MARROW_TEST_DRIVER_DIR}/run_page.sh)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                       TEST_FILTER ${MARROW_WEB_FORM_TEST_FILTER} PROPERTIES LABELS form TIMEOUT 120)
endfunction()
