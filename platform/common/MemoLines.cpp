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
    std::string text = OneLine(S.c_str());
    if (index > 0)
        text.insert(text.begin(), '\n');
#ifdef MARROW_NO_LINE_SITES
    // The benchmarks' floor: the same layer with no site recorded.
    static_cast<void>(File);
    static_cast<void>(Line);
    Append(text, 0);
#else
    Append(text, RecordSite(File, Line));
#endif
    return index;
}
