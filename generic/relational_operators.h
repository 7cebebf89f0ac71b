#pragma once

#include <concepts>

// >, <=, >= and != for any T, from T's own < and ==. Each calls that operation
// exactly once. In a namespace of their own, so that ordinary lookup finds
// them only where a using-directive or using-declaration brings them in;
// argument-dependent lookup finds them too, for an argument whose associated
// namespaces include this one (a type declared here, or a specialisation of a
// template with such a type as its argument).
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
