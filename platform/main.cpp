#include "Forms.h"
#include "WinMain.h"

#include <QApplication>
#include <QByteArray>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler toolkit_handler = nullptr;
QStringList held_back;
const char* program = "marrow";

// While the toolkit connects to the display, its messages are held back: if
// that fails, the user gets one clear line instead of a trail of plugin
// diagnostics and an abort.
void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        held_back << qFormatLogMessage(type, context, message);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "%s: no display is reachable (DISPLAY=%s); to run it without one, "
                 "start it as: xvfb-run -a %s\n",
                 program, display.isEmpty() ? "unset" : display.constData(), program);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 0)
        program = argv[0];
    toolkit_handler = qInstallMessageHandler(WhileStarting);
    QApplication toolkit(argc, argv);
    qInstallMessageHandler(toolkit_handler);
    for (const QString& line : held_back)
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    held_back.clear();

    char command_line[] = "";
    const int result = WinMain(nullptr, nullptr, command_line, 0);
    // The forms go before the toolkit does.
    Application->DestroyComponents();
    return result;
}
