#pragma once

#include <cstdlib>
#include <memory>

class QApplication;

// The Qt application object, started the way every program on this layer
// needs it: the toolkit's start-up messages held back and, if the start fails,
// followed by one line that says what to do (the process then ends with exit
// code 1); numbers in the "C" form whatever the user's language; the desktop
// entry named, so that a compositor matches the window to it. Its teardown
// is bounded: should the toolkit hang there, the process ends after a few
// seconds all the same, with the exit code given.
class Toolkit
{
public:
    Toolkit(int& argc, char** argv);
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    // The code the process ends with if the toolkit's teardown hangs: the
    // run's own, once it is known.
    void SetExitCode(int code) { exit_code_ = code; }

private:
    std::unique_ptr<QApplication> application_;
    int exit_code_ = EXIT_FAILURE;
};
