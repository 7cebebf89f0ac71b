#pragma once

// What the benchmarks share whose every iteration runs each of their programs
// once, in a random order, and whose figures are medians of the per-iteration
// values and ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs the benchmarks that add registers, given the number of iterations:
// MARROW_BENCH_PAIRS, 15 unless set.
template <class Add> int RunPaired(int argc, char* argv[], Add add)
{
    const char* pairs = std::getenv("MARROW_BENCH_PAIRS");
    add(pairs != nullptr ? std::max(1, std::atoi(pairs)) : 15);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
