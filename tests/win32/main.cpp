#include <Forms.h>

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

// The form tests run with real windows of the system (here: Wine in Xvfb).
int main(int argc, char* argv[])
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Application->DestroyComponents();
    return result;
}
