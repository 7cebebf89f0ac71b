#pragma once

#include <cstdint>

class TComponent;

// The resolution at which a control's sizes are given: its form's
// PixelsPerInch, or the toolkits' common 96 for a control outside a form.
int DesignResolution(const TComponent* owner);

// value, given at from dots per inch, in pixels at to dots per inch, rounded
// to the nearest pixel as the Windows API's MulDiv does.
inline int Scaled(int value, int to, int from)
{
    const std::int64_t product = std::int64_t{value} * to;
    const std::int64_t half = from / 2;
    return static_cast<int>(product >= 0 ? (product + half) / from : (product - half) / from);
}
