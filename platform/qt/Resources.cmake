# marrow_embed_resource(<target> <NAME> <file>): embeds <file> in <target>
# through Qt's resource system, found at run time as the resource <NAME>.
function(marrow_embed_resource target name file)
  get_filename_component(input ${file} ABSOLUTE)
  set_source_files_properties(${input} PROPERTIES QT_RESOURCE_ALIAS ${name})
  # Uncompressed, so that the layer reads the bytes in place.
  qt_add_resources(${target} resource_${name} PREFIX / FILES ${input} OPTIONS --no-compress)
endfunction()
