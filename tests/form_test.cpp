/*
 * Compares the form that the fixture builds with a table of expected names, widget classes,
 * rectangles and texts. The table lists the memo first and then the buttons in tab order, so the
 * same rows serve both the property checks and the walk along Qt's focus chain. The tests only
 * read the form, and each gets a newly created one from the fixture.
 */
#include "form_fixture.h"

#include <span>

namespace {

struct Control
{
    const char* name;
    const char* qt_class;
    QRect rect;
    const char* text;
};

// Row order matters: row i is matched with the i-th field below, and the rows after the first are
// taken as the buttons. The buttons step down by 31 pixels, 25 of height and 6 of gap: 8, 39, 70,
// 101.
const Control controls[] = {
    {"Memo1", "QPlainTextEdit", {8, 8, 329, 233}, "Memo1"},
    {"Button_1_1", "QPushButton", {343, 8, 75, 25}, "Button_1_1"},
    {"Button_1_2", "QPushButton", {343, 39, 75, 25}, "Button_1_2"},
    {"Button_1_3", "QPushButton", {343, 70, 75, 25}, "Button_1_3"},
    {"Button_1_4", "QPushButton", {343, 101, 75, 25}, "Button_1_4"},
};

using Form = FormTest;

TEST_F(Form, IsTheWindowOfTheDefinition)
{
    QWidget* window = QtWidget(*Form1);
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(window->objectName(), "Form1");
    EXPECT_EQ(window->windowTitle(), "Form1");
    EXPECT_EQ(window->size(), QSize(426, 251));
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_EQ(window->font().family(), "Tahoma");
    EXPECT_EQ(window->font().pixelSize(), 11);
    EXPECT_EQ(window->backgroundRole(), QPalette::Button);
    EXPECT_TRUE(window->isWindow());
}

TEST_F(Form, ControlsHaveTheirNamesClassesRectanglesAndTexts)
{
    // Same order as the table, whose size bounds the loop: a new row there needs a new field here.
    TControl* const fields[] = {Form1->Memo1, Form1->Button_1_1, Form1->Button_1_2,
                                Form1->Button_1_3, Form1->Button_1_4};
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const Control& expected = controls[i];
        SCOPED_TRACE(expected.name);
        // Stops the test on null, since the lines below dereference the field.
        ASSERT_NE(fields[i], nullptr);
        EXPECT_STREQ(fields[i]->Name().c_str(), expected.name);
        EXPECT_EQ(fields[i]->Owner(), Form1);
        QWidget* widget = QtWidget(*fields[i]);
        EXPECT_EQ(widget->objectName(), expected.name);
        EXPECT_TRUE(widget->inherits(expected.qt_class));
        EXPECT_EQ(widget->parentWidget(), QtWidget(*Form1));
        EXPECT_EQ(widget->geometry(), expected.rect);
        EXPECT_TRUE(widget->isVisible());
        // The controls take the form's font.
        EXPECT_EQ(widget->font().pixelSize(), 11);
    }
    // The cast up to TControl makes the dynamic_cast look at the object's real class; from a
    // TMemo* it would be settled at compile time.
    EXPECT_NE(dynamic_cast<TMemo*>(static_cast<TControl*>(Form1->Memo1)), nullptr);
    for (const Control& expected : std::span(controls).subspan(1))
        EXPECT_EQ(Button(expected.name)->text(), expected.text);
    EXPECT_EQ(Memo()->toPlainText(), "Memo1");
}

TEST_F(Form, TabOrderFollowsTheDefinition)
{
    QWidget* at = Memo();
    for (const Control& expected : std::span(controls).subspan(1)) {
        // Qt's chain also links widgets that take no focus, so those are passed over before the
        // name is compared.
        at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus)
            at = at->nextInFocusChain();
        EXPECT_EQ(at->objectName(), expected.name);
    }
}

TEST_F(Form, EveryButtonHasItsHandler)
{
    for (TButton* button :
         {Form1->Button_1_1, Form1->Button_1_2, Form1->Button_1_3, Form1->Button_1_4})
        EXPECT_TRUE(static_cast<bool>(button->OnClick)) << button->Name().c_str();
}

TEST_F(Form, MemoStartsAsTheOneLineMemo1)
{
    EXPECT_EQ(MemoLines(), QStringList{"Memo1"});
    EXPECT_EQ(Memo()->document()->blockCount(), 1);
}

} // namespace
