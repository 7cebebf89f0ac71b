// The process's entry point on Windows: hands over to the program's WinMain.
// MinGW's runtime calls main also in a program without a console. It does not
// include <windows.h>: the program's WinMain has the layer's own types.
#include "Process.h"

int main()
{
    return RunWinMain();
}
