# cmake -DNAME=<name> -DINPUT=<file> -DOUTPUT=<file.cpp> -P EmbedResource.cmake
# Writes a C++ source that holds INPUT's bytes and registers them as the
# embedded resource NAME before main (platform/common/EmbeddedResources.cpp).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
"// Made by cmake/EmbedResource.cmake from ${INPUT}.
#include <cstddef>

namespace embedded {
bool Register(const char* name, const unsigned char* data, std::size_t size);
}

namespace {
const unsigned char data[${size} + 1] = {
${bytes}0};
[[maybe_unused]] const bool registered = embedded::Register(\"${NAME}\", data, ${size});
} // namespace
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
