/*
 * Drives the form by keys alone, or by keys after a click, and reads the result from the focus,
 * the memo and the clipboard. Keys go to whichever widget has the focus, so the tests rely on
 * SetUp to make the window active and to start in the memo.
 */
#include "form_fixture.h"

#include "expected_qt.h"

#include <QClipboard>

namespace {

class Keyboard : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Qt reports a focus widget only for an active window, so activation comes before
        // setFocus.
        QApplication::setActiveWindow(QtWidget(*Form1));
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*Form1)));
        Memo()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Memo());
    }

    static QString Focused()
    {
        return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName()
                                                      : QString();
    }

    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(Keyboard, TabWalksTheTabOrderAndShiftTabWalksBack)
{
    // Starts after the memo, where the focus is, and ends with it, so the last Tab also proves
    // that the order wraps round.
    const QStringList order{"Button_1_1", "Button_1_2", "Button_1_3", "Button_1_4", "Memo1"};
    for (const QString& next : order) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), next);
    }
    // The memo did not take the tabs as text.
    EXPECT_EQ(MemoLines(), QStringList{"Memo1"});

    // The focus is on Memo1, the last entry, so the way back begins one before it, at Button_1_4,
    // and ends at Button_1_1.
    for (auto previous = order.rbegin() + 1; previous != order.rend(); ++previous) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), *previous);
    }
}

TEST_F(Keyboard, SpaceAndEnterPressTheFocusedButton)
{
    Button("Button_1_3")->setFocus();
    Press(Qt::Key_Space);
    EXPECT_EQ(MemoLines(), QStringList{"Memo1"} + expected::qt::button_1_3);

    Button("Button_1_1")->setFocus();
    // Return is the main key and Enter the keypad's; each must click once, hence the lines of
    // Button_1_1 twice.
    Press(Qt::Key_Return);
    Press(Qt::Key_Enter);
    EXPECT_EQ(MemoLines(), QStringList{"Memo1"} + expected::qt::button_1_3 +
                               expected::qt::button_1_1 + expected::qt::button_1_1);
}

TEST_F(Keyboard, SelectAllAndCopyInTheMemo)
{
    Click("Button_1_2");
    // The mouse click may have moved the focus to the button, and the shortcuts must reach the
    // memo.
    Memo()->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().split('\n'),
              QStringList{"Memo1"} + expected::qt::button_1_2);
}

} // namespace
