/*
 * Builds the HTML of a window, a memo and a button by joining strings. The functions nest: the
 * markup of memos and buttons can be passed to WindowMarkup as its controls. Attributes, captions
 * and texts are inserted as they come, so a caller passes plain text through Escaped first, and
 * does so once, or its ampersands are escaped twice.
 */
#include "WindowMarkup.h"

namespace {

// An opening tag's attributes after its name.
std::string After(std::string_view attributes)
{
    // The space separates the attributes from the class attribute before them; with none, the tag
    // gets no stray space.
    return attributes.empty() ? std::string() : " " + std::string(attributes);
}

} // namespace

std::string web::Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // Escaping the double quote lets the result stand inside a double-quoted attribute. Single
        // quotes pass unchanged, so a single-quoted attribute would not hold it.
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string web::WindowMarkup(std::string_view frame_attributes,
                              std::string_view caption_attributes, std::string_view caption,
                              std::string_view client_attributes, std::string_view controls)
{
    return "<section class=\"marrow-window\"" + After(frame_attributes) +
           ">\n<div class=\"marrow-titlebar\"><img class=\"marrow-icon\" alt=\"\" "
           "src=\"marrow-32.png\"><h1 class=\"marrow-caption\"" +
           After(caption_attributes) + ">" + std::string(caption) +
           "</h1><button type=\"button\" class=\"marrow-close\" aria-label=\"Close\">"
           "&#x2715;</button></div>\n<div class=\"marrow-client\"" +
           After(client_attributes) + ">\n" + std::string(controls) + "</div>\n</section>";
}

// The parser drops a line break that follows <textarea>: one is put there, so
// that a text that starts with a line break keeps it.
std::string web::MemoMarkup(std::string_view attributes, std::string_view text)
{
    return "<textarea class=\"marrow-memo\"" + After(attributes) +
           " spellcheck=\"false\" autocomplete=\"off\">\n" + std::string(text) + "</textarea>\n";
}

std::string web::ButtonMarkup(std::string_view attributes, std::string_view text)
{
    return "<button type=\"button\" class=\"marrow-button\"" + After(attributes) +
           "><span class=\"marrow-button-text\">" + std::string(text) + "</span></button>\n";
}
