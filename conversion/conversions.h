#pragma once

#include <AnsiString.h>

#include <sstream>
#include <stdexcept>
#include <string>

// Any value with a stream insertion, as the text that a fresh output string
// stream writes for it.
template <class T> std::string value_to_string(T value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

// "true" or "false", whatever a stream's settings would say.
template <> inline std::string value_to_string<bool>(bool flag)
{
    return flag ? "true" : "false";
}

// The characters of text.
template <> std::string value_to_string<AnsiString>(AnsiString text);

// The value of type T that text holds, in T's stream form. The whole text must
// be one value, with whatever T's extraction skips in it allowed: white space in
// front for the standard types, before each part for Bruch ("1 / 2"). Anything
// left over, white space included, makes it throw std::invalid_argument.
template <class T> T string_to_value(std::string text)
{
    std::istringstream stream(text);
    T value{};
    stream >> value;
    if (!stream.fail()) {
        // At the end of the text a position query would fail; an extraction that
        // stopped there has consumed all of it.
        const auto consumed = stream.eof() ? text.size() : static_cast<std::size_t>(stream.tellg());
        if (consumed == text.size())
            return value;
    }
    // "to int" whatever T is: the program prints this message as it stands,
    // so the text is part of its output and is not to be mended here.
    throw std::invalid_argument("Cannot convert '" + text + "' to int");
}

// The characters of text up to its first NUL; never fails.
template <> AnsiString string_to_value<AnsiString>(std::string text);

// true for exactly "true", false for exactly "false"; any other text gives
// false and clears ok.
bool string_to_bool(std::string text, bool& ok);
