#pragma once

#include <string>

// Appends label and value as one line of Memo1. Every label is nine characters
// long, so the value begins in the tenth column.
void add_labelled_line(const char* label, const std::string& value);
