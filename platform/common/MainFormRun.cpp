/*
 * Holds one callback until the main form closes, or calls it at once when no run is under way.
 */
#include "MainFormRun.h"

#include <utility>

namespace main_form_run {

namespace {

bool running = false;
std::function<void()> waiting;

} // namespace

void Started()
{
    running = true;
}

void Closed()
{
    running = false;
    // Emptied before the call, so the callback runs once.
    if (waiting)
        std::exchange(waiting, nullptr)();
}

void AfterClose(std::function<void()> then)
{
    if (running)
        waiting = std::move(then);
    else
        then();
}

} // namespace main_form_run
