// The twin of sites/CodeSites.cpp for a build without the memo lines' sites
// (the benchmarks' floor): nothing is recorded, every line has none.
#include "CodeSites.h"

SiteId RecordSite(const char*, int)
{
    return 0;
}

SiteId RecordAppendedSite(const char*, int)
{
    return 0;
}

CodeSite FindSite(SiteId)
{
    return CodeSite{"", 0, "", 0};
}

ClickScope::ClickScope(std::string_view) {}

ClickScope::~ClickScope() = default;
