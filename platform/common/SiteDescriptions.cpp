#include "CodeSites.h"
#include "LessonCalls.h"
#include "Resources.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

using Function = LessonCalls::Function;
using Call = LessonCalls::Call;
using Site = LessonCalls::Site;

// The resource LESSON_CALLS, read once, or why it could not be: a program
// built without it describes its sites by file and line alone, one with data
// that does not fit says so under each.
struct Lesson
{
    LessonCalls calls;
    std::string error;
};

const Lesson& Data()
{
    static const Lesson lesson = [] {
        Lesson read;
        try {
            if (const auto json = ResourceData("LESSON_CALLS"))
                read.calls = ReadLessonCalls(*json);
        } catch (const std::exception& error) {
            read.error = error.what();
        }
        return read;
    }();
    return lesson;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// The parameter list of a function type as the compiler writes it: the
// first parenthesis outside template arguments, "bool (int *, int *)".
std::string Parameters(const std::string& type)
{
    int angles = 0;
    for (std::size_t i = 0; i < type.size(); ++i) {
        if (type[i] == '<')
            ++angles;
        else if (type[i] == '>')
            --angles;
        else if (type[i] == '(' && angles == 0) {
            int depth = 0;
            for (std::size_t j = i; j < type.size(); ++j) {
                depth += type[j] == '(' ? 1 : type[j] == ')' ? -1 : 0;
                if (depth == 0)
                    return type.substr(i, j - i + 1);
            }
        }
    }
    return {};
}

// What the compiler made for one call: the function, and for a call that had
// a choice, what it was chosen over.
std::string Made(const LessonCalls& data, const Call& call)
{
    const Function& callee = data.functions[call.callee];
    if (call.beat.empty()) {
        if (callee.kind == "specialization")
            return callee.name + ", an explicit specialisation";
        return callee.name;
    }
    std::string text = callee.name + Parameters(callee.type);
    if (callee.kind == "plain")
        text += ", a plain function";
    else if (callee.kind == "specialization")
        text += ", an explicit specialisation";
    std::vector<std::string> losers;
    for (const auto loser : call.beat)
        losers.push_back(data.functions[loser].name);
    return text + ", chosen over " + Joined(losers);
}

bool Shown(const LessonCalls& data, const Call& call)
{
    const std::string& kind = data.functions[call.callee].kind;
    return !call.beat.empty() || kind == "instantiation" || kind == "specialization";
}

std::string Where(const Call& call)
{
    return call.file + ':' + std::to_string(call.line);
}

} // namespace

std::string DescribeSite(SiteId id)
{
    const CodeSite site = FindSite(id);
    if (site.line == 0)
        return {};
    std::string text = std::string(site.file) + ':' + std::to_string(site.line);
    const Lesson& lesson = Data();
    if (!lesson.error.empty())
        return text + "\nWhat the compiler made of the calls is not known: " + lesson.error;
    const LessonCalls& data = lesson.calls;
    const auto found = data.sites.find(std::pair{std::string(site.file), site.line});
    if (found == data.sites.end())
        return text;
    const Site& known = found->second;

    // One way from the handler down: each function and the line where it
    // calls the next; the last is the site's own function.
    if (!known.chains.empty() && !known.chains.front().empty()) {
        const auto& chain = known.chains.front();
        text += ", in " + data.functions[data.calls[chain.back()].caller].name;
        text += "\nReached from the handler:";
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            const Call& step = data.calls[chain[i]];
            text += "\n  " + data.functions[step.caller].name + ", " + Where(step);
            if (step.through)
                text += ", through a function pointer";
        }
        if (known.chains.size() > 1)
            text += "\n  (and " + std::to_string(known.chains.size() - 1) + " other way" +
                    (known.chains.size() > 2 ? "s" : "") + ")";
    }

    // What the compiler made and called since the previous line, each once.
    constexpr std::size_t most = 6;
    std::vector<std::string> made;
    for (const auto call : known.since) {
        if (!Shown(data, data.calls[call]))
            continue;
        std::string line = Made(data, data.calls[call]);
        if (std::find(made.begin(), made.end(), line) == made.end())
            made.push_back(std::move(line));
    }
    if (!made.empty()) {
        text += "\nMade and called since the previous line:";
        for (std::size_t i = 0; i < made.size() && i < most; ++i)
            text += "\n  " + made[i];
        if (made.size() > most)
            text += "\n  (and " + std::to_string(made.size() - most) + " more)";
    }
    return text;
}
