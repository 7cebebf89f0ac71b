// The lesson's runs, traced: each button clicked once in a fresh form on the
// null backend, with the lesson's code compiled with the compiler's entry and
// exit hooks. Writes the raw trace, then each memo line's story resolved from
// the build's debug information: the function instance that appended it, the
// one chain of calls from the button's handler down to it, and what was
// called since the line before it in the same click.
//
//   lesson_traces <lesson-traces.json> <lesson-traces.raw>
#include "CodePlaces.h"
#include "TraceRecorder.h"

#include <MemoLines.h>
#include <NullToolkit.h>

#include "shell/MarrowU.h"

#include <dlfcn.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records each line that the runs append, then hands it to the memo unchanged.
class AppendRecorder final : public TStrings
{
public:
    explicit AppendRecorder(TStrings& memo) : memo_(memo) {}

protected:
    int AddLine(const AnsiString& S, const char* File, int Line) override
    {
        TraceRecorder& recorder = Recorder();
        recorder.events.push_back({TraceEvent::Append, 0, 0, recorder.lines.size()});
        recorder.lines.push_back({S.c_str(), File, Line});
        return memo_.Add(S, File, Line);
    }

private:
    TStrings& memo_;
};

struct Click
{
    std::string button;
    std::vector<TraceEvent> events;
    std::vector<AppendedLine> lines;
};

// One click of the button in a fresh Form1, traced.
Click Traced(TButton* TForm1::*button)
{
    Application->CreateForm(&Form1);
    Form1->Show();
    TStrings* const memo = Form1->Memo1->Lines;
    AppendRecorder appends(*memo);
    Form1->Memo1->Lines = &appends;
    TraceRecorder& recorder = Recorder();
    recorder = {};
    recorder.recording = true;
    null::Click(*NullWidget(*(Form1->*button)));
    null::ProcessEvents();
    recorder.recording = false;
    Form1->Memo1->Lines = memo;
    Click click{(Form1->*button)->Name().c_str(), std::move(recorder.events),
                std::move(recorder.lines)};
    Application->DestroyComponents();
    Form1 = nullptr;
    null::ProcessEvents();
    return click;
}

std::uintptr_t LoadBase()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LoadBase), &info) == 0)
        throw std::runtime_error("dladdr finds no object for the tracer itself");
    return reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

// The raw trace: addresses as offsets in the executable, so that a reader
// with its debug information can resolve them again.
void WriteRaw(const std::string& path, const std::vector<Click>& clicks)
{
    std::ofstream out(path);
    const std::uintptr_t base = LoadBase();
    for (const Click& click : clicks) {
        out << "click " << click.button << '\n';
        for (const TraceEvent& event : click.events) {
            if (event.kind == TraceEvent::Enter)
                out << "enter 0x" << std::hex << event.function - base << " 0x" << event.call - base
                    << std::dec << '\n';
            else if (event.kind == TraceEvent::Exit)
                out << "exit 0x" << std::hex << event.function - base << std::dec << '\n';
            else
                out << "append " << click.lines[event.line].file << ':'
                    << click.lines[event.line].line << ' ' << click.lines[event.line].text << '\n';
        }
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string Where(const std::string& file, int line)
{
    return Quoted(file + ':' + std::to_string(line));
}

// The functions that the trace names, each once, by number.
class Functions
{
public:
    std::size_t Number(std::uintptr_t address)
    {
        const auto [found, added] = numbers_.try_emplace(address, names_.size());
        if (added) {
            const std::vector<CodePlace> places = PlacesAt(address);
            names_.push_back(SymbolAt(address));
            files_.push_back(places.empty() ? CodePlace{} : places.back());
            if (names_.back().empty())
                throw std::runtime_error("no symbol for a traced function");
        }
        return found->second;
    }
    const std::string& File(std::size_t number) const { return files_[number].file; }

    void Write(std::ostream& out) const
    {
        out << "  \"functions\": [";
        for (std::size_t i = 0; i < names_.size(); ++i)
            out << (i ? ",\n    " : "\n    ") << "{\"name\": " << Quoted(names_[i])
                << ", \"defined\": "
                << (files_[i].line != 0 ? Where(files_[i].file, files_[i].line) : "null") << '}';
        out << "\n  ],\n";
    }

private:
    std::map<std::uintptr_t, std::size_t> numbers_;
    std::vector<std::string> names_;
    std::vector<CodePlace> files_;
};

// The line of code that a call returning to call was made on.
std::string CallSite(std::uintptr_t call)
{
    const std::vector<CodePlace> places = PlacesAt(call - 1);
    return places.empty() ? Quoted("") : Where(places.front().file, places.front().line);
}

struct Frame
{
    std::size_t function;
    std::uintptr_t call;
};

void WriteCalls(std::ostream& out, const std::vector<Frame>& calls,
                const std::vector<std::size_t>& depths)
{
    out << '[';
    for (std::size_t i = 0; i < calls.size(); ++i)
        out << (i ? ", " : "") << "{\"function\": " << calls[i].function
            << ", \"call_site\": " << CallSite(calls[i].call) << ", \"depth\": " << depths[i]
            << '}';
    out << ']';
}

void WriteClick(std::ostream& out, const Click& click, Functions& functions)
{
    out << "    {\"button\": " << Quoted(click.button) << ", \"lines\": [";
    std::vector<Frame> stack, calls;
    std::vector<std::size_t> depths;
    std::size_t index = 0;
    for (const TraceEvent& event : click.events) {
        if (event.kind == TraceEvent::Enter) {
            stack.push_back({functions.Number(event.function), event.call});
            calls.push_back(stack.back());
            depths.push_back(stack.size() - 1);
        } else if (event.kind == TraceEvent::Exit) {
            if (stack.empty() || stack.back().function != functions.Number(event.function))
                throw std::runtime_error("the trace of " + click.button +
                                         " leaves a function it did not enter");
            stack.pop_back();
        } else {
            std::vector<Frame> chain = stack;
            while (!chain.empty() && AppendsForItsCaller(functions.File(chain.back().function)))
                chain.pop_back();
            if (chain.empty())
                throw std::runtime_error("a line of " + click.button +
                                         " appended outside the lesson's code");
            const AppendedLine& line = click.lines[event.line];
            out << (index == 0 ? "\n      " : ",\n      ");
            out << "{\"index\": " << ++index << ", \"text\": " << Quoted(line.text)
                << ", \"site\": " << Where(InTree(line.file), line.line)
                << ", \"instance\": " << chain.back().function << ",\n       \"chain\": [";
            for (std::size_t i = 0; i < chain.size(); ++i)
                out << (i ? ", " : "") << "{\"function\": " << chain[i].function
                    << ", \"call_site\": " << CallSite(chain[i].call) << '}';
            out << "],\n       \"calls_since_previous\": ";
            WriteCalls(out, calls, depths);
            out << '}';
            calls.clear();
            depths.clear();
        }
    }
    if (!stack.empty())
        throw std::runtime_error("the trace of " + click.button + " ends inside a call");
    out << "],\n     \"calls_after_last_line\": ";
    WriteCalls(out, calls, depths);
    out << '}';
}

void WriteStories(const std::string& path, const std::vector<Click>& clicks)
{
    Functions functions;
    std::ostringstream buttons;
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        buttons << (i ? ",\n" : "\n");
        WriteClick(buttons, clicks[i], functions);
    }
    std::ofstream out(path);
    out << "{\n  \"format\": \"marrow lesson traces 1\",\n";
    functions.Write(out);
    out << "  \"buttons\": [" << buttons.str() << "\n  ]\n}\n";
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: lesson_traces <lesson-traces.json> <lesson-traces.raw>\n";
        return 2;
    }
    try {
        std::vector<Click> clicks;
        for (TButton* TForm1::*button :
             {&TForm1::Button_1_1, &TForm1::Button_1_2, &TForm1::Button_1_3, &TForm1::Button_1_4})
            clicks.push_back(Traced(button));
        WriteRaw(argv[2], clicks);
        WriteStories(argv[1], clicks);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "lesson_traces: " << error.what() << '\n';
        return 1;
    }
}
