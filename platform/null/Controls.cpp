/*
 * Ties a control's window to its toolkit widget, and passes the control's bounds and name to that
 * widget for as long as it exists.
 */
#include "Backend.h"
#include "Scaling.h"
#include "Window.h"

TControl::WindowPtr null::NewWindow(Widget* widget)
{
    TControl::WindowPtr window(new TControl::Window{widget});
    widget->watcher = &window->widget;
    return window;
}

void backend::DestroyWindow(Window* window) noexcept
{
    // The widget goes first: its destructor writes null through watcher into the window, which
    // must still be allocated then.
    null::Destroy(window->widget);
    delete window;
}

void backend::SetBounds(TControl& control, int left, int top, int width, int height)
{
    null::Widget* widget = control.Handle().widget;
    if (widget == nullptr)
        return;
    const int resolution = DesignResolution(control.Owner());
    const auto scaled = [resolution](int value) {
        return Scaled(value, null::toolkit_resolution, resolution);
    };
    widget->bounds = {scaled(left), scaled(top), scaled(width), scaled(height)};
}

void backend::SetName(TControl& control, const AnsiString& name)
{
    if (null::Widget* widget = control.Handle().widget)
        widget->name = name.c_str();
}

null::Widget* NullWidget(const TControl& control)
{
    return control.Handle().widget;
}
