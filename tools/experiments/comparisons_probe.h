#pragma once

#include <vector>

// What Button_1_4's run compares, evaluated again where a runner can see the
// results: the run itself keeps them to itself and appends nothing.
struct ComparisonResult
{
    const char* expression;
    bool value;
};

std::vector<ComparisonResult> CompareFractions();
