# The packages that cpack makes in the build directory: an installer and a
# ZIP, each holding the program, its licence (LICENSE.txt beside bin\) and the
# lesson's code (source\).
set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_NAME Marrow)
set(CPACK_PACKAGE_VENDOR "${MARROW_VENDOR}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Marrow)
set(CPACK_PACKAGE_EXECUTABLES marrow Marrow)
set(CPACK_STRIP_FILES ON)
install(TARGETS marrow RUNTIME DESTINATION bin)

# The licence as Windows users read it: a .txt with CR LF line ends, shipped
# with the program, and the text of the installer's licence page.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE marrow_license)
string(REPLACE "\r\n" "\n" marrow_license "${marrow_license}")
string(REPLACE "\n" "\r\n" marrow_license "${marrow_license}")
set(MARROW_LICENSE_TXT ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt)
file(WRITE ${MARROW_LICENSE_TXT} "${marrow_license}")
install(FILES ${MARROW_LICENSE_TXT} DESTINATION .)
set(CPACK_RESOURCE_FILE_LICENSE ${MARROW_LICENSE_TXT})

# CMake's own NSIS template, mended where it falls short, found by cpack in
# CMAKE_MODULE_PATH before its own.
set(marrow_template ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
file(READ ${marrow_template} marrow_nsis)
# marrow_nsis_insert(<line> <text>): <text> after <line>, which must be there.
function(marrow_nsis_insert line text)
  string(FIND "${marrow_nsis}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${marrow_template} has no line '${line}' to mend")
  endif()
  string(REPLACE "${line}\n" "${line}\n${text}\n" marrow_nsis "${marrow_nsis}")
  set(marrow_nsis "${marrow_nsis}" PARENT_SCOPE)
endfunction()
# The uninstaller leaves the vendor's key behind, empty, after removing the
# program's key inside it.
marrow_nsis_insert(
  "  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\""
  "  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\"")

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  # The installer is a 32-bit program: without SetRegView 64 its uninstall
  # entry and install folder would go to the 32-bit view of the registry
  # (WOW6432Node), where a 64-bit program's entry does not belong. The view is
  # set where the installer and the uninstaller start, before either reads or
  # writes the registry.
  marrow_nsis_insert("Function .onInit" "  SetRegView 64")
  marrow_nsis_insert("Function un.onInit" "  SetRegView 64")
else()
  set(CPACK_SYSTEM_NAME win32)
endif()
set(marrow_template_dir ${CMAKE_BINARY_DIR}/packaging/nsis)
file(WRITE ${marrow_template_dir}/NSIS.template.in "${marrow_nsis}")
list(PREPEND CMAKE_MODULE_PATH ${marrow_template_dir})
set(CPACK_NSIS_DISPLAY_NAME Marrow)
# The installer says whose it is: in its own version resource, which Windows
# shows in the file's properties, and in its branding line, instead of the
# installer tool's name and version.
# NSIS takes single quotes too; CPack's configuration would mangle double
# ones. (CPACK_NSIS_BRANDING_TEXT adds a /TRIM that makensis refuses off Windows.)
set(CPACK_NSIS_DEFINES "
  BrandingText 'Marrow ${PROJECT_VERSION}'
  VIProductVersion ${PROJECT_VERSION}.0
  VIFileVersion ${PROJECT_VERSION}.0
  VIAddVersionKey /LANG=1033 ProductName 'Marrow'
  VIAddVersionKey /LANG=1033 ProductVersion '${PROJECT_VERSION}'
  VIAddVersionKey /LANG=1033 CompanyName '${MARROW_VENDOR}'
  VIAddVersionKey /LANG=1033 LegalCopyright '${MARROW_COPYRIGHT}'
  VIAddVersionKey /LANG=1033 FileDescription 'Marrow ${PROJECT_VERSION} Setup'
  VIAddVersionKey /LANG=1033 FileVersion '${PROJECT_VERSION}'")
set(CPACK_NSIS_MUI_ICON ${MARROW_ICON_ICO})
set(CPACK_NSIS_MUI_UNIICON ${MARROW_ICON_ICO})
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\marrow.exe")

# The lesson's code beside the program (source\), for the learner to read what
# the memo's tooltips name, and a Start Menu entry that opens its folder. The
# uninstaller removes the entry before the Start Menu folder, which must be
# empty by then.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/shell ${PROJECT_SOURCE_DIR}/generic
                  ${PROJECT_SOURCE_DIR}/conversion
        DESTINATION source FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp")
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "  CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Marrow source code.lnk' '$INSTDIR\\\\source'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "  Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Marrow source code.lnk'")
include(CPack)
