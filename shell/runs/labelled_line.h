#pragma once

#include <string>

// Appends label and value as one line of Memo1. Every label is nine characters
// long, so the value begins in the tenth column. The line is the caller's:
// file and line name the call (the builtins, as default arguments, are
// evaluated where the call is written).
void add_labelled_line(const char* label, const std::string& value,
                       const char* file = __builtin_FILE(), int line = __builtin_LINE());
