/*
 * Copies text byte by byte, putting one visible sign in place of each line break, so other UTF-8
 * sequences pass through unchanged.
 */
#include "OneLine.h"

namespace {

constexpr std::string_view line_separator = "\xE2\x80\xA8";      // U+2028
constexpr std::string_view paragraph_separator = "\xE2\x80\xA9"; // U+2029
constexpr std::string_view shown_break = "\xE2\x86\xB5";         // U+21B5

} // namespace

std::string OneLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        std::size_t length = 0;
        // Tested before the single characters, or "a\r\nb" would get two signs instead of one.
        if (rest.starts_with("\r\n"))
            length = 2;
        else if (rest[0] == '\r' || rest[0] == '\n')
            length = 1;
        else if (rest.starts_with(line_separator) || rest.starts_with(paragraph_separator))
            length = 3;
        // Zero means no break starts here.
        if (length == 0) {
            line += rest[0];
            ++at;
        } else {
            line += shown_break;
            at += length;
        }
    }
    return line;
}
