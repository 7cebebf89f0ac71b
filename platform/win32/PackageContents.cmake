# Run by CPack after the install into its staging folder: a Windows package
# holds the program alone, without the Linux desktop's entry and icon.
file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/share")
foreach(folder ${staged})
  file(REMOVE_RECURSE ${folder})
endforeach()
