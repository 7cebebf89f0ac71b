#include "Backend.h"
#include "Window.h"

#include <QPushButton>

backend::WindowPtr backend::NewButtonWindow(Window* parent, std::function<void()> clicked)
{
    auto* button = new QPushButton(parent != nullptr ? parent->widget : nullptr);
    // Enter on a focused button presses it, as Space does.
    button->setAutoDefault(true);
    // The widget is the connection's context: it goes with the widget, which
    // goes with the control.
    QObject::connect(button, &QPushButton::clicked, button, std::move(clicked));
    return qt::NewWindow(button);
}

void backend::SetCaption(TButton& button, const AnsiString& caption)
{
    if (auto* widget = static_cast<QPushButton*>(button.Handle().widget))
        widget->setText(QString::fromUtf8(caption.c_str()));
}
