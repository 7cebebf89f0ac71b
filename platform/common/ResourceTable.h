#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Named data that outlives the table: the tests' and tools' registered
// resources, and a backend's embedded ones where its platform keeps no table
// of its own.
class ResourceTable
{
public:
    // Takes the place of what name held before.
    void Put(const std::string& name, std::string_view data)
    {
        table_.insert_or_assign(name, data);
    }

    std::optional<std::string_view> Find(std::string_view name) const
    {
        const auto found = table_.find(name);
        if (found == table_.end())
            return std::nullopt;
        return found->second;
    }

private:
    std::map<std::string, std::string_view, std::less<>> table_;
};
