#include "Controls.h"

#include "QtWidget.h"
#include "Scaling.h"
#include "Window.h"

#include <QAbstractButton>
#include <QWidget>

TControl::TControl(TComponent* AOwner, std::unique_ptr<Window> window)
    : TComponent(AOwner), window_(std::move(window))
{
    QObject::connect(window_->widget, &QObject::destroyed,
                     [window = window_.get()] { window->widget = nullptr; });
}

TControl::~TControl()
{
    // The controls inside this one go first, each with its own widget; then
    // this one's widget, so that no widget outlives its control.
    DestroyComponents();
    delete window_->widget;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    QWidget* widget = window_->widget;
    if (widget == nullptr)
        return;
    const int resolution = DesignResolution(Owner());
    const auto scaled = [resolution](int value) {
        return Scaled(value, toolkit_resolution, resolution);
    };
    widget->setGeometry(scaled(ALeft), scaled(ATop), scaled(AWidth), scaled(AHeight));
}

void TControl::SetName(const AnsiString& NewName)
{
    TComponent::SetName(NewName);
    QWidget* widget = window_->widget;
    if (widget == nullptr)
        return;
    const QString name = QString::fromUtf8(NewName.c_str());
    widget->setObjectName(name);
    // A screen reader names a button by its caption; a control without one (a
    // memo) by its name.
    if (qobject_cast<QAbstractButton*>(widget) == nullptr)
        widget->setAccessibleName(name);
}

QWidget* QtWidget(const TControl& control)
{
    return control.Handle().widget;
}
