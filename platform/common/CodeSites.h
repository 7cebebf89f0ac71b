#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The lines of code that appended a memo's lines. A site is recorded once and
// then named by a small number, so that a memo keeps one number per line; 0
// is no site: a line the user typed or edited.
using SiteId = std::uint16_t;

struct CodeSite
{
    // Relative to the source tree, '/' between folders: "shell/runs/print_int.cpp".
    std::string_view file;
    int line;
};

// The number of the site; file is the compiler's own string (__builtin_FILE),
// kept by pointer, which the build names relative to the source tree
// (cmake/TreeRelativeFiles.cmake). 0 once the table is full.
SiteId RecordSite(const char* file, int line);

// The site of a number that RecordSite gave; {"", 0} for 0.
CodeSite FindSite(SiteId id);

// What the build knows of a site, for a tooltip: lines of plain text that
// name its file and line, then what the compiler made of the calls that led
// to it; empty for 0.
std::string DescribeSite(SiteId id);
