# Boost for a cross build (Windows, the browser): header-only, taken from the
# host's Debian package, with only Boost's own folder on the include path,
# never the host's /usr/include with the host's C library headers. Makes the
# target Boost::headers.
set(MARROW_BOOST_ROOT ${PROJECT_BINARY_DIR}/boost-headers)
file(MAKE_DIRECTORY ${MARROW_BOOST_ROOT})
file(CREATE_LINK /usr/include/boost ${MARROW_BOOST_ROOT}/boost SYMBOLIC)
add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers SYSTEM INTERFACE ${MARROW_BOOST_ROOT})
