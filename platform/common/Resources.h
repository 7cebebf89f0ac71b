#pragma once

#include <optional>
#include <string>
#include <string_view>

// The executable's named resources (form definitions, the icon), embedded at
// build time in the way of the backend's platform. The layer's own, and its
// tests'; a program never sees them.
std::optional<std::string_view> ResourceData(const std::string& name);

// Puts data in place of the resource name until it is registered again; the
// data must outlive its use. For tools and tests that try other definitions.
void RegisterResource(const std::string& name, std::string_view data);
