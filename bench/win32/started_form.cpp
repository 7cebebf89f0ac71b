/*
 * Starts Form1 and ends in Settle, so start-up work is over before a caller's first Seconds
 * reading.
 */
#include "started_form.h"

#include "tests/win32/program_and_system.h"

#include <commctrl.h>

namespace bench {

void StartForm()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    Application->Initialize();
    Application->CreateForm(&Form1);
    Form1->Show();
    HWND form = Hwnd(*Form1);
    SetActiveWindow(form);
    SetFocus(Hwnd(*Form1->Memo1));
    Settle(form);
}

void Settle(HWND window)
{
    ProcessWaitingMessages();
    // Without RDW_INVALIDATE this paints only areas already invalid, so the messages must be
    // handled first.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // GDI batches drawing calls; flushing keeps them inside the measured time.
    GdiFlush();
}

double Seconds()
{
    // Fixed while Windows runs, so queried once.
    static const double frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<double>(value.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

} // namespace bench
