/*
 * Carries SIGTERM and SIGINT from the signal handler to the Qt event loop through a pipe, whose
 * read end a notifier drains before it runs the callback. The write end is a global, set before
 * the handlers are installed and reset after they are removed, so one object at a time can be
 * served.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

int write_end = -1;

extern "C" void Signalled(int)
{
    // The signal may interrupt code that is about to read errno, which write can change.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request to close; nothing is lost.
    [[maybe_unused]] const auto written = ::write(write_end, &byte, 1);
    errno = saved;
}

} // namespace

struct TerminationSignals::Watch
{
    std::array<int, 2> pipe{-1, -1};
    QSocketNotifier* notifier = nullptr;
};

TerminationSignals::TerminationSignals(std::function<void()> closing)
    : watch_(std::make_unique<Watch>())
{
    // Non-blocking, so that a full pipe cannot stall the handler and the draining loop ends at an
    // empty pipe instead of waiting.
    if (::pipe2(watch_->pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("the pipe for termination signals cannot be made");
    write_end = watch_->pipe[1];
    const int read_end = watch_->pipe[0];
    watch_->notifier = new QSocketNotifier(read_end, QSocketNotifier::Read);
    QObject::connect(watch_->notifier, &QSocketNotifier::activated, watch_->notifier,
                     [read_end, closing = std::move(closing)] {
                         char bytes[16];
                         while (::read(read_end, bytes, sizeof bytes) > 0) {
                         }
                         closing();
                     });
    struct sigaction action = {};
    action.sa_handler = Signalled;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    write_end = -1;
    delete watch_->notifier;
    ::close(watch_->pipe[0]);
    ::close(watch_->pipe[1]);
}
