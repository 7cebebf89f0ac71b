/*
 * Posts keys to the focused window while the application's loop runs, then checks the focus, the
 * selection or the memo's text. RunWithSteps takes the actions as separate steps because a posted
 * key has no effect until the loop fetches it, so a result is read in a later step than its key.
 * The last step closes the form, which ends the run.
 */
#include "form_fixture.h"

#include "expected_lines.h"

namespace {

using Keyboard = FormTest;

// A key as the keyboard delivers it: through the application's loop.
void Press(WPARAM key)
{
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    // The low bits give a repeat count of 1; the two top bits mark a key that was down and is now
    // released.
    PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
}

TEST_F(Keyboard, TabAndShiftTabMoveTheFocusInTabOrder)
{
    std::vector<HWND> seen;
    const auto note = [&seen] { seen.push_back(GetFocus()); };
    RunWithSteps({
        [] { SetFocus(Hwnd(*Form1->Memo1)); },
        note,
        [] { Press(VK_TAB); },
        note,
        [] { Press(VK_TAB); },
        note,
        [] {
            HoldKey(VK_SHIFT, true);
            Press(VK_TAB);
        },
        [&] {
            // Shift stays held until this step, since the Tab posted before is handled only after
            // its own step has returned.
            HoldKey(VK_SHIFT, false);
            note();
        },
        [] { Press(VK_TAB); },
        [] { Press(VK_TAB); },
        [] { Press(VK_TAB); },
        [] { Press(VK_TAB); },
        note,
        [] { Form1->Close(); },
    });
    // The last four Tabs start at Button_1_1, pass the other three buttons and wrap round to the
    // memo.
    const std::vector<HWND> expected{Hwnd(*Form1->Memo1), Hwnd(*Form1->Button_1_1),
                                     Hwnd(*Form1->Button_1_2), Hwnd(*Form1->Button_1_1),
                                     Hwnd(*Form1->Memo1)};
    EXPECT_EQ(seen, expected);
    // Tab went to the focus, not into the memo's text.
    EXPECT_EQ(MemoLines(), std::vector<std::string>{"Memo1"});
}

TEST_F(Keyboard, EnterAndSpacePressTheFocusedButton)
{
    RunWithSteps({
        [] { SetFocus(Hwnd(*Form1->Button_1_3)); },
        [] { Press(VK_RETURN); },
        [] { Press(VK_SPACE); },
        [] { Form1->Close(); },
    });
    EXPECT_EQ(MemoLines(),
              std::vector<std::string>{"Memo1"} + expected::button_1_3 + expected::button_1_3);
}

TEST_F(Keyboard, CtrlASelectsAllOfTheMemo)
{
    Form1->Memo1->Lines->Add("second");
    // Start values that no full selection can give, so an unanswered EM_GETSEL fails the test.
    DWORD start = 1;
    DWORD end = 0;
    RunWithSteps({
        [] {
            SetFocus(Hwnd(*Form1->Memo1));
            SendMessageW(Hwnd(*Form1->Memo1), EM_SETSEL, 2, 2);
        },
        [] {
            HoldKey(VK_CONTROL, true);
            Press('A');
        },
        [&] {
            HoldKey(VK_CONTROL, false);
            SendMessageW(Hwnd(*Form1->Memo1), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
        },
        [] { Form1->Close(); },
    });
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(Hwnd(*Form1->Memo1))));
    // The text is unchanged, so the key did not also type over the selection.
    EXPECT_EQ(MemoLines(), (std::vector<std::string>{"Memo1", "second"}));
}

} // namespace
