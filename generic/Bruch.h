#pragma once

#include <cstdint>
#include <iosfwd>

// A fraction exactly as written: never reduced, sign and zero denominator kept.
struct Bruch
{
    std::int32_t numerator;
    std::int32_t denominator;
};

// Order and equality by cross-multiplication: {p, q} < {r, s} iff p*s < r*q,
// and == likewise. Where the two denominators have the same sign, < is the
// order of the values; where their signs differ, the reverse (1|-2 < 1|2 is
// false); with a zero denominator, neither (0|0 equals both 1|3 and 2|3). So on
// all fractions < is no strict weak order and == no equivalence: what requires
// them, as selection_sort and maximum do, orders fractions by value only where
// their denominators are all positive or all negative.
bool operator<(const Bruch& left, const Bruch& right);
bool operator==(const Bruch& left, const Bruch& right);

// Text form "numerator|denominator".
std::ostream& operator<<(std::ostream& out, const Bruch& fraction);

// Reads a number, one character as separator, and a number: three formatted
// extractions, each of which first skips white space if the stream does (its
// default). So blanks may stand before each part, but a blank is never the
// separator, while a digit can be: "1 / 2" reads 1|2, "3 4 5" reads 3|5, and
// "1 2" fails. On a stream that skips nothing (boost::lexical_cast's), a blank
// right after the numerator is the separator, and "1 2" reads 1|2. Malformed
// text sets the stream's fail state and may change the fraction in part, as
// each extraction of an int does: a number read before the failure is kept,
// a number that does not convert is stored as 0 and one out of range as the
// nearest limit, and a part not reached keeps its value ("7/x" over 5|6
// leaves 7|0).
std::istream& operator>>(std::istream& in, Bruch& fraction);
