#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The lines of code that appended a memo's lines. A site is recorded once and
// then named by a small number, so that a memo keeps one number per line; 0
// is no site: a line the user typed or edited. A build without the feature
// links the twin of sites/ (no_sites/), which records nothing.
using SiteId = std::uint16_t;

struct CodeSite
{
    // Relative to the source tree, '/' between folders: "shell/runs/print_int.cpp".
    std::string_view file;
    int line;
    // The Name of the button whose OnClick handler was running when the line
    // was appended; empty for none.
    std::string_view button;
    // The line's number among the lines that click had appended, from 1; 0
    // outside a click.
    int ordinal;
};

// The number of the site, outside any click; file is the compiler's own
// string (__builtin_FILE), kept by pointer, which the build names relative to
// the source tree (cmake/TreeRelativeFiles.cmake). 0 once the table is full.
SiteId RecordSite(const char* file, int line);

// The same for a line being appended now: inside a click (ClickScope), its
// button and the line's ordinal, which this counts.
SiteId RecordAppendedSite(const char* file, int line);

// The site of a number that RecordSite gave; {"", 0, "", 0} for 0.
CodeSite FindSite(SiteId id);

// While it lives, the lines appended are the click's on the button of that
// Name; the click before it, if any, goes on after it.
class ClickScope
{
public:
    explicit ClickScope(std::string_view button);
    ~ClickScope();
    ClickScope(const ClickScope&) = delete;
    ClickScope& operator=(const ClickScope&) = delete;

private:
    // The click this one runs inside (a handler that clicks another button),
    // put back when this one ends: kept here, on the stack, as scopes nest.
    [[maybe_unused]] const std::string* outer_button_ = nullptr; // (unused by the twin)
    [[maybe_unused]] int outer_count_ = 0;
};

// What the build knows of a site, for a tooltip: lines of plain text that
// name its file and line, then what the compiler made of the calls that led
// to it; empty for 0.
std::string DescribeSite(SiteId id);
