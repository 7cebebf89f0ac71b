#pragma once

// The larger of a and b as T's < has it; a when neither is less than the other.
// Requires: T copyable, with <.
template <class T> T maximum(const T& a, const T& b)
{
    return a < b ? b : a;
}
