#pragma once

#include <ostream>

// Boost writes a double with 17 significant digits ("1.2344999999999999");
// the lexical-cast run shows it in the general notation with 16. The wrapper
// still goes through boost::lexical_cast, which writes it with this insertion.
// 16 digits do not tell every double apart, 17 do (max_digits10): the text of
// 1.2345 reads back as the same double, that of 0.1 + 0.2 ("0.3") as another.
struct SixteenDigits
{
    double value;
};

inline std::ostream& operator<<(std::ostream& out, SixteenDigits number)
{
    const std::streamsize precision = out.precision(16);
    out << number.value;
    out.precision(precision);
    return out;
}
