#pragma once

#include "CodeSites.h"

#include <span>
#include <vector>

// The site of each line of a memo's text, as the program appended it; the
// lines that the user typed or edited have none. The backend reports the
// user's edits (MemoLines), so that every other line keeps its site.
class LineSites
{
public:
    // count lines, from index first on, were appended by site.
    void Appended(int first, int count, SiteId site);
    // The user replaced the lines [first, first + removed) by inserted lines
    // of their own: a line merely touched counts as replaced.
    void Replaced(int first, int removed, int inserted);
    // The whole text was replaced by lines of no site.
    void Reset(int count);
    // 0 for a line the user made, or one out of range.
    SiteId At(int line) const;
    // Each line's, from the first; fewer than the lines when the last have none.
    std::span<const SiteId> All() const;

private:
    std::vector<SiteId> sites_;
};
