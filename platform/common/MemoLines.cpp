#include "MemoLines.h"

#include "OneLine.h"
#include "SysUtils.h"

int MemoLines::AddLine(const AnsiString& S, const char* File, int Line)
{
    if (!HasWindow())
        throw Exception("A line cannot be added: the memo's window has been destroyed");
    const int index = Count();
    // Also after text typed at the end of the last line, the new text starts
    // a line of its own.
    std::string text(index > 0 ? 1 : 0, '\n');
    AppendOneLine(text, S.c_str());
    const SiteId site = RecordAppendedSite(File, Line);
    Append(text);
    sites_.Appended(index, 1, site);
    return index;
}
