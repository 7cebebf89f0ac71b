#pragma once

#include "FormDefinition.h"

#include <string>
#include <string_view>

// A form definition as the web build compiles it from the designer's file:
// the values that ReadFormDefinition took from it, one after another, for the
// site's program, which carries neither the file's XML nor the reader of it
// (CompiledFormReader.cpp). The text's encoding is not checked again: the
// definition's reader checked it when the build compiled the form. Each value on a line of its own:
// a number in decimal; a text as its length, ':' and its bytes; an absent value as '~'.

// Whether text is such a form (it starts with the line that names the format).
bool IsCompiledFormDefinition(std::string_view text);

std::string CompileFormDefinition(const FormDefinition& definition);

// Throws std::runtime_error ("cannot be read: ...", and where) if text is not
// a whole compiled form.
FormDefinition ReadCompiledFormDefinition(std::string_view text);
