#include "Toolkit.h"

#include "StartupMessages.h"

#include <QApplication>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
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

// Qt 6.4's Wayland client can deadlock as it disconnects: its event thread,
// told to stop just after the main thread prepared a read for it, ends
// without cancelling that read, and the frame callbacks' thread then waits for
// it for ever. Nothing of the run is left to lose by then: its windows are
// gone and its exit code is known.
Toolkit::~Toolkit()
{
    constexpr std::chrono::seconds limit{2};
    std::mutex mutex;
    std::condition_variable condition;
    bool ended = false;
    std::optional<std::thread> watchdog;
    try {
        watchdog.emplace([&, code = exit_code_] {
            std::unique_lock lock(mutex);
            if (!condition.wait_for(lock, limit, [&] { return ended; })) {
                std::fprintf(stderr,
                             "%s: the toolkit did not end within %lld s; ending without it\n",
                             program.c_str(), static_cast<long long>(limit.count()));
                std::_Exit(code);
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the teardown goes unwatched, as the toolkit's own.
    }
    application_.reset();
    if (!watchdog)
        return;
    {
        const std::lock_guard lock(mutex);
        ended = true;
    }
    condition.notify_one();
    watchdog->join();
}
