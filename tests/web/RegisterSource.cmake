# cmake -DNAME=<name> -DINPUT=<file.ui> -DOUTPUT=<file.cpp> -P RegisterSource.cmake
# Writes a C++ source that registers INPUT's text under NAME before main
# (RegisterResource), in the place of the form that the web build compiled
# from it (platform/web/Backend.cmake): the form tests change the
# definition's own text, as on every backend.
file(READ ${INPUT} text)
set(delimiter "source")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds )${delimiter}\", which ends the raw string that holds it")
endif()
file(WRITE ${OUTPUT}.tmp "// Made by tests/web/RegisterSource.cmake from ${INPUT}.
#include <Resources.h>

namespace {
[[maybe_unused]] const bool registered =
    (RegisterResource(\"${NAME}\", R\"${delimiter}(${text})${delimiter}\"), true);
} // namespace
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
