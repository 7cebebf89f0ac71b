# The site: the page, its style, the icons, the module and its loader, in
# build-web/site/, ready for any static file server; and a ZIP of it.
target_link_options(marrow PRIVATE ${MARROW_WEB_PAGE_LINK_OPTIONS})

set(MARROW_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(site_sources ${CMAKE_CURRENT_LIST_DIR}/site/index.html ${CMAKE_CURRENT_LIST_DIR}/site/marrow.css)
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
add_custom_target(marrow_site ALL DEPENDS ${MARROW_SITE_DIR}/index.html)

# The site alone: the program's own install rule (bin/marrow.js) is not one.
install(DIRECTORY ${MARROW_SITE_DIR}/ DESTINATION . COMPONENT site)
set(CPACK_GENERATOR ZIP)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL site)
set(CPACK_ARCHIVE_SITE_FILE_NAME Marrow-${PROJECT_VERSION}-web)
set(CPACK_PACKAGE_NAME Marrow)
set(CPACK_PACKAGE_VENDOR "${MARROW_VENDOR}")
set(CPACK_SYSTEM_NAME web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
