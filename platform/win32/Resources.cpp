// Resources as Windows keeps them: compiled into the executable by the
// resource compiler, found by name.
#include "Backend.h"
#include "Window.h"

#include <windows.h>

namespace {

std::optional<std::string_view> Find(const std::wstring& name, LPCWSTR type)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name.c_str(), type);
    if (found == nullptr)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        return std::nullopt;
    // Mapped with the executable: valid as long as the process runs.
    return std::string_view(static_cast<const char*>(data), SizeofResource(module, found));
}

} // namespace

namespace backend {

// Data (a form definition) as RCDATA; a picture as an icon group, whose
// directory names the icons of each size.
std::optional<std::string_view> FindEmbeddedResource(const std::string& name)
{
    const std::wstring wide = win32::Wide(name);
    if (auto data = Find(wide, MAKEINTRESOURCEW(10))) // RT_RCDATA
        return data;
    return Find(wide, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
}

} // namespace backend
