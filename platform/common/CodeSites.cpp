#include "CodeSites.h"

#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct Table
{
    std::mutex mutex;
    // By the compiler's string and the line, compared as pointers: a file
    // named by two translation units may come as two strings, which costs a
    // second number for the same site, never a wrong one.
    std::unordered_map<const char*, std::unordered_map<int, SiteId>> ids;
    std::vector<CodeSite> sites{CodeSite{"", 0}};
};

Table& table()
{
    static Table instance;
    return instance;
}

} // namespace

std::string_view SourceRelative(std::string_view file)
{
    const std::string_view root = MARROW_SOURCE_DIR "/";
    if (file.substr(0, root.size()) == root)
        return file.substr(root.size());
    for (;;) {
        if (file.substr(0, 2) == "./")
            file.remove_prefix(2);
        else if (file.substr(0, 3) == "../")
            file.remove_prefix(3);
        else
            return file;
    }
}

SiteId RecordSite(const char* file, int line)
{
    Table& t = table();
    const std::lock_guard<std::mutex> lock(t.mutex);
    auto& lines = t.ids[file];
    if (const auto found = lines.find(line); found != lines.end())
        return found->second;
    if (t.sites.size() > std::numeric_limits<SiteId>::max())
        return 0;
    const auto id = static_cast<SiteId>(t.sites.size());
    t.sites.push_back(CodeSite{SourceRelative(file), line});
    lines.emplace(line, id);
    return id;
}

CodeSite FindSite(SiteId id)
{
    Table& t = table();
    const std::lock_guard<std::mutex> lock(t.mutex);
    return id < t.sites.size() ? t.sites[id] : CodeSite{"", 0};
}
