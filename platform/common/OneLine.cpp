#include "OneLine.h"

#include <algorithm>

namespace {

constexpr std::string_view line_separator = "\xE2\x80\xA8";      // U+2028
constexpr std::string_view paragraph_separator = "\xE2\x80\xA9"; // U+2029
constexpr std::string_view shown_break = "\xE2\x86\xB5";         // U+21B5

// The bytes that may start a line break.
bool MayBreak(char c)
{
    return c == '\r' || c == '\n' || c == line_separator[0];
}

// The length of the line break at the start of rest; 0 for none.
std::size_t BreakLength(std::string_view rest)
{
    if (rest.starts_with("\r\n"))
        return 2;
    if (rest[0] == '\r' || rest[0] == '\n')
        return 1;
    if (rest.starts_with(line_separator) || rest.starts_with(paragraph_separator))
        return 3;
    return 0;
}

} // namespace

void AppendOneLine(std::string& line, std::string_view text)
{
    line.reserve(line.size() + text.size());
    // The text between breaks copied whole: most lines have none.
    for (auto at = text.begin(); at != text.end();) {
        const auto next = std::find_if(at, text.end(), MayBreak);
        line.append(at, next);
        if (next == text.end())
            break;
        const std::size_t length =
            BreakLength(text.substr(static_cast<std::size_t>(next - text.begin())));
        if (length == 0) {
            line += *next;
            at = next + 1;
        } else {
            line += shown_break;
            at = next + static_cast<std::ptrdiff_t>(length);
        }
    }
}

std::string OneLine(std::string_view text)
{
    std::string line;
    AppendOneLine(line, text);
    return line;
}
