#pragma once

// The Qt backend's window of a control. Only the backend includes this header.
#include "Controls.h"

class QWidget;

struct TControl::Window
{
    // Null once the widget is gone, also when it was deleted from outside:
    // never a dangling pointer.
    QWidget* widget = nullptr;
};

// A length given at pixels_per_inch in the toolkit's pixels, which are 96 to
// the inch and which the toolkit scales to the screen.
inline int ToolkitPixels(int value, int pixels_per_inch)
{
    return value * 96 / pixels_per_inch;
}
