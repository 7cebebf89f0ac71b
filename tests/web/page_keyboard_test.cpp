// The page's keyboard, where it differs from a desktop's: a page holds more
// than the window, so Tab and Shift+Tab walk the form's tab order inside it
// and go on in the page's own order past either end (back to the close box,
// on to what follows the window), instead of going round the form as a
// desktop dialog's do (the shared suite's keyboard cases, run by the other
// backends).
#include "form/form_fixture.h"

#include <emscripten/val.h>

#include <string>
#include <vector>

namespace {

using emscripten::val;

class PageKeyboard : public FormTest
{
};

val Focus()
{
    return val::global("document")["activeElement"];
}

bool InWindow()
{
    const val focus = Focus();
    return !focus.isNull() && !focus.call<val>("closest", std::string(".marrow-window")).isNull();
}

TEST_F(PageKeyboard, TabLeavesTheWindowAtItsEndsAndComesBackIn)
{
    const std::vector<std::string> order{"Memo1", "Button_1_1", "Button_1_2", "Button_1_3",
                                         "Button_1_4"};
    driver::Focus(*Form1->Memo1);
    for (auto next = order.begin() + 1; next != order.end(); ++next) {
        driver::Press(driver::Key::Tab);
        EXPECT_EQ(driver::Focused(), *next);
    }
    driver::Press(driver::Key::Tab);
    EXPECT_FALSE(InWindow()) << "Tab from the last stop stays in the window";
    driver::Press(driver::Key::ShiftTab);
    EXPECT_EQ(driver::Focused(), "Button_1_4");

    for (auto previous = order.rbegin() + 1; previous != order.rend(); ++previous) {
        driver::Press(driver::Key::ShiftTab);
        EXPECT_EQ(driver::Focused(), *previous);
    }
    driver::Press(driver::Key::ShiftTab);
    EXPECT_TRUE(Focus()["classList"].call<bool>("contains", std::string("marrow-close")))
        << "Shift+Tab from the first stop goes back to the close box";
    driver::Press(driver::Key::Tab);
    EXPECT_EQ(driver::Focused(), "Memo1");
    // The memo did not take the tabs as text.
    EXPECT_EQ(Lines(), std::vector<std::string>{"Memo1"});
}

// The user's selection is where the user left it when the keyboard brings
// the focus back from the buttons.
TEST_F(PageKeyboard, TheSelectionStaysWhenTheFocusComesBackFromTheButtons)
{
    driver::Focus(*Form1->Memo1);
    driver::Select(*Form1->Memo1, 1, 3);
    driver::Click(*Form1->Button_1_3);
    for (int i = 0; i < 3; ++i)
        driver::Press(driver::Key::ShiftTab);
    ASSERT_EQ(driver::Focused(), "Memo1");
    EXPECT_EQ(driver::Selection(*Form1->Memo1), (std::pair<int, int>{1, 3}));
    driver::Type("X");
    EXPECT_EQ(Lines().front(), "MXo1");
}

} // namespace
