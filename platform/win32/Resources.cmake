# marrow_embed_resource(<target> <NAME> <file>): embeds <file> in <target> as a
# Windows resource named <NAME>, found at run time with FindResource. Data
# becomes RCDATA. A picture (.png) becomes an icon: made from <NAME>.svg beside
# the caller when there is one, at the sizes Windows shows (16, 32, 48, 256),
# else from the picture as it is.
function(marrow_embed_resource target name file)
  get_filename_component(input ${file} ABSOLUTE)
  get_filename_component(extension ${file} LAST_EXT)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/resource_${name}.rc)
  if(extension STREQUAL ".png")
    set(icon ${CMAKE_CURRENT_BINARY_DIR}/${name}.ico)
    set(svg ${CMAKE_CURRENT_SOURCE_DIR}/${name}.svg)
    if(EXISTS ${svg})
      set(commands)
      set(pictures)
      foreach(size 16 32 48 256)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/${name}-${size}.png)
        list(APPEND commands COMMAND rsvg-convert --width ${size} --height ${size} --output ${png}
             ${svg})
        # The largest is kept as PNG inside the icon, as Windows expects.
        if(size EQUAL 256)
          list(APPEND pictures --raw=${png})
        else()
          list(APPEND pictures ${png})
        endif()
      endforeach()
      add_custom_command(OUTPUT ${icon} ${commands} COMMAND icotool -c -o ${icon} ${pictures}
                         DEPENDS ${svg} VERBATIM)
    else()
      add_custom_command(OUTPUT ${icon} COMMAND icotool -c -o ${icon} ${input} DEPENDS ${input}
                         VERBATIM)
    endif()
    file(WRITE ${rc} "${name} ICON \"${icon}\"\n")
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${icon})
    add_custom_target(resource_${name} DEPENDS ${icon})
    add_dependencies(${target} resource_${name})
  else()
    file(WRITE ${rc} "${name} RCDATA \"${input}\"\n")
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${input})
  endif()
  target_sources(${target} PRIVATE ${rc})
endfunction()
