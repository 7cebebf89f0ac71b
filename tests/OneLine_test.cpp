/*
 * Checks that OneLine replaces each line break in a text by the sign U+21B5 and leaves other
 * characters alone, one table row per test.
 */
#include "OneLine.h"

#include <gtest/gtest.h>

namespace {

struct Text
{
    const char* name;
    std::string given;
    std::string shown;
};

class OneLineOf : public ::testing::TestWithParam<Text>
{
};

TEST_P(OneLineOf, ShowsEachLineBreakAsOneSign)
{
    EXPECT_EQ(OneLine(GetParam().given), GetParam().shown);
}

// The order of the two characters matters: \r\n gives one sign, \n\r two. In UTF-8 the separators
// U+2028 and U+2029 are E2 80 A8 and E2 80 A9, so only the third byte tells them from U+2026, and
// a text that ends after E2 80 must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Breaks, OneLineOf,
    ::testing::Values(Text{"None", "17:      17", "17:      17"}, Text{"Empty", "", ""},
                      Text{"LineFeed", "a\nb", "a\u21B5b"},
                      Text{"CarriageReturn", "a\rb", "a\u21B5b"},
                      Text{"CrLfIsOneBreak", "a\r\nb", "a\u21B5b"},
                      Text{"LfCrIsTwo", "a\n\rb", "a\u21B5\u21B5b"},
                      Text{"LineSeparator", "a\u2028b", "a\u21B5b"},
                      Text{"ParagraphSeparator", "a\u2029b", "a\u21B5b"},
                      Text{"AtBothEnds", "\nab\r\n", "\u21B5ab\u21B5"},
                      // Other characters of the same lead bytes stay as they are.
                      Text{"OtherPunctuation", "a\u2026b\u2030", "a\u2026b\u2030"},
                      Text{"CutSequenceStays", "a\xE2\x80", "a\xE2\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
