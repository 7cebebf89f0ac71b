#pragma once

#include "FormDefinition.h"

#include <string>
#include <string_view>

// A form definition as a build compiles it from the designer's file: the
// values that ReadFormDefinition took from it, one after another, for a
// program that should carry neither the file's XML nor the reader of it (the
// browser's module). Each value on a line of its own: a number in decimal; a
// text as its length, ':' and its bytes; an absent value as '~'.

// Whether text is such a form (it starts with the line that names the format).
bool IsCompiledFormDefinition(std::string_view text);

std::string CompileFormDefinition(const FormDefinition& definition);

// Throws std::runtime_error ("cannot be read: ...", and where) if text is not
// a whole compiled form.
FormDefinition ReadCompiledFormDefinition(std::string_view text);
