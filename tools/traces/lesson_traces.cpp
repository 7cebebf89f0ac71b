// The lesson's runs, traced: each button clicked once in a fresh form on the
// null backend, with the lesson's code compiled with the compiler's entry and
// exit hooks. Writes the raw trace, then each memo line's story resolved from
// the build's debug information: the function instance that appended it, the
// one chain of calls from the button's handler down to it, and what was
// called since the line before it in the same click.
//
// What the lesson's code calls in the library, which has no hooks, is read from
// the machine code: for each traced function, its calls and their lines.
//
//   lesson_traces <lesson-traces.json> <lesson-traces.raw> <objdump>
#include "CodePlaces.h"
#include "TraceRecorder.h"

#include <MemoLines.h>
#include <NullToolkit.h>

#include "shell/MarrowU.h"

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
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

// The hexadecimal number that text is, blanks around it aside.
std::optional<std::uintptr_t> Hex(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, last - first + 1);
    std::uintptr_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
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
            symbols_.push_back(MangledSymbolAt(address));
            names_.push_back(Demangle(symbols_.back().c_str()));
            files_.push_back(places.empty() ? CodePlace{} : places.back());
            if (symbols_.back().empty())
                throw std::runtime_error("no symbol for a traced function");
        }
        return found->second;
    }
    const std::string& File(std::size_t number) const { return files_[number].file; }

    // The calls that each traced function's code makes into code without the
    // hooks (the library's: the standard library, Boost, the layer), which
    // the run cannot show: read from the executable's machine code by the
    // binutils' disassembler, each with the lesson's line that makes it. A
    // function with hooks is one whose code calls the entry hook.
    void ReadLibraryCalls(const std::string& objdump)
    {
        const std::string command = CommandOnThisProgram(objdump, "-d --no-show-raw-insn");
        std::unique_ptr<FILE, int (*)(FILE*)> disassembly(popen(command.c_str(), "r"), &pclose);
        if (!disassembly)
            throw std::runtime_error("cannot run " + command);
        // "<address> <name>:" begins a function; "  <address>:\tcall  <target> <name>"
        // is a call of a named function.
        struct Call
        {
            std::uintptr_t function, at, target;
            std::string callee;
        };
        std::vector<Call> calls;
        std::set<std::uintptr_t> hooked;
        std::uintptr_t function = 0;
        char buffer[8192];
        while (std::fgets(buffer, sizeof buffer, disassembly.get()) != nullptr) {
            const std::string_view line(buffer, std::strcspn(buffer, "\n"));
            const std::size_t name = line.find(" <");
            if (name == std::string_view::npos || (!line.ends_with(">") && !line.ends_with(">:")))
                continue;
            if (line.ends_with(">:")) {
                function = Hex(line.substr(0, name)).value_or(0);
                continue;
            }
            const std::size_t call = line.find(":\tcall ");
            if (call == std::string_view::npos || name < call)
                continue;
            const std::optional<std::uintptr_t> at = Hex(line.substr(0, call));
            const std::optional<std::uintptr_t> target =
                Hex(line.substr(call + 7, name - call - 7));
            if (!at || !target)
                continue;
            std::string callee(line.substr(name + 2, line.size() - name - 3));
            if (callee.ends_with("@plt"))
                callee.resize(callee.size() - 4);
            if (callee == "__cyg_profile_func_enter")
                hooked.insert(function);
            calls.push_back({function, *at, *target, std::move(callee)});
        }
        if (pclose(disassembly.release()) != 0)
            throw std::runtime_error(command + " failed");
        const std::uintptr_t base = LoadBase();
        library_calls_.resize(names_.size());
        for (const Call& call : calls) {
            const auto caller = numbers_.find(base + call.function);
            if (caller == numbers_.end() || hooked.contains(call.target) || IsRuntime(call.callee))
                continue;
            const std::vector<CodePlace> site = PlacesAt(base + call.at);
            const std::string entry =
                "{\"function\": " + Quoted(Demangle(call.callee.c_str())) +
                ", \"symbol\": " + Quoted(call.callee) + ", \"call_site\": " +
                (site.empty() ? Quoted("") : Where(site.front().file, site.front().line)) + '}';
            std::vector<std::string>& list = library_calls_[caller->second];
            if (std::find(list.begin(), list.end(), entry) == list.end())
                list.push_back(entry);
        }
    }

    void Write(std::ostream& out) const
    {
        out << "  \"functions\": [";
        for (std::size_t i = 0; i < names_.size(); ++i) {
            out << (i ? ",\n    " : "\n    ") << "{\"name\": " << Quoted(names_[i])
                << ", \"symbol\": " << Quoted(symbols_[i]) << ", \"defined\": "
                << (files_[i].line != 0 ? Where(files_[i].file, files_[i].line) : "null")
                << ",\n     \"calls_into_library\": [";
            for (std::size_t c = 0; i < library_calls_.size() && c < library_calls_[i].size(); ++c)
                out << (c ? ", " : "") << library_calls_[i][c];
            out << "]}";
        }
        out << "\n  ],\n";
    }

private:
    // What the compiler's own code calls: the hooks, the stack guard, the
    // unwinder and the exception runtime, no call that the lesson writes.
    static bool IsRuntime(const std::string& callee)
    {
        return callee.starts_with("__cyg_profile_func_") || callee.starts_with("__stack_chk_") ||
               callee.starts_with("_Unwind_") || callee.starts_with("__cxa_");
    }

    std::map<std::uintptr_t, std::size_t> numbers_;
    std::vector<std::string> symbols_;
    std::vector<std::string> names_;
    std::vector<CodePlace> files_;
    std::vector<std::vector<std::string>> library_calls_;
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

void WriteStories(const std::string& path, const std::vector<Click>& clicks,
                  const std::string& objdump)
{
    Functions functions;
    std::ostringstream buttons;
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        buttons << (i ? ",\n" : "\n");
        WriteClick(buttons, clicks[i], functions);
    }
    functions.ReadLibraryCalls(objdump);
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
    if (argc != 4) {
        std::cerr << "usage: lesson_traces <lesson-traces.json> <lesson-traces.raw> <objdump>\n";
        return 2;
    }
    try {
        std::vector<Click> clicks;
        for (TButton* TForm1::*button :
             {&TForm1::Button_1_1, &TForm1::Button_1_2, &TForm1::Button_1_3, &TForm1::Button_1_4})
            clicks.push_back(Traced(button));
        WriteRaw(argv[2], clicks);
        WriteStories(argv[1], clicks, argv[3]);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "lesson_traces: " << error.what() << '\n';
        return 1;
    }
}
