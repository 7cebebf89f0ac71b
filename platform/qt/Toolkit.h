#pragma once

#include <memory>

class QApplication;

// The Qt application object, started the way every program on this layer
// needs it: the toolkit's start-up messages held back and, if the start fails,
// followed by one line that says what to do (the process then ends with exit
// code 1); numbers in the "C" form whatever the user's language; the desktop
// entry named, so that a compositor matches the window to it.
class Toolkit
{
public:
    Toolkit(int& argc, char** argv);
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

private:
    std::unique_ptr<QApplication> application_;
};
