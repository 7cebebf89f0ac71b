// What the memo's sites cost on Windows: the program's Button_1_2 clicked as
// the clicks come queued (a user quicker than the program), 25 lines a click,
// until the memo holds <clicks> times 25 lines; timed from the first click to
// the last one's paint. Built twice, with the layer as it is
// (win32_sites_bench) and linked with the sites' twin that keeps none
// (win32_sites_bench_floor); sites_bench.sh runs the two in turns.
//
//   sites_bench.exe <clicks>   prints "<seconds> <CPU seconds>": the time
//   passed, and the process's own time on the processor, which others' load
//   on the machine changes less
#include "started_form.h"
#include "tests/guarded_main.h"
#include "tests/win32/program_and_system.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench::Seconds;
using bench::Settle;

double CpuSeconds()
{
    FILETIME created;
    FILETIME ended;
    FILETIME kernel;
    FILETIME user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>(
                   ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart) *
               1e-7;
    };
    return seconds(kernel) + seconds(user);
}

int Run(int argc, char* argv[])
{
    const int clicks = argc == 2 ? std::atoi(argv[1]) : 0;
    if (clicks <= 0) {
        std::fprintf(stderr, "usage: sites_bench <clicks>\n");
        return 2;
    }
    bench::StartForm();
    HWND form = Hwnd(*Form1);
    HWND button = Hwnd(*Form1->Button_1_2);

    const double start = Seconds();
    const double cpu_start = CpuSeconds();
    for (int click = 0; click < clicks; ++click) {
        // A queue that is full (Windows takes 10,000 posted messages) is
        // emptied first, as the program's loop would.
        if (!PostMessageW(button, BM_CLICK, 0, 0)) {
            ProcessWaitingMessages();
            PostMessageW(button, BM_CLICK, 0, 0);
        }
    }
    Settle(form);
    const double took = Seconds() - start;
    const double cpu = CpuSeconds() - cpu_start;
    const std::wstring text = WindowText(Hwnd(*Form1->Memo1));
    int lines = 1;
    for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos;
         at = text.find(L"\r\n", at + 2))
        ++lines;
    if (lines != 1 + 25 * clicks) {
        std::fprintf(stderr, "sites_bench: %d lines, not %d\n", lines, 1 + 25 * clicks);
        return 1;
    }
    std::printf("%.3f %.3f\n", took, cpu);
    std::fflush(stdout);
    Application->DestroyComponents();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("win32_sites_bench", [&] { return Run(argc, argv); });
}
