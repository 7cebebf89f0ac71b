#pragma once

#include <functional>

// The main form's run, from TApplication::Run to the form's close. Where the
// platform runs the loop (a browser page), Run returns before the form has
// closed, and the end of the program (RunWinMain) waits for the close.
namespace main_form_run {

void Started();
// Runs what waits for the close, if anything does.
void Closed();
// Calls then once the main form has closed: at once, unless it still runs.
void AfterClose(std::function<void()> then);

} // namespace main_form_run
