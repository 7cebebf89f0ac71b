// The process's entry point on Windows: hands over to the program's WinMain.
// MinGW's runtime calls main also in a program without a console. It does not
// include <windows.h>: the program's WinMain has the layer's own types.
#include "Forms.h"
#include "WinMain.h"

namespace {

// The process's exit code besides WinMain's own: the start failed (the error
// was shown in a box).
constexpr int start_failed = 2;

} // namespace

int main()
{
    char command_line[] = "";
    const int result = WinMain(nullptr, nullptr, command_line, 0);
    // The forms go before the process does.
    Application->DestroyComponents();
    return Application->Failed() ? start_failed : result;
}
