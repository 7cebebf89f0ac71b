// Every conversion between values and text that the program uses, and the
// fraction's order, checked on arbitrary input against the references in
// reference.h. The input is read as text, and its first bytes as numbers.
#include "conversion/conversions.h"
#include "conversion/sixteen_digits.h"
#include "fuzz/reference.h"
#include "generic/Bruch.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

void require(bool property, const char* what, const std::string& input)
{
    if (!property) {
        std::fprintf(stderr, "property violated: %s; input (%zu bytes): '%s'\n", what, input.size(),
                     input.c_str());
        std::abort();
    }
}

// Equal as the same value: a double's -0 differs from 0, and every NaN of one
// sign is the same.
bool same(std::int32_t left, std::int32_t right)
{
    return left == right;
}

bool same(double left, double right)
{
    if (std::isnan(left) || std::isnan(right))
        return std::isnan(left) && std::isnan(right) && std::signbit(left) == std::signbit(right);
    return std::memcmp(&left, &right, sizeof left) == 0;
}

bool same(const Bruch& left, const Bruch& right)
{
    return left.numerator == right.numerator && left.denominator == right.denominator;
}

// Both rejected, or both accepted with the same value.
template <class T> bool same(const std::optional<T>& left, const std::optional<T>& right)
{
    return left.has_value() == right.has_value() && (!left || same(*left, *right));
}

// string_to_value<T>, with the message of a rejected text checked.
template <class T> std::optional<T> converted(const std::string& text)
{
    try {
        return string_to_value<T>(text);
    } catch (const std::invalid_argument& error) {
        // what() ends at the first NUL of the message.
        const std::string message = "Cannot convert '" + text + "' to int";
        require(error.what() == message.substr(0, message.find('\0')), "the message names the text",
                text);
        return std::nullopt;
    }
}

// boost::lexical_cast<T> from a std::string, with its message checked.
template <class T> std::optional<T> cast(const std::string& text)
{
    try {
        return boost::lexical_cast<T>(text);
    } catch (const boost::bad_lexical_cast& error) {
        require(std::string_view(error.what()) ==
                    "bad lexical cast: source type value could not be interpreted as target",
                "the lexical-cast message", text);
        return std::nullopt;
    }
}

void check_fraction_reader(const std::string& text)
{
    // Fields that a failed extraction must leave as they were.
    constexpr Bruch untouched{12345, -6789};
    for (const bool skips : {true, false}) {
        reference::Reading expected{text, skips};
        Bruch expected_fraction = untouched;
        reference::extract(expected, expected_fraction);

        std::istringstream in(text);
        if (!skips)
            in >> std::noskipws;
        Bruch fraction = untouched;
        in >> fraction;
        const auto consumed = text.size() - static_cast<std::size_t>(in.rdbuf()->in_avail());

        const char* what = skips ? "fraction read as the reference reads it"
                                 : "fraction read as the reference reads it, without skipping";
        require(same(fraction, expected_fraction), what, text);
        require(in.fail() == expected.fail && in.eof() == expected.eof && !in.bad(), what, text);
        require(consumed == expected.at, what, text);
    }
}

void check_text_to_value(const std::string& text)
{
    require(same(converted<int>(text), reference::whole_int(text, true)), "string_to_value<int>",
            text);
    require(same(converted<Bruch>(text), reference::whole_fraction(text, true)),
            "string_to_value<Bruch>", text);
    require(same(converted<double>(text), reference::whole_decimal_double(text, true)),
            "string_to_value<double>", text);

    // boost::lexical_cast switches white-space skipping off, and reads infinity
    // and NaN itself.
    require(same(cast<int>(text), reference::whole_int(text, false)), "lexical_cast<int>", text);
    require(same(cast<Bruch>(text), reference::whole_fraction(text, false)), "lexical_cast<Bruch>",
            text);
    auto expected_double = reference::boost_non_finite(text);
    if (!expected_double)
        expected_double = reference::whole_decimal_double(text, false);
    require(same(cast<double>(text), expected_double), "lexical_cast<double>", text);

    // Exactly "true" or "false"; ok set either way.
    const bool is_true = text == std::string_view("true", 4);
    const bool is_false = text == std::string_view("false", 5);
    bool ok = !(is_true || is_false);
    const bool flag = string_to_bool(text, ok);
    require(flag == is_true && ok == (is_true || is_false), "string_to_bool", text);
}

// The written forms of values taken from the input's first bytes; each text
// is also read back through the readers' checks.
void check_written_forms(const std::uint8_t* data, std::size_t size, const std::string& input)
{
    if (size < 8)
        return;
    Bruch fraction{};
    std::memcpy(&fraction.numerator, data, 4);
    std::memcpy(&fraction.denominator, data + 4, 4);
    const std::int32_t number = fraction.numerator;
    double real = 0;
    std::memcpy(&real, data, 8);
    const bool flag = (data[0] & 1) != 0;
    std::string text = input;
    char* const characters = text.data();

    const std::string int_text = reference::int_text(number);
    const std::string fraction_text = reference::fraction_text(fraction);
    require(value_to_string(number) == int_text, "value_to_string<int>", input);
    require(value_to_string(fraction) == fraction_text, "value_to_string<Bruch>", input);
    require(value_to_string(real) == reference::double_text(real, 6), "value_to_string<double>",
            input);
    require(value_to_string(flag) == (flag ? "true" : "false"), "value_to_string<bool>", input);
    require(value_to_string(characters) == input.c_str(), "value_to_string<char*>", input);

    using boost::lexical_cast;
    require(lexical_cast<std::string>(number) == int_text, "lexical_cast from int", input);
    require(lexical_cast<std::string>(fraction) == fraction_text, "lexical_cast from Bruch", input);
    require(lexical_cast<std::string>(SixteenDigits{real}) == reference::double_text(real, 16),
            "lexical_cast from double, 16 digits", input);
    require(lexical_cast<std::string>(flag) == (flag ? "1" : "0"), "lexical_cast from bool", input);
    require(lexical_cast<std::string>(characters) == input.c_str(), "lexical_cast from char*",
            input);

    // A written fraction reads back to its fields, however it was written.
    const auto read_back = converted<Bruch>(fraction_text);
    require(read_back && same(*read_back, fraction), "a written fraction reads back",
            fraction_text);
    check_fraction_reader(fraction_text);
    check_text_to_value(fraction_text);
    check_text_to_value(int_text);
    check_text_to_value(reference::double_text(real, 17));
}

// < and == on pairs from the first bytes: as 32-bit fields, and as small ones,
// among which equal values and negative denominators are common.
void check_relations(const std::uint8_t* data, std::size_t size, const std::string& input)
{
    const auto check = [&input](const Bruch& left, const Bruch& right) {
        require((left < right) == reference::less(left, right), "<", input);
        require((left == right) == reference::equal(left, right), "==", input);
    };
    if (size >= 4) {
        const auto small = [data](std::size_t at) { return static_cast<std::int8_t>(data[at]); };
        check(Bruch{small(0), small(1)}, Bruch{small(2), small(3)});
    }
    if (size >= 16) {
        Bruch fractions[2];
        std::memcpy(&fractions[0].numerator, data, 4);
        std::memcpy(&fractions[0].denominator, data + 4, 4);
        std::memcpy(&fractions[1].numerator, data + 8, 4);
        std::memcpy(&fractions[1].denominator, data + 12, 4);
        check(fractions[0], fractions[1]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    check_fraction_reader(input);
    check_text_to_value(input);
    check_written_forms(data, size, input);
    check_relations(data, size, input);
    return 0;
}
