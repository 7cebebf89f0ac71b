#pragma once

#include <concepts>

// >, <=, >= and != for any T, from T's own < and ==. Each calls that operation
// exactly once. In a namespace of their own, so that they compete with other
// types' operators only where a using-directive or using-declaration brings
// them in.
namespace relational {

// The nested requirements say what a compound requirement ({ x < y } -> ...)
// would, in a form that clang-format leaves readable.
template <class T>
concept less_than_comparable = requires(const T& x, const T& y)
{
    requires std::convertible_to<decltype(x < y), bool>;
};

template <class T>
concept equality_comparable = requires(const T& x, const T& y)
{
    requires std::convertible_to<decltype(x == y), bool>;
};

template <less_than_comparable T> bool operator>(const T& x, const T& y)
{
    return y < x;
}

template <less_than_comparable T> bool operator<=(const T& x, const T& y)
{
    return !(y < x);
}

template <less_than_comparable T> bool operator>=(const T& x, const T& y)
{
    return !(x < y);
}

template <equality_comparable T> bool operator!=(const T& x, const T& y)
{
    return !(x == y);
}

} // namespace relational
