#pragma once

// The null backend's window of a control. Only the backend includes this header.
#include "NullToolkit.h"

struct TControl::Window
{
    // Null once the widget is gone, also when it was destroyed from outside:
    // never a dangling pointer.
    null::Widget* widget = nullptr;
};

namespace null {

// The window of a new control, which the widget tells when it goes.
TControl::WindowPtr NewWindow(Widget* widget);

// The toolkit's pixels are 96 to the inch, as the other toolkits' are.
constexpr int toolkit_resolution = 96;

} // namespace null
