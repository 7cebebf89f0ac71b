#include "generic/selection_sort.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// An element that counts what the sort does with it.
struct Counted
{
    static inline int comparisons = 0;
    static inline int assignments = 0;

    int value;

    Counted(int v) : value(v) {}
    Counted(const Counted&) = default;
    Counted& operator=(const Counted& other)
    {
        value = other.value;
        ++assignments;
        return *this;
    }

    friend bool operator<(const Counted& a, const Counted& b)
    {
        ++comparisons;
        return a.value < b.value;
    }
};

struct Run
{
    std::vector<int> before;
    int count;
    std::vector<int> after;
    int comparisons;
    int exchanges;
};

class SelectionSort : public ::testing::TestWithParam<Run>
{
};

TEST_P(SelectionSort, SortsTheFirstCountElements)
{
    const auto& run = GetParam();
    std::vector<Counted> items(run.before.begin(), run.before.end());
    Counted::comparisons = 0;
    Counted::assignments = 0;
    selection_sort(items.data(), run.count);

    std::vector<int> after;
    for (const auto& item : items)
        after.push_back(item.value);
    EXPECT_EQ(after, run.after);
    EXPECT_EQ(Counted::comparisons, run.comparisons);
    // Each exchange assigns twice: from the other element, then from the temporary.
    EXPECT_EQ(Counted::assignments, 2 * run.exchanges);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionSort,
    ::testing::Values(
        // The run's array, 10 comparisons and 4 exchanges.
        Run{{5, 4, 6, 2, 1}, 5, {1, 2, 4, 5, 6}, 10, 4},
        // Counts below 2 touch nothing.
        Run{{3, 1}, 0, {3, 1}, 0, 0}, Run{{3, 1}, 1, {3, 1}, 0, 0}, Run{{3, 1}, -1, {3, 1}, 0, 0},
        Run{{3, 1}, INT_MIN, {3, 1}, 0, 0},
        // In order already: still n-1 exchanges, each of an element with itself.
        Run{{1, 2, 3, 4}, 4, {1, 2, 3, 4}, 6, 3},
        // Equal elements: the first pass selects index 1, giving {1, 2, 1}.
        Run{{2, 1, 1}, 3, {1, 1, 2}, 3, 2},
        // Only the first count elements.
        Run{{9, 8, 7, 1}, 3, {7, 8, 9, 1}, 3, 2},
        Run{{-1, -5, 0, 7, -5}, 5, {-5, -5, -1, 0, 7}, 10, 4}));

TEST(SelectionSort, EqualElementsKeepTheLowestIndexSelected)
{
    // Tagged equal keys: after the first pass of {2, 1a, 1b}, 1a is in front.
    struct Tagged
    {
        int key;
        char tag;
        bool operator<(const Tagged& other) const { return key < other.key; }
    };
    Tagged items[] = {{2, 'x'}, {1, 'a'}, {1, 'b'}};
    selection_sort(items, 3);
    EXPECT_EQ(std::string({items[0].tag, items[1].tag, items[2].tag}), "abx");
}

TEST(SelectionSort, PointersMoveAndTheIntsStayUnchanged)
{
    int five = 5, four = 4, six = 6, two = 2, one = 1;
    int* pointers[] = {&five, &four, &six, &two, &one};
    selection_sort(pointers, 5);

    int* const expected[] = {&one, &two, &four, &five, &six};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pointers[i], expected[i]) << "index " << i;
    EXPECT_EQ(five, 5);
    EXPECT_EQ(four, 4);
    EXPECT_EQ(six, 6);
    EXPECT_EQ(two, 2);
    EXPECT_EQ(one, 1);
}

TEST(SelectionSort, TextsInStrcmpOrder)
{
    const char* texts[] = {"15", "14", "16", "02", "01"};
    selection_sort(texts, 5);
    EXPECT_EQ(std::vector<std::string>(texts, texts + 5),
              (std::vector<std::string>{"01", "02", "14", "15", "16"}));

    // By first character only, "ab" and "aa" would stay in this order.
    const char* same_start[] = {"ab", "aa", "b", "a"};
    selection_sort(same_start, 4);
    EXPECT_EQ(std::vector<std::string>(same_start, same_start + 4),
              (std::vector<std::string>{"a", "aa", "ab", "b"}));
}

TEST(IsLess, EachFormComparesWhatItShould)
{
    EXPECT_TRUE(is_less(1, 2));
    EXPECT_FALSE(is_less(2, 2));

    int small = 1, large = 2;
    // The addresses would order the other way round.
    int* const high_address = &small < &large ? &large : &small;
    int* const low_address = &small < &large ? &small : &large;
    *high_address = 1;
    *low_address = 2;
    EXPECT_TRUE(is_less(high_address, low_address));
    EXPECT_FALSE(is_less(low_address, high_address));

    EXPECT_TRUE(is_less("aa", "ab"));
    EXPECT_FALSE(is_less("ab", "aa"));
    EXPECT_TRUE(is_less("02", "14"));
}

// For const char* all three forms match with no conversion: the plain function
// is of the type bool(const char*, const char*), and each template has a
// specialisation of that very type.
using CompareTexts = bool (*)(const char*, const char*);
static_assert(requires {
    static_cast<CompareTexts>(is_less<const char*>);
    static_cast<CompareTexts>(is_less<const char>);
});

// The form of is_less that selection_sort calls for elements of type E, told by
// what it makes of "ab" and "aa" (the former at the lower address) in either
// order: strcmp sorts the one pair, first characters neither, addresses the other.
template <class E> std::string FormCalledForElementsOf()
{
    char text[] = "ab\0aa";
    const E ab = text, aa = text + 3;
    E forward[] = {ab, aa};
    selection_sort(forward, 2);
    E backward[] = {aa, ab};
    selection_sort(backward, 2);
    const bool forward_swapped = forward[0] == aa, backward_swapped = backward[0] == ab;
    if (forward_swapped && !backward_swapped)
        return "strcmp";
    if (!forward_swapped && !backward_swapped)
        return "first characters";
    if (!forward_swapped && backward_swapped)
        return "addresses";
    return "none of the three";
}

TEST(IsLess, TheFormThatSelectionSortCalls)
{
    // const char*: the plain function, which wins over the templates on a tie.
    EXPECT_EQ(FormCalledForElementsOf<const char*>(), "strcmp");
    // char*: the plain function needs a qualification conversion and loses to
    // the templates' identity; the pointer form wins over the first by partial
    // ordering.
    EXPECT_EQ(FormCalledForElementsOf<char*>(), "first characters");
}

} // namespace
