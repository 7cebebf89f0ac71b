// What each click appends, in every order of clicks.
#include "form_fixture.h"

#include <map>

namespace {

// Clicks buttons by name and compares the whole memo with "Memo1" followed by the expected block
// of each click. This map gives the block for a name, and Button gives the current form's control
// for it, so loops and test parameters need only strings. The map stores addresses, not copies, so
// it does not depend on the expected vectors being constructed before it.
const std::map<std::string, const std::vector<std::string>*> lines_of{
    {"Button_1_1", &expected::button_1_1},
    {"Button_1_2", &expected::button_1_2},
    {"Button_1_3", &expected::button_1_3},
    {"Button_1_4", &expected::button_1_4},
};

TButton* Button(const std::string& name)
{
    // Filled on every call, because each test has a new form and pointers from an earlier one
    // would dangle.
    TButton* const buttons[] = {Form1->Button_1_1, Form1->Button_1_2, Form1->Button_1_3,
                                Form1->Button_1_4};
    for (TButton* button : buttons)
        if (button->Name() == AnsiString(name.c_str()))
            return button;
    throw std::logic_error("no button " + name);
}

using Clicks = FormTest;

TEST_F(Clicks, EachButtonAppendsItsLinesOnEveryClick)
{
    for (const auto& [name, lines] : lines_of) {
        SCOPED_TRACE(name);
        // Back to the starting text, so that each button's block is compared without those of the
        // buttons before it.
        Form1->Memo1->SetText("Memo1");
        driver::Click(*Button(name));
        EXPECT_EQ(Lines(), Memo1And(*lines));
        driver::Click(*Button(name));
        EXPECT_EQ(Lines(), Memo1And(*lines + *lines));
    }
    // Pins the length of the expected block itself, which the comparisons above take as given.
    EXPECT_EQ(expected::button_1_2.size(), 25u);
}

TEST_F(Clicks, LabelledValuesBeginInTheTenthColumn)
{
    driver::Click(*Form1->Button_1_2);
    int labelled = 0;
    for (const std::string& line : Lines()) {
        // Only lines with a colon count as labelled; "Memo1" has none, and the "bad lexical cast"
        // messages are left out by their beginning.
        const auto colon = line.find(':');
        if (colon == std::string::npos || line.starts_with("bad lexical cast"))
            continue;
        ++labelled;
        ASSERT_GT(line.size(), 9u) << line;
        // The tenth column is index 9. In "Name:    5" the colon is at 4, spaces fill 5 to 8 and
        // the value is at 9. A colon at 7 at the latest leaves at least one space.
        EXPECT_LT(colon, 8u) << line;
        EXPECT_EQ(line.find_first_not_of(' ', colon + 1), 9u) << line;
    }
    // 18 lines in all; without this count the test would pass even if the loop skipped every line.
    EXPECT_EQ(labelled, 7 + 2 + 2 + 7);
}

// Blocks appear in the order of the clicks, whatever that order is.
class ClickOrder : public FormTest, public ::testing::WithParamInterface<std::vector<std::string>>
{
};

TEST_P(ClickOrder, BlocksFollowTheClicks)
{
    std::vector<std::string> expected = Memo1And({});
    for (const std::string& name : GetParam()) {
        driver::Click(*Button(name));
        expected = expected + *lines_of.at(name);
    }
    EXPECT_EQ(Lines(), expected);
}

// Forwards, backwards, and a mixed order in which two buttons come up twice with others in
// between.
INSTANTIATE_TEST_SUITE_P(Orders, ClickOrder,
                         ::testing::Values(std::vector<std::string>{"Button_1_1", "Button_1_2",
                                                                    "Button_1_3", "Button_1_4"},
                                           std::vector<std::string>{"Button_1_4", "Button_1_3",
                                                                    "Button_1_2", "Button_1_1"},
                                           std::vector<std::string>{"Button_1_2", "Button_1_4",
                                                                    "Button_1_2", "Button_1_1",
                                                                    "Button_1_3", "Button_1_1"}));

TEST_F(Clicks, TypedTextStaysAndTheLinesFollowIt)
{
    driver::Focus(*Form1->Memo1);
    // The caret goes to the end first, so that the typed text continues the line "Memo1".
    driver::Press(driver::Key::CtrlEnd);
    driver::Type(" and more");
    driver::Click(*Form1->Button_1_3);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Memo1 and more"} + expected::button_1_3);
}

// Clicks that arrive faster than they are handled wait in the queue: none is
// lost and none overtakes another.
TEST_F(Clicks, QueuedClicksAreAllHandledInOrder)
{
    const char* const cycle[] = {"Button_1_1", "Button_1_2", "Button_1_3", "Button_1_4"};
    std::vector<std::string> expected = Memo1And({});
    for (int i = 0; i < 1000; ++i) {
        driver::QueueClick(*Button(cycle[i % 4]));
        expected = expected + *lines_of.at(cycle[i % 4]);
    }
    // Nothing has been handled yet: the clicks are still waiting, so the handling below meets all
    // 1000 at once.
    EXPECT_EQ(Lines(), Memo1And({}));
    driver::ProcessEvents();
    // 1000 clicks are 250 rounds of the four buttons, and a round adds 50 lines: 1 + 250 * 50 =
    // 12501. A lost click shows here as a plain number; the comparison after it also checks the
    // order.
    EXPECT_EQ(Lines().size(), 1u + 250 * (15 + 25 + 10));
    EXPECT_EQ(Lines(), expected);
}

} // namespace
