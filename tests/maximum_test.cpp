/*
 * Checks that maximum picks the larger value whichever argument holds it, and that the first
 * argument is returned when neither is less.
 */
#include "generic/maximum.h"

#include <gtest/gtest.h>

namespace {

TEST(Maximum, IntsAndDoubles)
{
    const struct
    {
        int a, b, larger;
    } ints[] = {{2, 3, 3}, {3, 2, 3}, {-1, -2, -1}, {-2, -1, -1}, {0, 0, 0}, {-5, 5, 5}};
    for (const auto& c : ints)
        EXPECT_EQ(maximum(c.a, c.b), c.larger) << c.a << ", " << c.b;

    const struct
    {
        // Exact comparison is right here, as the result is one of the arguments and nothing is
        // computed.
        double a, b, larger;
    } doubles[] = {{4.4, 5.5, 5.5}, {5.5, 4.4, 5.5}, {-0.5, -0.25, -0.25}, {1e300, -1e300, 1e300}};
    for (const auto& c : doubles)
        EXPECT_EQ(maximum(c.a, c.b), c.larger) << c.a << ", " << c.b;
}

// Copies that can be told apart: the key orders, the tag identifies.
struct Tagged
{
    int key;
    char tag;
    // Ignores the tag, so {1, 'x'} and {1, 'y'} tie.
    friend bool operator<(const Tagged& x, const Tagged& y) { return x.key < y.key; }
};

TEST(Maximum, FirstArgumentWinsATie)
{
    EXPECT_EQ(maximum(Tagged{1, 'x'}, Tagged{1, 'y'}).tag, 'x');
    // The swapped pair shows that position decides, not the tag.
    EXPECT_EQ(maximum(Tagged{1, 'y'}, Tagged{1, 'x'}).tag, 'y');
    EXPECT_EQ(maximum(Tagged{1, 'x'}, Tagged{2, 'y'}).tag, 'y');
    EXPECT_EQ(maximum(Tagged{2, 'x'}, Tagged{1, 'y'}).tag, 'x');
}

} // namespace
