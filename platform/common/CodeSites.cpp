#include "CodeSites.h"

#include <limits>
#include <mutex>
#include <vector>

namespace {

struct Recorded
{
    const char* file; // the compiler's string, compared as a pointer
    int line;
};

// A program has a few dozen sites, so a list searched from the newest is
// both the smallest code and fast: a run of lines mostly comes from the
// site before. A file named by two translation units may come as two
// strings, which costs a second number for the same site, never a wrong one.
struct Table
{
    std::mutex mutex;
    std::vector<Recorded> sites{Recorded{"", 0}};
};

Table& table()
{
    static Table instance;
    return instance;
}

} // namespace

SiteId RecordSite(const char* file, int line)
{
    Table& t = table();
    const std::lock_guard<std::mutex> lock(t.mutex);
    for (std::size_t id = t.sites.size() - 1; id > 0; --id) {
        if (t.sites[id].file == file && t.sites[id].line == line)
            return static_cast<SiteId>(id);
    }
    if (t.sites.size() > std::numeric_limits<SiteId>::max())
        return 0;
    t.sites.push_back(Recorded{file, line});
    return static_cast<SiteId>(t.sites.size() - 1);
}

CodeSite FindSite(SiteId id)
{
    Table& t = table();
    const std::lock_guard<std::mutex> lock(t.mutex);
    return id < t.sites.size() ? CodeSite{t.sites[id].file, t.sites[id].line} : CodeSite{"", 0};
}
