// Resources compiled into the module (EmbedResource.cmake), found by name.
#include "Backend.h"

#include <cstddef>
#include <map>

namespace {

std::map<std::string, std::string_view, std::less<>>& Embedded()
{
    static std::map<std::string, std::string_view, std::less<>> table;
    return table;
}

} // namespace

namespace web {

bool EmbedResource(const char* name, const unsigned char* data, std::size_t size)
{
    Embedded().insert_or_assign(name, std::string_view(reinterpret_cast<const char*>(data), size));
    return true;
}

} // namespace web

namespace backend {

std::optional<std::string_view> FindEmbeddedResource(const std::string& name)
{
    const auto found = Embedded().find(name);
    if (found == Embedded().end())
        return std::nullopt;
    return found->second;
}

} // namespace backend
