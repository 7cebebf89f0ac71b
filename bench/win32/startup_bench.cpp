// The start-up's memory: Marrow's executable against the plain Win32 program
// (plain_startup.cpp), each started as a process of its own, in pairs in a
// random order. A subject is measured once its window is shown and its first
// messages handled (WaitForInputIdle, then until the process stays idle): its
// working set and peak working set, then it is closed.
//
//   startup_bench.exe <pairs> <marrow.exe> <plain.exe>
//     prints each subject's median and the median of the per-pair ratios, with
//     their smallest and largest.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Memory
{
    double working_set = 0;
    double peak = 0;
};

BOOL CALLBACK CloseWindowOf(HWND hwnd, LPARAM process_id)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == static_cast<DWORD>(process_id) && IsWindowVisible(hwnd))
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

BOOL CALLBACK FindShown(HWND hwnd, LPARAM found)
{
    auto* wanted = reinterpret_cast<std::pair<DWORD, bool>*>(found);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == wanted->first && IsWindowVisible(hwnd))
        wanted->second = true;
    return !wanted->second;
}

// One start of `exe`, measured after its first paint; false if it never showed
// a window.
bool Measure(const std::wstring& exe, Memory& memory)
{
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    std::pair<DWORD, bool> shown{process.dwProcessId, false};
    for (int wait = 0; wait < 200 && !shown.second; ++wait) {
        WaitForInputIdle(process.hProcess, 100);
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&shown));
        if (!shown.second)
            Sleep(50);
    }
    // Painted and settled: idle at two looks a while apart.
    Sleep(300);
    WaitForInputIdle(process.hProcess, 5000);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    const bool measured =
        shown.second && GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters);
    memory = {static_cast<double>(counters.WorkingSetSize),
              static_cast<double>(counters.PeakWorkingSetSize)};
    EnumWindows(CloseWindowOf, static_cast<LPARAM>(process.dwProcessId));
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return measured;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A path as Windows names it: one of the Unix side on Wine's drive Z:.
std::wstring WindowsPath(const char* path)
{
    std::wstring wide = path[0] == '/' ? L"Z:" : L"";
    for (; *path != '\0'; ++path)
        wide += *path == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*path));
    return wide;
}

void Print(const char* what, const std::vector<double>& marrow, const std::vector<double>& plain)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < marrow.size(); ++i)
        ratios.push_back(marrow[i] / plain[i]);
    std::printf("start-up %s: marrow %.0f KiB plain %.0f KiB ratio %.3f (%.3f to %.3f)\n", what,
                Median(marrow) / 1024, Median(plain) / 1024, Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: startup_bench <pairs> <marrow.exe> <plain.exe>\n");
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    const std::wstring exes[2] = {WindowsPath(argv[2]), WindowsPath(argv[3])};
    std::vector<double> working_set[2];
    std::vector<double> peak[2];
    std::mt19937 random(20270103);
    for (int pair = 0; pair < pairs; ++pair) {
        int order[2] = {0, 1};
        std::shuffle(std::begin(order), std::end(order), random);
        for (const int i : order) {
            Memory memory;
            if (!Measure(exes[i], memory)) {
                std::fprintf(stderr, "startup_bench: %s showed no window\n", argv[2 + i]);
                return 1;
            }
            working_set[i].push_back(memory.working_set);
            peak[i].push_back(memory.peak);
        }
    }
    std::printf("start-up pairs %d\n", pairs);
    Print("working set", working_set[0], working_set[1]);
    Print("peak working set", peak[0], peak[1]);
    std::fflush(stdout);
    return 0;
}
