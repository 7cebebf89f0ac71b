#pragma once

// What each backend's run for sites_bench shares: Form1 made, a number of
// Button_1_2 clicks (25 lines each) queued at once and handled, as when the
// user clicks faster than the program runs. Prints the microseconds from the
// first click's posting until the memo holds every line, and the heap's
// growth per line meanwhile (blocks mapped on their own included).
//
// Each run is built twice: with the lines' sites, and linked with the
// layer's twin that keeps none (the floor); its second argument says which
// ("sites" or "none"), and the run checks that it is what it says.
//
//   queued_clicks <clicks> sites|none
#include "shell/MarrowU.h"

#include <MemoLines.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <malloc.h>

namespace bench {

// queue(clicks, lines) posts the clicks and handles them until the memo holds
// lines lines; count() is the lines it holds then.
template <class Queue, class Count>
int QueuedClicks(int argc, char* argv[], Queue queue, Count count)
{
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const bool keeps_sites = argc <= 2 || std::string_view(argv[2]) != "none";
    const int lines = 1 + 25 * clicks;

    malloc_trim(0);
    const struct mallinfo2 heap_before = mallinfo2();
    const auto start = std::chrono::steady_clock::now();
    queue(clicks, lines);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    const struct mallinfo2 heap_after = mallinfo2();
    const double heap_per_line = (static_cast<double>(heap_after.uordblks + heap_after.hblkhd) -
                                  static_cast<double>(heap_before.uordblks + heap_before.hblkhd)) /
                                 (lines - 1);

    if (count() != lines) {
        std::fprintf(stderr, "queued_clicks: %d lines, not %d\n", count(), lines);
        return 1;
    }
    const SiteId last = static_cast<const MemoLines&>(*Form1->Memo1->Lines).SiteOf(lines - 1);
    if ((last != 0) != keeps_sites) {
        std::fprintf(stderr, "queued_clicks: the lines keep %s sites\n",
                     last != 0 ? "their" : "no");
        return 1;
    }
    std::printf("%.0f %.1f\n", took.count(), heap_per_line);
    Application->DestroyComponents();
    return 0;
}

} // namespace bench
