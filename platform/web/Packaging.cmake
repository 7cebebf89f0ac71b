# The site: the page, its style, the icons, the app's manifest, the module and
# its loader (minified, build/minify.mjs), the service worker and compressed copies of each, in
# build-web/site/, ready for any static file server; and a ZIP of it.
target_link_options(marrow PRIVATE ${MARROW_WEB_PAGE_LINK_OPTIONS})
marrow_classic_locale(marrow)
# The form compiled at build time, read without the XML reader.
target_sources(marrow PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CompiledFormReader.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/CompiledForm.cpp)
target_compile_options(marrow PRIVATE -flto)
target_link_libraries(marrow PRIVATE form_definition)

# The site's program, and the lesson's libraries it links, compiled a second
# time for the linker's optimisation (-flto, as the layer is): each copy,
# <name>_lto, has the same sources, settings and libraries (their copies where
# there are), while the plain objects stay for the code panel, which reads
# them, and for the tests' programs. 1.7 KB less of the module in Brotli.
set(lto_copied marrow_program marrow_generic marrow_conversion)
foreach(target ${lto_copied})
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  list(TRANSFORM sources PREPEND ${dir}/ REGEX "^[^/]")
  # The site's forms are the ones compiled at build time (Backend.cmake).
  get_target_property(compiled_forms ${target} MARROW_COMPILED_FORMS)
  if(NOT compiled_forms)
    set(compiled_forms)
  endif()
  foreach(pair IN LISTS compiled_forms)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 form_source)
    list(GET pair 1 compiled_source)
    list(TRANSFORM sources REPLACE "^${form_source}$" ${compiled_source})
  endforeach()
  add_library(${target}_lto OBJECT ${sources})
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS LINK_LIBRARIES INTERFACE_INCLUDE_DIRECTORIES
                   INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${target} ${property})
    if(value)
      list(TRANSFORM value REPLACE "^(marrow_program|marrow_generic|marrow_conversion)$" "\\1_lto")
      set_property(TARGET ${target}_lto PROPERTY ${property} ${value})
    endif()
  endforeach()
  target_compile_options(${target}_lto PRIVATE -flto)
  # Generated sources (the program's embedded resources) are made for the original.
  add_dependencies(${target}_lto ${target})
  get_target_property(compiled_targets ${target} MARROW_COMPILED_FORM_TARGETS)
  if(compiled_targets)
    add_dependencies(${target}_lto ${compiled_targets})
  endif()
endforeach()
# An object library's objects go only into what links it directly.
get_target_property(site_libraries marrow LINK_LIBRARIES)
list(REMOVE_ITEM site_libraries marrow_program)
list(TRANSFORM lto_copied APPEND _lto)
set_property(TARGET marrow PROPERTY LINK_LIBRARIES ${lto_copied} ${site_libraries})

set(MARROW_SITE_DIR ${CMAKE_BINARY_DIR}/site)
# The lesson's viewer beside the window (its page scripts and style, and the
# build of its code text): a folder of its own, not the backend's.
set(MARROW_LESSON_VIEWER_DIR ${PROJECT_SOURCE_DIR}/lesson-viewer)
find_program(MARROW_NODE node REQUIRED)
# Every file goes into the site whole, renamed into place (place.mjs), so that
# a server that sends the site while it is rebuilt never sends a torn file.
set(MARROW_PLACE ${MARROW_NODE} ${CMAKE_CURRENT_LIST_DIR}/build/place.mjs)

# The page with the form already in it, written at build time from the form
# definition by the layer's own reader (build/form_markup.cpp, run under Node.js),
# with the window's style in it (inline_style.mjs), its scripts minified
# (minify.mjs).
add_executable(marrow_form_markup ${CMAKE_CURRENT_LIST_DIR}/build/form_markup.cpp)
target_sources(marrow_form_markup PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WindowMarkup.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/CompiledForm.cpp)
target_include_directories(marrow_form_markup PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(marrow_form_markup PRIVATE form_definition)
target_link_options(marrow_form_markup PRIVATE -sENVIRONMENT=node -sNODERAWFS=1)
set(form_definition ${PROJECT_SOURCE_DIR}/shell/MarrowU.ui)
set(window_style ${CMAKE_CURRENT_LIST_DIR}/site/marrow-window.css)
add_custom_command(
  OUTPUT ${MARROW_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MARROW_SITE_DIR}
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:marrow_form_markup> ${form_definition}
          ${CMAKE_CURRENT_LIST_DIR}/site/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html
  COMMAND ${MARROW_NODE} ${CMAKE_CURRENT_LIST_DIR}/build/inline_style.mjs
          ${CMAKE_CURRENT_BINARY_DIR}/index.html ${window_style} ${CMAKE_CURRENT_BINARY_DIR}/index-styled.html
  COMMAND ${MARROW_NODE} ${CMAKE_CURRENT_LIST_DIR}/build/minify.mjs --page
          ${CMAKE_CURRENT_BINARY_DIR}/index-styled.html ${MARROW_SITE_DIR}/index.html
  DEPENDS marrow_form_markup ${form_definition} ${CMAKE_CURRENT_LIST_DIR}/site/index.html
          ${window_style} ${CMAKE_CURRENT_LIST_DIR}/build/inline_style.mjs
          ${CMAKE_CURRENT_LIST_DIR}/build/minify.mjs ${CMAKE_CURRENT_LIST_DIR}/build/place.mjs
  COMMENT "Writing the page with the form of ${form_definition}"
  VERBATIM)

# The icons an installed app shows: plain, and maskable (the icon at 80 % on
# its own colour, inside the circle that any mask keeps).
set(app_icons)
foreach(size 192 512)
  math(EXPR inner "${size} * 8 / 10")
  math(EXPR margin "(${size} - ${inner}) / 2")
  set(plain ${MARROW_SITE_DIR}/marrow-${size}.png)
  set(maskable ${MARROW_SITE_DIR}/marrow-maskable-${size}.png)
  add_custom_command(
    OUTPUT ${plain} ${maskable}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MARROW_SITE_DIR}
    COMMAND ${MARROW_RSVG_CONVERT} --width=${size} --height=${size} --format=png
            --output=${CMAKE_CURRENT_BINARY_DIR}/marrow-${size}.png
            ${PROJECT_SOURCE_DIR}/shell/MAINICON.svg
    COMMAND ${MARROW_RSVG_CONVERT} --width=${inner} --height=${inner} --page-width=${size}
            --page-height=${size} --left=${margin} --top=${margin} "--background-color=#2b4c7e"
            --format=png --output=${CMAKE_CURRENT_BINARY_DIR}/marrow-maskable-${size}.png
            ${PROJECT_SOURCE_DIR}/shell/MAINICON.svg
    COMMAND ${MARROW_PLACE} ${CMAKE_CURRENT_BINARY_DIR}/marrow-${size}.png ${plain}
            ${CMAKE_CURRENT_BINARY_DIR}/marrow-maskable-${size}.png ${maskable}
    DEPENDS ${PROJECT_SOURCE_DIR}/shell/MAINICON.svg ${CMAKE_CURRENT_LIST_DIR}/build/place.mjs
    COMMENT "Rendering the app's ${size} px icons"
    VERBATIM)
  list(APPEND app_icons ${plain} ${maskable})
endforeach()

list(TRANSFORM MARROW_VIEWER_PAGE_FILES PREPEND ${MARROW_LESSON_VIEWER_DIR}/page/ OUTPUT_VARIABLE viewer_sources)
list(TRANSFORM MARROW_VIEWER_PAGE_FILES PREPEND ${MARROW_SITE_DIR}/ OUTPUT_VARIABLE viewer_placed)
set(site_style ${CMAKE_CURRENT_LIST_DIR}/site/marrow.css)
set(site_sources ${CMAKE_CURRENT_LIST_DIR}/site/manifest.webmanifest ${viewer_sources})
set(site_placed)
foreach(source ${site_sources})
  get_filename_component(name ${source} NAME)
  list(APPEND site_placed ${source} ${MARROW_SITE_DIR}/${name})
endforeach()
add_custom_command(
  OUTPUT ${MARROW_SITE_DIR}/marrow.css ${MARROW_SITE_DIR}/marrow.js ${MARROW_SITE_DIR}/marrow.wasm
         ${viewer_placed} ${MARROW_SITE_DIR}/marrow-32.png ${MARROW_SITE_DIR}/marrow-128.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MARROW_SITE_DIR}
  COMMAND ${MARROW_PLACE} ${site_placed} $<TARGET_FILE_DIR:marrow>/marrow.wasm
          ${MARROW_SITE_DIR}/marrow.wasm ${MARROW_WEB_ICON_PNG_32} ${MARROW_SITE_DIR}/marrow-32.png
          ${MARROW_ICON_PNG_128} ${MARROW_SITE_DIR}/marrow-128.png
  COMMAND ${MARROW_NODE} ${CMAKE_CURRENT_LIST_DIR}/build/minify.mjs
          $<TARGET_FILE_DIR:marrow>/marrow.js ${MARROW_SITE_DIR}/marrow.js
  COMMAND ${MARROW_NODE} ${CMAKE_CURRENT_LIST_DIR}/build/minify.mjs --style ${site_style}
          ${MARROW_SITE_DIR}/marrow.css
  DEPENDS marrow marrow_web_icon ${site_style} ${site_sources} ${MARROW_WEB_ICON_PNG_32}
          ${MARROW_ICON_PNG_128}
          ${CMAKE_CURRENT_LIST_DIR}/build/place.mjs ${CMAKE_CURRENT_LIST_DIR}/build/minify.mjs
  COMMENT "Making the site in ${MARROW_SITE_DIR}"
  VERBATIM)

# The code panel's text: the program's own sources that each button's click
# runs, as the compiled objects and the compiler's dependency output say,
# highlighted here (lesson-viewer/build/code.mjs, with highlight.js from node_modules/).
set(code_objects $<TARGET_OBJECTS:marrow_program> $<TARGET_OBJECTS:marrow_generic>
                 $<TARGET_OBJECTS:marrow_conversion>)
add_custom_command(
  OUTPUT ${MARROW_SITE_DIR}/marrow-code.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MARROW_SITE_DIR}
  COMMAND ${MARROW_NODE} ${MARROW_LESSON_VIEWER_DIR}/build/code.mjs --source ${PROJECT_SOURCE_DIR}
          --build ${CMAKE_BINARY_DIR} --form ${form_definition} --nm ${MARROW_LLVM_NM} --objdump
          ${MARROW_LLVM_OBJDUMP} --out ${MARROW_SITE_DIR}/marrow-code.json ${code_objects}
  DEPENDS ${code_objects} ${form_definition} ${MARROW_LESSON_VIEWER_DIR}/build/code.mjs
          ${CMAKE_CURRENT_LIST_DIR}/build/place.mjs ${CMAKE_BINARY_DIR}/compile_commands.json
  COMMENT "Taking the code behind each button from the compiled program"
  COMMAND_EXPAND_LISTS VERBATIM)

# Every file of the site: what adds one to the folder lists it here, so that
# the service worker and the compressed copies are made after it.
list(APPEND MARROW_SITE_FILES ${MARROW_SITE_DIR}/index.html ${MARROW_SITE_DIR}/marrow.css
     ${MARROW_SITE_DIR}/marrow.js ${MARROW_SITE_DIR}/marrow.wasm ${MARROW_SITE_DIR}/marrow-32.png
     ${MARROW_SITE_DIR}/marrow-128.png ${viewer_placed} ${MARROW_SITE_DIR}/marrow-code.json
     ${app_icons})
# What the compiler made of the lesson's calls, for the code panel's chains
# and hints (cmake/LessonCalls.cmake writes it into the site).
set(site_targets)
# The page checks the data against the one schema, compiled here into a
# module of its own (lesson-viewer/build/calls_check.mjs).
if(TARGET lesson_calls)
  set(calls_check ${MARROW_SITE_DIR}/lesson-calls-check.js)
  add_custom_command(
    OUTPUT ${calls_check}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MARROW_SITE_DIR}
    COMMAND ${MARROW_NODE} ${MARROW_LESSON_VIEWER_DIR}/build/calls_check.mjs --out ${calls_check}
    DEPENDS ${MARROW_LESSON_CALLS_SCHEMA} ${MARROW_LESSON_VIEWER_DIR}/build/calls_check.mjs
            ${PROJECT_SOURCE_DIR}/tools/calls/violation.mjs ${CMAKE_CURRENT_LIST_DIR}/build/place.mjs
    COMMENT "Compiling the page's check of the calls' data"
    VERBATIM)
  list(APPEND MARROW_SITE_FILES ${MARROW_LESSON_CALLS_JSON} ${calls_check})
  list(APPEND site_targets lesson_calls)
endif()
# The lesson's experiments (cmake/LessonExperiments.cmake), one file a button.
if(TARGET lesson_experiments)
  marrow_copy_lesson_experiments(${MARROW_SITE_DIR} experiment_files)
  list(APPEND MARROW_SITE_FILES ${experiment_files})
endif()
add_custom_command(
  OUTPUT ${MARROW_SITE_DIR}/sw.js
  COMMAND ${MARROW_NODE} ${CMAKE_CURRENT_LIST_DIR}/build/finish_site.mjs ${MARROW_SITE_DIR}
  DEPENDS ${MARROW_SITE_FILES} ${site_targets} ${CMAKE_CURRENT_LIST_DIR}/build/finish_site.mjs
          ${CMAKE_CURRENT_LIST_DIR}/build/place.mjs
  COMMENT "Making the site's service worker and compressed copies"
  VERBATIM)
add_custom_target(marrow_site ALL DEPENDS ${MARROW_SITE_DIR}/sw.js)

# The site alone: the program's own install rule (bin/marrow.js) is not one.
install(DIRECTORY ${MARROW_SITE_DIR}/ DESTINATION . COMPONENT site)
set(CPACK_GENERATOR ZIP)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL site)
set(CPACK_ARCHIVE_SITE_FILE_NAME Marrow-${PROJECT_VERSION}-web)
set(CPACK_PACKAGE_NAME Marrow)
set(CPACK_PACKAGE_VENDOR "${MARROW_VENDOR}")
set(CPACK_SYSTEM_NAME web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
