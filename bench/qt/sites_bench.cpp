// The cost of the memo lines' sites: queued Button_1_2 clicks handled by the
// program with sites against the same program linked with the layer's twin
// that keeps none (platform/common/no_sites/), each run a process of its own (queued_clicks.cpp):
// the time, and the heap per line.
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

struct Figures
{
    double micros = -1; // negative if the run failed
    double heap_per_line = 0;
};

// What a run reports.
Figures RunOf(const char* program, int clicks, const char* kind)
{
    const std::string command = std::string(program) + " " + std::to_string(clicks) + " " + kind;
    std::FILE* run = popen(command.c_str(), "r");
    if (run == nullptr)
        return {};
    Figures figures;
    if (std::fscanf(run, "%lf %lf", &figures.micros, &figures.heap_per_line) != 2)
        figures.micros = -1;
    if (pclose(run) != 0)
        figures.micros = -1;
    return figures;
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
    std::array<std::vector<double>, programs> heap;
    std::vector<double> ratios;
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), random);
        std::array<Figures, programs> runs{};
        for (std::size_t which : order) {
            runs[which] = RunOf(path[which], clicks, which == sites ? "sites" : "none");
            if (runs[which].micros <= 0) {
                state.SkipWithError("a run failed");
                return;
            }
            millis[which].push_back(runs[which].micros / 1000);
            heap[which].push_back(runs[which].heap_per_line);
        }
        ratios.push_back(runs[sites].micros / runs[no_sites].micros);
    }
    state.counters["sites_ms"] = Median(millis[sites]);
    state.counters["no_sites_ms"] = Median(millis[no_sites]);
    state.counters["sites_over_no_sites"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["sites_heap_B_per_line"] = Median(heap[sites]);
    state.counters["no_sites_heap_B_per_line"] = Median(heap[no_sites]);
}

int Run(int argc, char* argv[])
{
    // 10,000 clicks are 250,000 lines; 2,000 for the null backend, whose
    // toolkit lays out the whole text at each append (a click costs in
    // proportion to the text, a run grows with the square of its clicks).
    return bench::RunPaired(argc, argv, [](int iterations) {
        benchmark::RegisterBenchmark("QueuedClicks", QueuedClicks)
            ->Arg(100)
            ->Arg(2000)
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
