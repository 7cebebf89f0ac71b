# marrow_render_icons(<svg>)
#
# Renders the scalable icon <svg> at build time into the bitmaps that desktops
# and Windows look for, and makes the target `marrow_icons` that builds them:
#   - PNGs at the hicolor theme's sizes, each in
#     ${CMAKE_BINARY_DIR}/icons/hicolor/<N>x<N>/apps/marrow.png
#   - a Windows icon with the 16, 32, 48 and 256 px images,
#     ${CMAKE_BINARY_DIR}/icons/marrow.ico
# Sets in the caller's scope:
#   MARROW_ICON_SIZES    the PNG sizes, 16;24;32;48;64;128;256
#   MARROW_ICON_PNG_<N>  the path of the <N> px PNG, for each size
#   MARROW_ICON_PNGS     all the PNG paths
#   MARROW_ICON_ICO      the path of the .ico
# A backend's packaging installs what its platform wants of them. A target
# that embeds one of the files depends on it through its path (a custom
# command's DEPENDS, or a source file); add_dependencies(<target>
# marrow_icons) orders the build otherwise. A second call only sets the
# variables again: the rules exist once.
#
# Tools: rsvg-convert (Debian librsvg2-bin) and icotool (icoutils).
set(MARROW_ICON_SIZES 16 24 32 48 64 128 256)
set(MARROW_ICO_SIZES 16 32 48 256)

function(marrow_render_icons svg)
  find_program(MARROW_RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(MARROW_ICOTOOL icotool REQUIRED)
  get_filename_component(svg ${svg} ABSOLUTE)
  set(dir ${CMAKE_BINARY_DIR}/icons)
  set(ico ${dir}/marrow.ico)

  set(pngs)
  foreach(size IN LISTS MARROW_ICON_SIZES)
    set(png ${dir}/hicolor/${size}x${size}/apps/marrow.png)
    list(APPEND pngs ${png})
    set(MARROW_ICON_PNG_${size} ${png} PARENT_SCOPE)
  endforeach()
  set(MARROW_ICON_PNGS ${pngs} PARENT_SCOPE)
  set(MARROW_ICON_ICO ${ico} PARENT_SCOPE)
  set(MARROW_ICON_SIZES ${MARROW_ICON_SIZES} PARENT_SCOPE)
  if(TARGET marrow_icons)
    return()
  endif()

  foreach(size IN LISTS MARROW_ICON_SIZES)
    set(png ${dir}/hicolor/${size}x${size}/apps/marrow.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/hicolor/${size}x${size}/apps
      COMMAND ${MARROW_RSVG_CONVERT} --width=${size} --height=${size} --format=png
              --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering the ${size} px icon"
      VERBATIM)
  endforeach()

  set(ico_pngs)
  foreach(size IN LISTS MARROW_ICO_SIZES)
    # 256 px goes in as PNG (as Windows expects it); the small ones as bitmaps.
    if(size EQUAL 256)
      list(APPEND ico_pngs --raw=${dir}/hicolor/${size}x${size}/apps/marrow.png)
    else()
      list(APPEND ico_pngs ${dir}/hicolor/${size}x${size}/apps/marrow.png)
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${ico}
    COMMAND ${MARROW_ICOTOOL} --create --output=${ico} ${ico_pngs}
    DEPENDS ${pngs}
    COMMENT "Making the Windows icon"
    VERBATIM)

  add_custom_target(marrow_icons ALL DEPENDS ${pngs} ${ico})
endfunction()

# marrow_embed_png_icon(<target> <NAME> <png>): for a backend whose platform
# takes its icons as PNG: one of the rendered PNGs, embedded as the resource
# <NAME> with the backend's marrow_embed_resource.
function(marrow_embed_png_icon target name png)
  marrow_embed_resource(${target} ${name} ${png})
  add_dependencies(${target} marrow_icons)
endfunction()
