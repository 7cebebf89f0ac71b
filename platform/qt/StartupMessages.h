#pragma once

#include <string>
#include <vector>

// Where the environment says the displays are; empty for unset.
struct DisplayEnvironment
{
    std::string display;         // DISPLAY, for X11
    std::string wayland_display; // WAYLAND_DISPLAY
};

// The one line that tells the user why the toolkit could not start and what to
// do, from the toolkit's own messages.
std::string StartupAdvice(const std::vector<std::string>& toolkit_messages,
                          const DisplayEnvironment& environment, const std::string& program);
