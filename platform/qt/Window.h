#pragma once

// The Qt backend's window of a control. Only the backend includes this header.
#include "Controls.h"

#include <QPointer>
#include <QWidget>

struct TControl::Window
{
    // Guarded: a widget deleted from outside leaves a null pointer, never a
    // dangling one.
    QPointer<QWidget> widget;
};
