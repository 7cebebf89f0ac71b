#pragma once

// How the Qt benchmarks that click Form1 start it: on Qt's offscreen platform
// unless the run chose one (scripts/bench.sh runs some under Xvfb), the form
// made and shown as the program does. Shared by click_bench, click_count and
// queued_clicks, so that they measure the same form.
#include "shell/MarrowU.h"

#include <QCoreApplication>

namespace bench {

// Before the QApplication is made.
inline void OffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Form1 made and shown, its first events handled.
inline void StartForm()
{
    Application->CreateForm(&Form1);
    Form1->Show();
    QCoreApplication::processEvents();
}

} // namespace bench
