// What every backend's controls share.
#include "Controls.h"

#include "Forms.h"
#include "Scaling.h"

TControl::Window* TControl::ParentWindow(TComponent* owner)
{
    auto* control = dynamic_cast<TControl*>(owner);
    return control != nullptr ? &control->Handle() : nullptr;
}

int DesignResolution(const TComponent* owner)
{
    const auto* form = dynamic_cast<const TForm*>(owner);
    return form != nullptr ? form->PixelsPerInch : 96;
}
