// The real program with a form definition that cannot be read: a start that
// fails. Its message box is answered at once and its text written to the
// standard output, for the test that runs this program.
#include "message_box.h"

#include <Resources.h>

#include <cstdio>

namespace {

SeenMessageBox seen;

HHOOK Prepare()
{
    RegisterResource("TFORM1", "not a form");
    message_box_detail::seen = &seen;
    return SetWindowsHookExW(WH_CBT, message_box_detail::Answer, nullptr, GetCurrentThreadId());
}

// Before main, which starts the program.
const HHOOK hook = Prepare();

struct Report
{
    ~Report()
    {
        std::printf("boxes %d error icon %d text: %ls\n", seen.count, seen.error_icon ? 1 : 0,
                    seen.text.c_str());
        std::fflush(stdout);
        UnhookWindowsHookEx(hook);
    }
} report;

} // namespace
