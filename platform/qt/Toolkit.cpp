#include "Toolkit.h"

#include "StartupMessages.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> held_back;
std::string program = "marrow";

void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    held_back.push_back(qFormatLogMessage(type, context, message).toStdString());
    if (type != QtFatalMsg)
        return;
    for (const std::string& line : held_back)
        std::fprintf(stderr, "%s\n", line.c_str());
    const DisplayEnvironment environment{qEnvironmentVariable("DISPLAY").toStdString(),
                                         qEnvironmentVariable("WAYLAND_DISPLAY").toStdString()};
    std::fprintf(stderr, "%s\n", StartupAdvice(held_back, environment, program).c_str());
    std::_Exit(EXIT_FAILURE);
}

} // namespace

Toolkit::Toolkit(int& argc, char** argv)
{
    if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0')
        program = argv[0];
    const QtMessageHandler toolkit_handler = qInstallMessageHandler(WhileStarting);
    application_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(toolkit_handler);
    for (const std::string& line : held_back)
        std::fprintf(stderr, "%s\n", line.c_str());
    held_back.clear();
    // The toolkit took the locale from the environment; the C library's number
    // formatting, which the conversions rely on, stays in the "C" form.
    std::setlocale(LC_NUMERIC, "C");
    QGuiApplication::setDesktopFileName("marrow");
}

Toolkit::~Toolkit() = default;
