// Resources compiled into the module (EmbedResource.cmake), found by name.
#include "Backend.h"
#include "ResourceTable.h"

#include <cstddef>

namespace {

ResourceTable& Embedded()
{
    static ResourceTable table;
    return table;
}

} // namespace

namespace web {

bool EmbedResource(const char* name, const unsigned char* data, std::size_t size)
{
    Embedded().Put(name, std::string_view(reinterpret_cast<const char*>(data), size));
    return true;
}

} // namespace web

namespace backend {

std::optional<std::string_view> FindEmbeddedResource(const std::string& name)
{
    return Embedded().Find(name);
}

} // namespace backend
