#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Named data that outlives the table: the tests' and tools' registered
// resources, and a backend's embedded ones where its platform keeps no table
// of its own.
class ResourceTable
{
public:
    // Takes the place of what name held before.
    void Put(const std::string& name, std::string_view data)
    {
        if (const auto found = Entry(table_, name); found != table_.end())
            found->second = data;
        else
            table_.emplace_back(name, data);
    }

    std::optional<std::string_view> Find(std::string_view name) const
    {
        const auto found = Entry(table_, name);
        if (found == table_.end())
            return std::nullopt;
        return found->second;
    }

private:
    // A program has a few resources: searched in turn, they cost the
    // browser's module less than a map's tree does.
    template <class Table>
    static auto Entry(Table& table, std::string_view name) -> decltype(table.begin())
    {
        return std::find_if(table.begin(), table.end(),
                            [name](const auto& entry) { return entry.first == name; });
    }

    std::vector<std::pair<std::string, std::string_view>> table_;
};
