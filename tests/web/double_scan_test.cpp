// The page's strtod (platform/web/build/DoubleScan.cmake): musl's scanner
// computing in double must still round every reading correctly. The expected
// values are the compiler's own readings of the same text, as hexadecimal
// literals where the text is the hard part.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace {

struct Reading
{
    const char* text;
    double value;
    bool out_of_range;
};

const Reading readings[] = {
    {"2.3", 2.3, false},
    {"0.1", 0.1, false},
    {"1.2345", 1.2345, false},
    {"-17.5e-1", -1.75, false},
    {"0x1.8p1", 3.0, false},
    // Halfway between two doubles: to the even one; a digit past halfway: up.
    {"9007199254740993", 0x1p53, false},
    {"9007199254740995", 0x1.0000000000002p53, false},
    {"1.00000000000000011102230246251565404236316680908203125", 1.0, false},
    {"1.00000000000000011102230246251565404236316680908203126", 0x1.0000000000001p0, false},
    // Just below the least normal double, and the least denormal; out of
    // range where musl's own scanner says so too.
    {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022, true},
    {"4.9406564584124654e-324", 0x0.0000000000001p-1022, false},
    {"2.4703282292062328e-324", 0x0.0000000000001p-1022, false},
    {"2.4703282292062327e-324", 0.0, true},
    {"1e-400", 0.0, true},
    {"1.7976931348623157e308", std::numeric_limits<double>::max(), false},
    {"1.7976931348623159e308", HUGE_VAL, true},
};

TEST(DoubleScan, StrtodRoundsEveryReadingCorrectly)
{
    for (const auto& [text, value, out_of_range] : readings) {
        errno = 0;
        char* end = nullptr;
        const double read = std::strtod(text, &end);
        EXPECT_EQ(read, value) << text;
        EXPECT_EQ(*end, '\0') << text;
        EXPECT_EQ(errno == ERANGE, out_of_range) << text;
    }
}

TEST(DoubleScan, AStreamReadsTheSameDoubles)
{
    for (const auto& reading : readings) {
        if (reading.out_of_range || std::string(reading.text).starts_with("0x"))
            continue;
        std::istringstream stream(reading.text);
        double read = 0;
        stream >> read;
        EXPECT_FALSE(stream.fail()) << reading.text;
        EXPECT_EQ(read, reading.value) << reading.text;
    }
}

TEST(DoubleScan, StrtofRoundsToFloat)
{
    // Halfway between 1 and the next float, then a digit past it.
    EXPECT_EQ(std::strtof("1.000000059604644775390625", nullptr), 1.0F);
    EXPECT_EQ(std::strtof("1.000000059604644775390626", nullptr), 0x1.000002p0F);
    EXPECT_EQ(std::strtof("3.4028235e38", nullptr), std::numeric_limits<float>::max());
}

// What the copy changes, and the witness that this program links it rather
// than the library's scanner: a long double is read at double's precision.
TEST(DoubleScan, StrtoldReadsAtDoublesPrecision)
{
    EXPECT_EQ(std::strtold("0.1", nullptr), static_cast<long double>(0.1));
    EXPECT_NE(static_cast<long double>(0.1), 0.1L);
}

} // namespace
