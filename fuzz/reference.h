#pragma once

// What the conversions must do, written without streams so that it shares no
// code with what it checks: the standard's rules for formatted extraction of an
// int and a char, the C library's strtod and printf in the "C" locale, and the
// documented rules of boost::lexical_cast.
#include "generic/Bruch.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

// An input stream over a text: its read position and its state bits.
struct Reading
{
    std::string_view text;
    bool skips_white_space = true;
    std::size_t at = 0;
    bool fail = false;
    bool eof = false;
};

// Formatted extractions as the standard defines them: a sentry (not good: fail;
// white space skipped only when the stream skips it), then for an int an
// optional sign and decimal digits, stored clamped with fail on overflow and as
// 0 with fail when no digit follows; for a char the next character. A failing
// sentry leaves the target untouched.
void extract(Reading& in, std::int32_t& number);
void extract(Reading& in, char& character);
// A number, any one character, a number.
void extract(Reading& in, Bruch& fraction);

// The value that makes up the whole text, as the conversions accept it.
std::optional<std::int32_t> whole_int(std::string_view text, bool skips_white_space);
std::optional<Bruch> whole_fraction(std::string_view text, bool skips_white_space);
// strtod's value when it consumes the whole text in the decimal form that the
// stream reader knows: no hexadecimal, no infinity or NaN, and not beyond the
// largest double (the reader reports overflow; it accepts underflow).
std::optional<double> whole_decimal_double(std::string_view text, bool skips_white_space);
// The texts that boost::lexical_cast<double> takes as infinity or NaN before it
// asks the stream: an optional sign, then "inf", "infinity", "nan" or "nan(...)",
// letters in either case.
std::optional<double> boost_non_finite(std::string_view text);

// {p, q} < {r, s} iff p*s < r*q, exactly: a 64-bit product of two 32-bit
// values cannot overflow.
bool less(const Bruch& left, const Bruch& right);
bool equal(const Bruch& left, const Bruch& right);

// printf's forms in the "C" locale, which the fuzzer never changes.
std::string int_text(std::int32_t number);
std::string fraction_text(const Bruch& fraction);
std::string double_text(double number, int significant_digits);

} // namespace reference
