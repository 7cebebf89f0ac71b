// One run for sites_bench: Form1 shown, then a number of Button_1_2 clicks
// (25 lines each) queued at once and handled, as when the user clicks faster
// than the program runs. Prints the microseconds from the first click's
// posting until the memo holds every line and its appends are closed, and the
// heap's growth per line meanwhile (blocks mapped on their own included).
//
// Built twice: with the lines' sites, and linked with the layer's twin that
// keeps none (the floor); the second argument says which ("sites" or
// "none"), and the run checks that it is what it says.
#include "shell/MarrowU.h"
#include "started_form.h"
#include "tests/guarded_main.h"

#include <MemoLines.h>
#include <QtWidget.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <malloc.h>

namespace {

void PostClick(QWidget* button)
{
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(button, new QMouseEvent(type, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
}

int Run(int argc, char* argv[])
{
    bench::OffscreenUnlessChosen();
    QApplication toolkit(argc, argv);
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const bool keeps_sites = argc <= 2 || std::string_view(argv[2]) != "none";
    bench::StartForm();
    auto* memo = static_cast<QPlainTextEdit*>(QtWidget(*Form1->Memo1));
    const int lines = 1 + 25 * clicks;

    malloc_trim(0);
    const struct mallinfo2 heap_before = mallinfo2();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < clicks; ++i)
        PostClick(QtWidget(*Form1->Button_1_2));
    for (int turn = 0; memo->document()->blockCount() < lines && turn < 1000; ++turn)
        QCoreApplication::processEvents();
    // The appends' batch closes: the memo is laid out and scrolled to its end.
    QCoreApplication::processEvents();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    const struct mallinfo2 heap_after = mallinfo2();
    const double heap_per_line = (static_cast<double>(heap_after.uordblks + heap_after.hblkhd) -
                                  static_cast<double>(heap_before.uordblks + heap_before.hblkhd)) /
                                 (lines - 1);

    if (memo->document()->blockCount() != lines) {
        std::fprintf(stderr, "queued_clicks: %d lines, not %d\n", memo->document()->blockCount(),
                     lines);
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

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("queued_clicks", [&] { return Run(argc, argv); });
}
