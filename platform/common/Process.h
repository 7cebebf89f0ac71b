#pragma once

// What every backend's entry point does once its toolkit is ready: runs the
// program's WinMain, destroys the forms while the toolkit is still there, and
// gives the process's exit code: WinMain's, or 2 for a start that failed (the
// error was shown in a box).
int RunWinMain();
