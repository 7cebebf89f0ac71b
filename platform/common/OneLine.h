#pragma once

#include <string>
#include <string_view>

// The text of one appended line: each line break inside it (CR, LF, CR LF,
// U+2028, U+2029) is shown as the sign U+21B5, so that one append is one line
// and the text stays readable.
std::string OneLine(std::string_view text);

// The same appended to line.
void AppendOneLine(std::string& line, std::string_view text);
