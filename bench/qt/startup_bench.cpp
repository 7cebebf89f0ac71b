// Whole-process start-up to the first paint of Form1, and the process's peak
// memory: Marrow against the same window written the plain way in Qt.
//
// Each iteration starts every program, one right after the other in a random
// order; the figures are medians of the per-iteration ratios, so that a slow
// moment of the shared machine falls on both sides of a ratio.
#include "paired_runs.h"
#include "tests/guarded_main.h"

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

using bench::Median;

// Marrow against the bare window, and against the bare window that sets the
// same icon.
void StartUntilFirstPaint(benchmark::State& state)
{
    enum { bare, bare_icon, marrow, programs };
    const std::array<const char*, programs> path{BARE_STARTUP, BARE_ICON_STARTUP, MARROW_STARTUP};
    std::array<std::size_t, programs> order{bare, bare_icon, marrow};
    std::mt19937 random(1);
    std::array<std::vector<double>, programs> milliseconds;
    std::array<std::vector<double>, programs> peak_kib;
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), random);
        for (std::size_t which : order) {
            Run run;
            if (!Start(path[which], run)) {
                state.SkipWithError("a program failed to start or to end");
                return;
            }
            milliseconds[which].push_back(run.milliseconds);
            peak_kib[which].push_back(run.peak_kib);
        }
    }
    const auto ratios = [](const std::vector<double>& subject, const std::vector<double>& floor) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < subject.size(); ++i)
            ratios.push_back(subject[i] / floor[i]);
        return Median(ratios);
    };
    const std::array<const char*, programs> names{"bare", "bare_icon", "marrow"};
    for (std::size_t which = 0; which < programs; ++which) {
        state.counters[std::string(names[which]) + "_ms"] = Median(milliseconds[which]);
        state.counters[std::string(names[which]) + "_peak_kib"] = Median(peak_kib[which]);
    }
    state.counters["time_over_bare"] = ratios(milliseconds[marrow], milliseconds[bare]);
    state.counters["time_over_bare_icon"] = ratios(milliseconds[marrow], milliseconds[bare_icon]);
    state.counters["peak_over_bare"] = ratios(peak_kib[marrow], peak_kib[bare]);
    state.counters["peak_over_bare_icon"] = ratios(peak_kib[marrow], peak_kib[bare_icon]);
}

} // namespace

namespace {

int Run(int argc, char* argv[])
{
    return bench::RunPaired(argc, argv, [](int iterations) {
        benchmark::RegisterBenchmark("StartUntilFirstPaint", StartUntilFirstPaint)
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("startup_bench", [&] { return Run(argc, argv); });
}
