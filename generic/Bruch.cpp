#include "generic/Bruch.h"

#include <istream>
#include <ostream>

namespace {

// In 64 bits the product of two 32-bit fields cannot overflow; where the
// 32-bit product fits, the result is the same.
std::int64_t cross(std::int32_t numerator, std::int32_t denominator)
{
    return std::int64_t{numerator} * denominator;
}

} // namespace

bool operator<(const Bruch& left, const Bruch& right)
{
    return cross(left.numerator, right.denominator) < cross(right.numerator, left.denominator);
}

bool operator==(const Bruch& left, const Bruch& right)
{
    return cross(left.numerator, right.denominator) == cross(right.numerator, left.denominator);
}

std::ostream& operator<<(std::ostream& out, const Bruch& fraction)
{
    return out << fraction.numerator << "|" << fraction.denominator;
}

std::istream& operator>>(std::istream& in, Bruch& fraction)
{
    char separator;
    return in >> fraction.numerator >> separator >> fraction.denominator;
}
