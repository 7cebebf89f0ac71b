#pragma once

#include "Classes.h"

#include <string>

// A memo's lines, with the rule of an append that is the same on every
// backend: the text becomes one line, placed after a line break unless the
// memo is empty, and its index is the number of lines before it, the user's
// own included. A backend says how many lines its control holds and how text
// goes to its end; it may hold back what it is given until the control is
// read or the event's handling ends, as long as Count counts it.
class MemoLines : public TStrings
{
public:
    int Add(const AnsiString& S) final;

    // Replaces the whole text; a '\n' in it is a line break.
    virtual void SetText(const std::string& text) = 0;

protected:
    // False once the control's window is gone.
    virtual bool HasWindow() const = 0;
    // The lines of the control's text; 0 when the text is empty.
    virtual int Count() = 0;
    // Puts text at the end of the control's text; a '\n' in it is a line break.
    virtual void Append(const std::string& text) = 0;
};
