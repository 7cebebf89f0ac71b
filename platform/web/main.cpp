// The process's entry point in the page: hands over to the program's WinMain
// and returns at once, leaving the module running in the browser's event
// loop. The run ends when the form closes; the page then says so.
#include "Page.h"
#include "RunWinMain.h"

int main()
{
    RunWinMain([](int exit_code) { marrow_ended(exit_code); });
    return 0;
}
