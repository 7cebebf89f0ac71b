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
    // Written as a call: as an expression, C++20 rewrites a != b into
    // !(a == b) on Bruch's own == and would never reach the template.
    [[maybe_unused]] const bool not_equal = operator!=(a, b);
}
