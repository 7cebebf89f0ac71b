// The form's keyboard, as in any dialog.
#include "form_fixture.h"

#include <algorithm>

namespace {

// Presses keys on a form built from each of the two definitions and reads back the focus and the
// memo's lines. Every test starts with the focus in Memo1, which SetUp asserts once the form is
// shown. The tab walk depends on that start, and TabOrderAfterTheMemo turns the definition's order
// to match it.
class Keyboard : public EachDefinition
{
protected:
    void SetUp() override
    {
        EachDefinition::SetUp();
        driver::Focus(*Form1->Memo1);
        ASSERT_EQ(driver::Focused(), "Memo1");
    }
};

// The definition's tab order from the control after the memo round to the memo.
std::vector<std::string> TabOrderAfterTheMemo(const FormDefinition& definition)
{
    std::vector<std::string> order = TabOrder(definition);
    const auto memo = std::find(order.begin(), order.end(), "Memo1");
    // {"A", "Memo1", "B"} becomes {"B", "A", "Memo1"}. Without a memo the order stays as it is,
    // and the caller's assertion on the last name fails.
    if (memo != order.end())
        std::rotate(order.begin(), memo + 1, order.end());
    return order;
}

TEST_P(Keyboard, TabWalksTheTabOrderAndShiftTabWalksBack)
{
    const std::vector<std::string> order = TabOrderAfterTheMemo(Read());
    ASSERT_EQ(order.back(), "Memo1");
    for (const std::string& next : order) {
        driver::Press(driver::Key::Tab);
        EXPECT_EQ(driver::Focused(), next);
    }
    // The memo did not take the tabs as text.
    EXPECT_EQ(Lines(), std::vector<std::string>{"Memo1"});

    // The last Tab ended on the memo, the last name in order, so the way back starts at the one
    // before it.
    for (auto previous = order.rbegin() + 1; previous != order.rend(); ++previous) {
        driver::Press(driver::Key::ShiftTab);
        EXPECT_EQ(driver::Focused(), *previous);
    }
}

TEST_P(Keyboard, SpaceAndEnterPressTheFocusedButton)
{
    driver::Focus(*Form1->Button_1_3);
    driver::Press(driver::Key::Space);
    EXPECT_EQ(Lines(), Memo1And(expected::button_1_3));

    driver::Focus(*Form1->Button_1_1);
    driver::Press(driver::Key::Enter);
    // The memo is not reset in between, so the second block follows the first.
    EXPECT_EQ(Lines(), Memo1And(expected::button_1_3 + expected::button_1_1));
}

TEST_P(Keyboard, CtrlASelectsAllOfTheMemo)
{
    driver::Click(*Form1->Button_1_2);
    driver::Focus(*Form1->Memo1);
    // An empty selection inside the text, so that only Ctrl+A can have moved its start to 0.
    driver::Select(*Form1->Memo1, 2, 2);
    driver::Press(driver::Key::CtrlA);
    EXPECT_EQ(driver::Selection(*Form1->Memo1).first, 0);
    // What is typed now replaces every character.
    driver::Type("replaced");
    EXPECT_EQ(Lines(), std::vector<std::string>{"replaced"});
}

INSTANTIATE_TEST_SUITE_P(Definitions, Keyboard, every_definition, DefinitionName);

} // namespace
