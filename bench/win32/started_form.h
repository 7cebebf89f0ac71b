#pragma once

// Form1 started for a benchmark as the program starts it, and the clock and the
// settling that the benchmarks time it with: shared by click_bench and
// sites_bench, so that both measure the same form.
struct HWND__;

namespace bench {

// The common controls, the application and Form1 made and shown, its memo
// focused in its active window (so that it draws a caret), settled.
void StartForm();

// Handles the waiting messages as the program's loop does, then paints the
// window and its children now: where a click's work ends.
void Settle(HWND__* window);

// The performance counter, in seconds.
double Seconds();

} // namespace bench
