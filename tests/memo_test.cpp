/*
 * Tests the memo's lines as the program adds them and as a user edits them, then the shared
 * lifetime of controls and their widgets. Lines go in through Lines->Add and are read back from
 * the Qt widget, so both sides must agree on what a line is: one text block, however many rows it
 * wraps to. Checks of scrolling and painting let the event loop run first. The last tests use no
 * form and destroy either the control or its widget first.
 */
#include "form_fixture.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

using TMemoLines = FormTest;

TEST_F(TMemoLines, KeepsTheClassDefaults)
{
    QPlainTextEdit* memo = Memo();
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(memo->verticalScrollBar()->isVisible());
}

TEST_F(TMemoLines, AddAppendsOneLastLineAndReturnsItsIndex)
{
    TStrings* lines = Form1->Memo1->Lines;
    // The memo starts with the line "Memo1" at index 0, so the first added line gets 1.
    EXPECT_EQ(lines->Add("first"), 1);
    // An empty text still makes a line and uses up an index.
    EXPECT_EQ(lines->Add(""), 2);
    EXPECT_EQ(lines->Add("third"), 3);
    EXPECT_EQ(MemoLines(), (QStringList{"Memo1", "first", "", "third"}));
}

// A message from outside code may hold line breaks; it still takes one line,
// and the indexes after it stay right.
TEST_F(TMemoLines, ATextWithLineBreaksIsStillOneLine)
{
    TStrings* lines = Form1->Memo1->Lines;
    // Each break becomes the visible mark U+21B5, and "\r\n" counts as one break: six words, five
    // marks, one line. The next index is therefore 2 and the document ends with three blocks.
    EXPECT_EQ(lines->Add("one\ntwo\r\nthree\rfour\u2028five\u2029six"), 1);
    EXPECT_EQ(lines->Add("next"), 2);
    EXPECT_EQ(
        MemoLines(),
        (QStringList{"Memo1", "one\u21B5two\u21B5three\u21B5four\u21B5five\u21B5six", "next"}));
    EXPECT_EQ(Memo()->document()->blockCount(), 3);
}

TEST_F(TMemoLines, TypedTextStaysAndAddedLinesFollowIt)
{
    QPlainTextEdit* memo = Memo();
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    // Moves the caret to the end of the text, wherever the click has put it.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, " typed");
    Form1->Memo1->Lines->Add("added");
    EXPECT_EQ(MemoLines(), (QStringList{"Memo1 typed", "added"}));

    // A line break typed at the end is an empty line of the user's, and stays.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    // Return leaves an empty last block. Add must start a new line after it and not fill it,
    // unlike in a memo that is empty altogether.
    QTest::keyClick(memo, Qt::Key_Return);
    Form1->Memo1->Lines->Add("next");
    EXPECT_EQ(MemoLines(), (QStringList{"Memo1 typed", "added", "", "next"}));
}

TEST_F(TMemoLines, AddToAnEmptiedMemoGivesTheFirstLine)
{
    QPlainTextEdit* memo = Memo();
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Delete);
    ASSERT_TRUE(memo->toPlainText().isEmpty());
    // Qt's empty document still has one block. The text goes into that block, so the index is 0
    // and no empty line precedes it.
    EXPECT_EQ(Form1->Memo1->Lines->Add("only"), 0);
    EXPECT_EQ(MemoLines(), QStringList{"only"});
}

TEST_F(TMemoLines, TheNewestLineIsScrolledIntoView)
{
    QPlainTextEdit* memo = Memo();
    for (int i = 0; i < 100; ++i)
        Form1->Memo1->Lines->Add(IntToStr(i));
    QCoreApplication::processEvents();
    // A cursor of the test's own finds the end of the text without moving the memo's caret or
    // scrolling its view.
    QTextCursor last(memo->document());
    last.movePosition(QTextCursor::End);
    EXPECT_TRUE(memo->viewport()->rect().contains(memo->cursorRect(last)));
    EXPECT_GT(memo->verticalScrollBar()->value(), 0);
}

// What the viewport has painted since it was watched.
class PaintedRegion final : public QObject
{
public:
    // Qt removes the filter when this object is destroyed, so it may go before the viewport does.
    explicit PaintedRegion(QWidget* viewport) { viewport->installEventFilter(this); }
    QRegion region;

protected:
    // Adds up the regions of the paint events and returns false, so that the viewport still gets
    // each event and paints as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Batches shorter than the view and batches that fill it: either way the memo
// ends where its own scroll to the end would, with the newest line painted.
class TMemoBatch : public FormTest, public ::testing::WithParamInterface<int>
{
};

// Adds a batch to a memo that already holds 41 lines, then compares its scroll position with that
// of a plain widget with the same text. Together with the painted region this shows that the
// newest line is in view and was really drawn, not merely scrolled to.
TEST_P(TMemoBatch, EndsAtTheNewestLineAndPaintsIt)
{
    QPlainTextEdit* memo = Memo();
    for (int i = 0; i < 40; ++i)
        Form1->Memo1->Lines->Add(IntToStr(i));
    // Lets the first lines be painted before the watch begins, so that the region holds only what
    // the batch caused. The second pass gives a turn to work that the first may leave behind.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    PaintedRegion painted(memo->viewport());
    for (int i = 0; i < GetParam(); ++i)
        Form1->Memo1->Lines->Add(IntToStr(i));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QTextCursor last(memo->document());
    last.movePosition(QTextCursor::End);
    const QRect newest = memo->cursorRect(last);
    EXPECT_TRUE(memo->viewport()->rect().contains(newest));
    EXPECT_TRUE(painted.region.contains(newest));

    // The same text in a plain widget of the same size, scrolled to its end.
    QWidget window;
    // The plain widget inherits this font; with another one its rows would differ in height and
    // wrap elsewhere, and the scroll values could not be compared.
    window.setFont(QtWidget(*Form1)->font());
    // Owned by the window on the stack, which deletes it at the end of the test.
    auto* plain = new QPlainTextEdit(memo->toPlainText(), &window);
    plain->setGeometry(memo->geometry());
    // A visible bar would narrow the text and change the wrapping.
    plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.show();
    QCoreApplication::processEvents();
    plain->verticalScrollBar()->setValue(plain->verticalScrollBar()->maximum());
    EXPECT_EQ(memo->verticalScrollBar()->value(), plain->verticalScrollBar()->value());
    // Also compares the block at the top left corner, so that both views begin with the same line
    // of text.
    EXPECT_EQ(memo->cursorForPosition({}).blockNumber(),
              plain->cursorForPosition({}).blockNumber());
}

// With the 41 lines already there, the memo ends with 42, 51, 66 or 141.
INSTANTIATE_TEST_SUITE_P(Lines, TMemoBatch, ::testing::Values(1, 10, 25, 100));

TEST_F(TMemoLines, LongLinesWrapAtItsWidth)
{
    QPlainTextEdit* memo = Memo();
    Form1->Memo1->Lines->Add(
        "bad lexical cast: source type value could not be interpreted as target");
    QCoreApplication::processEvents();
    const QTextBlock line = memo->document()->lastBlock();
    // Wrapping adds rows to the layout of the one block, not blocks to the document, so the count
    // below stays at two.
    EXPECT_GT(line.layout()->lineCount(), 1);
    EXPECT_EQ(memo->document()->blockCount(), 2);
}

TEST_F(TMemoLines, UndoDoesNotTakeBackTheProgramsLines)
{
    QPlainTextEdit* memo = Memo();
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, "x");
    Form1->Memo1->Lines->Add("added");
    QCoreApplication::processEvents();
    // Neither the added line nor the "x" typed before it is taken back: the program's Add ends
    // what the user can undo.
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(MemoLines(), (QStringList{"Memo1x", "added"}));

    // What the user types afterwards can be undone as usual.
    QTest::keyClicks(memo, "yz");
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    // Asks only that the typed text is gone, so the check does not depend on where the caret
    // stood.
    EXPECT_FALSE(memo->toPlainText().contains("yz"));
}

} // namespace

namespace {

// A control owns its widget: whichever of the two goes first, nothing is left
// that would call the other.
TEST(TMemo, TakesItsWidgetAlongWhileItsAppendsAreOpen)
{
    QWidget window;
    TComponent owner(nullptr);
    auto* memo = new TMemo(&owner);
    // The widget now has a Qt parent too, yet deleting the control must still take it out of the
    // window.
    QtWidget(*memo)->setParent(&window);
    memo->Lines->Add("one");
    delete memo;
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(window.findChild<QPlainTextEdit*>(), nullptr);
    // Gives anything that Add left for the event loop its turn after the memo is gone; it must not
    // reach the deleted objects.
    QCoreApplication::processEvents();
}

TEST(TMemo, WhoseWidgetWasDestroyedSaysSoInsteadOfAddingALine)
{
    TComponent owner(nullptr);
    auto* memo = new TMemo(&owner);
    delete QtWidget(*memo);
    EXPECT_EQ(QtWidget(*memo), nullptr);
    // Add has no line to make and no index to return, so it throws. SetText and SetBounds return
    // nothing and must pass quietly without a widget.
    EXPECT_THROW(memo->Lines->Add("lost"), Exception);
    memo->SetText("nothing to show it");
    memo->SetBounds(1, 2, 3, 4);
}

TEST(TButton, DeletedThroughTheLayerTakesItsWidgetAndItsConnection)
{
    QWidget window;
    TComponent owner(nullptr);
    auto* button = new TButton(&owner);
    QtWidget(*button)->setParent(&window);
    // QPointer turns null when the widget is destroyed, so the check after the delete touches no
    // freed memory.
    QPointer<QPushButton> widget = static_cast<QPushButton*>(QtWidget(*button));
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    widget->click();
    EXPECT_EQ(clicks, 1);
    delete button;
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(window.findChild<QPushButton*>(), nullptr);
}

TEST(TButton, WhoseWidgetWasDestroyedStillRunsItsHandlerWhenClickedThroughTheLayer)
{
    TComponent owner(nullptr);
    auto* button = new TButton(&owner);
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    delete QtWidget(*button);
    button->SetCaption("gone");
    // The handler belongs to the control, so this click needs no widget to reach it.
    button->Click();
    EXPECT_EQ(clicks, 1);
}

} // namespace
