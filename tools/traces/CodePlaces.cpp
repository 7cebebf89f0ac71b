/*
 * Turns addresses in the running program into source places and symbol names, and source paths
 * into paths of this tree. PlacesAt and MangledSymbolAt share one libbacktrace state, and their
 * callbacks fill a local of the caller through the data pointer. PlacesAt passes its files through
 * InTree, which gives the form that InLesson and AppendsForItsCaller compare with. A failed lookup
 * is not reported: the error callbacks do nothing.
 */
#include "CodePlaces.h"

#include <backtrace.h>
#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

backtrace_state* State()
{
    // Made once and kept, as libbacktrace has no call to free a state. The 0 means that threads
    // must not use it at the same time.
    static backtrace_state* const state = backtrace_create_state(
        nullptr, 0, [](void*, const char*, int) {}, nullptr);
    return state;
}

// The word as the shell reads it back unchanged.
std::string ShellWord(const std::string& word)
{
    // Within single quotes only the quote itself is special, so it closes the word, adds an
    // escaped quote and reopens: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string CommandOnThisProgram(const std::string& tool, const std::string& options)
{
    // The link is resolved here, since in the command /proc/self would be the tool's own process.
    // The options stay unquoted, so the shell splits them.
    return ShellWord(tool) + ' ' + options + ' ' +
           ShellWord(std::filesystem::read_symlink("/proc/self/exe").string());
}

std::string Demangle(const char* name)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

std::string InTree(const std::string& file)
{
    const std::filesystem::path path = std::filesystem::path(file).lexically_normal();
    const std::filesystem::path relative = path.lexically_relative(MARROW_SOURCE_DIR);
    if (!relative.empty() && *relative.begin() != "..")
        return relative.generic_string();
    // Named from a build folder elsewhere, or by another clone's object that
    // the compiler cache handed over with its debug information: the
    // longest tail of the path that names a file of this tree.
    const std::vector<std::filesystem::path> parts(path.begin(), path.end());
    // The root is skipped because appending an absolute tail would replace the tree's folder. For
    // /x/shell/a.cpp the tails tried are x/shell/a.cpp, shell/a.cpp, then a.cpp.
    for (std::size_t first = 0; first < parts.size(); ++first) {
        if (parts[first] == ".." || parts[first] == "." || parts[first] == path.root_path())
            continue;
        std::filesystem::path tail;
        for (std::size_t i = first; i < parts.size(); ++i)
            tail /= parts[i];
        if (std::filesystem::is_regular_file(MARROW_SOURCE_DIR / tail))
            return tail.generic_string();
    }
    return path.generic_string();
}

bool InLesson(const std::string& file)
{
    for (const char* folder : {"shell/", "generic/", "conversion/"})
        if (file.starts_with(folder))
            return true;
    return false;
}

bool AppendsForItsCaller(const std::string& file)
{
    return file == "shell/runs/labelled_line.cpp";
}

std::vector<CodePlace> PlacesAt(std::uintptr_t pc)
{
    std::vector<CodePlace> places;
    backtrace_pcinfo(
        State(), pc,
        [](void* data, std::uintptr_t, const char* file, int line, const char* function) {
            if (file != nullptr)
                static_cast<std::vector<CodePlace>*>(data)->push_back(
                    {InTree(file), line, function != nullptr ? Demangle(function) : ""});
            // Zero asks for the next enclosing function; another value would end the walk at the
            // innermost.
            return 0;
        },
        [](void*, const char*, int) {}, &places);
    return places;
}

std::string MangledSymbolAt(std::uintptr_t address)
{
    std::string name;
    backtrace_syminfo(
        State(), address,
        [](void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
            if (symbol != nullptr)
                *static_cast<std::string*>(data) = symbol;
        },
        [](void*, const char*, int) {}, &name);
    return name;
}

std::string SymbolAt(std::uintptr_t address)
{
    const std::string symbol = MangledSymbolAt(address);
    return symbol.empty() ? symbol : Demangle(symbol.c_str());
}
