// The process's entry point on Windows: hands over to the program's WinMain.
// MinGW's runtime calls main also in a program without a console. It does not
// include <windows.h>: the program's WinMain has the layer's own types.
#include "RunWinMain.h"

#include <cstdlib>

int main()
{
    // The message loop blocks: the run has ended when RunWinMain returns.
    int exit_code = EXIT_FAILURE;
    RunWinMain([&exit_code](int code) { exit_code = code; });
    return exit_code;
}
