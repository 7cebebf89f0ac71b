// The cost of the memo lines' sites: queued Button_1_2 clicks handled by the
// program with sites against the same program built without them
// (MARROW_NO_LINE_SITES), each run a process of its own (queued_clicks.cpp).
//
// Each iteration runs both, one right after the other in a random order; the
// figure is the median of the per-iteration ratios, so that a slow moment of
// the shared machine falls on both sides of a ratio.
#include "paired_runs.h"
#include "tests/guarded_main.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The microseconds that a run reports; negative if it failed.
double Microseconds(const char* program, int clicks)
{
    const std::string command = std::string(program) + " " + std::to_string(clicks);
    std::FILE* run = popen(command.c_str(), "r");
    if (run == nullptr)
        return -1;
    double micros = -1;
    if (std::fscanf(run, "%lf", &micros) != 1)
        micros = -1;
    return pclose(run) == 0 ? micros : -1;
}

using bench::Median;

void QueuedClicks(benchmark::State& state)
{
    const int clicks = static_cast<int>(state.range(0));
    enum { sites, no_sites, programs };
    const std::array<const char*, programs> path{QUEUED_CLICKS, QUEUED_CLICKS_NO_SITES};
    std::array<std::size_t, programs> order{sites, no_sites};
    std::mt19937 random(static_cast<unsigned>(clicks));
    std::array<std::vector<double>, programs> millis;
    std::vector<double> ratios;
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), random);
        std::array<double, programs> micros{};
        for (std::size_t which : order) {
            micros[which] = Microseconds(path[which], clicks);
            if (micros[which] <= 0) {
                state.SkipWithError("a run failed");
                return;
            }
            millis[which].push_back(micros[which] / 1000);
        }
        ratios.push_back(micros[sites] / micros[no_sites]);
    }
    state.counters["sites_ms"] = Median(millis[sites]);
    state.counters["no_sites_ms"] = Median(millis[no_sites]);
    state.counters["sites_over_no_sites"] = Median(ratios);
}

int Run(int argc, char* argv[])
{
    // 10,000 clicks are 250,000 lines.
    return bench::RunPaired(argc, argv, [](int iterations) {
        benchmark::RegisterBenchmark("QueuedClicks", QueuedClicks)
            ->Arg(100)
            ->Arg(10000)
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("sites_bench", [&] { return Run(argc, argv); });
}
