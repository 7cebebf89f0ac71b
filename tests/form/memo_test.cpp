// Memo1's lines: one Add, one new last line, whatever the user did before.
#include "form_fixture.h"

#include <SysUtils.h>

namespace {

using Memo = FormTest;

TEST_F(Memo, AddAppendsOneLastLineAndReturnsItsIndex)
{
    TStrings* lines = Form1->Memo1->Lines;
    EXPECT_EQ(lines->Add("first"), 1);
    EXPECT_EQ(lines->Add(""), 2);
    EXPECT_EQ(lines->Add("third"), 3);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Memo1", "first", "", "third"}));
}

// A message from outside code may hold line breaks; it still takes one line,
// and the indexes after it stay right.
TEST_F(Memo, ATextWithLineBreaksIsStillOneLine)
{
    TStrings* lines = Form1->Memo1->Lines;
    EXPECT_EQ(lines->Add("one\ntwo\r\nthree\rfour\u2028five\u2029six"), 1);
    EXPECT_EQ(lines->Add("next"), 2);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "Memo1", "one\u21B5two\u21B5three\u21B5four\u21B5five\u21B5six", "next"}));
}

// A long line wraps on the screen and still counts as one.
TEST_F(Memo, LongLinesWrapAndCountAsOne)
{
    const std::string long_line(400, 'x');
    EXPECT_EQ(Form1->Memo1->Lines->Add(long_line.c_str()), 1);
    driver::ProcessEvents();
    EXPECT_GT(driver::RowsOfLastLine(*Form1->Memo1), 1);
    EXPECT_EQ(Form1->Memo1->Lines->Add("next"), 2);
}

TEST_F(Memo, TypedTextStaysAndAddedLinesFollowIt)
{
    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlEnd);
    driver::Type(" typed \xc3\xa4\xe2\x82\xac");
    EXPECT_EQ(Form1->Memo1->Lines->Add("added"), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Memo1 typed \xc3\xa4\xe2\x82\xac", "added"}));

    // A line break typed at the end is an empty line of the user's, and stays.
    driver::Press(driver::Key::CtrlEnd);
    driver::Press(driver::Key::Enter);
    EXPECT_EQ(Form1->Memo1->Lines->Add("next"), 3);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Memo1 typed \xc3\xa4\xe2\x82\xac", "added", "", "next"}));
}

TEST_F(Memo, AddToAnEmptiedMemoGivesTheFirstLine)
{
    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlA);
    driver::Press(driver::Key::Delete);
    ASSERT_EQ(Lines(), std::vector<std::string>{""});
    EXPECT_EQ(Form1->Memo1->Lines->Add("only"), 0);
    EXPECT_EQ(Form1->Memo1->Lines->Add("two"), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"only", "two"}));
}

TEST_F(Memo, TheUsersSelectionStaysAndTheNewestLineIsShown)
{
    driver::Focus(*Form1->Memo1);
    driver::Select(*Form1->Memo1, 1, 3);
    for (int i = 0; i < 100; ++i)
        Form1->Memo1->Lines->Add(IntToStr(i));
    driver::ProcessEvents();
    EXPECT_EQ(driver::Selection(*Form1->Memo1), (std::pair<int, int>{1, 3}));
    EXPECT_TRUE(driver::EndIsVisible(*Form1->Memo1));
    EXPECT_EQ(Lines().size(), 101u);
}

// Clicks take the focus to a button; the user's selection is where the user
// left it when the memo is read, and when the user comes back to type.
TEST_F(Memo, TheUsersSelectionStaysWhileAButtonHasTheFocus)
{
    driver::Focus(*Form1->Memo1);
    driver::Select(*Form1->Memo1, 1, 3);
    driver::Click(*Form1->Button_1_3);
    driver::Click(*Form1->Button_1_3);
    ASSERT_EQ(driver::Focused(), "Button_1_3");
    EXPECT_TRUE(driver::EndIsVisible(*Form1->Memo1));
    EXPECT_EQ(driver::Selection(*Form1->Memo1), (std::pair<int, int>{1, 3}));

    driver::Click(*Form1->Button_1_3);
    driver::Press(driver::Key::Tab);
    driver::Press(driver::Key::Tab);
    ASSERT_EQ(driver::Focused(), "Memo1");
    EXPECT_EQ(driver::Selection(*Form1->Memo1), (std::pair<int, int>{1, 3}));
    driver::Type("X");
    EXPECT_EQ(Lines().front(), "MXo1");
    EXPECT_EQ(Lines().size(), 1 + 3 * expected::button_1_3.size());
}

// A caret, or a selection's end, at the very end of the text stays at the end
// after the program's lines, as in a log: what the user types next lands
// there, not above the new lines.
TEST_F(Memo, ACaretOrSelectionEndAtTheEndFollowsTheProgramsLines)
{
    const auto clicked =
        Memo1And(expected::button_1_3 + expected::button_1_3 + expected::button_1_3);
    struct Case
    {
        const char* name;
        driver::Key key;
        std::vector<std::string> typed;
    };
    const Case cases[] = {
        {"a caret at the end (Ctrl+End)", driver::Key::CtrlEnd,
         [&] {
             auto lines = clicked;
             lines.back() += "X";
             return lines;
         }()},
        // The new lines join the selection, and typing replaces them too.
        {"all of the text selected (Ctrl+A)", driver::Key::CtrlA, {"X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->Memo1->SetText("Memo1");
        driver::Focus(*Form1->Memo1);
        driver::Press(c.key);
        for (int i = 0; i < 3; ++i)
            driver::Click(*Form1->Button_1_3);
        ASSERT_EQ(Lines(), clicked);
        for (int i = 0; i < 3; ++i)
            driver::Press(driver::Key::ShiftTab);
        ASSERT_EQ(driver::Focused(), "Memo1");
        driver::Type("X");
        EXPECT_EQ(Lines(), c.typed);
        EXPECT_TRUE(driver::EndIsVisible(*Form1->Memo1));
    }
}

TEST_F(Memo, UndoDoesNotTakeBackTheProgramsLines)
{
    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlEnd);
    driver::Type("x");
    Form1->Memo1->Lines->Add("added");
    driver::ProcessEvents();
    driver::Press(driver::Key::CtrlZ);
    EXPECT_EQ(Lines().back(), "added");
    EXPECT_EQ(Lines().size(), 2u);
}

// The user's edits on both sides of a click's lines go back one by one, and
// come again, with each redo key; the program's lines stay through all of it.
// Typing goes back in one step.
TEST_F(Memo, TheUsersEditsAreUndoneAndRedoneAcrossTheProgramsLines)
{
    const auto clicked = Memo1And(expected::button_1_3);
    auto typed_before = clicked;
    typed_before.front() += "xy";
    auto typed_both = typed_before;
    typed_both.back() += "z";
    struct Case
    {
        const char* name;
        driver::Key redo;
    };
    for (const Case& c :
         {Case{"Ctrl+Y", driver::Key::CtrlY}, Case{"Ctrl+Shift+Z", driver::Key::CtrlShiftZ}}) {
        SCOPED_TRACE(c.name);
        Form1->Memo1->SetText("Memo1");
        driver::Focus(*Form1->Memo1);
        driver::Press(driver::Key::CtrlEnd);
        driver::Type("xy");
        driver::Click(*Form1->Button_1_3);
        ASSERT_EQ(Lines(), typed_before);
        driver::Focus(*Form1->Memo1);
        driver::Press(driver::Key::CtrlEnd);
        driver::Type("z");
        ASSERT_EQ(Lines(), typed_both);

        const std::vector<std::string> undone[] = {typed_before, clicked, clicked};
        for (const auto& lines : undone) {
            driver::Press(driver::Key::CtrlZ);
            EXPECT_EQ(Lines(), lines);
        }
        const std::vector<std::string> redone[] = {typed_before, typed_both, typed_both};
        for (const auto& lines : redone) {
            driver::Press(c.redo);
            EXPECT_EQ(Lines(), lines);
        }
        // A click between an undo and its redo changes nothing of either.
        driver::Press(driver::Key::CtrlZ);
        driver::Click(*Form1->Button_1_3);
        driver::Focus(*Form1->Memo1);
        driver::Press(c.redo);
        EXPECT_EQ(Lines(), typed_both + expected::button_1_3);
    }
}

// A new edit after an undo leaves nothing to redo, as in any editor.
TEST_F(Memo, AnEditAfterAnUndoLeavesNothingToRedo)
{
    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlEnd);
    driver::Type("x");
    driver::Press(driver::Key::CtrlZ);
    driver::Type("y");
    driver::Press(driver::Key::CtrlY);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Memo1y"});
}

TEST_F(Memo, AWindowDestroyedFromOutsideLeavesTheMemoHarmless)
{
    driver::DestroyWindow(*Form1->Memo1);
    try {
        Form1->Memo1->Lines->Add("lost");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message,
                  AnsiString("A line cannot be added: the memo's window has been destroyed"));
    }
    Form1->Memo1->SetText("ignored");
    Form1->Memo1->SetBounds(1, 2, 3, 4);
    // TearDown destroys the form and the memo without the window.
}

} // namespace
