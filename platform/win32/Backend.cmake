# The Windows API backend's part of the build (a MinGW-w64 cross build, see
# cmake/toolchains/), included by the top level before anything is built: no
# toolkit but the system's, and resources as the Windows resource compiler
# embeds them.
enable_language(RC)
include(${PROJECT_SOURCE_DIR}/cmake/HostBoostHeaders.cmake)
# One executable that runs on a bare Windows: the C and C++ runtimes inside.
add_link_options(-static-libgcc -static-libstdc++ -static)

# marrow_embed_resource(<target> <NAME> <file>): embeds <file> in <target> as
# RCDATA named <NAME>, found at run time by name: the way the
# platform's class library has always stored forms.
function(marrow_embed_resource target name file)
  get_filename_component(input ${file} ABSOLUTE)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/resource_${name}.rc)
  file(WRITE ${rc} "${name} RCDATA \"${input}\"\n")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${input})
  target_sources(${target} PRIVATE ${rc})
endfunction()

# marrow_embed_icon(<target> <NAME>): the icon that cmake/Icons.cmake renders,
# as an icon resource <NAME> with the sizes Windows shows (16, 32, 48, 256 px).
function(marrow_embed_icon target name)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/resource_${name}.rc)
  file(WRITE ${rc} "${name} ICON \"${MARROW_ICON_ICO}\"\n")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${MARROW_ICON_ICO})
  add_dependencies(${target} marrow_icons)
  target_sources(${target} PRIVATE ${rc})
endfunction()
