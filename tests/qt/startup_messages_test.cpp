/*
 * Checks the one line of advice that StartupAdvice makes from the messages Qt printed before
 * failing to start, the display environment and the program's name. Each case is a row of data,
 * and a single parameterised test compares the whole advice literally, so any change of wording in
 * the advice has to be made here too.
 */
#include "StartupMessages.h"

#include <gtest/gtest.h>

namespace {

struct Start
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    std::vector<std::string> messages;
    // The first value is what the advice reports as DISPLAY, the second as WAYLAND_DISPLAY; left
    // empty, DISPLAY is reported as "unset".
    DisplayEnvironment environment;
    std::string advice;
};

class StartupAdviceFor : public ::testing::TestWithParam<Start>
{
};

TEST_P(StartupAdviceFor, SaysWhatIsWrongAndWhatToDo)
{
    EXPECT_EQ(StartupAdvice(GetParam().messages, GetParam().environment, "marrow"),
              GetParam().advice);
}

// Ends the messages of each case and names no cause, so the advice has to come from the messages
// before it.
const std::string fatal = "This application failed to start because no Qt platform plugin could "
                          "be initialized. Reinstalling the application may fix this problem.";

// A plugin that was found but could not load points to the display, one that could not be found to
// a missing package. In NoCompositor both variables are set, yet the advice names
// WAYLAND_DISPLAY=wayland-1 and not DISPLAY=:0, because the messages speak of Wayland. The last
// case matches neither pattern and gets the general advice.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupAdviceFor,
    ::testing::Values(
        Start{"NoXServer",
              {"qt.qpa.xcb: could not connect to display ",
               "qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though "
               "it was found.",
               fatal},
              {},
              "marrow: no display is reachable (DISPLAY=unset); to run it without one, start it "
              "as: xvfb-run -a marrow"},
        Start{"XServerRefuses",
              {"Authorization required, but no authorization protocol specified",
               "qt.qpa.xcb: could not connect to display :7", fatal},
              {":7", ""},
              "marrow: no display is reachable (DISPLAY=:7); to run it without one, start it as: "
              "xvfb-run -a marrow"},
        Start{"NoCompositor",
              {"Failed to create wl_display (No such file or directory)",
               "qt.qpa.plugin: Could not load the Qt platform plugin \"wayland\" in \"\" even "
               "though it was found.",
               fatal},
              {":0", "wayland-1"},
              "marrow: no display is reachable (WAYLAND_DISPLAY=wayland-1); to run it without "
              "one, start it as: xvfb-run -a marrow"},
        Start{"WaylandPluginMissing",
              {"qt.qpa.plugin: Could not find the Qt platform plugin \"wayland\" in \"\"", fatal},
              {"", "wayland-0"},
              "marrow: the Qt platform plugin \"wayland\" is not installed; it comes with the "
              "Debian package qt6-wayland"},
        Start{"XcbPluginMissing",
              {"qt.qpa.plugin: Could not find the Qt platform plugin \"xcb\" in \"\"", fatal},
              {":0", ""},
              "marrow: the Qt platform plugin \"xcb\" is not installed; it comes with the Debian "
              "package qt6-qpa-plugins"},
        Start{"NoSuchPlugin",
              {"qt.qpa.plugin: Could not find the Qt platform plugin \"bogus\" in \"\"", fatal},
              {":0", ""},
              "marrow: the Qt platform plugin \"bogus\" is not installed; no Debian package of Qt "
              "6 has a plugin of that name (see QT_QPA_PLATFORM)"},
        Start{"SomethingElse",
              {"qt.qpa.xcb: QXcbConnection: XCB error", fatal},
              {":0", ""},
              "marrow: the toolkit could not start (see its messages above)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
