#include "StdCtrls.h"

#include "Window.h"

#include <QPushButton>

namespace {

QPushButton* NewButtonWidget(TControl::Window* parent)
{
    auto* button = new QPushButton(parent != nullptr ? parent->widget : nullptr);
    // Enter on a focused button presses it, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

TButton::TButton(TComponent* AOwner)
    : TControl(AOwner, std::make_unique<Window>(Window{NewButtonWidget(ParentWindow(AOwner))}))
{
    // The widget is the connection's context: it goes with the widget, which
    // goes with this control.
    auto* button = static_cast<QPushButton*>(Handle().widget);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

void TButton::SetCaption(const AnsiString& Caption)
{
    if (auto* button = static_cast<QPushButton*>(Handle().widget))
        button->setText(QString::fromUtf8(Caption.c_str()));
}
