// Whole-process start-up to the first paint of Form1, and the process's peak
// memory: Marrow against the same window written the plain way in Qt.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

void StartUntilFirstPaint(benchmark::State& state, const char* program)
{
    double peak_kib = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        char* const argv[] = {const_cast<char*>(program), nullptr};
        if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(elapsed.count());
        peak_kib += static_cast<double>(usage.ru_maxrss);
    }
    state.counters["peak_kib"] = benchmark::Counter(peak_kib, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(StartUntilFirstPaint, baseline, BARE_STARTUP)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(StartUntilFirstPaint, marrow, MARROW_STARTUP)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
