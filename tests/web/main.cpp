#include <Forms.h>

#include <gtest/gtest.h>

// The form tests run inside a page of Chromium (run_page.mjs), in one task of
// its event loop: the driver plays what the browser would do between tasks.
int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Application->DestroyComponents();
    return result;
}
