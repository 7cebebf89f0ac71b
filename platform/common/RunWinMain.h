#pragma once

#include <functional>

// What every backend's entry point does once its toolkit is ready: runs the
// program's WinMain and, when its run has ended (at once where Run blocks,
// when the form closes where it does not), destroys the forms while the
// toolkit is still there and calls ended with the process's exit code:
// WinMain's, or 2 for a start that failed (the error was shown in a box).
void RunWinMain(std::function<void(int exit_code)> ended);
