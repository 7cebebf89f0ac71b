#include "LineSites.h"

#include <algorithm>

void LineSites::Appended(int first, int count, SiteId site)
{
    if (first < 0 || count <= 0)
        return;
    const auto begin = static_cast<std::size_t>(first);
    sites_.resize(begin, 0);
    sites_.resize(begin + static_cast<std::size_t>(count), site);
}

void LineSites::Replaced(int first, int removed, int inserted)
{
    first = std::clamp(first, 0, static_cast<int>(sites_.size()));
    removed = std::clamp(removed, 0, static_cast<int>(sites_.size()) - first);
    inserted = std::max(inserted, 0);
    // The lines after the edit moved into place, then the edit's own made the
    // user's: one resize and one move, the fewest of the vector's members
    // (the page's module carries each one it uses).
    const auto size = sites_.size();
    const auto from = static_cast<std::size_t>(first + removed);
    const auto to = static_cast<std::size_t>(first + inserted);
    const auto grown = size - from + to;
    if (to > from) {
        sites_.resize(grown, 0);
        std::copy_backward(sites_.begin() + static_cast<std::ptrdiff_t>(from),
                           sites_.begin() + static_cast<std::ptrdiff_t>(size), sites_.end());
    } else {
        std::copy(sites_.begin() + static_cast<std::ptrdiff_t>(from), sites_.end(),
                  sites_.begin() + static_cast<std::ptrdiff_t>(to));
        sites_.resize(grown, 0);
    }
    std::fill_n(sites_.begin() + first, inserted, SiteId{0});
}

void LineSites::Reset(int count)
{
    sites_.clear();
    sites_.resize(static_cast<std::size_t>(std::max(count, 0)), 0);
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
