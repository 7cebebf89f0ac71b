#include "shell/runs/relational_operators_run.h"

#include "generic/Bruch.h"
#include "generic/relational_operators.h"

void relational_operators_run()
{
    using namespace relational;

    const Bruch a{1, 2};
    const Bruch b{3, 4};

    [[maybe_unused]] const bool less = a < b;
    [[maybe_unused]] const bool less_or_equal = a <= b;
    [[maybe_unused]] const bool greater = a > b;
    [[maybe_unused]] const bool greater_or_equal = a >= b;
    [[maybe_unused]] const bool equal = a == b;
    // Written as a call, so that the template is what runs. As an expression,
    // a != b has three candidates in C++20 that match equally well: the
    // template, and on Bruch's own == both a != b rewritten as !(a == b) and,
    // reversed, as !(b == a). The rewritten two are no template, and that
    // tie-break comes before the ones that prefer candidates not rewritten or
    // not reversed, which then pick !(a == b): a != b would call Bruch's == on
    // (a, b), and not the template.
    [[maybe_unused]] const bool not_equal = operator!=(a, b);
}
