#pragma once

// Where code is, read from the build's own debug information (the compiler's
// libbacktrace): the lines and the functions of an address, named as the
// compiler names them (demangled) and as the source tree names the files.
// Shared by the build-time tracer of the lesson's runs and by the tests that
// witness what it and the memo's sites say with a native call stack.
#include <cstdint>
#include <string>
#include <vector>

struct CodePlace
{
    std::string file; // relative to the source tree where it is in it
    int line = 0;
    std::string function; // demangled; empty where the information has none
};

// The source lines of the code at pc, the innermost of the functions inlined
// there first: each with the function whose code it is.
std::vector<CodePlace> PlacesAt(std::uintptr_t pc);

// The symbol that address is in, as the object names it (mangled), and
// demangled; empty if none.
std::string MangledSymbolAt(std::uintptr_t address);
std::string SymbolAt(std::uintptr_t address);

// The compiler's name unmangled; the name itself if it is no C++ symbol.
std::string Demangle(const char* name);

// The shell command, for popen, that runs a binutils tool with options on
// this program's own executable: the tool and the executable each one word,
// whatever the build folder's path holds (blanks, quotes).
std::string CommandOnThisProgram(const std::string& tool, const std::string& options);

// The path in the source tree. The compiler cache may give the debug
// information of an object compiled in another clone of the tree, so a path
// outside this one is taken from its first folder of the lesson on.
std::string InTree(const std::string& file);

// A file of the lesson's own code (shell/, generic/, conversion/).
bool InLesson(const std::string& file);

// The helper that adds a labelled line for its caller: the line's site, and
// the code that appended it, are the caller's.
bool AppendsForItsCaller(const std::string& file);
