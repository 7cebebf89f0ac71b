#pragma once

#include <optional>
#include <string>
#include <string_view>

// The executable's named resources (form definitions, the icon), embedded at
// build time. Registering a name again replaces its data.
void RegisterResource(const std::string& name, std::string_view data);
std::optional<std::string_view> FindResource(const std::string& name);

// Registers one resource while the program's static objects are constructed.
struct ResourceRegistration
{
    ResourceRegistration(const char* name, std::string_view data) { RegisterResource(name, data); }
};
