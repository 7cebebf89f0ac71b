// The toolkit's teardown is bounded: a teardown that hangs ends the process
// with the exit code given (the run's own), one that does not returns.
#include "Toolkit.h"

#include <QCoreApplication>
#include <QObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

// Destroyed with the application object, and never done with it.
class HangsInTeardown : public QObject
{
public:
    using QObject::QObject;
    ~HangsInTeardown() override
    {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
};

void RunToolkit(bool hang, std::optional<int> exit_code)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "marrow";
    char* argv[] = {name, nullptr};
    {
        Toolkit toolkit(argc, argv);
        if (exit_code)
            toolkit.SetExitCode(*exit_code);
        if (hang)
            new HangsInTeardown(QCoreApplication::instance());
    }
    std::exit(42); // reached only when the teardown returned
}

struct TeardownCase
{
    const char* name;
    bool hang;
    std::optional<int> exit_code;
    int expected_code;
    bool says_so; // on standard error
};

class Teardown : public ::testing::TestWithParam<TeardownCase>
{
};

TEST_P(Teardown, EndsWithTheCodeGivenOrReturns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TeardownCase& test = GetParam();
    const auto message =
        ::testing::HasSubstr("marrow: the toolkit did not end within 2 s; ending without it\n");
    if (test.says_so)
        EXPECT_EXIT(RunToolkit(test.hang, test.exit_code),
                    ::testing::ExitedWithCode(test.expected_code), message);
    else
        EXPECT_EXIT(RunToolkit(test.hang, test.exit_code),
                    ::testing::ExitedWithCode(test.expected_code), ::testing::Not(message));
}

INSTANTIATE_TEST_SUITE_P(
    Toolkit, Teardown,
    ::testing::Values(TeardownCase{"HangsAfterARunThatEndedWell", true, 0, 0, true},
                      TeardownCase{"HangsAfterARunThatFailed", true, 2, 2, true},
                      TeardownCase{"HangsBeforeTheRunEnded", true, std::nullopt, EXIT_FAILURE,
                                   true},
                      TeardownCase{"Returns", false, 0, 42, false}),
    [](const ::testing::TestParamInfo<TeardownCase>& info) { return info.param.name; });

} // namespace
