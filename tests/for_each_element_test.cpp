/*
 * Checks that for_each_element calls a function once for each element, in order, and returns that
 * function with the state it has gathered. Recorder serves as the probe: it is passed by value, so
 * the records are read from the returned copy. Further tests cover empty ranges, a plain function
 * pointer and an iterator with the bare minimum of operators.
 */
#include "generic/for_each_element.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

// Records the elements it is called with; its copies carry their records.
struct Recorder
{
    std::vector<int> seen;
    void operator()(int value) { seen.push_back(value); }
};

TEST(ForEachElement, VisitsARawPointerRangeInOrderOnce)
{
    int numbers[] = {3, -1, 0, 7, 7};
    const Recorder result = for_each_element(numbers, numbers + 5, Recorder{});
    EXPECT_EQ(result.seen, (std::vector<int>{3, -1, 0, 7, 7}));
}

TEST(ForEachElement, VisitsContainerIterators)
{
    const std::vector<int> vector{1, 2, 3};
    EXPECT_EQ(for_each_element(vector.begin(), vector.end(), Recorder{}).seen, vector);

    const std::list<int> list{4, 5};
    EXPECT_EQ(for_each_element(list.begin(), list.end(), Recorder{}).seen,
              (std::vector<int>{4, 5}));
}

TEST(ForEachElement, EmptyRangeCallsNothingAndReturnsTheFunctionUnchanged)
{
    std::vector<int> empty;
    // Starts with a record of its own, so that a freshly made Recorder returned in its place would
    // be noticed.
    Recorder before{{42}};
    const Recorder after = for_each_element(empty.begin(), empty.end(), before);
    EXPECT_EQ(after.seen, (std::vector<int>{42}));

    int numbers[] = {1};
    EXPECT_TRUE(for_each_element(numbers, numbers, Recorder{}).seen.empty());
}

TEST(ForEachElement, ThePassedFunctionIsACopy)
{
    int numbers[] = {1, 2};
    Recorder original;
    const Recorder returned = for_each_element(numbers, numbers + 2, original);
    // Only the copy is called, so a caller who needs the records has to use the return value.
    EXPECT_TRUE(original.seen.empty());
    EXPECT_EQ(returned.seen.size(), 2u);
}

// An iterator offering only what the template may use: !=, * and post-increment.
struct MinimalIterator
{
    const int* at;
    friend bool operator!=(MinimalIterator a, MinimalIterator b) { return a.at != b.at; }
    int operator*() const { return *at; }
    // at++ yields the position before the step, so the returned iterator still refers to the
    // element just passed, as post-increment requires.
    MinimalIterator operator++(int) { return MinimalIterator{at++}; }
};

TEST(ForEachElement, NeedsOnlyInequalityDereferenceAndPostIncrement)
{
    const int numbers[] = {8, 9};
    // MinimalIterator has no ==, no pre-increment and no iterator traits, so a template that came
    // to use one of them would no longer compile here.
    const Recorder result =
        for_each_element(MinimalIterator{numbers}, MinimalIterator{numbers + 2}, Recorder{});
    EXPECT_EQ(result.seen, (std::vector<int>{8, 9}));
}

// A plain function carries no state that could be returned, so its calls are counted in a global.
int plain_function_calls = 0;
void plain_function(int)
{
    ++plain_function_calls;
}

TEST(ForEachElement, TakesAPlainFunctionPointer)
{
    int numbers[10]{};
    // Reset here so that repeating the test in the same process counts from 0 again.
    plain_function_calls = 0;
    void (*returned)(int) = for_each_element(numbers, numbers + 10, plain_function);
    EXPECT_EQ(plain_function_calls, 10);
    EXPECT_EQ(returned, &plain_function);
}

} // namespace
