#include <Forms.h>
#include <Toolkit.h>

#include <QApplication>

#include <gtest/gtest.h>

// The form tests run in Qt's offscreen platform: real widgets, no display;
// at the scale factor that the build gives, if it gives one; the toolkit
// started as the program starts it.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef MARROW_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", MARROW_TEST_SCALE_FACTOR);
#endif
    const Toolkit toolkit(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Application->DestroyComponents();
    return result;
}
