#include <Forms.h>

#include <QApplication>

#include <gtest/gtest.h>

// The form tests run in Qt's offscreen platform: real widgets, no display.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication toolkit(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Application->DestroyComponents();
    return result;
}
