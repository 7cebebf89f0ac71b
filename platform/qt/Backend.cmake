# The Qt 6 Widgets backend's part of the build, included by the top level
# before anything is built: the toolkit, and how resources are embedded.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
if(BUILD_TESTING)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
endif()
find_package(Boost 1.74 REQUIRED)

# marrow_embed_resource(<target> <NAME> <file>): embeds <file> in <target>
# through Qt's resource system, found at run time as the resource <NAME>.
function(marrow_embed_resource target name file)
  get_filename_component(input ${file} ABSOLUTE)
  set_source_files_properties(${input} PROPERTIES QT_RESOURCE_ALIAS ${name})
  # Uncompressed, so that the layer reads the bytes in place; in the first
  # format, which keeps no file times, so that the same bytes in another clone
  # make the same source for ccache.
  qt_add_resources(${target} resource_${name} PREFIX / FILES ${input}
                   OPTIONS --no-compress --format-version 1)
endfunction()

# marrow_embed_icon(<target> <NAME>): the icon that cmake/Icons.cmake renders,
# as a 64 px PNG, which the toolkit's own reader decodes and scales.
function(marrow_embed_icon target name)
  marrow_embed_png_icon(${target} ${name} ${MARROW_ICON_PNG_64})
endfunction()
