#pragma once

#include "Classes.h"
#include "CodeSites.h"

#include <string>

// A memo's lines, with the rule of an append that is the same on every
// backend: the text becomes one line, placed after a line break unless the
// memo is empty, and its index is the number of lines before it, the user's
// own included. A backend says how many lines its control holds and how text
// goes to its end; it may hold back what it is given until the control is
// read or the event's handling ends, as long as Count counts it. Each line
// appended keeps the site of the code that appended it (CodeSites.h), for as
// long as the user leaves it alone: the backend, which sees the user's edits,
// keeps the sites (LineSites.h where it has nothing better).
class MemoLines : public TStrings
{
public:
    // Replaces the whole text; a '\n' in it is a line break.
    virtual void SetText(const std::string& text) = 0;

    // The site of the code that appended the line; 0 for a line the user
    // typed or edited, or one out of range.
    virtual SiteId SiteOf(int line) const = 0;

protected:
    int AddLine(const AnsiString& S, const char* File, int Line) final;

    // False once the control's window is gone.
    virtual bool HasWindow() const = 0;
    // The lines of the control's text; 0 when the text is empty.
    virtual int Count() = 0;
    // Puts text at the end of the control's text; a '\n' in it is a line
    // break. The text's last line is new, appended by site.
    virtual void Append(const std::string& text, SiteId site) = 0;
};
