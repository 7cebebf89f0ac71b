// The process's entry point on the null toolkit: nothing to start; the
// program runs until its form closes, which it does once no input is left.
#include "RunWinMain.h"

int main()
{
    // The toolkit's loop blocks: the run has ended when RunWinMain returns.
    int exit_code = 1;
    RunWinMain([&exit_code](int code) { exit_code = code; });
    return exit_code;
}
