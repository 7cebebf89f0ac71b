// Marrow's own start-up, ended at the first paint of Form1: the program's
// WinMain with the real layer and form definition, as the executable runs it.
#include "shell/MarrowU.h"
#include "tests/guarded_main.h"

#include "first_paint.h"

#include <RunWinMain.h>

#include <QApplication>

namespace {

int Run(int argc, char* argv[])
{
    QApplication toolkit(argc, argv);
    QuitAtFirstPaint quit([] { Form1->Close(); });
    int result = 1;
    RunWinMain([&](int exit_code) { result = exit_code; });
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("marrow_startup", [&] { return Run(argc, argv); });
}
