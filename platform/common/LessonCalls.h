#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the build read from the compiler's AST about the program's calls, and
// what a run of them did, as the desktop's tooltips use it: lesson-calls.json,
// which tools/calls/calls.mjs writes to the schema
// tools/calls/lesson-calls.schema.json beside it. An id is an index into
// functions, calls or verdicts.
struct LessonCalls
{
    struct Function
    {
        std::string name;
        std::string type;
        std::string kind; // as clang's verdicts name it ("plain function", ...); may be empty
        std::string short_name;
    };

    struct Call
    {
        std::string file;
        int line = 0;
        std::size_t caller = 0;
        std::size_t callee = 0;
        std::vector<std::size_t> beat;
        bool through = false; // the callee reached through a function pointer
    };

    struct Site
    {
        std::vector<std::vector<std::size_t>> chains;
        std::vector<std::size_t> since;
    };

    // Clang's verdict on one overloaded call, compact.
    struct Verdict
    {
        struct Loser
        {
            std::size_t function = 0;
            bool viable = false;
            std::string reason; // the rule that beat it, or clang's note
            std::string clause;
        };
        struct Rule
        {
            std::string rule;
            std::string clause;
        };
        struct Deduced
        {
            std::string parameter;
            std::string argument;
        };
        std::string file;
        int line = 0;
        std::size_t winner = 0;
        std::vector<Loser> losers;
        std::vector<Rule> decided;
        std::vector<Deduced> deduced;
    };

    // A call in the run: the instance entered, the line it was called from
    // (empty where the library called it), clang's verdict on it.
    struct Step
    {
        std::size_t function = 0;
        std::string file;
        int line = 0;
        std::optional<std::size_t> verdict;
    };

    struct StoryLine
    {
        std::string file;
        int line = 0;
        std::size_t instance = 0;
        std::vector<Step> chain;   // from the handler's dispatch down to the instance
        std::vector<Step> since;   // every call since the click's previous line, in order
        std::vector<Step> library; // the instance's calls into the library on its line
    };

    struct Click
    {
        std::map<int, StoryLine> lines; // by ordinal, from 1
        std::vector<Step> after;        // every call after the last line
    };

    std::vector<Function> functions;
    std::vector<Call> calls;
    std::map<std::pair<std::string, int>, Site> sites; // by file and line
    std::vector<Verdict> verdicts;
    std::map<std::string, Click, std::less<>> stories; // by button
};

// The data of lesson-calls.json's text, each member that is read checked as
// the schema has it, and each id against the entries it names. What does not
// fit is std::invalid_argument naming the member as a JSON Pointer (the
// document itself as "/"): "lesson-calls.json: /calls/3/caller: missing".
LessonCalls ReadLessonCalls(std::string_view json);

// The story of the line that button's click appended as its ordinal-th (from
// 1), if the data has one whose site is file:line; else none.
const LessonCalls::StoryLine* FindStoryLine(const LessonCalls& data, std::string_view file,
                                            int line, std::string_view button, int ordinal);

// The tooltip's text of a memo line whose site is file:line: with its story
// where the click that appended it is known (button, ordinal; else empty and
// 0), else what the compiler's AST says of the site.
std::string DescribeLine(const LessonCalls& data, std::string_view file, int line,
                         std::string_view button, int ordinal);
