#include "Resources.h"

#include <map>

namespace {

// Built on first use: registrations run during static initialisation, in no fixed order.
std::map<std::string, std::string_view, std::less<>>& Table()
{
    static std::map<std::string, std::string_view, std::less<>> table;
    return table;
}

} // namespace

void RegisterResource(const std::string& name, std::string_view data)
{
    Table().insert_or_assign(name, data);
}

std::optional<std::string_view> FindResource(const std::string& name)
{
    const auto found = Table().find(name);
    if (found == Table().end())
        return std::nullopt;
    return found->second;
}
