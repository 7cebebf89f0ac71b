/*
 * Looks a name up among registered data first, then among the backend's embedded resources, so a
 * registration hides an embedded one.
 */
#include "Resources.h"

#include "Backend.h"
#include "ResourceTable.h"

namespace {

ResourceTable& Registered()
{
    // Built on first use, so registration may come during static initialisation.
    static ResourceTable table;
    return table;
}

} // namespace

void RegisterResource(const std::string& name, std::string_view data)
{
    Registered().Put(name, data);
}

std::optional<std::string_view> ResourceData(const std::string& name)
{
    if (const auto registered = Registered().Find(name))
        return registered;
    return backend::FindEmbeddedResource(name);
}
