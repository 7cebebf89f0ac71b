// The reader of form definitions on arbitrary text: it either refuses the text
// with its own kind of message, or gives a definition that a form can be built
// from. What it accepts is checked against a reference that shares no code
// with it: a scan of the tags that knows which closing tag belongs to which
// opening one.
#include "FormDefinition.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool property, const char* what, std::string_view input)
{
    if (!property) {
        std::fprintf(stderr, "property violated: %s; input (%zu bytes): '%.*s'\n", what,
                     input.size(), static_cast<int>(input.size()), input.data());
        std::abort();
    }
}

enum class Tags { Balanced, Mismatched, NotJudged };

bool NameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

// What may follow an element's name in its tag.
bool NameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>';
}

// What holds no tags to the parser, from its opening to its end: a comment,
// a CDATA section, a processing instruction (the XML declaration among them).
// The end is looked for after the opening, as the parser does: "<?>" does not
// end itself.
struct Markup
{
    std::string_view opening;
    std::string_view end;
};
constexpr Markup kSkipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};

// Whether each closing tag names the element it closes. Texts with anything
// this scan does not follow exactly (a document type, a name of unusual
// characters, a tag left open) are not judged.
Tags ScanTags(std::string_view text)
{
    // The parser reads up to the first NUL.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> open;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        const auto* markup =
            std::find_if(std::begin(kSkipped), std::end(kSkipped),
                         [&](const Markup& m) { return rest.starts_with(m.opening); });
        if (markup != std::end(kSkipped)) {
            const auto found = text.find(markup->end, at + markup->opening.size());
            if (found == std::string_view::npos)
                return Tags::NotJudged;
            at = found + markup->end.size();
            continue;
        }
        if (rest.starts_with("<!"))
            return Tags::NotJudged;
        const bool closing = rest.starts_with("</");
        std::size_t end = closing ? 2 : 1;
        while (end < rest.size() && NameCharacter(rest[end]))
            ++end;
        const std::string_view name = rest.substr(closing ? 2 : 1, end - (closing ? 2 : 1));
        // The parser's names take more characters than this scan's: where one
        // goes on past what the scan reads, the tag is not judged.
        if (name.empty() || end == rest.size() || !NameEnd(rest[end]))
            return Tags::NotJudged;
        if (closing) {
            if (open.empty())
                return Tags::NotJudged;
            if (open.back() != name)
                return Tags::Mismatched;
            open.pop_back();
        }
        // To the tag's end, past quoted attribute values. A quote opens a
        // value only after an equals sign; elsewhere (in a name) it is a
        // character like any other.
        char quote = 0;
        bool after_equals = false;
        for (; end < rest.size(); ++end) {
            const char c = rest[end];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (after_equals && (c == '"' || c == '\'')) {
                quote = c;
                after_equals = false;
            } else if (c == '>') {
                break;
            } else if (c == '=') {
                after_equals = true;
            } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                after_equals = false;
            }
        }
        if (end == rest.size())
            return Tags::NotJudged;
        if (!closing && rest[end - 1] != '/')
            open.push_back(name);
        at += end + 1;
    }
    return open.empty() ? Tags::Balanced : Tags::NotJudged;
}

// Whether text is UTF-8, decoded point by point from the encoding's bits (not
// from the reader's table of byte ranges): each point in its shortest form,
// none a surrogate, none past U+10FFFF.
bool WellFormedUtf8(std::string_view text)
{
    constexpr std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x06 ? 2
                                   : (lead >> 4) == 0x0E ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || at + length > text.size())
            return false;
        std::uint32_t point = length == 1 ? lead : lead & (0x7FU >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next >> 6) != 0x02)
                return false;
            point = point << 6 | (next & 0x3FU);
        }
        if (point < shortest[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
            return false;
        at += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FormDefinition definition;
    try {
        definition = ReadFormDefinition(input);
    } catch (const std::runtime_error& error) {
        const std::string_view message = error.what();
        require(message.starts_with("cannot be read: "),
                "a refusal says that the definition cannot be read", input);
        require(message.starts_with("cannot be read: invalid UTF-8") != WellFormedUtf8(input),
                "text refused as not UTF-8 exactly when it is not", input);
        return 0;
    }
    require(WellFormedUtf8(input), "what is accepted is UTF-8", input);
    require(ScanTags(input) != Tags::Mismatched, "a closing tag that names another element refused",
            input);
    require(definition.client_width >= 0 && definition.client_height >= 0,
            "the form's size is not negative", input);
    for (const ControlDefinition& control : definition.controls)
        require(control.width >= 0 && control.height >= 0, "a control's size is not negative",
                input);
    require(definition.pixels_per_inch > 0, "the resolution is positive", input);
    return 0;
}
