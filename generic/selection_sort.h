#pragma once

#include <cstring>

// The comparison that selection_sort calls, in three forms.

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

// Character strings are ordered by strcmp. For const char* elements this form
// and the pointer form match exactly, and the one that is no template wins.
// For char* elements it does not: the pointer form takes char* exactly, this
// one only after a conversion to const char*, so the pointer form is called
// and compares first characters only. Which overload a call picks follows from
// the argument types, not from what the author meant.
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
// Requires: T copyable, is_less(T, T).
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
