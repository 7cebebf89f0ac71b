// The Qt backend's memo: one click's appends painted together, and the
// ownership of its widget.
#include "qt_form.h"

#include <CodeSites.h>
#include <MemoLines.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>

namespace {

// What the viewport has painted since it was watched.
class PaintedRegion final : public QObject
{
public:
    explicit PaintedRegion(QWidget* viewport) { viewport->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Batches shorter than the view and batches that fill it: either way the memo
// ends where its own scroll to the end would, with the newest line painted.
class TMemoBatch : public QtFormTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(TMemoBatch, EndsAtTheNewestLineAndPaintsIt)
{
    QPlainTextEdit* memo = Memo();
    for (int i = 0; i < 40; ++i)
        Form1->Memo1->Lines->Add(IntToStr(i));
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
    window.setFont(QtWidget(*Form1)->font());
    auto* plain = new QPlainTextEdit(memo->toPlainText(), &window);
    plain->setGeometry(memo->geometry());
    plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.show();
    QCoreApplication::processEvents();
    plain->verticalScrollBar()->setValue(plain->verticalScrollBar()->maximum());
    EXPECT_EQ(memo->verticalScrollBar()->value(), plain->verticalScrollBar()->value());
    EXPECT_EQ(memo->cursorForPosition({}).blockNumber(),
              plain->cursorForPosition({}).blockNumber());
}

INSTANTIATE_TEST_SUITE_P(Lines, TMemoBatch, ::testing::Values(1, 10, 25, 100));

} // namespace

namespace {

// A control owns its widget: whichever of the two goes first, nothing is left
// that would call the other.
// The tooltip over a line of the program's names the code that appended it;
// over a line of the user's, or below the last line, none shows.
using TMemoTooltip = QtFormTest;

TEST_F(TMemoTooltip, NamesTheSiteOfTheProgramsLineUnderThePointer)
{
    driver::Click(*Form1->Button_1_3);
    QPlainTextEdit* memo = Memo();
    QWidget* viewport = memo->viewport();
    // The tooltip's text; empty when the memo ignores the request, as a widget
    // without one does.
    const auto tooltip_at = [viewport](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &help);
        return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const auto middle_of = [memo](int line) {
        return memo->cursorRect(QTextCursor(memo->document()->findBlockByNumber(line))).center();
    };
    const int last = memo->document()->blockCount() - 1;
    ASSERT_EQ(last, static_cast<int>(expected::button_1_3.size()));
    ASSERT_TRUE(viewport->rect().contains(middle_of(1)));

    const CodeSite site = FindSite(static_cast<const ::MemoLines&>(*Form1->Memo1->Lines).SiteOf(1));
    ASSERT_FALSE(site.file.empty());
    const QString shown = tooltip_at(middle_of(1));
    EXPECT_TRUE(shown.contains(
        QString::fromStdString(std::string(site.file) + ":" + std::to_string(site.line))))
        << shown.toStdString();

    // Below the last line, a program's.
    const QPoint below(middle_of(last).x(), viewport->height() - 2);
    ASSERT_GT(below.y(), memo->cursorRect(QTextCursor(memo->document()->lastBlock())).bottom());
    EXPECT_EQ(tooltip_at(below), QString()) << "below the last line";

    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlEnd);
    driver::Press(driver::Key::Enter);
    driver::Type("mine");
    EXPECT_EQ(tooltip_at(middle_of(last + 1)), QString()) << "the user's line";
    EXPECT_EQ(tooltip_at(middle_of(1)), shown) << "a program's line";
    QToolTip::hideText();
}

// The memo's context menu, as a right click on its viewport opens it.
QMenu* OpenContextMenu(QWidget* viewport)
{
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            viewport->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(viewport, &click);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The context menu's Undo and Redo are the keys': they offer what the memo's
// history holds, across a click's lines, and take from it.
using TMemoContextMenu = QtFormTest;

TEST_F(TMemoContextMenu, UndoesAndRedoesTheUsersEditAcrossTheProgramsLines)
{
    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlEnd);
    driver::Type("xy");
    driver::Click(*Form1->Button_1_3);
    const QStringList typed = MemoLines();
    QWidget* viewport = Memo()->viewport();
    struct Step
    {
        const char* action;
        bool undo_offered, redo_offered;
        QString first_line; // after the action
    };
    const Step steps[] = {{"edit-undo", true, false, "Memo1"},
                          {"edit-redo", false, true, "Memo1xy"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        QMenu* menu = OpenContextMenu(viewport);
        ASSERT_NE(menu, nullptr);
        auto* undo = menu->findChild<QAction*>("edit-undo");
        auto* redo = menu->findChild<QAction*>("edit-redo");
        ASSERT_TRUE(undo != nullptr && redo != nullptr);
        EXPECT_EQ(undo->isEnabled(), step.undo_offered);
        EXPECT_EQ(redo->isEnabled(), step.redo_offered);
        menu->findChild<QAction*>(step.action)->trigger();
        menu->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(MemoLines().size(), typed.size());
        EXPECT_EQ(MemoLines().front(), step.first_line);
        EXPECT_EQ(MemoLines().mid(1), typed.mid(1));
    }
}

// The user's first edit after the program's lines may remove them: an undo
// brings back exactly the text it removed, from the keys or from the context
// menu, also when more of the program's lines came while the menu was open.
using TMemoUndo = QtFormTest;

TEST_F(TMemoUndo, BringsBackTheProgramsLinesTheUsersFirstEditRemoved)
{
    for (const bool from_menu : {false, true}) {
        SCOPED_TRACE(from_menu ? "context menu" : "keys");
        Form1->Memo1->SetText("Memo1");
        driver::Click(*Form1->Button_1_3);
        driver::Focus(*Form1->Memo1);
        driver::Press(driver::Key::CtrlA);
        QMenu* menu = nullptr;
        if (from_menu) {
            menu = OpenContextMenu(Memo()->viewport());
            ASSERT_NE(menu, nullptr);
            Form1->Memo1->Lines->Add("late");
            QCoreApplication::processEvents();
        }
        const QString before = Memo()->toPlainText();
        if (menu != nullptr) {
            menu->findChild<QAction*>("edit-delete")->trigger();
            menu->close();
            QCoreApplication::processEvents();
        } else {
            driver::Press(driver::Key::Delete);
        }
        ASSERT_EQ(Memo()->toPlainText(), "");
        driver::Press(driver::Key::CtrlZ);
        EXPECT_EQ(Memo()->toPlainText(), before);
    }
}

TEST(TMemo, TakesItsWidgetAlongWhileItsAppendsAreOpen)
{
    QWidget window;
    TComponent owner(nullptr);
    auto* memo = new TMemo(&owner);
    QtWidget(*memo)->setParent(&window);
    memo->Lines->Add("one");
    delete memo;
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(window.findChild<QPlainTextEdit*>(), nullptr);
    QCoreApplication::processEvents();
}

TEST(TMemo, WhoseWidgetWasDestroyedSaysSoInsteadOfAddingALine)
{
    TComponent owner(nullptr);
    auto* memo = new TMemo(&owner);
    delete QtWidget(*memo);
    EXPECT_EQ(QtWidget(*memo), nullptr);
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
    button->Click();
    EXPECT_EQ(clicks, 1);
}

} // namespace
