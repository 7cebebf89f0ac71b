/*
 * Converts text directly, without streams, so no white space is skipped.
 */
#include "conversion/conversions.h"

template <> std::string value_to_string<AnsiString>(AnsiString text)
{
    // Built from a pointer, so the copy ends at the first NUL.
    return text.c_str();
}

template <> AnsiString string_to_value<AnsiString>(std::string text)
{
    return AnsiString(text.c_str());
}

bool string_to_bool(std::string text, bool& ok)
{
    ok = true;
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    // "TRUE" or " true" lands here; only ok tells it from "false".
    ok = false;
    return false;
}
