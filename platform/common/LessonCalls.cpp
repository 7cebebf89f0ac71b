/*
 * Turns the text of lesson-calls.json into a LessonCalls, and finds in one the story of an
 * appended line. ReadLessonCalls parses the JSON and walks it through Member, which pairs a value
 * with its path, so that a wrong type, a missing member or a bad index throws
 * std::invalid_argument naming the place. The tables refer to one another by index, and each index
 * is checked against the size of its table, so the tables are read in an order that has those
 * sizes ready. A refusal leaves the caller with no partial result.
 */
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
        // The third call without its line gives "lesson-calls.json: /calls/2/line: missing"; the
        // root, whose path is empty, is shown as "/".
        throw std::invalid_argument("lesson-calls.json: " + (path_.empty() ? "/" : path_) + ": " +
                                    why);
    }

    // False means that an object lacks the member; a value that is no object is refused here too.
    bool Has(const char* name) const { return Object().contains(name); }

    Member operator[](const char* name) const
    {
        const auto found = Object().find(name);
        // A missing member borrows this object's value, only so that the refusal can carry the
        // path of what is missing. Both branches are lvalues in the document, so the reference in
        // Member binds to no temporary.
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

    // For text that must not be empty; Text accepts "".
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
        // The parser keeps 3.0 as a floating-point number, so it is refused although its value is
        // whole.
        if (!value_.is_number_unsigned())
            Refuse("not a whole number of 0 or more");
        return value_.get<std::uint64_t>();
    }

    bool Bool() const
    {
        if (!value_.is_boolean())
            Refuse("not true or false");
        return value_.get<bool>();
    }

    // A line, counted from 1.
    int Line() const
    {
        // The type is tested first, and the range at 64 bits before the value is narrowed to int.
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

    // Points into the parsed document, which has to outlive every Member made from it.
    const json& value_;
    std::string path_;
};

// The kinds of function as clang's verdicts name them: each words a tooltip
// its own way.
constexpr std::string_view kinds[] = {"plain function",
                                      "member function",
                                      "instantiation of the lesson's template",
                                      "specialisation of a library template",
                                      "explicit specialisation",
                                      "rewritten operator",
                                      "implicit conversion",
                                      "the lesson's template",
                                      "library template",
                                      "built-in operator"};

// An id that names one of the count entries of a table.
std::size_t IdOf(const Member& member, std::size_t count, const char* entries)
{
    const std::uint64_t id = member.Id();
    // With 3 entries, 0 to 2 pass and 3 is refused; an empty table refuses every id. The
    // comparison comes before the cast, which could otherwise cut a large id down to a valid one.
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
        // The document is still null here; it only lends the refusal a root to stand on.
        Member(document, "").Refuse(std::string("not JSON: ") + error.what());
    }
    const Member root(document, "");
    const auto functions = root["functions"].Items();
    const auto calls = root["calls"].Items();
    const auto sites = root["sites"].Items();

    // Calls name verdicts by index before the verdicts themselves are read, so the array is taken
    // here for its length. Of the candidates only the number of tables is used.
    const auto verdicts = root["verdicts"].Items();
    const std::size_t candidate_tables = root["candidates"].Items().size();

    LessonCalls data;
    for (const Member& function : functions) {
        // Stays empty for a function without a kind; one that is given must match the list above
        // exactly.
        std::string kind;
        if (function.Has("kind")) {
            kind = function["kind"].Text();
            if (std::find(std::begin(kinds), std::end(kinds), kind) == std::end(kinds))
                function["kind"].Refuse("not a kind of function: " + kind);
        }
        data.functions.push_back(
            {function["name"].Name(), function["type"].Text(), kind, function["short"].Name()});
    }
    const std::size_t function_count = data.functions.size();
    for (const Member& call : calls) {
        // Only whether the member is there is kept, but its index must still be valid. The call's
        // verdict is likewise checked and not stored.
        const bool through = call.Has("through");
        if (through)
            IdOf(call["through"], function_count, "functions");
        if (call.Has("verdict"))
            IdOf(call["verdict"], verdicts.size(), "verdicts");
        data.calls.push_back({call["file"].Name(), call["line"].Line(),
                              IdOf(call["caller"], function_count, "functions"),
                              IdOf(call["callee"], function_count, "functions"),
                              IdsOf(call["beat"], function_count, "functions"), through});
    }
    for (const Member& site : sites) {
        LessonCalls::Site entry;
        for (const Member& chain : site["chains"].Items())
            entry.chains.push_back(IdsOf(chain, data.calls.size(), "calls"));
        // Like the chains, these are indices into data.calls, which is complete by now.
        entry.since = IdsOf(site["since"], data.calls.size(), "calls");
        data.sites.emplace(std::pair{site["file"].Name(), site["line"].Line()}, std::move(entry));
    }
    for (const Member& verdict : verdicts) {
        LessonCalls::Verdict entry{verdict["file"].Name(),
                                   verdict["line"].Line(),
                                   IdOf(verdict["winner"], function_count, "functions"),
                                   {},
                                   {},
                                   {}};
        // The column and the candidates index are checked for form and range, then dropped.
        verdict["column"].Line();
        IdOf(verdict["candidates"], candidate_tables, "candidates");
        for (const Member& loser : verdict["losers"].Items())
            entry.losers.push_back({IdOf(loser["function"], function_count, "functions"),
                                    loser["viable"].Bool(), loser["reason"].Text(),
                                    loser.Has("clause") ? loser["clause"].Text() : ""});
        // This list and the deduced one may be absent, which leaves them empty; the losers are
        // required.
        if (verdict.Has("decided"))
            for (const Member& rule : verdict["decided"].Items())
                entry.decided.push_back({rule["rule"].Name(), rule["clause"].Name()});
        if (verdict.Has("deduced"))
            for (const Member& argument : verdict["deduced"].Items())
                entry.deduced.push_back(
                    {argument["parameter"].Text(), argument["argument"].Text()});
        data.verdicts.push_back(std::move(entry));
    }
    // Checks against data.verdicts.size(), so it may run only after the loop above has filled that
    // table.
    const auto steps = [&](const Member& list) {
        std::vector<LessonCalls::Step> read;
        for (const Member& step : list.Items()) {
            LessonCalls::Step entry{IdOf(step["function"], function_count, "functions"), "", 0, {}};
            // Either of the two demands the other: a step with a line but no file is refused as
            // missing its file. A step with neither keeps "" and 0, and 0 is no line that Line
            // would accept.
            if (step.Has("file") || step.Has("line")) {
                entry.file = step["file"].Name();
                entry.line = step["line"].Line();
            }
            if (step.Has("verdict"))
                entry.verdict = IdOf(step["verdict"], data.verdicts.size(), "verdicts");
            read.push_back(std::move(entry));
        }
        return read;
    };
    for (const Member& story : root["stories"].Items()) {
        LessonCalls::Click click;
        for (const Member& line : story["lines"].Items()) {
            // Of two lines with the same ordinal in a story the later one stays, as does the later
            // of two stories for one button. Ordinals start at 1, so 0, a line outside a click, is
            // never found.
            click.lines.insert_or_assign(
                line["ordinal"].Line(),
                LessonCalls::StoryLine{line["file"].Name(), line["line"].Line(),
                                       IdOf(line["instance"], function_count, "functions"),
                                       steps(line["chain"]), steps(line["since"]),
                                       steps(line["library"])});
        }
        click.after = steps(story["after"]);
        data.stories.insert_or_assign(story["button"].Name(), std::move(click));
    }
    return data;
}

// The pointer leads into data and is good only while that entry lives. Null when the button or
// ordinal has no story.
const LessonCalls::StoryLine* FindStoryLine(const LessonCalls& data, std::string_view file,
                                            int line, std::string_view button, int ordinal)
{
    const auto click = data.stories.find(button);
    if (click == data.stories.end())
        return nullptr;
    const auto found = click->second.lines.find(ordinal);
    if (found == click->second.lines.end() || found->second.file != file ||
        found->second.line != line)
        return nullptr;
    return &found->second;
}
