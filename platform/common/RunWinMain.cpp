/*
 * Runs the program and hands its exit code to a callback, at once or after the main form closes.
 */
#include "RunWinMain.h"

#include "Forms.h"
#include "MainFormRun.h"
#include "Program.h"

#include <utility>

namespace {

constexpr int start_failed = 2;

} // namespace

void RunWinMain(std::function<void(int exit_code)> ended)
{
    char command_line[] = "";
    const int result = WinMain(nullptr, nullptr, command_line, 0);
    // Owns its captures, since it may run after this function has returned.
    auto end = [result, ended = std::move(ended)] {
        Application->DestroyComponents();
        ended(Application->Failed() ? start_failed : result);
    };
    main_form_run::AfterClose(std::move(end));
}
