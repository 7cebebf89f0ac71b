# For a backend whose platform keeps no resources of its own: the files'
# bytes compiled into the program, each registering itself before main in the
# layer's table, where backend::FindEmbeddedResource finds it
# (platform/common/EmbeddedResources.cpp, which such a backend adds to the
# library platform as MARROW_RESOURCE_TABLE_SOURCE).
set(MARROW_RESOURCE_TABLE_SOURCE ${PROJECT_SOURCE_DIR}/platform/common/EmbeddedResources.cpp)

# marrow_embed_resource_in_table(<target> <NAME> <file>): what such a
# backend's marrow_embed_resource does.
function(marrow_embed_resource_in_table target name file)
  get_filename_component(input ${file} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/resource_${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${input} -DOUTPUT=${output} -P
            ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    COMMENT "Embedding ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
