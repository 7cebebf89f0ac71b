# The Debian package that cpack makes in the build directory, and the data
# that goes with the program on a Linux desktop: the desktop entry and the
# icons, the manual page, the AppStream metainfo, the copyright file, the
# Debian changelog and lintian's overrides, all in packaging/ here.
include(GNUInstallDirs)
set(MARROW_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR}/packaging)
set(MARROW_METAINFO_ID org.example.marrow)
install(TARGETS marrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian ships manual pages and changelogs compressed, without a time stamp in
# the gzip header so that the package builds the same every time.
set(marrow_compressed)
foreach(file marrow.1 changelog)
  set(output ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${MARROW_PACKAGING_DIR}/${file} ${output}
    DEPENDS ${MARROW_PACKAGING_DIR}/${file}
    COMMENT "Compressing ${file}"
    VERBATIM)
  list(APPEND marrow_compressed ${output})
endforeach()
add_custom_target(marrow_packaging_data ALL DEPENDS ${marrow_compressed})

install(FILES ${MARROW_PACKAGING_DIR}/marrow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/shell/MAINICON.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME marrow.svg)
foreach(size IN LISTS MARROW_ICON_SIZES)
  install(FILES ${MARROW_ICON_PNG_${size}}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/marrow.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MARROW_PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME marrow)
install(FILES ${MARROW_PACKAGING_DIR}/${MARROW_METAINFO_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The lesson's sources, in their folders, for the learner to read beside the
# window: the tooltips name them by these paths.
foreach(file IN LISTS MARROW_LESSON_SOURCES)
  get_filename_component(folder ${file} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/marrow/${folder})
endforeach()
# Where Debian looks for them: named after the package, not the project.
set(marrow_docdir ${CMAKE_INSTALL_DATADIR}/doc/marrow)
install(FILES ${MARROW_PACKAGING_DIR}/copyright DESTINATION ${marrow_docdir})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${marrow_docdir}
        RENAME changelog.Debian.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marrow)
set(CPACK_PACKAGE_VENDOR "${MARROW_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${MARROW_VENDOR} <marrow@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exercises on C++ function templates")
set(CPACK_PACKAGE_DESCRIPTION
    "Marrow runs small, fixed exercises on C++ function templates and shows their
results in a window, to be read along with the source code. Each of its four
buttons runs one group of exercises: a generic selection sort over integers,
pointers and C strings; conversions between values and text, with its own
templates and with Boost's lexical_cast; a generic maximum and a generic
for-each; and relational operators on fractions, derived from less-than and
equality.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The upstream version with a Debian revision, as packaging/changelog has it.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://marrow.example.org/)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugins are loaded at run time, so no library link names them.
# (The icons are rendered at build time: the program needs no SVG support.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Without it a Wayland session runs the program through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# A stripped program, its debug symbols in marrow-dbgsym (found by build id).
# The generator strips as it splits: CPACK_STRIP_FILES would strip before it,
# leaving no symbols to split off.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${MARROW_PACKAGING_DIR}/deb_strip_comments.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${MARROW_PACKAGING_DIR}/deb_fix_dbgsym.cmake)
include(CPack)
