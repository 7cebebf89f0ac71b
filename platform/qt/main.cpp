// The process's entry point on Linux: answers the command line's questions,
// starts the toolkit, and hands over to the program's WinMain.
#include "Forms.h"
#include "RunWinMain.h"
#include "TerminationSignals.h"
#include "Toolkit.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string program = "marrow";

void PrintHelp()
{
    std::printf("Usage: %s [--help | --version]\n"
                "Marrow teaches C++ function templates: one window with a memo and four\n"
                "buttons, each running a group of exercises whose results are appended to\n"
                "the memo. It needs a display (X11 or Wayland).\n\n"
                "  --help     show this help and exit\n"
                "  --version  show the version and exit\n\n"
                "Any other argument is ignored. Exit status: 0 when the window is closed\n"
                "(also by SIGTERM or SIGINT), 1 when the toolkit cannot start (no display),\n"
                "2 when the program's start-up fails (the error is shown in a box).\n",
                program.c_str());
}

// The whole window, and any box shown over it, closes as its close box does.
void CloseEverything()
{
    while (QWidget* box = QApplication::activeModalWidget()) {
        if (!box->close())
            break;
    }
    if (TForm* form = Application->MainForm())
        form->Close();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0')
        program = argv[0];
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp();
            return EXIT_SUCCESS;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("marrow %s\n", MARROW_VERSION);
            return EXIT_SUCCESS;
        }
    }

    Toolkit toolkit(argc, argv);

    const TerminationSignals termination(CloseEverything);
    // The toolkit's loop blocks: the run has ended when RunWinMain returns.
    int exit_code = EXIT_FAILURE;
    RunWinMain([&exit_code](int code) { exit_code = code; });
    toolkit.SetExitCode(exit_code);
    return exit_code;
}
