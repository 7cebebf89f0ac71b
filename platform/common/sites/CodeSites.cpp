#include "CodeSites.h"

#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Recorded
{
    const char* file; // the compiler's string, compared as a pointer
    int line;
    const std::string* button; // one of Table::buttons; null outside a click
    int ordinal;
};

// A program has a few dozen sites, times the lines of a click, so a list is
// the smallest code, and fast: a click appends the lines it appended the
// time before, in the same order, so the site after the last one found is
// tried first, then the list from the newest. A file named by two translation
// units may come as two strings, which costs a second number for the same
// site, never a wrong one.
struct Table
{
    std::mutex mutex;
    std::vector<Recorded> sites{Recorded{"", 0, nullptr, 0}};
    std::vector<std::unique_ptr<const std::string>> buttons; // each Name once, where it stays
    std::size_t last = 0;                                    // the site found or recorded last
    // The click whose handler is running, and the lines it appended so far
    // (the clicks it runs inside are kept by their scopes).
    struct Click
    {
        const std::string* button = nullptr;
        int count = 0;
    };
    Click click;
};

Table& table()
{
    static Table instance;
    return instance;
}

// With the table's mutex held.
SiteId Record(Table& t, const Recorded& wanted)
{
    const auto same = [&wanted](const Recorded& site) {
        return site.file == wanted.file && site.line == wanted.line &&
               site.button == wanted.button && site.ordinal == wanted.ordinal;
    };
    if (t.last + 1 < t.sites.size() && same(t.sites[t.last + 1]))
        return static_cast<SiteId>(++t.last);
    for (std::size_t id = t.sites.size() - 1; id > 0; --id) {
        if (same(t.sites[id])) {
            t.last = id;
            return static_cast<SiteId>(id);
        }
    }
    if (t.sites.size() > std::numeric_limits<SiteId>::max())
        return 0;
    t.sites.push_back(wanted);
    t.last = t.sites.size() - 1;
    return static_cast<SiteId>(t.last);
}

} // namespace

SiteId RecordSite(const char* file, int line)
{
    Table& t = table();
    const std::lock_guard<std::mutex> lock(t.mutex);
    return Record(t, Recorded{file, line, nullptr, 0});
}

SiteId RecordAppendedSite(const char* file, int line)
{
    Table& t = table();
    const std::lock_guard<std::mutex> lock(t.mutex);
    if (t.click.button == nullptr)
        return Record(t, Recorded{file, line, nullptr, 0});
    return Record(t, Recorded{file, line, t.click.button, ++t.click.count});
}

CodeSite FindSite(SiteId id)
{
    Table& t = table();
    const std::lock_guard<std::mutex> lock(t.mutex);
    if (id >= t.sites.size())
        return CodeSite{"", 0, "", 0};
    const Recorded& site = t.sites[id];
    // A view of the table's own string, never of a temporary copy.
    const std::string_view button =
        site.button != nullptr ? std::string_view(*site.button) : std::string_view();
    return CodeSite{site.file, site.line, button, site.ordinal};
}

ClickScope::ClickScope(std::string_view button)
{
    Table& t = table();
    const std::lock_guard<std::mutex> lock(t.mutex);
    outer_button_ = t.click.button;
    outer_count_ = t.click.count;
    const std::string* name = nullptr;
    for (const auto& known : t.buttons)
        if (*known == button)
            name = known.get();
    if (name == nullptr)
        name = t.buttons.emplace_back(std::make_unique<const std::string>(button)).get();
    t.click = Table::Click{name, 0};
}

ClickScope::~ClickScope()
{
    Table& t = table();
    const std::lock_guard<std::mutex> lock(t.mutex);
    t.click = Table::Click{outer_button_, outer_count_};
}
