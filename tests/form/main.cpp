#include "driver.h"
#include "tests/guarded_main.h"

#include <Forms.h>

#include <gtest/gtest.h>

// The form tests' program on every backend: the toolkit started as the
// program starts it, the tests, then the forms destroyed while the toolkit is
// still there.
namespace {

int Run(int argc, char* argv[])
{
    driver::StartToolkit(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Application->DestroyComponents();
    driver::StopToolkit();
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("form_tests", [&] { return Run(argc, argv); });
}
