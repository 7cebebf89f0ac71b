// Whole-process start-up to the first paint of Form1, and the process's peak
// memory: Marrow against the same window written the plain way in Qt.
//
// Each iteration starts both programs, one right after the other in a random
// order; the figures are medians of the per-iteration ratios, so that a slow
// moment of the shared machine falls on both sides of a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Run
{
    double milliseconds = 0;
    double peak_kib = 0;
};

// Starts the program and waits for it to end; false if it could not start or
// failed.
bool Start(const char* program, Run& run)
{
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    char* const argv[] = {const_cast<char*>(program), nullptr};
    if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return false;
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    run = {elapsed.count(), static_cast<double>(usage.ru_maxrss)};
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void StartUntilFirstPaint(benchmark::State& state)
{
    const std::array<const char*, 2> programs{BARE_STARTUP, MARROW_STARTUP};
    std::array<std::size_t, 2> order{0, 1};
    std::mt19937 random(1);
    std::array<std::vector<double>, 2> milliseconds;
    std::array<std::vector<double>, 2> peak_kib;
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), random);
        for (std::size_t which : order) {
            Run run;
            if (!Start(programs[which], run)) {
                state.SkipWithError("a program failed to start or to end");
                return;
            }
            milliseconds[which].push_back(run.milliseconds);
            peak_kib[which].push_back(run.peak_kib);
        }
    }
    std::vector<double> time_ratios;
    std::vector<double> peak_ratios;
    for (std::size_t i = 0; i < milliseconds[0].size(); ++i) {
        time_ratios.push_back(milliseconds[1][i] / milliseconds[0][i]);
        peak_ratios.push_back(peak_kib[1][i] / peak_kib[0][i]);
    }
    state.counters["baseline_ms"] = Median(milliseconds[0]);
    state.counters["marrow_ms"] = Median(milliseconds[1]);
    state.counters["time_ratio"] = Median(time_ratios);
    state.counters["baseline_peak_kib"] = Median(peak_kib[0]);
    state.counters["marrow_peak_kib"] = Median(peak_kib[1]);
    state.counters["peak_ratio"] = Median(peak_ratios);
}

} // namespace

int main(int argc, char* argv[])
{
    // Pairs of runs: MARROW_BENCH_PAIRS, 15 unless set.
    const char* pairs = std::getenv("MARROW_BENCH_PAIRS");
    const int iterations = pairs != nullptr ? std::max(1, std::atoi(pairs)) : 15;
    benchmark::RegisterBenchmark("StartUntilFirstPaint", StartUntilFirstPaint)
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
