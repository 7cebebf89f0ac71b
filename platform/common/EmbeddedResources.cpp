// The embedded resources of a backend whose platform keeps none of its own:
// compiled into the program (cmake/ResourceTable.cmake), each registered here
// before main, found by name.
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

namespace embedded {

bool Register(const char* name, const unsigned char* data, std::size_t size)
{
    Embedded().Put(name, std::string_view(reinterpret_cast<const char*>(data), size));
    return true;
}

} // namespace embedded

std::optional<std::string_view> backend::FindEmbeddedResource(const std::string& name)
{
    return Embedded().Find(name);
}
