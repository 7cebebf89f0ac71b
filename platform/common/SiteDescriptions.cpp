#include "CodeSites.h"
#include "LessonCalls.h"
#include "Resources.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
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
        if (callee.kind == "explicit specialisation")
            return callee.name + ", an explicit specialisation";
        return callee.name;
    }
    std::string text = callee.name + Parameters(callee.type);
    if (callee.kind == "plain function")
        text += ", a plain function";
    else if (callee.kind == "explicit specialisation")
        text += ", an explicit specialisation";
    std::vector<std::string> losers;
    for (const auto loser : call.beat)
        losers.push_back(data.functions[loser].name);
    return text + ", chosen over " + Joined(losers);
}

bool Shown(const LessonCalls& data, const Call& call)
{
    const std::string& kind = data.functions[call.callee].kind;
    return !call.beat.empty() || kind == "instantiation of the lesson's template" ||
           kind == "specialisation of a library template" || kind == "explicit specialisation";
}

std::string Where(const Call& call)
{
    return call.file + ':' + std::to_string(call.line);
}

// One step of a chain: the function, where it was called, what deduction
// gave it.
std::string StepText(const LessonCalls& data, const LessonCalls::Step& step)
{
    std::string text = data.functions[step.function].short_name;
    if (step.line != 0)
        text += ", from " + step.file + ':' + std::to_string(step.line);
    if (step.verdict) {
        std::vector<std::string> deduced;
        for (const auto& [parameter, argument] : data.verdicts[*step.verdict].deduced)
            deduced.push_back(parameter + " = " + argument);
        if (!deduced.empty())
            text += " (" + Joined(deduced) + ')';
    }
    return text;
}

// A choice that beat viable candidates: winner, losers, and the rules that
// decided, as clang's verdict words them.
std::string ChoiceText(const LessonCalls& data, const LessonCalls::Verdict& verdict)
{
    std::vector<std::string> losers;
    for (const auto& loser : verdict.losers)
        if (loser.viable)
            losers.push_back(data.functions[loser.function].short_name);
    std::vector<std::string> rules;
    for (const auto& [rule, clause] : verdict.decided)
        rules.push_back(rule + " (" + clause + ')');
    return data.functions[verdict.winner].short_name + " over " + Joined(losers) + ": " +
           Joined(rules);
}

// The story of a line from the run: the instance and its one chain, the
// choices that the compiler made on the way and since the previous line,
// what was called since.
std::string StoryText(const LessonCalls& data, const LessonCalls::StoryLine& story)
{
    std::string text = ", appended by " + data.functions[story.instance].short_name;
    text += "\nReached in the run:";
    for (const auto& step : story.chain)
        text += "\n  " + StepText(data, step);

    constexpr std::size_t most = 6;
    std::vector<std::string> choices;
    std::vector<std::string> called;
    const auto note = [&](const LessonCalls::Step& step) {
        if (step.verdict && !data.verdicts[*step.verdict].decided.empty()) {
            std::string choice = ChoiceText(data, data.verdicts[*step.verdict]);
            if (std::find(choices.begin(), choices.end(), choice) == choices.end())
                choices.push_back(std::move(choice));
        }
    };
    for (const auto& step : story.chain)
        note(step);
    for (const auto& step : story.since) {
        note(step);
        const std::string& name = data.functions[step.function].short_name;
        if (std::find(called.begin(), called.end(), name) == called.end())
            called.push_back(name);
    }
    for (const auto& step : story.library)
        note(step);
    const auto list = [&](const char* heading, const std::vector<std::string>& items) {
        if (items.empty())
            return;
        text += heading;
        for (std::size_t i = 0; i < items.size() && i < most; ++i)
            text += "\n  " + items[i];
        if (items.size() > most)
            text += "\n  (and " + std::to_string(items.size() - most) + " more)";
    };
    list("\nThe compiler chose:", choices);
    list("\nCalled since the previous line:", called);
    return text;
}

} // namespace

std::string DescribeLine(const LessonCalls& data, std::string_view file, int line,
                         std::string_view button, int ordinal)
{
    std::string text = std::string(file) + ':' + std::to_string(line);
    if (const auto* story = FindStoryLine(data, file, line, button, ordinal))
        return text + StoryText(data, *story);
    const auto found = data.sites.find(std::pair{std::string(file), line});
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

std::string DescribeSite(SiteId id)
{
    const CodeSite site = FindSite(id);
    if (site.line == 0)
        return {};
    const Lesson& lesson = Data();
    if (!lesson.error.empty())
        return std::string(site.file) + ':' + std::to_string(site.line) +
               "\nWhat the compiler made of the calls is not known: " + lesson.error;
    return DescribeLine(lesson.calls, site.file, site.line, site.button, site.ordinal);
}
