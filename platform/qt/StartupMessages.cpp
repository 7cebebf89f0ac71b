/*
 * Turns the messages Qt wrote while failing to start into one line of advice. The causes are tried
 * in a fixed order: a missing platform plugin, whose name is matched to a Debian package, then an
 * unreachable X11 display, then a Wayland one. If none matches, the line points to the messages
 * themselves.
 */
#include "StartupMessages.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

bool Mentions(const std::vector<std::string>& messages, const std::string& text)
{
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& message) {
        return message.find(text) != std::string::npos;
    });
}

// The Debian package that brings a platform plugin of Qt 6, if any does.
std::optional<std::string> PackageOf(const std::string& plugin)
{
    if (plugin == "wayland" || plugin == "wayland-egl")
        return "qt6-wayland";
    static const std::set<std::string> base{"xcb", "offscreen", "minimal",      "minimalegl",
                                            "vnc", "linuxfb",   "vkkhrdisplay", "eglfs"};
    if (base.count(plugin) != 0)
        return "qt6-qpa-plugins";
    return std::nullopt;
}

} // namespace

std::string StartupAdvice(const std::vector<std::string>& toolkit_messages,
                          const DisplayEnvironment& environment, const std::string& program)
{
    const std::string missing = "Could not find the Qt platform plugin \"";
    for (const std::string& message : toolkit_messages) {
        const auto at = message.find(missing);
        // Without a match, at is npos and this unsigned sum wraps round, but it goes unused: end
        // is then npos too and the message is skipped. So is a name without a closing quote.
        const auto begin = at + missing.size();
        const auto end = at == std::string::npos ? at : message.find('"', begin);
        if (end == std::string::npos)
            continue;
        // From a message with plugin "xcb" in it, begin is at the x and end at the closing quote,
        // which gives xcb.
        const std::string name = message.substr(begin, end - begin);
        const auto package = PackageOf(name);
        return program + ": the Qt platform plugin \"" + name + "\" is not installed; " +
               (package
                    ? "it comes with the Debian package " + *package
                    : "no Debian package of Qt 6 has a plugin of that name (see QT_QPA_PLATFORM)");
    }
    // The X11 plugin says so when the server is not there or refuses it; the
    // Wayland plugin when it cannot open the compositor's socket.
    const auto unreachable = [&](const char* variable, const std::string& value) {
        // An empty value prints as DISPLAY=unset, so a variable set to nothing reads like a
        // missing one.
        return program + ": no display is reachable (" + variable + "=" +
               (value.empty() ? "unset" : value) +
               "); to run it without one, start it as: xvfb-run -a " + program;
    };
    if (Mentions(toolkit_messages, "could not connect to display"))
        return unreachable("DISPLAY", environment.display);
    if (Mentions(toolkit_messages, "Failed to create wl_display"))
        return unreachable("WAYLAND_DISPLAY", environment.wayland_display);
    return program + ": the toolkit could not start (see its messages above)";
}
