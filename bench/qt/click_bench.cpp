// One Button_1_2 click until its lines are painted, through the real button and
// the real layer, against the floors of click_subjects.h: a plain Qt program's
// click making the same 25 lines with the lesson's code, and appends of the 25
// lines as given, to a widget configured as the memo; at several memo sizes.
// And the memo's memory per line, with lines arriving 25 per turn of the event
// loop.
//
// Each iteration measures every subject once, in a random order; the figures
// are medians of the per-iteration ratios, so that a slow moment of the shared
// machine falls on both sides of a ratio.
#include "click_subjects.h"
#include "tests/guarded_main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

using bench::Subject;

bench::Stage* stage = nullptr;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// Per subject, one value per iteration.
using Samples = std::array<std::vector<double>, bench::subjects.size()>;

std::vector<double>& Of(Samples& samples, Subject subject)
{
    return samples[static_cast<std::size_t>(subject)];
}

std::vector<double> Ratios(const std::vector<double>& subject, const std::vector<double>& floor)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < subject.size() && i < floor.size(); ++i)
        if (floor[i] > 0) // a sanitizer's allocator reports no heap at all
            ratios.push_back(subject[i] / floor[i]);
    return ratios;
}

// Reports each subject's median (<subject><unit>), and the median ratio to each
// floor of Marrow (<what>over_<floor>) and of the layer alone
// (<what>layer_over_<floor>).
void Report(benchmark::State& state, Samples& samples, const std::string& what,
            const std::string& unit)
{
    for (Subject subject : bench::subjects)
        state.counters[bench::Name(subject) + unit] = Median(Of(samples, subject));
    for (Subject floor : bench::floors)
        state.counters[what + "over_" + bench::Name(floor)] =
            Median(Ratios(Of(samples, Subject::marrow), Of(samples, floor)));
    for (Subject floor : bench::layer_floors)
        state.counters[what + "layer_over_" + bench::Name(floor)] =
            Median(Ratios(Of(samples, Subject::layer), Of(samples, floor)));
}

void Click(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    stage->Fill(lines);
    std::mt19937 random(static_cast<unsigned>(lines));
    auto order = bench::subjects;
    // One click of each, unmeasured: the first click lays out and paints what
    // the later ones find ready (glyph caches, the run's first allocations).
    // Checked to append the click's lines, so that no subject does less.
    for (Subject subject : order) {
        if (!stage->CheckedClick(subject)) {
            state.SkipWithError(
                (bench::Name(subject) + " did not paint the click's lines").c_str());
            return;
        }
        bench::TrimTo(stage->Memo(subject), lines);
    }
    Samples micros;
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), random);
        for (Subject subject : order) {
            const auto start = std::chrono::steady_clock::now();
            if (!stage->Click(subject)) {
                state.SkipWithError("the memo never painted");
                return;
            }
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            Of(micros, subject).push_back(took.count());
            bench::TrimTo(stage->Memo(subject), lines);
        }
    }
    Report(state, micros, "", "_us");
}

// Bytes in use: the heap including blocks mapped on their own (which hold a
// large document's text), and the process's resident memory.
struct Footprint
{
    double heap = 0;
    double resident = 0;
};

Footprint Now()
{
    const struct mallinfo2 heap = mallinfo2();
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return {static_cast<double>(heap.uordblks + heap.hblkhd),
            static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))};
}

// Bytes per line of the memo after `count` lines arrived 25 per click, each
// click painted before the next, on a memo holding only its first line.
bool PerLine(Subject subject, int count, Footprint& per_line)
{
    stage->Reset(subject);
    malloc_trim(0);
    const Footprint before = Now();
    for (int added = 0; added < count; added += 25)
        if (!stage->Click(subject))
            return false;
    const Footprint after = Now();
    per_line = {(after.heap - before.heap) / count, (after.resident - before.resident) / count};
    stage->Reset(subject);
    malloc_trim(0);
    return true;
}

void MemoryPerLine(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(static_cast<unsigned>(count));
    auto order = bench::subjects;
    Samples heap;
    Samples resident;
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), random);
        for (Subject subject : order) {
            Footprint per_line;
            if (!PerLine(subject, count, per_line)) {
                state.SkipWithError("the memo never painted");
                return;
            }
            Of(heap, subject).push_back(per_line.heap);
            Of(resident, subject).push_back(per_line.resident);
        }
    }
    Report(state, heap, "heap_", "_heap_B");
    Report(state, resident, "resident_", "_resident_B");
}

} // namespace

BENCHMARK(Click)->Arg(25)->Arg(2500)->Arg(25000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryPerLine)->Arg(2500)->Arg(250000)->Iterations(3)->Unit(benchmark::kSecond);

namespace {

int Run(int argc, char* argv[])
{
    bench::OffscreenUnlessChosen();
    QApplication toolkit(argc, argv);
    bench::Stage on_stage;
    stage = &on_stage;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("click_bench", [&] { return Run(argc, argv); });
}
