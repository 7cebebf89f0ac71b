#pragma once

#include "Classes.h"
#include "CodeSites.h"
#include "LineSites.h"

#include <string>

// A memo's lines, with the rule of an append that is the same on every
// backend: the text becomes one line, placed after a line break unless the
// memo is empty, and its index is the number of lines before it, the user's
// own included. A backend says how many lines its control holds and how text
// goes to its end; it may hold back what it is given until the control is
// read or the event's handling ends, as long as Count counts it.
//
// Each line appended keeps the site of the code that appended it
// (CodeSites.h), for as long as the user leaves it alone. The sites are kept
// here, once for every backend: a backend reports each change of the text
// that is not an append, in one shape (Edited, TextReplaced).
class MemoLines : public TStrings
{
public:
    // Replaces the whole text; a '\n' in it is a line break.
    virtual void SetText(const std::string& text) = 0;

    // The site of the code that appended the line; 0 for a line the user
    // typed or edited, or one out of range.
    SiteId SiteOf(int line) const { return sites_.At(line); }
    // Every line's site, from the first; fewer than the lines when the last
    // have none.
    std::span<const SiteId> Sites() const { return sites_.All(); }
    // What a tooltip over the line shows: DescribeSite of its site; empty
    // for none. (Inline: a backend without tooltips links no description.)
    std::string TooltipOf(int line) const { return DescribeSite(SiteOf(line)); }

protected:
    int AddLine(const AnsiString& S, const char* File, int Line) final;

    // False once the control's window is gone.
    virtual bool HasWindow() const = 0;
    // The lines of the control's text; 0 when the text is empty.
    virtual int Count() = 0;
    // Puts text at the end of the control's text; a '\n' in it is a line
    // break. The text's last line is new.
    virtual void Append(const std::string& text) = 0;

    // The user (or an undo or redo of the user's) replaced the lines
    // [first, first + removed) by inserted lines: those lose their sites, the
    // lines after them keep theirs. A line merely touched counts as replaced.
    void Edited(int first, int removed, int inserted) { sites_.Replaced(first, removed, inserted); }
    // The whole text was replaced by count lines of no site.
    void TextReplaced(int count) { sites_.Reset(count); }

private:
    LineSites sites_;
};
