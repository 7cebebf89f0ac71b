/*
 * Clicks the form's four buttons in different orders and checks what the memo holds afterwards.
 * The memo starts as the single line Memo1 and a click appends its button's block, so an expected
 * text is Memo1 plus the blocks in click order. The tests go through the fixture's Click, except
 * the last, which posts raw mouse events to separate queueing from handling.
 */
#include "form_fixture.h"

#include "expected_qt.h"

#include <QMouseEvent>

#include <map>

namespace {

// Looked up with at(), which throws for a name without an entry, so a button used in an order
// below needs one here, even Button_1_4, which adds no lines.
const std::map<QString, QStringList> lines_of{
    {"Button_1_1", expected::qt::button_1_1},
    {"Button_1_2", expected::qt::button_1_2},
    {"Button_1_3", expected::qt::button_1_3},
    {"Button_1_4", expected::qt::button_1_4},
};

using Clicks = FormTest;

TEST_F(Clicks, Button_1_1AppendsTheFifteenSortedLinesOnEveryClick)
{
    Click("Button_1_1");
    EXPECT_EQ(MemoLines(), QStringList{"Memo1"} + expected::qt::button_1_1);
    Click("Button_1_1");
    EXPECT_EQ(MemoLines(),
              QStringList{"Memo1"} + expected::qt::button_1_1 + expected::qt::button_1_1);
}

TEST_F(Clicks, Button_1_2AppendsItsTwentyFiveLinesOnEveryClick)
{
    ASSERT_EQ(expected::qt::button_1_2.size(), 25);
    Click("Button_1_2");
    EXPECT_EQ(MemoLines(), QStringList{"Memo1"} + expected::qt::button_1_2);
    Click("Button_1_2");
    EXPECT_EQ(MemoLines(),
              QStringList{"Memo1"} + expected::qt::button_1_2 + expected::qt::button_1_2);
}

TEST_F(Clicks, LabelledValuesBeginInTheTenthColumn)
{
    Click("Button_1_2");
    int labelled = 0;
    for (const QString& line : MemoLines()) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.startsWith("bad lexical cast"))
            continue;
        ++labelled;
        // The label must start the line and end with its colon, with only blanks up to index 8.
        // With the colon at index 4, indexes 5 to 8 are blank and the value starts at 9.
        EXPECT_EQ(line.left(9).trimmed(), line.left(colon + 1)) << line.toStdString();
        EXPECT_NE(line.at(9), ' ') << line.toStdString();
        EXPECT_EQ(line.at(8), ' ') << line.toStdString();
    }
    // Without this count the loop would also pass if no line had a label.
    EXPECT_EQ(labelled, 7 + 2 + 2 + 7);
}

TEST_F(Clicks, Button_1_3AppendsTenLines)
{
    Click("Button_1_3");
    EXPECT_EQ(MemoLines(), QStringList{"Memo1"} + expected::qt::button_1_3);
}

TEST_F(Clicks, Button_1_4LeavesTheMemoAsItWas)
{
    Click("Button_1_4");
    Click("Button_1_4");
    EXPECT_EQ(MemoLines(), QStringList{"Memo1"});
    Click("Button_1_1");
    Click("Button_1_3");
    const QString before = Memo()->toPlainText();
    Click("Button_1_4");
    EXPECT_EQ(Memo()->toPlainText(), before);
}

// Blocks appear in the order of the clicks, whatever that order is.
class ClickOrder : public FormTest, public ::testing::WithParamInterface<QStringList>
{
};

TEST_P(ClickOrder, BlocksFollowTheClicks)
{
    QStringList expected{"Memo1"};
    for (const QString& button : GetParam()) {
        Click(button.toUtf8().constData());
        expected += lines_of.at(button);
    }
    EXPECT_EQ(MemoLines(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ClickOrder,
    ::testing::Values(QStringList{"Button_1_1", "Button_1_2", "Button_1_3", "Button_1_4"},
                      QStringList{"Button_1_4", "Button_1_3", "Button_1_2", "Button_1_1"},
                      QStringList{"Button_1_2", "Button_1_4", "Button_1_2", "Button_1_1",
                                  "Button_1_3", "Button_1_1"}));

TEST_F(Clicks, TypedTextStaysAndTheLinesFollowIt)
{
    QPlainTextEdit* memo = Memo();
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    // The mouse click may put the caret anywhere in the text; Ctrl+End moves it behind Memo1
    // before typing.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, " and more");
    Click("Button_1_3");
    EXPECT_EQ(MemoLines(), QStringList{"Memo1 and more"} + expected::qt::button_1_3);
}

// Clicks that arrive faster than they are handled wait in the queue: none is
// lost and none overtakes another.
TEST_F(Clicks, AThousandQueuedClicksAreAllHandledInOrder)
{
    const char* const cycle[] = {"Button_1_1", "Button_1_2", "Button_1_3", "Button_1_4"};
    QStringList expected{"Memo1"};
    for (int i = 0; i < 1000; ++i) {
        QPushButton* button = Button(cycle[i % 4]);
        const QPointF centre = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(centre);
        // The event must come from new, because postEvent takes ownership and the queue deletes
        // it.
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre,
                                                            global, Qt::LeftButton, Qt::LeftButton,
                                                            Qt::NoModifier));
        // A release reports the buttons still held afterwards, hence NoButton; inside the button's
        // rectangle it completes the click.
        QCoreApplication::postEvent(button,
                                    new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        expected += lines_of.at(cycle[i % 4]);
    }
    // Posting only queues, so no handler has run yet.
    EXPECT_EQ(MemoLines(), QStringList{"Memo1"});

    QCoreApplication::sendPostedEvents();
    // Each button gets 1000 / 4 = 250 clicks, which makes 1 + 250 * 50 = 12501 lines.
    EXPECT_EQ(MemoLines().size(), 1 + 250 * (15 + 25 + 10));
    EXPECT_EQ(MemoLines(), expected);
}

} // namespace
