#pragma once

#include <cstring>

// The comparison that selection_sort calls, in three forms. Which one a call
// takes follows from the argument types by the rules of overload resolution,
// not from what the author meant.

// Any T with <.
template <class T> bool is_less(T a, T b)
{
    return a < b;
}

// Pointers are ordered by what they point to.
template <class T> bool is_less(T* a, T* b)
{
    return *a < *b;
}

// Character strings are ordered by strcmp.
// For const char* elements all three forms match exactly, with no conversion:
// the first with T = const char*, the pointer form with T = const char, and
// this one. With the conversions equal, a function that is no template wins
// over template specialisations, so this one is called.
// For char* elements both templates match by identity (T = char*, T = char);
// this one needs a qualification conversion to const char*. That ranks as an
// exact match too, but identity counts as a subsequence of any other conversion
// sequence and so as the better one; conversions are compared before anything
// else, so a template is called. Of the two, partial ordering prefers the more
// specialised pointer form, which compares first characters only.
inline bool is_less(const char* a, const char* b)
{
    return std::strcmp(a, b) < 0;
}

// Requires: T copyable.
template <class T> void swap_elements(T& a, T& b)
{
    T temporary = a;
    a = b;
    b = temporary;
}

// Sorts items[0, count) into ascending order by is_less; a count below 2
// leaves items untouched. n(n-1)/2 comparisons, n-1 exchanges.
// Requires: T copyable; is_less(T, T) a strict weak order, without which
// "ascending" means nothing (Bruch's < is none).
template <class T> void selection_sort(T items[], int count)
{
    // Invariant: items[0, i) holds the i smallest elements, in order.
    // (i + 1 < count, not i < count - 1: count - 1 overflows for the least int.)
    for (int i = 0; i + 1 < count; ++i) {
        int min = i;
        for (int j = i + 1; j < count; ++j)
            if (is_less(items[j], items[min]))
                min = j;
        swap_elements(items[min], items[i]);
    }
}
