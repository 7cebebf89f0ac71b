#include "Resources.h"

#include "Backend.h"

#include <map>

namespace {

std::map<std::string, std::string_view, std::less<>>& Registered()
{
    static std::map<std::string, std::string_view, std::less<>> table;
    return table;
}

} // namespace

void RegisterResource(const std::string& name, std::string_view data)
{
    Registered().insert_or_assign(name, data);
}

std::optional<std::string_view> ResourceData(const std::string& name)
{
    const auto found = Registered().find(name);
    if (found != Registered().end())
        return found->second;
    return backend::FindEmbeddedResource(name);
}
