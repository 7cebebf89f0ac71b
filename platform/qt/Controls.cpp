/*
 * Ties a control's window record to its Qt widget, and applies the geometry and names that
 * different kinds of control share. When Qt destroys the widget, the record's pointer is cleared,
 * so the setters read it afresh on each call and do nothing once it is null.
 */
#include "Backend.h"
#include "QtWidget.h"
#include "Scaling.h"
#include "Window.h"

#include <QAbstractButton>
#include <QWidget>

TControl::WindowPtr qt::NewWindow(QWidget* widget)
{
    TControl::WindowPtr window(new TControl::Window{widget});
    QObject::connect(widget, &QObject::destroyed,
                     [window = window.get()] { window->widget = nullptr; });
    return window;
}

void backend::DestroyWindow(Window* window) noexcept
{
    // Deleting the widget emits destroyed, whose handler writes to this record, so the record must
    // go second. A widget already gone is null here, which delete accepts.
    delete window->widget;
    delete window;
}

void backend::SetBounds(TControl& control, int left, int top, int width, int height)
{
    QWidget* widget = control.Handle().widget;
    if (widget == nullptr)
        return;
    const int resolution = DesignResolution(control.Owner());
    const auto scaled = [resolution](int value) {
        return Scaled(value, qt::toolkit_resolution, resolution);
    };
    widget->setGeometry(scaled(left), scaled(top), scaled(width), scaled(height));
}

void backend::SetName(TControl& control, const AnsiString& name)
{
    QWidget* widget = control.Handle().widget;
    if (widget == nullptr)
        return;
    const QString text = QString::fromUtf8(name.c_str());
    widget->setObjectName(text);
    // A screen reader names a button by its caption; a control without one (a
    // memo) by its name.
    if (qobject_cast<QAbstractButton*>(widget) == nullptr)
        widget->setAccessibleName(text);
}

QWidget* QtWidget(const TControl& control)
{
    return control.Handle().widget;
}
