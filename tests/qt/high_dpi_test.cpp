// The form at a scale factor of 2: the same layout in logical pixels, twice
// as many device pixels.
#include "qt_form.h"

#include <QImage>
#include <QPixmap>

namespace {

using HighDpi = QtFormTest;

TEST_F(HighDpi, KeepsTheLayoutAndDoublesInDevicePixels)
{
    QWidget* window = QtWidget(*Form1);
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), 2.0);
    EXPECT_EQ(window->size(), QSize(426, 251));
    EXPECT_EQ(Memo()->geometry(), QRect(8, 8, 329, 233));
    EXPECT_EQ(Button("Button_1_4")->geometry(), QRect(343, 101, 75, 25));
    EXPECT_EQ(window->font().pixelSize(), 11);

    const QPixmap picture = window->grab();
    EXPECT_EQ(picture.size(), QSize(852, 502));
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), 2.0);
}

TEST_F(HighDpi, TextIsDrawnAtDeviceResolution)
{
    // A caption drawn at scale 1 and blown up would repeat every pixel twice;
    // drawn at device resolution, neighbouring device pixels differ somewhere.
    const QImage caption = Button("Button_1_1")->grab().toImage();
    bool finer_than_a_logical_pixel = false;
    for (int y = 0; y + 1 < caption.height() && !finer_than_a_logical_pixel; y += 2)
        for (int x = 0; x + 1 < caption.width(); x += 2)
            if (caption.pixel(x, y) != caption.pixel(x + 1, y) ||
                caption.pixel(x, y) != caption.pixel(x, y + 1)) {
                finer_than_a_logical_pixel = true;
                break;
            }
    EXPECT_TRUE(finer_than_a_logical_pixel);
}

} // namespace
