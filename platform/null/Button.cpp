/*
 * Makes a push button's widget in the null toolkit, whose click runs the callback given here, and
 * writes its caption while the widget exists.
 */
#include "Backend.h"
#include "Window.h"

backend::WindowPtr backend::NewButtonWindow(Window* parent, std::function<void()> clicked)
{
    null::Widget* button =
        null::New(null::Kind::Button, parent != nullptr ? parent->widget : nullptr);
    button->clicked = std::move(clicked);
    return null::NewWindow(button);
}

void backend::SetCaption(TButton& button, const AnsiString& caption)
{
    if (null::Widget* widget = button.Handle().widget)
        widget->text = caption.c_str();
}
