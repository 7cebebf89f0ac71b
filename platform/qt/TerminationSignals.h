#pragma once

#include <functional>
#include <memory>

// Turns SIGTERM and SIGINT into a call of closing on the event loop's thread,
// in the loop's own time: the handler only writes to a pipe that the loop
// watches. Lives as long as the toolkit's application object.
class TerminationSignals
{
public:
    explicit TerminationSignals(std::function<void()> closing);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};
