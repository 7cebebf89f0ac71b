#include "CodeSites.h"

std::string DescribeSite(SiteId id)
{
    const CodeSite site = FindSite(id);
    if (site.line == 0)
        return {};
    return std::string(site.file) + ':' + std::to_string(site.line);
}
