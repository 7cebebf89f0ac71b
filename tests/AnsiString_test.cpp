/*
 * Checks the string class's construction and concatenation and the decimal text of ints, the
 * limits included.
 */
#include "AnsiString.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(AnsiString, CopiesUpToTheTerminator)
{
    EXPECT_TRUE(AnsiString().IsEmpty());
    EXPECT_STREQ(AnsiString().c_str(), "");
    EXPECT_STREQ(AnsiString(nullptr).c_str(), "");
    EXPECT_EQ(AnsiString("hello w").Length(), 7);
    // The string holds five characters with a NUL as the third, so only "ab" is copied.
    EXPECT_EQ(AnsiString(std::string("ab\0cd", 5).c_str()).Length(), 2);
}

TEST(AnsiString, Concatenates)
{
    const AnsiString label("17:      ");
    EXPECT_STREQ((label + "17").c_str(), "17:      17");
    EXPECT_STREQ(label.c_str(), "17:      ");
    AnsiString text("a");
    // Appending a string to itself must read the old text in full although the target is changing.
    text += text;
    EXPECT_EQ(text, AnsiString("aa"));
}

TEST(IntToStr, SignedDecimal)
{
    // INT_MIN has no positive counterpart in int, so negating it first would overflow.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {17, "17"}, {-1, "-1"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases)
        EXPECT_STREQ(IntToStr(value).c_str(), text);
}

} // namespace
