// The sites of the memo's lines where only the Windows API reaches: the edit
// control's own clipboard, undo and keys, sent as the system delivers them,
// and the tooltip that names a program's line.
#include "system.h"

#include <CodeSites.h>
#include <MemoLines.h>

#include <commctrl.h>

#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Sites : public FormTest
{
protected:
    // "Memo1" and the program's lines a, b, c, d (lines 1 to 4), in the control.
    void SetUp() override
    {
        FormTest::SetUp();
        for (const char* line : {"a", "b", "c", "d"})
            Form1->Memo1->Lines->Add(line);
        driver::ProcessEvents();
    }

    static HWND Memo() { return Hwnd(*Form1->Memo1); }
    static const MemoLines& Lines() { return dynamic_cast<const MemoLines&>(*Form1->Memo1->Lines); }

    // Whether each line of the memo has a site.
    static std::vector<bool> Kept()
    {
        std::vector<bool> kept;
        const int count = static_cast<int>(driver::MemoLines(*Form1->Memo1).size());
        for (int line = 0; line < count; ++line)
            kept.push_back(Lines().SiteOf(line) != 0);
        return kept;
    }
};

// The memo's lines are short: each is one row, so a row's index is a line's.
int LineStart(int line)
{
    return static_cast<int>(SendMessageW(Hwnd(*Form1->Memo1), EM_LINEINDEX, line, 0));
}

int LineEnd(int line)
{
    return LineStart(line) +
           static_cast<int>(SendMessageW(Hwnd(*Form1->Memo1), EM_LINELENGTH, LineStart(line), 0));
}

void Select(int first, int last)
{
    SendMessageW(Hwnd(*Form1->Memo1), EM_SETSEL, first, last);
}

void Send(UINT message, WPARAM wparam = 0)
{
    SendMessageW(Hwnd(*Form1->Memo1), message, wparam, 0);
}

void ToClipboard(const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboard(Hwnd(*Form1)));
    EmptyClipboard();
    const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), text.c_str(), size);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

struct Edit
{
    const char* name;
    void (*edit)();
    std::vector<std::string> lines; // after the edit
    std::vector<bool> kept;         // the lines that keep their site
};

class UsersEdit : public Sites, public ::testing::WithParamInterface<Edit>
{
};

TEST_P(UsersEdit, ClearsTheSitesOfTheLinesItTouchesOnly)
{
    GetParam().edit();
    driver::ProcessEvents();
    EXPECT_EQ(driver::MemoLines(*Form1->Memo1), GetParam().lines);
    EXPECT_EQ(Kept(), GetParam().kept);
    // The program's next line keeps its own.
    Form1->Memo1->Lines->Add("next");
    EXPECT_NE(Lines().SiteOf(static_cast<int>(GetParam().lines.size())), 0);
}

const Edit edits[] = {
    {"CaretMovedOnly",
     [] {
         Select(LineEnd(2), LineEnd(2));
         Send(WM_KEYDOWN, VK_LEFT);
     },
     {"Memo1", "a", "b", "c", "d"},
     {false, true, true, true, true}},
    {"Typed",
     [] {
         Select(LineStart(2), LineStart(2));
         Send(WM_CHAR, 'x');
     },
     {"Memo1", "a", "xb", "c", "d"},
     {false, true, false, true, true}},
    {"EnterAtALinesEnd",
     [] {
         Select(LineEnd(1), LineEnd(1));
         Send(WM_CHAR, VK_RETURN);
     },
     {"Memo1", "a", "", "b", "c", "d"},
     {false, false, false, true, true, true}},
    {"BackspaceAtALinesStart",
     [] {
         Select(LineStart(3), LineStart(3));
         Send(WM_CHAR, VK_BACK);
     },
     {"Memo1", "a", "bc", "d"},
     {false, true, false, true}},
    {"DeleteAtALinesEnd",
     [] {
         Select(LineEnd(2), LineEnd(2));
         Send(WM_KEYDOWN, VK_DELETE);
     },
     {"Memo1", "a", "bc", "d"},
     {false, true, false, true}},
    {"PasteOfLinesOverALine",
     [] {
         ToClipboard(L"x\r\ny\r\nz");
         Select(LineStart(2), LineEnd(2));
         Send(WM_CHAR, 0x16); // Ctrl+V
     },
     {"Memo1", "a", "x", "y", "z", "c", "d"},
     {false, true, false, false, false, true, true}},
    {"CutOfTwoWholeLines",
     [] {
         Select(LineStart(2), LineStart(4));
         Send(WM_CUT);
     },
     {"Memo1", "a", "d"},
     {false, true, false}},
    {"ClearOfPartOfALine",
     [] {
         Select(LineStart(3), LineEnd(3));
         Send(WM_CLEAR);
     },
     {"Memo1", "a", "b", "", "d"},
     {false, true, true, false, true}},
    // The undo goes back to line 1 while the caret is on line 4.
    {"UndoElsewhere",
     [] {
         Select(LineEnd(1), LineEnd(1));
         Send(WM_CHAR, 'x');
         Select(LineEnd(4), LineEnd(4));
         Send(WM_UNDO);
     },
     {"Memo1", "a", "b", "c", "d"},
     {false, false, true, true, true}},
    {"UndoOfALineBreakByCtrlZ",
     [] {
         Select(LineEnd(2), LineEnd(2));
         Send(WM_CHAR, VK_RETURN);
         Select(0, 0);
         Send(WM_CHAR, 0x1A); // Ctrl+Z
     },
     {"Memo1", "a", "b", "c", "d"},
     {false, true, false, true, true}},
    {"RedoOfALineBreakByCtrlY",
     [] {
         Select(LineEnd(2), LineEnd(2));
         Send(WM_CHAR, VK_RETURN);
         Send(WM_CHAR, 0x1A); // Ctrl+Z
         Select(0, 0);
         Send(WM_CHAR, 0x19); // Ctrl+Y
     },
     {"Memo1", "a", "b", "", "c", "d"},
     {false, true, false, false, true, true}},
    {"TextSetByTheProgram",
     [] { Form1->Memo1->SetText("one\ntwo"); },
     {"one", "two"},
     {false, false}},
};

INSTANTIATE_TEST_SUITE_P(Edits, UsersEdit, ::testing::ValuesIn(edits),
                         [](const auto& info) { return std::string(info.param.name); });

// The tooltip of the memo's lines: the pointer over a line, as the system
// moves it and tells the control.
class Tooltip : public FormTest
{
protected:
    static HWND Memo() { return Hwnd(*Form1->Memo1); }
    static const MemoLines& Lines() { return dynamic_cast<const MemoLines&>(*Form1->Memo1->Lines); }

    // Over the middle of the row's first character.
    static void Hover(int row)
    {
        const auto at = static_cast<DWORD>(
            SendMessageW(Memo(), EM_POSFROMCHAR, SendMessageW(Memo(), EM_LINEINDEX, row, 0), 0));
        POINT point{static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 4};
        POINT screen = point;
        ClientToScreen(Memo(), &screen);
        SetCursorPos(screen.x, screen.y);
        PointAt(point);
    }

    // The pointer moved there and rests there, as the system tells the control.
    static void PointAt(POINT point)
    {
        SendMessageW(Memo(), WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        SendMessageW(Memo(), WM_MOUSEHOVER, 0, MAKELPARAM(point.x, point.y));
        driver::ProcessEvents();
    }

    static int LastRow()
    {
        return static_cast<int>(SendMessageW(Memo(), EM_GETLINECOUNT, 0, 0)) - 1;
    }

    // The shown tooltip of the memo, if any, and its text.
    static std::optional<std::wstring> Shown() { return ShownTooltip(Memo()); }
};

// The site's text with the edit control's line breaks, as the tooltip has it.
std::wstring TipText(SiteId site)
{
    std::wstring text;
    for (const wchar_t c : Wide(DescribeSite(site))) {
        if (c == L'\n')
            text += L'\r';
        text += c;
    }
    return text;
}

TEST_F(Tooltip, AProgramsLineShowsItsSiteAndATypedLineNone)
{
    driver::Click(*Form1->Button_1_3);
    const int last = static_cast<int>(driver::MemoLines(*Form1->Memo1).size()) - 1;
    const SiteId site = Lines().SiteOf(last);
    ASSERT_NE(site, 0);
    EXPECT_EQ(FindSite(site).file.substr(0, 6), "shell/");

    Hover(LastRow());
    const std::optional<std::wstring> shown = Shown();
    ASSERT_TRUE(shown.has_value()) << "no tooltip over the program's last line";
    EXPECT_EQ(*shown, TipText(site));
    EXPECT_NE(shown->find(L":"), std::wstring::npos) << "file:line";

    // A line of the user's, typed at the end.
    Select(GetWindowTextLengthW(Memo()), GetWindowTextLengthW(Memo()));
    Send(WM_CHAR, VK_RETURN);
    Send(WM_CHAR, 'x');
    driver::ProcessEvents();
    EXPECT_FALSE(Shown().has_value()) << "the edit hides the tooltip";
    Hover(LastRow());
    EXPECT_FALSE(Shown().has_value()) << "a tooltip over the user's line";

    // The Enter touched the line before it: back over the one before that.
    Hover(LastRow() - 1);
    EXPECT_FALSE(Shown().has_value());
    Hover(LastRow() - 2);
    EXPECT_TRUE(Shown().has_value());
}

TEST_F(Tooltip, NoneBelowTheTextNorOverTheFormsOwnFirstLine)
{
    Hover(0);
    EXPECT_FALSE(Shown().has_value()) << "Memo1 is the definition's text, no program's line";
    Form1->Memo1->Lines->Add("a line");
    driver::ProcessEvents();
    Hover(1);
    EXPECT_TRUE(Shown().has_value());
    RECT client;
    GetClientRect(Memo(), &client);
    PointAt(POINT{4, client.bottom - 4});
    EXPECT_FALSE(Shown().has_value()) << "a tooltip below the last line";
}

} // namespace
