/*
 * Parses and prints ints, fractions and doubles by hand, to give expected results for comparison.
 * The extract overloads work on one shared Reading: each passes the sentry, moves the position
 * forward and sets fail or eof, and no code here clears those bits, so one failed part fails the
 * parts after it. The functions for whole texts accept a value only if nothing is left over.
 * Doubles bypass Reading: one function takes decimal forms through strtod, another the words for
 * infinity and NaN.
 */
#include "fuzz/reference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace reference {
namespace {

// The classic locale's white space.
bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The sentry of a formatted extraction.
bool sentry(Reading& in)
{
    // Reaching the end in an earlier extraction is enough to fail the next: after the int in "12"
    // eof is set, so reading a separator fails here.
    if (in.fail || in.eof) {
        in.fail = true;
        return false;
    }
    if (in.skips_white_space) {
        while (in.at < in.text.size() && is_space(in.text[in.at]))
            ++in.at;
        if (in.at == in.text.size()) {
            in.eof = in.fail = true;
            return false;
        }
    }
    return true;
}

// Letters equal ignoring ASCII case; lower holds lower-case letters only.
bool same_letters(std::string_view text, std::string_view lower)
{
    // The sizes are compared first because std::equal takes its length from text alone and would
    // run past a shorter lower.
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(),
                      [](char c, char letter) { return c == letter || c == letter - ('a' - 'A'); });
}

} // namespace

void extract(Reading& in, std::int32_t& number)
{
    if (!sentry(in))
        return;
    const std::string_view text = in.text;
    bool negative = false;
    // The sign is consumed even when no digit follows: "-x" fails with the position on the x.
    if (in.at < text.size() && (text[in.at] == '+' || text[in.at] == '-'))
        negative = text[in.at++] == '-';
    const std::size_t first_digit = in.at;
    // Saturated just past the int range, so that long digit strings stay exact enough.
    constexpr std::int64_t saturated = std::int64_t{1} << 32;
    std::int64_t magnitude = 0;
    // Digits are consumed even after the cap is reached, so the position ends behind the whole
    // number. A step starts from at most 4294967296, and ten times that plus nine is far inside 64
    // bits.
    for (; in.at < text.size() && is_digit(text[in.at]); ++in.at)
        magnitude = std::min(magnitude * 10 + (text[in.at] - '0'), saturated);
    if (in.at == text.size())
        in.eof = true;
    if (in.at == first_digit) {
        in.fail = true;
        number = 0;
        return;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // "-2147483648" just fits, while "2147483648" is stored as 2147483647 with fail set.
    if (value < lowest || value > highest)
        in.fail = true;
    number = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, lowest, highest));
}

void extract(Reading& in, char& character)
{
    if (!sentry(in))
        return;
    // Reached only when white space is not skipped, as the sentry otherwise fails at the end
    // itself.
    if (in.at == in.text.size()) {
        in.eof = in.fail = true;
        return;
    }
    character = in.text[in.at++];
}

void extract(Reading& in, Bruch& fraction)
{
    char separator = '\0';
    // No check is needed between the parts. For "1|" the denominator fails either way, but it
    // stays untouched if white space is skipped and becomes 0 if not.
    extract(in, fraction.numerator);
    extract(in, separator);
    extract(in, fraction.denominator);
}

std::optional<std::int32_t> whole_int(std::string_view text, bool skips_white_space)
{
    Reading in{text, skips_white_space};
    std::int32_t number = 0;
    extract(in, number);
    // Trailing blanks count as left over, so "7 " is refused; eof is not tested because "7" sets
    // it too.
    if (in.fail || in.at != text.size())
        return std::nullopt;
    return number;
}

std::optional<Bruch> whole_fraction(std::string_view text, bool skips_white_space)
{
    Reading in{text, skips_white_space};
    Bruch fraction{};
    extract(in, fraction);
    if (in.fail || in.at != text.size())
        return std::nullopt;
    return fraction;
}

std::optional<double> whole_decimal_double(std::string_view text, bool skips_white_space)
{
    std::size_t at = 0;
    if (skips_white_space)
        while (at < text.size() && is_space(text[at]))
            ++at;
    const std::string_view number = text.substr(at);
    const std::size_t body = !number.empty() && (number[0] == '+' || number[0] == '-') ? 1 : 0;
    // strtod would also skip white space here, and read "inf", "nan" and "0x...".
    if (body == number.size() || !(is_digit(number[body]) || number[body] == '.'))
        return std::nullopt;
    const std::string_view prefix = number.substr(body, 2);
    if (prefix == "0x" || prefix == "0X")
        return std::nullopt;
    // A NUL ends strtod's text early, so such a text is never consumed whole.
    const std::string copy(number);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // A lone "." passes the checks above, but strtod converts nothing and leaves end at the start.
    // "1e999" is consumed whole and refused as infinite.
    if (end != copy.c_str() + copy.size() || std::isinf(value))
        return std::nullopt;
    return value;
}

std::optional<double> boost_non_finite(std::string_view text)
{
    const bool signed_text = !text.empty() && (text[0] == '+' || text[0] == '-');
    const double sign = signed_text && text[0] == '-' ? -1.0 : 1.0;
    const std::string_view word = text.substr(signed_text ? 1 : 0);
    if (word.size() >= 3 && same_letters(word.substr(0, 3), "nan")) {
        const std::string_view rest = word.substr(3);
        // What stands between the parentheses is not checked. copysign is used because multiplying
        // a NaN does not reliably set its sign.
        if (rest.empty() || (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')'))
            return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
        return std::nullopt;
    }
    if (same_letters(word, "inf") || same_letters(word, "infinity"))
        return sign * std::numeric_limits<double>::infinity();
    return std::nullopt;
}

bool less(const Bruch& left, const Bruch& right)
{
    // Widening one factor makes the whole product 64-bit. For 1|2 and 2|3 this compares 3 with 4.
    return std::int64_t{left.numerator} * right.denominator <
           std::int64_t{right.numerator} * left.denominator;
}

bool equal(const Bruch& left, const Bruch& right)
{
    return std::int64_t{left.numerator} * right.denominator ==
           std::int64_t{right.numerator} * left.denominator;
}

std::string int_text(std::int32_t number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    return text;
}

std::string fraction_text(const Bruch& fraction)
{
    // Two numbers of up to 11 characters, the bar and the NUL need 24.
    char text[32];
    std::snprintf(text, sizeof text, "%d|%d", fraction.numerator, fraction.denominator);
    return text;
}

std::string double_text(double number, int significant_digits)
{
    // The text needs at most seven characters beyond the digits, for sign, point and an exponent
    // such as e-308; snprintf cuts anything past 63.
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", significant_digits, number);
    return text;
}

} // namespace reference
