# __builtin_FILE(), which every memo line keeps as the site of the code that
# appended it, named relative to the source tree however the compiler is
# handed a file: absolute (CMake's own paths), or relative to the folder the
# compiler runs in, where ccache's base_dir rewrote them (a build folder
# elsewhere makes ../../<folder>/shell/...). The maps are the compiler's own,
# so the program gets the path it names and nothing guesses at run time.
#
# The compiler's folder is the top of the whole build for Ninja (a parent
# project's, when this one is added by add_subdirectory), the target's own
# build folder for Makefiles. ccache takes the shortest relative path from
# that folder as the shell names it ($PWD) or as it is (symbolic links
# resolved) to the file as named or as it is: each has its map, so whichever
# it takes is mapped. ccache hashes these options without their values (what
# they make is the same in every build folder), so a wrong map would not only
# name wrong sites here: its objects would serve every build folder whose
# relative paths are the same.
#
# Debug information keeps the paths the compiler resolved (no
# -fdebug-prefix-map): relative to the object's build folder, which DWARF
# records beside them, so gdb finds the sources with no setup.
file(REAL_PATH ${PROJECT_SOURCE_DIR} marrow_real_source)
file(REAL_PATH ${CMAKE_BINARY_DIR} marrow_real_binary)
if(CMAKE_GENERATOR MATCHES "^Ninja")
  set(marrow_compiler_folders ${CMAKE_BINARY_DIR} ${marrow_real_binary})
else()
  set(marrow_compiler_folders
      $<TARGET_PROPERTY:BINARY_DIR>
      $<PATH:ABSOLUTE_PATH,NORMALIZE,$<PATH:RELATIVE_PATH,$<TARGET_PROPERTY:BINARY_DIR>,${CMAKE_BINARY_DIR}>,${marrow_real_binary}>)
endif()
set(marrow_file_maps "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
foreach(folder IN LISTS marrow_compiler_folders)
  foreach(tree ${PROJECT_SOURCE_DIR} ${marrow_real_source})
    list(APPEND marrow_file_maps "-fmacro-prefix-map=$<PATH:RELATIVE_PATH,${tree},${folder}>/=")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES marrow_file_maps)
add_compile_options(${marrow_file_maps})
