# JSON for Modern C++ (Debian's nlohmann-json3-dev, header-only): the layer
# reads the calls' data with it, since it keeps each value's type, which
# Boost's property tree reads as text. Taken the same way in every build, as
# Boost is in a cross build: only its own folder on the include path, never
# the host's /usr/include. Makes the target marrow_json.
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "/usr/include/nlohmann/json.hpp is missing: scripts/install-deps.sh installs nlohmann-json3-dev")
endif()
set(MARROW_JSON_ROOT ${PROJECT_BINARY_DIR}/json-headers)
file(MAKE_DIRECTORY ${MARROW_JSON_ROOT})
file(CREATE_LINK /usr/include/nlohmann ${MARROW_JSON_ROOT}/nlohmann SYMBOLIC)
add_library(marrow_json INTERFACE)
target_include_directories(marrow_json SYSTEM INTERFACE ${MARROW_JSON_ROOT})
