# The site: the page, its style, the icons, the module and its loader, in
# build-web/site/, ready for any static file server; and a ZIP of it.
target_link_options(marrow PRIVATE ${MARROW_WEB_PAGE_LINK_OPTIONS})

set(MARROW_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(site_sources ${CMAKE_CURRENT_LIST_DIR}/site/index.html ${CMAKE_CURRENT_LIST_DIR}/site/marrow.css
                 ${CMAKE_CURRENT_LIST_DIR}/site/marrow-code.js ${CMAKE_CURRENT_LIST_DIR}/site/marrow-code.css)
add_custom_command(
  OUTPUT ${MARROW_SITE_DIR}/index.html ${MARROW_SITE_DIR}/marrow.js ${MARROW_SITE_DIR}/marrow.wasm
         ${MARROW_SITE_DIR}/marrow-32.png ${MARROW_SITE_DIR}/marrow-128.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MARROW_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${site_sources} ${MARROW_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:marrow>/marrow.js
          $<TARGET_FILE_DIR:marrow>/marrow.wasm ${MARROW_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${MARROW_ICON_PNG_32} ${MARROW_SITE_DIR}/marrow-32.png
  COMMAND ${CMAKE_COMMAND} -E copy ${MARROW_ICON_PNG_128} ${MARROW_SITE_DIR}/marrow-128.png
  DEPENDS marrow ${site_sources} ${MARROW_ICON_PNG_32} ${MARROW_ICON_PNG_128}
  COMMENT "Making the site in ${MARROW_SITE_DIR}"
  VERBATIM)

# The code panel's text: the program's own sources that each button's click
# runs, as the compiled objects and the compiler's dependency output say,
# highlighted here (code/build.mjs, with highlight.js from node_modules/).
find_program(MARROW_NODE node REQUIRED)
find_program(MARROW_LLVM_NM NAMES llvm-nm-14 llvm-nm REQUIRED)
find_program(MARROW_LLVM_OBJDUMP NAMES llvm-objdump-14 llvm-objdump REQUIRED)
set(code_objects $<TARGET_OBJECTS:marrow_program> $<TARGET_OBJECTS:marrow_generic>
                 $<TARGET_OBJECTS:marrow_conversion>)
set(code_form ${PROJECT_SOURCE_DIR}/shell/MarrowU.ui)
add_custom_command(
  OUTPUT ${MARROW_SITE_DIR}/marrow-code.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MARROW_SITE_DIR}
  COMMAND ${MARROW_NODE} ${CMAKE_CURRENT_LIST_DIR}/code/build.mjs --source ${PROJECT_SOURCE_DIR}
          --build ${CMAKE_BINARY_DIR} --form ${code_form} --nm ${MARROW_LLVM_NM} --objdump
          ${MARROW_LLVM_OBJDUMP} --out ${MARROW_SITE_DIR}/marrow-code.json ${code_objects}
  DEPENDS ${code_objects} ${code_form} ${CMAKE_CURRENT_LIST_DIR}/code/build.mjs
          ${CMAKE_BINARY_DIR}/compile_commands.json
  COMMENT "Taking the code behind each button from the compiled program"
  COMMAND_EXPAND_LISTS VERBATIM)
add_custom_target(marrow_site ALL DEPENDS ${MARROW_SITE_DIR}/index.html
                                          ${MARROW_SITE_DIR}/marrow-code.json)

# The site alone: the program's own install rule (bin/marrow.js) is not one.
install(DIRECTORY ${MARROW_SITE_DIR}/ DESTINATION . COMPONENT site)
set(CPACK_GENERATOR ZIP)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL site)
set(CPACK_ARCHIVE_SITE_FILE_NAME Marrow-${PROJECT_VERSION}-web)
set(CPACK_PACKAGE_NAME Marrow)
set(CPACK_PACKAGE_VENDOR "Marrow developers")
set(CPACK_SYSTEM_NAME web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
