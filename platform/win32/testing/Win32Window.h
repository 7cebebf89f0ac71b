#pragma once

#include "Controls.h"

struct HWND__;

// The window behind a control, for code that drives the Win32 backend's
// windows directly (its tests); null once the window is gone.
HWND__* Win32Window(const TControl& control);

// Handles the messages that wait for this thread as the application's loop
// does (the form's keys included), and returns when none is left.
void ProcessWaitingMessages();
