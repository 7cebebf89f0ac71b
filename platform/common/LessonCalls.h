#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the build read from the compiler's AST about the program's calls, as
// the desktop's tooltips use it: lesson-calls.json, which tools/calls/calls.mjs
// writes to the schema tools/calls/lesson-calls.schema.json beside it. An id
// is an index into functions or calls.
struct LessonCalls
{
    struct Function
    {
        std::string name;
        std::string type;
        std::string kind; // plain, member, instantiation or specialization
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

    std::vector<Function> functions;
    std::vector<Call> calls;
    std::map<std::pair<std::string, int>, Site> sites; // by file and line
};

// The data of lesson-calls.json's text, each member that is read checked as
// the schema has it, and each id against the entries it names. What does not
// fit is std::invalid_argument naming the member as a JSON Pointer (the
// document itself as "/"): "lesson-calls.json: /calls/3/caller: missing".
LessonCalls ReadLessonCalls(std::string_view json);
