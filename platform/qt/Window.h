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

namespace qt {

// The window of a new control: the widget, which it follows when the widget
// is deleted from outside.
TControl::WindowPtr NewWindow(QWidget* widget);

// The toolkit's pixels are 96 to the inch; it scales them to the screen.
constexpr int toolkit_resolution = 96;

} // namespace qt
