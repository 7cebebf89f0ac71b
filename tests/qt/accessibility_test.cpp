/*
 * Reads the form through Qt's accessibility interfaces, as a screen reader would, and presses the
 * buttons the same way. Each check starts from a widget of the fixture's form and asks its
 * interface for role, name and actions. The effect of a press is then read from the memo.
 */
#include "qt_form.h"

#include "expected_qt.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

namespace {

using Accessibility = QtFormTest;

QAccessibleInterface* Accessible(QWidget* widget)
{
    // Qt owns the interface and keeps it in a cache, so callers must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(accessible, nullptr) << widget->objectName().toStdString();
    return accessible;
}

TEST_F(Accessibility, TheMemoIsANamedEditableText)
{
    QAccessibleInterface* memo = Accessible(Memo());
    EXPECT_EQ(memo->role(), QAccessible::EditableText);
    EXPECT_EQ(memo->text(QAccessible::Name), "Memo1");
    EXPECT_FALSE(memo->state().readOnly);
    // Must hold before the next line, which reads the whole text through this interface.
    ASSERT_NE(memo->textInterface(), nullptr);
    EXPECT_EQ(memo->textInterface()->text(0, memo->textInterface()->characterCount()), "Memo1");
    ASSERT_NE(memo->editableTextInterface(), nullptr);
}

TEST_F(Accessibility, EachButtonIsAPushButtonNamedByItsCaptionAndCanBePressed)
{
    const std::pair<const char*, const QStringList*> buttons[] = {
        {"Button_1_1", &expected::qt::button_1_1},
        {"Button_1_2", &expected::qt::button_1_2},
        {"Button_1_3", &expected::qt::button_1_3},
        {"Button_1_4", &expected::qt::button_1_4},
    };
    // Grows with each press, since the memo keeps earlier output: after Button_1_2 it holds
    // "Memo1", the lines of Button_1_1 and those of Button_1_2.
    QStringList lines{"Memo1"};
    for (const auto& [name, appended] : buttons) {
        QAccessibleInterface* button = Accessible(Button(name));
        EXPECT_EQ(button->role(), QAccessible::Button) << name;
        EXPECT_EQ(button->text(QAccessible::Name), name);
        QAccessibleActionInterface* actions = button->actionInterface();
        ASSERT_NE(actions, nullptr) << name;
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        lines += *appended;
        // The press is animated: the click follows a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&lines = lines] { return MemoLines() == lines; }, 2000));
        // Repeats the comparison after the wait, because a timeout alone would not show which
        // lines differ.
        EXPECT_EQ(MemoLines(), lines) << name;
    }
}

TEST_F(Accessibility, TheFormIsAWindowCalledForm1)
{
    QAccessibleInterface* window = Accessible(QtWidget(*Form1));
    EXPECT_EQ(window->text(QAccessible::Name), "Form1");
    // The memo and the four buttons, with no helper widget exposed beside them.
    EXPECT_EQ(window->childCount(), 5);
}

} // namespace
