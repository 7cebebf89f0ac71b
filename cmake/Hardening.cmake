# Hardening as Debian builds its packages (dpkg-buildflags, hardening=+all):
# position-independent executables, stack protector, fortified libc calls,
# format-string checks, full RELRO with immediate binding.
#
# Off for the sanitizer and fuzz builds: their runtimes bring their own checks,
# and the fortified calls would hide the accesses they are there to see.
# Off for WebAssembly too (Emscripten): its memory has no executable pages,
# relocations or stack to protect in the native sense, and its linker knows none of them.
option(MARROW_HARDENING "Build with Debian's hardening flags" ON)
if(NOT MARROW_HARDENING OR MARROW_SANITIZE OR MARROW_FUZZ OR EMSCRIPTEN)
  return()
endif()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Without optimisation glibc's checks are not there, and the compiler warns.
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  # MinGW: the PE linker knows no -z, and its executables are relocatable
  # (dynamic base, NX) by default. The stack protector and the fortified calls
  # live in libssp: linked statically, so the program needs no extra DLL.
  string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -l:libssp.a")
  return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
add_link_options(LINKER:-z,relro LINKER:-z,now)
