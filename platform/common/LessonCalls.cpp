#include "LessonCalls.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using nlohmann::json;

// A value of the document and its place in it, which every refusal names.
class Member
{
public:
    Member(const json& value, std::string path) : value_(value), path_(std::move(path)) {}

    [[noreturn]] void Refuse(const std::string& why) const
    {
        throw std::invalid_argument("lesson-calls.json: " + (path_.empty() ? "/" : path_) + ": " +
                                    why);
    }

    bool Has(const char* name) const { return Object().contains(name); }

    Member operator[](const char* name) const
    {
        const auto found = Object().find(name);
        const Member member(found != value_.end() ? *found : value_, path_ + '/' + name);
        if (found == value_.end())
            member.Refuse("missing");
        return member;
    }

    std::vector<Member> Items() const
    {
        if (!value_.is_array())
            Refuse("not an array");
        std::vector<Member> items;
        for (std::size_t i = 0; i < value_.size(); ++i)
            items.emplace_back(value_[i], path_ + '/' + std::to_string(i));
        return items;
    }

    std::string Text() const
    {
        if (!value_.is_string())
            Refuse("not a string");
        return value_.get<std::string>();
    }

    std::string Name() const
    {
        std::string text = Text();
        if (text.empty())
            Refuse("empty");
        return text;
    }

    // An index: a whole number, 0 or more (the reader keeps a negative one
    // apart, as a signed number), at its full width: on a 32-bit target a
    // size_t would wrap it round into a table.
    std::uint64_t Id() const
    {
        if (!value_.is_number_unsigned())
            Refuse("not a whole number of 0 or more");
        return value_.get<std::uint64_t>();
    }

    // A line, counted from 1.
    int Line() const
    {
        if (!value_.is_number_unsigned() || value_.get<std::uint64_t>() < 1 ||
            value_.get<std::uint64_t>() > std::numeric_limits<int>::max())
            Refuse("not a line number");
        return value_.get<int>();
    }

private:
    const json& Object() const
    {
        if (!value_.is_object())
            Refuse("not an object");
        return value_;
    }

    const json& value_;
    std::string path_;
};

// The kinds of function as the compiler has them: each words a tooltip its own way.
constexpr std::string_view kinds[] = {"plain", "member", "instantiation", "specialization"};

// An id that names one of the count entries of a table.
std::size_t IdOf(const Member& member, std::size_t count, const char* entries)
{
    const std::uint64_t id = member.Id();
    if (id >= count)
        member.Refuse(std::to_string(id) + " names none of the " + std::to_string(count) + ' ' +
                      entries);
    return static_cast<std::size_t>(id);
}

std::vector<std::size_t> IdsOf(const Member& list, std::size_t count, const char* entries)
{
    std::vector<std::size_t> ids;
    for (const Member& item : list.Items())
        ids.push_back(IdOf(item, count, entries));
    return ids;
}

} // namespace

LessonCalls ReadLessonCalls(std::string_view text)
{
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        Member(document, "").Refuse(std::string("not JSON: ") + error.what());
    }
    const Member root(document, "");
    const auto functions = root["functions"].Items();
    const auto calls = root["calls"].Items();
    const auto sites = root["sites"].Items();

    LessonCalls data;
    for (const Member& function : functions) {
        const Member kind = function["kind"];
        if (std::find(std::begin(kinds), std::end(kinds), kind.Text()) == std::end(kinds))
            kind.Refuse("not a kind of function: " + kind.Text());
        data.functions.push_back({function["name"].Name(), function["type"].Text(), kind.Text()});
    }
    const std::size_t function_count = data.functions.size();
    for (const Member& call : calls) {
        const bool through = call.Has("through");
        if (through)
            IdOf(call["through"], function_count, "functions");
        data.calls.push_back({call["file"].Name(), call["line"].Line(),
                              IdOf(call["caller"], function_count, "functions"),
                              IdOf(call["callee"], function_count, "functions"),
                              IdsOf(call["beat"], function_count, "functions"), through});
    }
    for (const Member& site : sites) {
        LessonCalls::Site entry;
        for (const Member& chain : site["chains"].Items())
            entry.chains.push_back(IdsOf(chain, data.calls.size(), "calls"));
        entry.since = IdsOf(site["since"], data.calls.size(), "calls");
        data.sites.emplace(std::pair{site["file"].Name(), site["line"].Line()}, std::move(entry));
    }
    return data;
}
