// The shared form tests' driver on the Qt backend: real widgets in Qt's
// offscreen platform, worked with Qt Test's simulated input.
#include "../form/driver.h"
#include "platform/qt/Toolkit.h"

#include <QtWidget.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <RunWinMain.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace driver {

namespace {
// Reaches each control's real Qt widget through QtWidget, then either reads its state for the
// tests or sends it input as a user would. The toolkit sits in an optional so that StartToolkit
// and StopToolkit decide when it is built and destroyed, and not static initialization. Click,
// Type and Press end with ProcessEvents, so queued work is done before a test looks at the result,
// while QueueClick leaves its events waiting. AnsweringErrorBoxes and RunProgram hand control to
// code that blocks, and do their part from a timer that fires in the event loop running inside it.
std::optional<Toolkit> toolkit;
} // namespace

// Qt's offscreen platform: real widgets, no display; at the scale factor that
// the build gives, if it gives one.
void StartToolkit(int& argc, char* argv[])
{
    // Qt reads these variables while the application object is being constructed, so they must be
    // set before the toolkit is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef MARROW_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", MARROW_TEST_SCALE_FACTOR);
#endif
    toolkit.emplace(argc, argv);
}

void StopToolkit()
{
    toolkit.reset();
}

namespace {

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

QPlainTextEdit* Edit(const TMemo& memo)
{
    // The cast is unchecked and passes null through, so callers need a memo whose widget still
    // exists.
    return static_cast<QPlainTextEdit*>(QtWidget(memo));
}

// The control's rectangle in the definition's pixels; at 96 to the inch the
// toolkit's pixels are the definition's.
Rectangle Bounds(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace

void WaitUntilShown(TForm& form)
{
    QWidget* window = QtWidget(form);
    // A timeout records a failure but does not stop the test. Activation matters as much as
    // exposure: without an active window there is no focus widget, and Type and Press send their
    // keys to that widget.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

Shown Show(const TControl& control)
{
    QWidget* widget = QtWidget(control);
    Shown shown;
    // A control without a widget is reported as a default Shown.
    if (widget == nullptr)
        return shown;
    shown.name = Utf8(widget->objectName());
    shown.visible = widget->isVisible();
    // Only a direct child of the form's widget counts.
    shown.in_form = Form1 != nullptr && widget->parentWidget() == QtWidget(*Form1);
    shown.font = Utf8(widget->font().family());
    // This is -1 when the font's size was set in points.
    shown.font_height = widget->font().pixelSize();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        shown.kind = Kind::Memo;
        shown.text = Utf8(edit->toPlainText());
        shown.bounds = Bounds(widget->geometry());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        shown.kind = Kind::Button;
        shown.text = Utf8(button->text());
        shown.bounds = Bounds(widget->geometry());
    } else if (widget->isWindow()) {
        shown.kind = Kind::Form;
        shown.text = Utf8(widget->windowTitle());
        // The frame's place, and the size of the client area.
        shown.bounds = Bounds(QRect(widget->pos(), widget->size()));
    }
    return shown;
}

bool NamesWindows()
{
    return true;
}

std::optional<TColor> Background(const TControl& control)
{
    QWidget* widget = QtWidget(control);
    // A memo paints its background in its viewport.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        widget = edit->viewport();
    // The bottom right corner, which no control and no text covers.
    const QImage painted =
        widget->grab(QRect(widget->width() - 4, widget->height() - 4, 4, 4)).toImage();
    // The grabbed corner is 4 by 4 logical pixels, so 8 by 8 in the image at a scale factor of 2;
    // pixel (1, 1) lies inside it either way.
    const QColor color = painted.pixelColor(1, 1);
    const std::pair<QPalette::ColorRole, TColor> colors[] = {{QPalette::Button, clBtnFace},
                                                             {QPalette::Base, clWindow}};
    // The role says which palette entry the widget means to use and the pixel says what was
    // painted. Both must agree, so two entries sharing a colour are not confused.
    for (const auto& [role, named] : colors)
        if (widget->backgroundRole() == role && color == widget->palette().color(role))
            return named;
    return std::nullopt;
}

std::vector<std::string> MemoLines(const TMemo& memo)
{
    std::vector<std::string> lines;
    // Empty parts are kept: an empty memo gives one empty line, and "a\n" gives two lines.
    for (const QString& line : Edit(memo)->toPlainText().split('\n'))
        lines.push_back(Utf8(line));
    return lines;
}

MemoLook Look(const TMemo& memo)
{
    QPlainTextEdit* edit = Edit(memo);
    return {!edit->isReadOnly(), edit->lineWrapMode() == QPlainTextEdit::WidgetWidth,
            edit->verticalScrollBar()->isVisible() || edit->horizontalScrollBar()->isVisible()};
}

int RowsOfLastLine(const TMemo& memo)
{
    // Counts rows after wrapping, so a last line broken over three rows gives 3.
    return Edit(memo)->document()->lastBlock().layout()->lineCount();
}

bool EndIsVisible(const TMemo& memo)
{
    QPlainTextEdit* edit = Edit(memo);
    // A cursor of its own, so that asking moves neither the user's cursor nor the view.
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    return edit->viewport()->rect().contains(edit->cursorRect(end));
}

bool ShowsTooltips()
{
    return true;
}

// The help event that the pointer resting over the middle of the line's first
// row sends the viewport; the tooltip's rich text read back as plain text.
std::optional<std::string> Tooltip(const TMemo& memo, int line)
{
    QPlainTextEdit* edit = Edit(memo);
    QWidget* viewport = edit->viewport();
    const QTextBlock block = edit->document()->findBlockByNumber(line);
    // Lines count from 0; a negative number or one past the end finds no valid block.
    if (!block.isValid())
        throw std::out_of_range("no line " + std::to_string(line) + " in the memo");
    const QPoint at = edit->cursorRect(QTextCursor(block)).center();
    if (!viewport->rect().contains(at))
        throw std::out_of_range("the line " + std::to_string(line) + " is not in view");
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &help);
    // An ignored event means that the memo offers no tooltip here, even if one is still on screen.
    if (!help.isAccepted() || !QToolTip::isVisible())
        return std::nullopt;
    QString text = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    text.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
    QToolTip::hideText();
    return text.toStdString();
}

bool HasLessonViewer()
{
    return false;
}

std::optional<ViewedSite> ViewerSite(const TMemo&, int)
{
    throw std::logic_error("no lesson viewer beside the program");
}

std::pair<int, int> Selection(const TMemo& memo)
{
    const QTextCursor cursor = Edit(memo)->textCursor();
    // Start never exceeds end, whichever way the selection was made; without a selection both are
    // the cursor's position.
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void Select(TMemo& memo, int first, int last)
{
    QPlainTextEdit* edit = Edit(memo);
    QTextCursor cursor = edit->textCursor();
    // The first call moves anchor and position together, the second only the position.
    // Select(memo, 5, 2) thus leaves the cursor at 2, and Selection reports {2, 5}. The edit
    // changes only when the cursor is set back, since textCursor returns a copy.
    cursor.setPosition(first);
    cursor.setPosition(last, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

void Click(const TButton& button)
{
    QTest::mouseClick(QtWidget(button), Qt::LeftButton);
    ProcessEvents();
}

void QueueClick(const TButton& button)
{
    QWidget* widget = QtWidget(button);
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    // Posted events wait for the event loop, so no handler runs before this returns. The queue
    // takes ownership of them, hence the plain new.
    QCoreApplication::postEvent(widget,
                                new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // The last button argument is the state after the event: left held after the press, none after
    // the release.
    QCoreApplication::postEvent(widget,
                                new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void Focus(const TControl& control)
{
    QtWidget(control)->setFocus();
}

std::string Focused()
{
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? Utf8(focus->objectName()) : std::string();
}

void Type(const std::string& text)
{
    // Qt Test's keyClicks knows ASCII only: each character goes as the text of
    // a key event, as an input method delivers it (a surrogate pair as one).
    QWidget* focus = QApplication::focusWidget();
    const QString typed = QString::fromStdString(text);
    for (qsizetype i = 0; i < typed.size();) {
        // "a😀" has three UTF-16 units and goes out as two characters, of lengths 1 and 2. A high
        // surrogate at the very end goes alone.
        const qsizetype length = typed[i].isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
        const QString character = typed.mid(i, length);
        QTest::sendKeyEvent(QTest::Press, focus, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, focus, Qt::Key_unknown, character, Qt::NoModifier);
        i += length;
    }
    ProcessEvents();
}

void Press(Key key)
{
    struct Stroke
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Stroke stroke = [key]() -> Stroke {
        switch (key) {
        case Key::Tab:
            return {Qt::Key_Tab, Qt::NoModifier};
        // Qt reports Shift+Tab as a key of its own, with the modifier still set.
        case Key::ShiftTab:
            return {Qt::Key_Backtab, Qt::ShiftModifier};
        case Key::Space:
            return {Qt::Key_Space, Qt::NoModifier};
        case Key::Enter:
            return {Qt::Key_Return, Qt::NoModifier};
        case Key::End:
            return {Qt::Key_End, Qt::NoModifier};
        case Key::CtrlEnd:
            return {Qt::Key_End, Qt::ControlModifier};
        case Key::CtrlA:
            return {Qt::Key_A, Qt::ControlModifier};
        case Key::CtrlZ:
            return {Qt::Key_Z, Qt::ControlModifier};
        case Key::CtrlY:
            return {Qt::Key_Y, Qt::ControlModifier};
        case Key::CtrlShiftZ:
            return {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier};
        case Key::Delete:
            return {Qt::Key_Delete, Qt::NoModifier};
        }
        return {Qt::Key_unknown, Qt::NoModifier};
    }();
    QTest::keyClick(QApplication::focusWidget(), stroke.key, stroke.modifiers);
    ProcessEvents();
}

SeenBox AnsweringErrorBoxes(const std::function<void()>& action)
{
    SeenBox seen;
    QTimer watcher;
    // A box's own modal loop fires this timer while the action is blocked. Clicking OK ends that
    // loop and lets the action go on. With several boxes in turn, the count grows and the text and
    // icon are the last one's.
    QObject::connect(&watcher, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        ++seen.count;
        seen.text = Utf8(box->text());
        seen.error_icon = box->icon() == QMessageBox::Critical;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    watcher.start(10);
    action();
    return seen;
}

int RunProgram(const std::function<void()>& while_shown)
{
    QTimer watcher;
    bool called = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (called || Form1 == nullptr || QtWidget(*Form1) == nullptr ||
            !QtWidget(*Form1)->isVisible())
            return;
        // Set before the call, because while_shown may process events and so let this timer fire
        // again inside it.
        called = true;
        while_shown();
    });
    watcher.start(10);
    // Stays -1 if no exit code is reported.
    int exit_code = -1;
    RunWinMain([&exit_code](int code) { exit_code = code; });
    return exit_code;
}

void DestroyWindow(TControl& control)
{
    // Deletes the widget behind the control's back; the control itself lives on without one.
    delete QtWidget(control);
}

} // namespace driver
