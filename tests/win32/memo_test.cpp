/*
 * Appends lines through the memo's Lines and compares them with what the edit control holds, while
 * the user's side is played by edit messages sent to its window. The memo starts with the single
 * line "Memo1", so the first Add returns 1 unless the test replaces the text.
 */
#include "form_fixture.h"

namespace {

using MemoTest = FormTest;

void Type(HWND edit, const wchar_t* text)
{
    // As typed: undoable, with the change notified.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

// The positions come back through the pointers because the message's return value has only 16 bits
// for each.
std::pair<DWORD, DWORD> Selection(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

TEST_F(MemoTest, AddAppendsOneLineAndReturnsItsIndex)
{
    TStrings* lines = Form1->Memo1->Lines;
    EXPECT_EQ(lines->Add("first"), 1);
    EXPECT_EQ(lines->Add(""), 2);
    // A line break inside the text shows as a sign: still one line.
    EXPECT_EQ(lines->Add("a\nb\r\nc"), 3);
    EXPECT_EQ(MemoLines(), (std::vector<std::string>{"Memo1", "first", "", "a\u21b5b\u21b5c"}));
}

TEST_F(MemoTest, TheFirstLineOfAnEmptyMemoHasNothingBeforeIt)
{
    Form1->Memo1->SetText("");
    EXPECT_EQ(Form1->Memo1->Lines->Add("one"), 0);
    EXPECT_EQ(Form1->Memo1->Lines->Add("two"), 1);
    EXPECT_EQ(WindowText(Memo()), L"one\r\ntwo");
}

TEST_F(MemoTest, IndexCountsLinesNotTheirWrappedRows)
{
    const std::string long_line(400, 'x');
    EXPECT_EQ(Form1->Memo1->Lines->Add(long_line.c_str()), 1);
    // The edit control counts wrapped rows here, so more than 2 means that the long line takes at
    // least two rows below "Memo1". An index taken from rows would then be too high for "next".
    EXPECT_GT(SendMessageW(Memo(), EM_GETLINECOUNT, 0, 0), 2) << "the line does not wrap";
    EXPECT_EQ(Form1->Memo1->Lines->Add("next"), 2);
}

TEST_F(MemoTest, LinesTheUserTypesCountAndStay)
{
    // Position 5 is the end of "Memo1". The typed text continues that line and starts one more, so
    // the next Add gets index 2.
    SendMessageW(Memo(), EM_SETSEL, 5, 5);
    Type(Memo(), L" typed\r\nan own line \u00e4\u20ac");
    // The literal is split because a hex escape takes every hex digit that follows, and the "e"
    // would become part of it.
    EXPECT_EQ(Form1->Memo1->Lines->Add("Gr\xc3\xbc\xc3\x9f"
                                       "e"),
              2);
    EXPECT_EQ(MemoLines(),
              (std::vector<std::string>{"Memo1 typed", "an own line \xc3\xa4\xe2\x82\xac",
                                        "Gr\xc3\xbc\xc3\x9f"
                                        "e"}));
}

TEST_F(MemoTest, TheUsersSelectionStaysAndTheEndIsShown)
{
    SendMessageW(Memo(), EM_SETSEL, 1, 3);
    for (int i = 0; i < 100; ++i)
        Form1->Memo1->Lines->Add(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(Selection(Memo()), (std::pair<DWORD, DWORD>{1, 3}));
    const auto first_visible = SendMessageW(Memo(), EM_GETFIRSTVISIBLELINE, 0, 0);
    const auto rows = SendMessageW(Memo(), EM_GETLINECOUNT, 0, 0);
    RECT client;
    GetClientRect(Memo(), &client);
    // The message fails for a position past the last character, hence the length minus one.
    const auto end = SendMessageW(Memo(), EM_POSFROMCHAR, GetWindowTextLengthW(Memo()) - 1, 0);
    EXPECT_GT(first_visible, 0);
    EXPECT_LT(first_visible, rows);
    // The last character is inside the visible rows.
    const auto y = static_cast<short>(HIWORD(end));
    // The vertical position is read as a signed 16-bit value, so a character scrolled off above
    // the window comes out negative and fails here.
    EXPECT_GE(y, 0);
    EXPECT_LT(y, client.bottom);
}

TEST_F(MemoTest, AnAppendIsNotPartOfTheUsersUndo)
{
    Type(Memo(), L"x");
    Form1->Memo1->Lines->Add("appended");
    SendMessageW(Memo(), EM_UNDO, 0, 0);
    // Only the appended line is checked: whatever the undo takes back, it must not be that one.
    EXPECT_EQ(MemoLines().back(), "appended");
}

TEST_F(MemoTest, AWindowDestroyedFromOutsideLeavesTheMemoHarmless)
{
    DestroyWindow(Memo());
    EXPECT_EQ(Hwnd(*Form1->Memo1), nullptr);
    try {
        Form1->Memo1->Lines->Add("lost");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message,
                  AnsiString("A line cannot be added: the memo's window has been destroyed"));
    }
    // Without a window Add throws, but these two must simply return.
    Form1->Memo1->SetText("ignored");
    Form1->Memo1->SetBounds(1, 2, 3, 4);
    // TearDown destroys the form and the memo without the window.
}

} // namespace
