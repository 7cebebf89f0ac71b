#include "LineSites.h"

#include <algorithm>

void LineSites::Appended(int first, int count, SiteId site)
{
    if (first < 0 || count <= 0)
        return;
    const auto begin = static_cast<std::size_t>(first);
    if (sites_.size() < begin)
        sites_.resize(begin, 0);
    sites_.resize(begin);
    sites_.resize(begin + static_cast<std::size_t>(count), site);
}

void LineSites::Replaced(int first, int removed, int inserted)
{
    first = std::clamp(first, 0, static_cast<int>(sites_.size()));
    removed = std::clamp(removed, 0, static_cast<int>(sites_.size()) - first);
    const auto at = sites_.begin() + first;
    sites_.erase(at, at + removed);
    sites_.insert(sites_.begin() + first, static_cast<std::size_t>(std::max(inserted, 0)),
                  SiteId{0});
}

void LineSites::Reset(int count)
{
    sites_.assign(static_cast<std::size_t>(std::max(count, 0)), SiteId{0});
}

SiteId LineSites::At(int line) const
{
    if (line < 0 || static_cast<std::size_t>(line) >= sites_.size())
        return 0;
    return sites_[static_cast<std::size_t>(line)];
}

std::span<const SiteId> LineSites::All() const
{
    return sites_;
}
