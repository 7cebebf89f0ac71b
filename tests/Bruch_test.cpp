#include "generic/Bruch.h"

#include "generic/maximum.h"
#include "generic/selection_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <limits>
#include <sstream>
#include <string>

namespace {

constexpr std::int32_t max32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t min32 = std::numeric_limits<std::int32_t>::min();

struct Comparison
{
    Bruch left, right;
    bool less, equal;
};

class BruchComparison : public ::testing::TestWithParam<Comparison>
{
};

TEST_P(BruchComparison, CrossMultipliesWithoutNormalising)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.left < c.right, c.less);
    EXPECT_EQ(c.left == c.right, c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BruchComparison,
    ::testing::Values(
        Comparison{{1, 2}, {3, 4}, true, false}, Comparison{{3, 4}, {1, 2}, false, false},
        Comparison{{1, 2}, {2, 4}, false, true}, Comparison{{2, 4}, {1, 2}, false, true},
        // A negative denominator is not moved to the numerator: -2 < 2.
        Comparison{{1, 2}, {1, -2}, true, false}, Comparison{{1, -2}, {1, 2}, false, false},
        // Both negative: the order of the values again.
        Comparison{{1, -2}, {1, -3}, true, false}, Comparison{{2, -4}, {1, -2}, false, true},
        // A zero denominator is not special.
        Comparison{{1, 0}, {2, 0}, false, true}, Comparison{{0, 0}, {7, 3}, false, true},
        Comparison{{7, 3}, {0, 0}, false, true},
        // Products beyond 32 bits compare by their true values; wrapped to 32
        // bits, 2 * max32 would be -2 and the first case would come out false.
        Comparison{{max32, 2}, {max32, 1}, true, false},
        Comparison{{max32, 1}, {max32, 2}, false, false},
        Comparison{{min32, 1}, {max32, 1}, true, false},
        Comparison{{max32, max32}, {min32, min32}, false, true},
        Comparison{{min32, max32}, {max32, min32}, false, false},
        Comparison{{max32, min32}, {1, 1}, false, false},
        Comparison{{min32, min32}, {min32, max32}, true, false}));

// Across denominators of both signs, or with a zero one, < is not the order of
// the values and == no equivalence, so what needs a strict weak order gets none.
TEST(BruchOrder, NoStrictWeakOrderAcrossSignsOrWithAZeroDenominator)
{
    // -1/2 is less than 1/2 in value, not by <, and maximum picks it.
    EXPECT_FALSE((Bruch{1, -2} < Bruch{1, 2}));
    EXPECT_EQ(maximum(Bruch{1, -2}, Bruch{1, 2}).denominator, -2);

    // 0|0 equals both, the two are not equal.
    EXPECT_TRUE((Bruch{0, 0} == Bruch{1, 3}));
    EXPECT_TRUE((Bruch{0, 0} == Bruch{2, 3}));
    EXPECT_FALSE((Bruch{1, 3} == Bruch{2, 3}));

    // A cycle, a < b < c < a: in whatever order a sort leaves the three, one
    // of them stands after a fraction that it is less than.
    const Bruch a{1, 2}, b{1, -1}, c{-2, 1};
    EXPECT_TRUE(a < b && b < c && c < a);
    Bruch items[] = {a, b, c};
    selection_sort(items, 3);
    EXPECT_TRUE(items[2] < items[1] || items[1] < items[0] || items[2] < items[0]);
}

TEST(BruchText, WritesNumeratorBarDenominator)
{
    const std::pair<Bruch, const char*> cases[] = {
        {{1, 2}, "1|2"},   {{3, 4}, "3|4"},   {{0, 5}, "0|5"},
        {{-1, 2}, "-1|2"}, {{1, -2}, "1|-2"}, {{min32, max32}, "-2147483648|2147483647"}};
    for (const auto& [fraction, text] : cases) {
        std::ostringstream out;
        out << fraction;
        EXPECT_EQ(out.str(), text);
    }
}

struct Read
{
    const char* text;
    bool skip_white_space;
    bool fail, eof;
    Bruch fields; // compared only after a successful read
    const char* unread;
};

class BruchRead : public ::testing::TestWithParam<Read>
{
};

TEST_P(BruchRead, ReadsNumberAnyCharacterNumber)
{
    const auto& r = GetParam();
    std::istringstream in(r.text);
    if (!r.skip_white_space)
        in >> std::noskipws;
    Bruch fraction{-99, -99};
    in >> fraction;
    EXPECT_EQ(in.fail(), r.fail);
    EXPECT_EQ(in.eof(), r.eof);
    if (!r.fail) {
        EXPECT_EQ(fraction.numerator, r.fields.numerator);
        EXPECT_EQ(fraction.denominator, r.fields.denominator);
        in.clear();
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), r.unread);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Skipping, BruchRead,
    ::testing::Values(
        Read{"1/2", true, false, true, {1, 2}, ""}, Read{"3/4", true, false, true, {3, 4}, ""},
        Read{"1|2", true, false, true, {1, 2}, ""}, Read{"1x2", true, false, true, {1, 2}, ""},
        Read{"1 / 2", true, false, true, {1, 2}, ""},
        Read{"  1 /\t2", true, false, true, {1, 2}, ""},
        // A blank is skipped, never the separator; a digit can be.
        Read{"3 4 5", true, false, true, {3, 5}, ""}, Read{"1 2", true, true, true, {}, ""},
        Read{"-1/-2", true, false, true, {-1, -2}, ""}, Read{"1-2", true, false, true, {1, 2}, ""},
        Read{"1--2", true, false, true, {1, -2}, ""}, Read{"1/2x", true, false, false, {1, 2}, "x"},
        Read{"1/2 ", true, false, false, {1, 2}, " "}, Read{"einhalb", true, true, false, {}, ""},
        Read{"17", true, true, true, {}, ""}, Read{"1/", true, true, true, {}, ""},
        Read{"1/x", true, true, false, {}, ""}, Read{"", true, true, true, {}, ""},
        Read{"2147483648/1", true, true, false, {}, ""},
        Read{"-2147483648/2147483647", true, false, true, {min32, max32}, ""}));

INSTANTIATE_TEST_SUITE_P(NotSkipping, BruchRead,
                         ::testing::Values(Read{"1/2", false, false, true, {1, 2}, ""},
                                           Read{"1 2", false, false, true, {1, 2}, ""},
                                           Read{"1 / 2", false, true, false, {}, ""},
                                           Read{" 1/2", false, true, false, {}, ""},
                                           Read{"1/ 2", false, true, false, {}, ""}));

TEST(BruchText, WrittenFormReadsBack)
{
    for (const Bruch fraction : {Bruch{1, 2}, Bruch{-7, 0}, Bruch{min32, max32}, Bruch{0, -1}}) {
        std::stringstream text;
        text << fraction;
        Bruch read{};
        text >> read;
        EXPECT_FALSE(text.fail()) << text.str();
        EXPECT_EQ(read.numerator, fraction.numerator);
        EXPECT_EQ(read.denominator, fraction.denominator);
    }
}

// A failed read is no all-or-nothing: each int extraction stores what it
// reached, as the header says.
TEST(BruchText, AFailedReadChangesTheFieldsItReached)
{
    struct Case
    {
        const char* text;
        Bruch after; // read over {5, 6}
    };
    const Case cases[] = {
        {"7/x", {7, 0}},              // the denominator does not convert: 0
        {"x", {0, 6}},                // nor does the numerator; the rest is not reached
        {"7/", {7, 6}},               // the text ends before the denominator
        {"7", {7, 6}},                // ... before the separator
        {"", {5, 6}},                 // nothing reached
        {"2147483648/1", {max32, 6}}, // out of range: the nearest limit
        {"-2147483649/3", {min32, 6}},
        {"7/2147483648", {7, max32}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        Bruch fraction{5, 6};
        in >> fraction;
        EXPECT_TRUE(in.fail()) << c.text;
        EXPECT_EQ(fraction.numerator, c.after.numerator) << c.text;
        EXPECT_EQ(fraction.denominator, c.after.denominator) << c.text;
    }
}

TEST(BruchText, ReadingStopsAtTheFirstFailure)
{
    std::istringstream in("einhalb 3/4");
    Bruch fraction{5, 6};
    in >> fraction;
    ASSERT_TRUE(in.fail());
    // Nothing after the failed numerator was taken from the stream.
    in.clear();
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "einhalb 3/4");
}

} // namespace
