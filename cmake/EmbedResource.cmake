# marrow_embed_resource(<target> <NAME> <file>): embeds <file> in <target>,
# registered as the resource <NAME> when the program starts.
set(MARROW_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/write_resource.cmake)

function(marrow_embed_resource target name file)
  get_filename_component(input ${file} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/resource_${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${input} -DOUTPUT=${output}
            -P ${MARROW_EMBED_SCRIPT}
    DEPENDS ${input} ${MARROW_EMBED_SCRIPT}
    COMMENT "Embedding ${name}"
    VERBATIM)
  # The target may live in another directory, where this rule is not seen.
  add_custom_target(resource_${name} DEPENDS ${output})
  add_dependencies(${target} resource_${name})
  target_sources(${target} PRIVATE ${output})
endfunction()
