#pragma once

// Calls f on each element of [first, last) in order and returns f, which
// carries whatever the calls left in it.
// Requires of Iterator: !=, dereference and post-increment only.
template <class Iterator, class Function>
Function for_each_element(Iterator first, Iterator last, Function f)
{
    while (first != last)
        f(*first++);
    return f;
}
