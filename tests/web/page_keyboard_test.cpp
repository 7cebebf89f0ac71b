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

// Tab's walk depends on the definition's order.
class PageTabOrder : public EachDefinition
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

TEST_P(PageTabOrder, TabLeavesTheWindowAtItsEndsAndComesBackIn)
{
    const std::vector<std::string> order = TabOrder(Read());
    ASSERT_FALSE(order.empty());
    TControl* first = FieldNamed(order.front());
    ASSERT_NE(first, nullptr);
    driver::Focus(*first);
    for (auto next = order.begin() + 1; next != order.end(); ++next) {
        driver::Press(driver::Key::Tab);
        EXPECT_EQ(driver::Focused(), *next);
    }
    driver::Press(driver::Key::Tab);
    EXPECT_FALSE(InWindow()) << "Tab from the last stop stays in the window";
    driver::Press(driver::Key::ShiftTab);
    EXPECT_EQ(driver::Focused(), order.back());

    for (auto previous = order.rbegin() + 1; previous != order.rend(); ++previous) {
        driver::Press(driver::Key::ShiftTab);
        EXPECT_EQ(driver::Focused(), *previous);
    }
    driver::Press(driver::Key::ShiftTab);
    EXPECT_TRUE(Focus()["classList"].call<bool>("contains", std::string("marrow-close")))
        << "Shift+Tab from the first stop goes back to the close box";
    driver::Press(driver::Key::Tab);
    EXPECT_EQ(driver::Focused(), order.front());
    // The memo did not take the tabs as text.
    EXPECT_EQ(Lines(), std::vector<std::string>{"Memo1"});
}

INSTANTIATE_TEST_SUITE_P(Definitions, PageTabOrder, every_definition, DefinitionName);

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
