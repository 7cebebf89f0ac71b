/*
 * Runs the program to its end in one blocking sequence and turns the outcome into an exit code.
 */
#include "Process.h"

#include "Forms.h"
#include "WinMain.h"

namespace {

constexpr int start_failed = 2;

} // namespace

int RunWinMain()
{
    char command_line[] = "";
    const int result = WinMain(nullptr, nullptr, command_line, 0);
    Application->DestroyComponents();
    return Application->Failed() ? start_failed : result;
}
