#pragma once

#include <cstdint>
#include <iosfwd>

// A fraction exactly as written: never reduced, sign and zero denominator kept.
struct Bruch
{
    std::int32_t numerator;
    std::int32_t denominator;
};

// Order and equality by cross-multiplication: {p, q} < {r, s} iff p*s < r*q.
bool operator<(const Bruch& left, const Bruch& right);
bool operator==(const Bruch& left, const Bruch& right);

// Text form "numerator|denominator".
std::ostream& operator<<(std::ostream& out, const Bruch& fraction);

// Reads a number, any one character as separator, and a number. Malformed text
// is reported through the stream's state only.
std::istream& operator>>(std::istream& in, Bruch& fraction);
