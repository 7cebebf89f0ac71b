// What every backend's controls share.
#include "Controls.h"

#include "Forms.h"
#include "Scaling.h"

#include <cstdint>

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

int Scaled(int value, int to, int from)
{
    const std::int64_t product = std::int64_t{value} * to;
    const std::int64_t half = from / 2;
    return static_cast<int>(product >= 0 ? (product + half) / from : (product - half) / from);
}
