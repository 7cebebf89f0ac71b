# The tests of the Windows build: the plain C++ units, and the real form on the
# Windows API. Each Wine process costs seconds to start, so each executable is
# one test, not one test per case.

# GoogleTest built for Windows from Debian's sources.
set(INSTALL_GTEST OFF)
set(BUILD_GMOCK OFF)
add_subdirectory(/usr/src/googletest ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# One Wine prefix for the build's tests, made once, and one Wine server that
# stays for the whole run (see scripts/windows.sh).
set(MARROW_WINE_ENVIRONMENT WINEDEBUG=-all WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix)

# marrow_test(<executable> <label> <sources...>)
function(marrow_test name label)
  add_executable(${name} ${ARGN})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600
                                           ENVIRONMENT "${MARROW_WINE_ENVIRONMENT}")
endfunction()

marrow_test(generic_tests unit Bruch_test.cpp selection_sort_test.cpp maximum_test.cpp
            for_each_element_test.cpp relational_operators_test.cpp)
target_link_libraries(generic_tests PRIVATE marrow_generic gtest_main)

marrow_test(conversion_tests unit conversions_test.cpp)
target_link_libraries(conversion_tests PRIVATE marrow_conversion marrow_generic gtest_main)

# The layer's backend-neutral part: strings, lines, the form definition's reader.
marrow_test(layer_tests unit AnsiString_test.cpp FormDefinition_test.cpp OneLine_test.cpp)
target_include_directories(layer_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/common)
target_link_libraries(layer_tests PRIVATE platform gtest_main)

# A program whose start fails: the real program with a broken form definition.
add_executable(start_failure win32/start_failure.cpp)
target_compile_definitions(start_failure PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
target_link_libraries(start_failure PRIVATE marrow_program platform_main user32)

# The real form on the Windows API, in a window system (Wine in Xvfb here).
marrow_test(win32_form_tests form win32/main.cpp win32/form_test.cpp win32/memo_test.cpp
            win32/keyboard_test.cpp win32/application_test.cpp)
target_compile_definitions(win32_form_tests PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
target_include_directories(win32_form_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(win32_form_tests PRIVATE marrow_program gtest comctl32 gdi32 user32)
add_dependencies(win32_form_tests start_failure)

# Every C++ file as .clang-format has it: checked by the host build.
