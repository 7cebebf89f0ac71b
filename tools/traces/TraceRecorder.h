#pragma once

// What a run of the lesson's instrumented code did, in order: each function
// entered (with the address its call returns to) and left, as the compiler's
// entry and exit hooks report them (-finstrument-functions), and each line
// appended to the memo, as the tracer reports it.
#include <cstdint>
#include <string>
#include <vector>

struct TraceEvent
{
    enum Kind { Enter, Exit, Append } kind;
    std::uintptr_t function = 0; // Enter, Exit: the function's address
    std::uintptr_t call = 0;     // Enter: where the call returns to
    std::size_t line = 0;        // Append: the index in TraceRecorder::lines
};

struct AppendedLine
{
    std::string text;
    std::string file; // the site that the line keeps, as the compiler named it
    int line = 0;
};

struct TraceRecorder
{
    std::vector<TraceEvent> events;
    std::vector<AppendedLine> lines;
    bool recording = false;
};

// The one recorder, which the hooks write to while it is recording.
TraceRecorder& Recorder();
