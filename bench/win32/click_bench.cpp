// The Windows click benchmark: Marrow's real Button_1_2 against the plain Win32
// floor, in one process, under the same system (Wine here), on the same
// display. Both end at the same point: the click's messages handled and the
// window painted (RedrawWindow with RDW_UPDATENOW).
//
// The floor is what a competent engineer would write in plain C: a window of
// the form's styles and size, beside it, with a push button and an EDIT of the
// memo's styles, place, size and font (the same font object), under the same
// Common Controls manifest; its button's click appends the same 25 lines the
// cheapest way, one EM_SETSEL to the end and one EM_REPLACESEL of the lines
// joined. Before each subject's clicks its window is made active and its memo
// focused, so that both draw a caret.
//
//   click_bench.exe time <lines> <rounds> <clicks>
//     each round: both subjects in a random order, each memo set to <lines>
//     lines and clicked once off the clock, then <clicks> clicks timed; prints
//     the medians of the per-click times and of the per-round ratios.
//   click_bench.exe memory <marrow|floor> <lines>
//     one subject, clicked until its memo holds <lines> lines; prints the
//     growth of the process's commit charge and working set per line (Wine
//     reports both from the resident set).
#include "started_form.h"
#include "tests/guarded_main.h"
#include "tests/win32/program_and_system.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using bench::Seconds;
using bench::Settle;

// The plain Win32 program: the joined lines go in with one replace.
struct Floor
{
    HWND window = nullptr;
    HWND edit = nullptr;
    HWND button = nullptr;
    std::wstring click_text; // "\r\n" and the click's lines joined by "\r\n"

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
    {
        auto* floor = reinterpret_cast<Floor*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_COMMAND && floor != nullptr &&
            reinterpret_cast<HWND>(lparam) == floor->button && HIWORD(wparam) == BN_CLICKED) {
            const int length = GetWindowTextLengthW(floor->edit);
            SendMessageW(floor->edit, EM_SETSEL, length, length);
            SendMessageW(floor->edit, EM_REPLACESEL, FALSE,
                         reinterpret_cast<LPARAM>(floor->click_text.c_str()));
            return 0;
        }
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }

    // The same client size, memo and button places, styles and font as the form.
    void Make(HWND form, HWND memo, HWND marrow_button)
    {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = Procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        window_class.lpszClassName = L"FloorWindow";
        RegisterClassW(&window_class);
        // The form's styles and size. The form at the screen's top left, the
        // floor to its right: neither covers the other.
        SetWindowPos(form, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT form_rect;
        GetWindowRect(form, &form_rect);
        const int width = form_rect.right - form_rect.left;
        const int height = form_rect.bottom - form_rect.top;
        const int left = form_rect.right;
        window = CreateWindowExW(
            static_cast<DWORD>(GetWindowLongPtrW(form, GWL_EXSTYLE)), L"FloorWindow", L"Floor",
            static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE)) & ~WS_VISIBLE, left,
            form_rect.top, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        const auto place = [form](HWND child) {
            RECT rect;
            GetWindowRect(child, &rect);
            MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
            return rect;
        };
        const RECT memo_rect = place(memo);
        edit = CreateWindowExW(
            WS_EX_CLIENTEDGE, L"EDIT", L"",
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
            memo_rect.left, memo_rect.top, memo_rect.right - memo_rect.left,
            memo_rect.bottom - memo_rect.top, window, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
        SendMessageW(edit, WM_SETFONT, SendMessageW(memo, WM_GETFONT, 0, 0), TRUE);
        const RECT button_rect = place(marrow_button);
        button = CreateWindowExW(
            0, L"BUTTON", L"Button_1_2", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
            button_rect.left, button_rect.top, button_rect.right - button_rect.left,
            button_rect.bottom - button_rect.top, window, nullptr, GetModuleHandleW(nullptr),
            nullptr);
        SendMessageW(button, WM_SETFONT, SendMessageW(marrow_button, WM_GETFONT, 0, 0), TRUE);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }
};

struct Subject
{
    const char* name;
    HWND window;
    HWND edit;
    HWND button;
    std::function<void(const std::wstring&)> set_text;
};

// The subject's window active and its memo focused, as after a user's click
// into the memo: each subject draws its caret.
void Focus(const Subject& subject)
{
    SetActiveWindow(subject.window);
    SetFocus(subject.edit);
    Settle(subject.window);
}

void Click(const Subject& subject)
{
    SendMessageW(subject.button, BM_CLICK, 0, 0);
    Settle(subject.window);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// <lines> lines of the memo, made of the click's own lines.
std::wstring MemoOf(int lines, const std::wstring& click_text)
{
    std::vector<std::wstring> source;
    for (std::size_t at = 2; at < click_text.size();) {
        const std::size_t end = std::min(click_text.find(L"\r\n", at), click_text.size());
        source.push_back(click_text.substr(at, end - at));
        at = end + 2;
    }
    std::wstring text = L"Memo1";
    for (int i = 1; i < lines; ++i)
        text += L"\r\n" + source[static_cast<std::size_t>(i) % source.size()];
    return text;
}

struct Memory
{
    double commit;
    double working_set;
};

Memory MemoryNow()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    return {static_cast<double>(counters.PagefileUsage),
            static_cast<double>(counters.WorkingSetSize)};
}

int Usage()
{
    std::fprintf(stderr, "usage: click_bench time <lines> <rounds> <clicks>\n"
                         "       click_bench memory <marrow|floor> <lines>\n");
    return 2;
}

} // namespace

namespace {

int Run(int argc, char* argv[])
{
    if (argc < 4)
        return Usage();
    const std::string mode = argv[1];
    bench::StartForm();
    HWND form = Hwnd(*Form1);
    HWND memo = Hwnd(*Form1->Memo1);
    HWND marrow_button = Hwnd(*Form1->Button_1_2);

    // The click's lines, as Marrow makes them.
    const int before = GetWindowTextLengthW(memo);
    SendMessageW(marrow_button, BM_CLICK, 0, 0);
    Settle(form);
    Floor floor;
    floor.click_text = WindowText(memo).substr(static_cast<std::size_t>(before));
    floor.Make(form, memo, marrow_button);
    Settle(floor.window);

    std::vector<Subject> subjects{
        {"marrow", form, memo, marrow_button,
         [](const std::wstring& text) { Form1->Memo1->SetText(Utf8(text).c_str()); }},
        {"floor", floor.window, floor.edit, floor.button,
         [&floor](const std::wstring& text) { SetWindowTextW(floor.edit, text.c_str()); }},
    };

    if (mode == "time" && argc == 5) {
        const int lines = std::atoi(argv[2]);
        const int rounds = std::atoi(argv[3]);
        const int clicks = std::atoi(argv[4]);
        const std::wstring text = MemoOf(lines, floor.click_text);
        std::mt19937 random(20261215);
        std::vector<double> times[2];
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            double took[2] = {};
            std::vector<int> order{0, 1};
            std::shuffle(order.begin(), order.end(), random);
            for (const int i : order) {
                const Subject& subject = subjects[static_cast<std::size_t>(i)];
                subject.set_text(text);
                Focus(subject);
                Click(subject); // off the clock: the memo's first click after its text was set
                const double start = Seconds();
                for (int click = 0; click < clicks; ++click)
                    Click(subject);
                took[i] = (Seconds() - start) / clicks;
                times[i].push_back(took[i]);
            }
            ratios.push_back(took[0] / took[1]);
        }
        std::printf("lines %d rounds %d clicks %d: marrow %.3f ms floor %.3f ms ratio %.3f\n",
                    lines, rounds, clicks, Median(times[0]) * 1e3, Median(times[1]) * 1e3,
                    Median(ratios));
    } else if (mode == "memory" && argc == 4) {
        const std::string name = argv[2];
        const int lines = std::atoi(argv[3]);
        const auto found = std::find_if(subjects.begin(), subjects.end(),
                                        [&](const Subject& s) { return name == s.name; });
        if (found == subjects.end())
            return Usage();
        // Both memos start with the one line "Memo1".
        for (Subject& subject : subjects)
            subject.set_text(L"Memo1");
        Settle(form);
        Settle(floor.window);
        Focus(*found);
        const Memory start = MemoryNow();
        int held = 1;
        while (held < lines) {
            Click(*found);
            held += 25;
        }
        const Memory end = MemoryNow();
        std::printf("memory %s lines %d: commit %.1f B/line working set %.1f B/line\n", found->name,
                    held, (end.commit - start.commit) / (held - 1),
                    (end.working_set - start.working_set) / (held - 1));
    } else {
        return Usage();
    }
    std::fflush(stdout);
    DestroyWindow(floor.window);
    Application->DestroyComponents();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("win32_click_bench", [&] { return Run(argc, argv); });
}
