# Writes a C++ source holding the bytes of INPUT, registered as resource NAME.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
       bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.
#include <Resources.h>

namespace {

const unsigned char bytes[] = {
    ${bytes}
};

const ResourceRegistration registration{
    \"${NAME}\", std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes)};

} // namespace
")
