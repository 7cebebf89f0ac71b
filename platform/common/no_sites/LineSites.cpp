// The twin of sites/LineSites.cpp for a build without the memo lines' sites:
// nothing is kept, every line has none.
#include "LineSites.h"

void LineSites::Appended(int, int, SiteId) {}

void LineSites::Replaced(int, int, int) {}

void LineSites::Reset(int) {}

SiteId LineSites::At(int) const
{
    return 0;
}

std::span<const SiteId> LineSites::All() const
{
    return {};
}
