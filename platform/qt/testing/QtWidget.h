#pragma once

#include "Controls.h"

class QWidget;

// The widget behind a control, for code that drives the Qt backend's widgets
// directly (its tests and benchmarks); null once the widget is gone.
QWidget* QtWidget(const TControl& control);
