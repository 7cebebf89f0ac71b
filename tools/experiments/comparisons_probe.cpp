#include "comparisons_probe.h"

#include "generic/Bruch.h"
#include "generic/relational_operators.h"

// The expressions of shell/runs/relational_operators_run.cpp, written as it
// writes them and compiled against the same (patched) headers, so that each
// takes whatever operator the compiler chooses there.
std::vector<ComparisonResult> CompareFractions()
{
    using namespace relational;

    const Bruch a{1, 2};
    const Bruch b{3, 4};
    return {{"a < b", a < b},   {"a <= b", a <= b}, {"a > b", a > b},
            {"a >= b", a >= b}, {"a == b", a == b}, {"operator!=(a, b)", operator!=(a, b)}};
}
