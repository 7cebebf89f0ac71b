# __builtin_FILE(), which every memo line keeps as the site of the code that
# appended it, named relative to the source tree however the compiler is
# handed a file: absolute (CMake's own paths), or relative to the folder the
# compiler runs in, where ccache's base_dir rewrote them (a build folder
# elsewhere makes ../../<folder>/shell/...). The map is the compiler's own, so
# the program gets the path it names and nothing has to guess at run time.
#
# The compiler's folder: the top of the whole build for Ninja (a parent
# project's, when this one is added by add_subdirectory), the target's own
# build folder for Makefiles. ccache keeps these options as they are and
# hashes them without their values, which suits them: what they make is the
# same in every build folder.
#
# Debug information keeps the paths the compiler resolved (no
# -fdebug-prefix-map): relative to the object's build folder, which DWARF
# records beside them, so gdb finds the sources with no setup.
if(CMAKE_GENERATOR MATCHES "^Ninja")
  set(marrow_compiler_folder ${CMAKE_BINARY_DIR})
else()
  set(marrow_compiler_folder $<TARGET_PROPERTY:BINARY_DIR>)
endif()
add_compile_options("-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/="
                    "-fmacro-prefix-map=$<PATH:RELATIVE_PATH,${PROJECT_SOURCE_DIR},${marrow_compiler_folder}>/=")
