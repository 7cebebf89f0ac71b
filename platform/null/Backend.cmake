# The null backend's part of the build, included by the top level before
# anything is built: no toolkit to find, resources in the layer's own table,
# and no icons (the toolkit shows none, so none is rendered).
find_package(Boost 1.74 REQUIRED)
include(${PROJECT_SOURCE_DIR}/cmake/ResourceTable.cmake)
set(MARROW_ICONS OFF)

# marrow_embed_resource(<target> <NAME> <file>)
function(marrow_embed_resource target name file)
  marrow_embed_resource_in_table(${target} ${name} ${file})
endfunction()

# marrow_embed_icon(<target> <NAME>): nothing; Application->Initialize finds
# no MAINICON and leaves the icon alone.
function(marrow_embed_icon target name)
endfunction()
