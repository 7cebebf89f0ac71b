#include "Backend.h"
#include "EditHistory.h"
#include "MemoLines.h"
#include "Window.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

// The memo's lines are the paragraphs of its document; nothing is copied.
//
// The appends of one turn of the event loop (one click's run) go into one edit
// block, closed when the loop regains control: the document is laid out and the
// memo scrolled to its newest line once per click instead of once per line, so
// the cost of a click does not grow with the lines already in the memo.
//
// Every change of the text that is not one of these appends is the user's,
// and is reported to the lines' sites (MemoLines::Edited) as the paragraphs
// it touched; the batch is closed before the user's input reaches the memo,
// so that no edit of the user's is merged with the program's appends.
//
// The user's undo and redo are the layer's (EditHistory.h), not the
// document's: the document's own history would take back the program's lines
// with the user's, and switched off around them it is emptied. So it stays
// off; every change of the user's goes into the memo's history, as the text
// it replaced, which is read from a copy of the text kept here for that; the
// keys and the context menu's Undo and Redo take from it.
//
// The copy is made from the document when the user's input reaches the memo
// (before the memo sees it, so before any change of the user's) and dropped
// when the program next appends lines: a memo that only shows the program's
// lines holds its text once. It is kept throughout while the context menu is
// open, and while accessibility is active (a client may edit the text without
// any input event).
class DocumentLines final : public MemoLines
{
public:
    explicit DocumentLines(QPlainTextEdit* edit) : edit_(edit)
    {
        close_timer_.setSingleShot(true);
        close_timer_.setInterval(0);
        QObject::connect(&close_timer_, &QTimer::timeout, &closer_, [this] { CloseBatch(); });
        if (edit == nullptr)
            return;
        QTextDocument* document = edit->document();
        document->setUndoRedoEnabled(false);
        blocks_ = document->blockCount();
        QAccessible::installActivationObserver(&watcher_);
        if (Pinned())
            Know();
        QObject::connect(
            document, &QTextDocument::contentsChange, &watcher_,
            [this](int from, int removed, int added) { Changed(from, removed, added); });
        edit->installEventFilter(&watcher_);
        edit->viewport()->installEventFilter(&watcher_);
    }
    ~DocumentLines() override
    {
        QAccessible::removeActivationObserver(&watcher_);
        CloseBatch();
    }
    DocumentLines(const DocumentLines&) = delete;
    DocumentLines& operator=(const DocumentLines&) = delete;

    void SetText(const std::string& text) override
    {
        if (edit_ == nullptr)
            return;
        // The new text's change is reported on its own, not merged with the
        // appends of the same turn: those after it keep their sites.
        CloseBatch();
        replaying_ = true;
        edit_->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        replaying_ = false;
        known_.reset();
        if (Pinned())
            Know();
        history_.Clear();
        TextReplaced(Count());
    }

private:
    bool HasWindow() const override { return edit_ != nullptr; }

    int Count() override
    {
        const QTextDocument* document = edit_->document();
        return document->isEmpty() ? 0 : document->blockCount();
    }

    void Append(const std::string& text) override
    {
        if (!batch_)
            OpenBatch();
        // One insert of the line break and the line: the document splits it
        // into its block itself. The batch's cursor stays at the end.
        const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        batch_->insertText(line, batch_format_);
        if (known_) {
            // The line's break is the only one in it, and only at its start:
            // the document's separator, as the user's edits read it.
            *known_ += line;
            if (line.startsWith(u'\n'))
                (*known_)[known_->size() - line.size()] = QChar::ParagraphSeparator;
        }
        ++added_;
    }

    void OpenBatch()
    {
        QTextDocument* document = edit_->document();
        if (!Pinned())
            known_.reset();
        batch_.emplace(document);
        batch_->beginEditBlock();
        batch_->movePosition(QTextCursor::End);
        batch_start_ = batch_->position();
        // Every line of the batch in the format the end of the text has: the
        // cursor's own, looked up once instead of at each insert.
        batch_format_ = batch_->charFormat();
        // A timer of no interval, not a posted event: it fires at the loop's
        // next turn, after the events already queued (clicks queued at once
        // still share one batch), and starting it does not wake the loop, as
        // posting an event does with a system call.
        close_timer_.start();
    }

    void CloseBatch()
    {
        if (!batch_)
            return;
        close_timer_.stop();
        // The document reports the batch's changes as one, now.
        closing_ = {batch_start_, batch_->position() - batch_start_};
        batch_->endEditBlock();
        closing_.reset();
        batch_.reset();
        history_.Appended();
        if (edit_ == nullptr)
            return;
        blocks_ = edit_->document()->blockCount();
        ScrollToEnd();
    }

    void ScrollToEnd()
    {
        QScrollBar* scroll = edit_->verticalScrollBar();
        QWidget* viewport = edit_->viewport();
        const int added = std::exchange(added_, 0);
        // When the new lines alone fill the view, all of it is repainted
        // anyway. Scrolled without updates, the widget does not lay out the
        // lines that scroll past unseen to measure how far to move its pixels.
        const bool fills = added * edit_->fontMetrics().lineSpacing() >= viewport->height();
        if (!fills || !viewport->updatesEnabled()) {
            scroll->setValue(scroll->maximum());
            return;
        }
        viewport->setUpdatesEnabled(false);
        scroll->setValue(scroll->maximum());
        viewport->setUpdatesEnabled(true);
        if (edit_->hasFocus())
            QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
    }

    // Whether the copy of the text must stay while the program appends.
    bool Pinned() const { return menus_ > 0 || QAccessible::isActive(); }

    // The copy of the text, made from the document before the user's input
    // may change it.
    void Know()
    {
        if (!known_ && edit_ != nullptr)
            known_ = edit_->document()->toRawText();
    }

    // A change of the text that is not the batch's: the user's edit, or an
    // undo or redo of one (replaying_), or the program's new text. The
    // paragraphs from the one at from to the one at the end of what was added
    // are the edit's; how many it took is told by the count of paragraphs
    // before it.
    void Changed(int from, int removed, int added)
    {
        if (edit_ == nullptr)
            return;
        QTextDocument* document = edit_->document();
        const int blocks_before = std::exchange(blocks_, document->blockCount());
        if (closing_ && from == closing_->from && removed == 0 && added == closing_->added)
            return;
        // Without the document's last paragraph separator, which the change
        // may count on both sides.
        const int end = std::min(from + added, document->characterCount() - 1);
        const auto at = static_cast<qsizetype>(std::clamp(from, 0, end));
        if (known_) {
            const qsizetype removed_end = std::min(at + removed, known_->size());
            QTextCursor cursor(document);
            cursor.setPosition(static_cast<int>(at));
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            const QString inserted = cursor.selectedText();
            TextEdit<char16_t> edit{static_cast<std::size_t>(at),
                                    Utf16(known_->mid(at, removed_end - at)), Utf16(inserted)};
            known_->replace(at, removed_end - at, inserted);
            if (!replaying_)
                history_.Record(std::move(edit), typing_);
        } else if (!replaying_) {
            // A change that came with no input of the user's and no client
            // of accessibility, which no copy saw: what it replaced is not
            // known, so what came before it cannot be taken back in place.
            history_.Clear();
        }
        const int first = document->findBlock(at).blockNumber();
        const int inserted = document->findBlock(end).blockNumber() - first + 1;
        Edited(first, std::max(inserted + blocks_before - blocks_, 1), inserted);
    }

    static std::u16string Utf16(const QString& text)
    {
        return {reinterpret_cast<const char16_t*>(text.utf16()),
                static_cast<std::size_t>(text.size())};
    }

    static QString ToQString(const std::u16string& text)
    {
        return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    }

    // Undo (or redo) of the user's last edit (or the last taken back), which
    // selects what it put back.
    void TakeBack(bool undo)
    {
        // Its change on its own, not merged with the program's lines (a menu
        // may be answered after a click's lines came).
        CloseBatch();
        const std::optional<TextEdit<char16_t>> edit = undo ? history_.Undo() : history_.Redo();
        if (!edit || edit_ == nullptr)
            return;
        const auto at = static_cast<int>(edit->at);
        QTextCursor cursor(edit_->document());
        cursor.setPosition(at);
        cursor.setPosition(at + static_cast<int>(edit->removed.size()), QTextCursor::KeepAnchor);
        replaying_ = true;
        cursor.insertText(ToQString(edit->inserted));
        replaying_ = false;
        cursor.setPosition(at);
        cursor.setPosition(at + static_cast<int>(edit->inserted.size()), QTextCursor::KeepAnchor);
        edit_->setTextCursor(cursor);
    }

    // The widget's own context menu, its Undo and Redo taken from the memo's
    // history.
    void ShowMenu(const QContextMenuEvent& event)
    {
        QMenu* menu = edit_->createStandardContextMenu(event.pos());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Its Cut, Paste and Delete may come after the program's next lines.
        ++menus_;
        QObject::connect(menu, &QObject::destroyed, &closer_, [this] { --menus_; });
        for (QAction* action : menu->actions()) {
            const bool undo = action->objectName() == QLatin1String("edit-undo");
            if (!undo && action->objectName() != QLatin1String("edit-redo"))
                continue;
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            action->setEnabled(undo ? history_.CanUndo() : history_.CanRedo());
            // Dropped if this goes first.
            QObject::connect(action, &QAction::triggered, &closer_, [this, undo] {
                try {
                    TakeBack(undo);
                } catch (...) {
                    // Nothing thrown reaches the event loop: the text stays.
                }
            });
        }
        menu->popup(event.globalPos());
    }

    // True for an undo key, false for a redo key: the platform's, and on
    // every platform Ctrl+Y and Ctrl+Shift+Z for redo, as on the other backends
    // (the X11 desktops' keys have no Ctrl+Y).
    static std::optional<bool> HistoryKey(const QKeyEvent& key)
    {
        if (key.matches(QKeySequence::Undo))
            return true;
        const QKeyCombination pressed(key.modifiers() & ~Qt::KeypadModifier,
                                      static_cast<Qt::Key>(key.key()));
        if (key.matches(QKeySequence::Redo) || pressed == (Qt::ControlModifier | Qt::Key_Y) ||
            pressed == (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z))
            return false;
        return std::nullopt;
    }

    // Typed text: what the user's next typing joins in one undo step.
    static bool IsTyping(const QEvent& event)
    {
        QString text;
        if (event.type() == QEvent::KeyPress)
            text = static_cast<const QKeyEvent&>(event).text();
        else if (event.type() == QEvent::InputMethod)
            text = static_cast<const QInputMethodEvent&>(event).commitString();
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.isPrint() || c.isSurrogate();
        });
    }

    // Whether the event is the user's input to the memo, which may edit it.
    static bool IsInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }

    // The tooltip of the line under the pointer: what the build knows of its
    // site; none over a line of the user's, or below the last line.
    void ShowSite(QHelpEvent& help)
    {
        QPlainTextEdit& edit = *edit_;
        const QTextBlock block = edit.cursorForPosition(help.pos()).block();
        QTextCursor first(block);
        QTextCursor last(block);
        last.movePosition(QTextCursor::EndOfBlock);
        const QRect line = edit.cursorRect(first).united(edit.cursorRect(last));
        const bool over_line = help.pos().y() >= line.top() && help.pos().y() <= line.bottom();
        const std::string text = over_line ? TooltipOf(block.blockNumber()) : std::string();
        if (text.empty()) {
            // Ignored, as a widget without a tooltip ignores it.
            QToolTip::hideText();
            help.ignore();
            return;
        }
        const QRect area(0, line.top(), edit.viewport()->width(), line.height());
        // Rich text, so that Qt neither guesses the kind nor wraps a line of it.
        const QString html =
            "<p style=\"white-space:pre\">" +
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped() +
            "</p>";
        QToolTip::showText(help.globalPos(), html, edit.viewport(), area);
    }

    // Sees the memo's events before the memo does.
    class Watcher final : public QObject, public QAccessible::ActivationObserver
    {
    public:
        explicit Watcher(DocumentLines& lines) : lines_(lines) {}

        void accessibilityActiveChanged(bool active) override
        {
            try {
                if (active)
                    lines_.Know();
            } catch (...) {
                // Nothing thrown reaches the event loop: made at the next input.
            }
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Not the memo's pointer before the event is one of these: a
            // widget being destroyed still sends others, and is no memo then.
            const bool dragging = event->type() == QEvent::MouseMove &&
                                  static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
            if (!IsInput(event->type()) && event->type() != QEvent::ToolTip && !dragging)
                return false;
            if (lines_.edit_ == nullptr)
                return false;
            // Nothing thrown reaches the event loop: the event goes on to
            // the memo as if unseen, or, for a tooltip, shows none.
            try {
                return Filter(*watched, *event);
            } catch (...) {
                if (event->type() == QEvent::ToolTip)
                    event->ignore();
                return event->type() == QEvent::ToolTip;
            }
        }

    private:
        // True when the event was taken here, and the memo does not see it.
        bool Filter(const QObject& watched, QEvent& event)
        {
            if (lines_.batch_ && IsInput(event.type()))
                lines_.CloseBatch();
            if (IsInput(event.type()))
                lines_.typing_ = IsTyping(event);
            // A drag that moves the selection out removes it while the mouse
            // moves.
            if (event.type() != QEvent::ToolTip)
                lines_.Know();
            switch (event.type()) {
            case QEvent::ShortcutOverride:
                // The memo's, before any shortcut of the window's.
                if (!HistoryKey(static_cast<const QKeyEvent&>(event)))
                    return false;
                event.accept();
                return true;
            case QEvent::KeyPress: {
                const std::optional<bool> undo = HistoryKey(static_cast<const QKeyEvent&>(event));
                if (!undo)
                    return false;
                lines_.TakeBack(*undo);
                return true;
            }
            case QEvent::ContextMenu:
                lines_.ShowMenu(static_cast<const QContextMenuEvent&>(event));
                return true;
            case QEvent::ToolTip:
                if (&watched != lines_.edit_->viewport())
                    return false;
                lines_.ShowSite(static_cast<QHelpEvent&>(event));
                return true;
            default:
                static_cast<void>(watched);
                return false;
            }
        }

        DocumentLines& lines_;
    };

    QPointer<QPlainTextEdit> edit_;
    std::optional<QTextCursor> batch_;
    int added_ = 0;
    // Where the batch began, and the change that closing it reports.
    int batch_start_ = 0;
    struct Change
    {
        int from;
        int added;
    };
    std::optional<Change> closing_;
    int blocks_ = 1; // the document's paragraphs as the last change left them
    QTextCharFormat batch_format_;
    // The user's undo; the text as its edits last left it (the document's raw
    // text, without its last paragraph separator), while it may be needed.
    EditHistory<char16_t> history_;
    std::optional<QString> known_;
    int menus_ = 0;          // context menus open
    bool replaying_ = false; // the change is an undo's, a redo's or the program's text
    bool typing_ = false;    // the input being handled is typed text
    QObject closer_;
    QTimer close_timer_;
    Watcher watcher_{*this};
};

} // namespace

backend::WindowPtr backend::NewMemoWindow(Window* parent)
{
    auto* edit = new QPlainTextEdit(parent != nullptr ? parent->widget : nullptr);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves the focus on, as in any dialog; the memo does not want tabs.
    edit->setTabChangesFocus(true);
    return qt::NewWindow(edit);
}

std::unique_ptr<MemoLines> backend::NewMemoLines(Window& memo)
{
    return std::make_unique<DocumentLines>(static_cast<QPlainTextEdit*>(memo.widget));
}

void backend::SetColor(TMemo& memo, TColor color)
{
    // The viewport paints the background behind the text.
    if (auto* edit = static_cast<QPlainTextEdit*>(memo.Handle().widget))
        edit->viewport()->setBackgroundRole(color == clBtnFace ? QPalette::Button : QPalette::Base);
}
