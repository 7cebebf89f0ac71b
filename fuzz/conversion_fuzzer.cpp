// Properties of the fraction's stream form and of string_to_value, checked on
// arbitrary text.
#include "conversion/conversions.h"
#include "generic/Bruch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

void require(bool property, const char* what, const std::string& text)
{
    if (!property) {
        std::fprintf(stderr, "property violated: %s; text (%zu bytes): '%s'\n", what, text.size(),
                     text.c_str());
        std::abort();
    }
}

bool is_stream_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// What string_to_value<int> must accept, written without streams: optional
// leading white space, an optional sign, digits, in range, nothing after.
std::optional<int> reference_int(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && is_stream_space(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const std::size_t first_digit = at;
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (magnitude <= INT32_MAX + std::int64_t{1})
            magnitude = magnitude * 10 + (text[at] - '0');
    if (at == first_digit || at != text.size())
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

template <class T> std::optional<T> converted(const std::string& text)
{
    try {
        return string_to_value<T>(text);
    } catch (const std::invalid_argument& error) {
        require(error.what() == "Cannot convert '" + text + "' to int" ||
                    text.find('\0') != std::string::npos,
                "the message names the text", text);
        return std::nullopt;
    }
}

void check_fraction_round_trip(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return;
    Bruch written{};
    std::memcpy(&written.numerator, data, 4);
    std::memcpy(&written.denominator, data + 4, 4);
    std::ostringstream out;
    out << written;
    std::istringstream in(out.str());
    Bruch read{};
    in >> read;
    require(!in.fail() && in.eof(), "a written fraction reads back", out.str());
    require(read.numerator == written.numerator && read.denominator == written.denominator,
            "a written fraction reads back to the same fields", out.str());
    require(read == written && !(read < written), "a fraction equals itself", out.str());
}

void check_text(const std::string& text)
{
    // The reader never throws, whatever the stream's white-space setting.
    for (const bool skip : {true, false}) {
        std::istringstream in(text);
        if (!skip)
            in >> std::noskipws;
        Bruch fraction{};
        in >> fraction;
    }

    const auto as_int = converted<int>(text);
    const auto expected = reference_int(text);
    require(as_int.has_value() == expected.has_value(), "int acceptance matches the reference",
            text);
    if (as_int)
        require(*as_int == *expected, "int value matches the reference", text);

    if (const auto as_fraction = converted<Bruch>(text)) {
        const auto again = converted<Bruch>(value_to_string(*as_fraction));
        require(again && again->numerator == as_fraction->numerator &&
                    again->denominator == as_fraction->denominator,
                "an accepted fraction's text reads back", text);
    }

    if (const auto as_double = converted<double>(text)) {
        char* end = nullptr;
        const double reference = std::strtod(text.c_str(), &end);
        require(*end == '\0' && reference == *as_double, "an accepted double is strtod's value",
                text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check_fraction_round_trip(data, size);
    check_text(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
