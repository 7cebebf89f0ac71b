#include "Backend.h"
#include "MemoLines.h"
#include "Window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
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
// Each appended line's site is its paragraph's user state, which the document
// moves with the paragraph (no memory of its own). Every change of the text
// that is not one of these appends is the user's, and takes the site from each
// paragraph it touches; the batch is closed before the user's input reaches
// the memo, so that no edit of the user's is merged with the program's appends.
class DocumentLines final : public MemoLines
{
public:
    explicit DocumentLines(QPlainTextEdit* edit) : edit_(edit)
    {
#ifndef MARROW_NO_LINE_SITES
        if (edit == nullptr)
            return;
        QObject::connect(
            edit->document(), &QTextDocument::contentsChange, &watcher_,
            [this](int from, int removed, int added) { Changed(from, removed, added); });
        edit->installEventFilter(&watcher_);
        edit->viewport()->installEventFilter(&watcher_);
#endif
    }
    ~DocumentLines() override
    {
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
        edit_->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

private:
    SiteId SiteOf(int line) const override
    {
        if (edit_ == nullptr || line < 0)
            return 0;
        const int state = edit_->document()->findBlockByNumber(line).userState();
        return state > 0 ? static_cast<SiteId>(state) : 0;
    }

    bool HasWindow() const override
    {
        return edit_ != nullptr;
    }

    int Count() override
    {
        const QTextDocument* document = edit_->document();
        return document->isEmpty() ? 0 : document->blockCount();
    }

    void Append(const std::string& text, SiteId site) override
    {
        if (!batch_)
            OpenBatch();
        // One insert of the line break and the line: the document splits it
        // into its block itself. The batch's cursor stays at the end.
        batch_->insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
#ifndef MARROW_NO_LINE_SITES
        // Set also for no site: a new paragraph may start with the state of
        // the one it was split from.
        batch_->block().setUserState(site != 0 ? site : -1);
#else
        static_cast<void>(site);
#endif
        ++added_;
    }

    void OpenBatch()
    {
        QTextDocument* document = edit_->document();
        // A program's append is not part of the user's editing history, and
        // must not grow it line by line over a long session.
        document->setUndoRedoEnabled(false);
        batch_.emplace(document);
        batch_->beginEditBlock();
        batch_->movePosition(QTextCursor::End);
        batch_start_ = batch_->position();
        // Posted to an object of this one's own, so that it is dropped if this
        // goes first.
        QMetaObject::invokeMethod(
            &closer_, [this] { CloseBatch(); }, Qt::QueuedConnection);
    }

    void CloseBatch()
    {
        if (!batch_)
            return;
        // The document reports the batch's changes as one, now.
        closing_ = {batch_start_, batch_->position() - batch_start_};
        batch_->endEditBlock();
        closing_.reset();
        batch_.reset();
        if (edit_ == nullptr)
            return;
        edit_->document()->setUndoRedoEnabled(true);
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

#ifndef MARROW_NO_LINE_SITES
    // A change of the text: the paragraphs from the one at from to the one at
    // the end of what was added lose their sites, unless it is the batch's.
    void Changed(int from, int removed, int added)
    {
        if (edit_ == nullptr)
            return;
        if (closing_ && from == closing_->from && removed == 0 && added == closing_->added)
            return;
        QTextDocument* document = edit_->document();
        const int end = std::min(from + added, document->characterCount() - 1);
        const int last = document->findBlock(end).blockNumber();
        for (QTextBlock block = document->findBlock(from);
             block.isValid() && block.blockNumber() <= last; block = block.next())
            block.setUserState(-1);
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
        const SiteId site = SiteOf(block.blockNumber());
        if (site == 0 || help.pos().y() < line.top() || help.pos().y() > line.bottom()) {
            // Ignored, as a widget without a tooltip ignores it.
            QToolTip::hideText();
            help.ignore();
            return;
        }
        const QRect area(0, line.top(), edit.viewport()->width(), line.height());
        // Rich text, so that Qt neither guesses the kind nor wraps a line of it.
        const std::string text = DescribeSite(site);
        const QString html =
            "<p style=\"white-space:pre\">" +
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped() +
            "</p>";
        QToolTip::showText(help.globalPos(), html, edit.viewport(), area);
    }

    // Sees the memo's events before the memo does.
    class Watcher final : public QObject
    {
    public:
        explicit Watcher(DocumentLines& lines) : lines_(lines) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (lines_.batch_ && IsInput(event->type()))
                lines_.CloseBatch();
            if (event->type() == QEvent::ToolTip && lines_.edit_ != nullptr &&
                watched == lines_.edit_->viewport()) {
                auto& help = *static_cast<QHelpEvent*>(event);
                // Nothing thrown reaches the event loop: without its text,
                // the line shows no tooltip.
                try {
                    lines_.ShowSite(help);
                } catch (...) {
                    help.ignore();
                }
                return true;
            }
            return false;
        }

    private:
        DocumentLines& lines_;
    };
#endif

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
    QObject closer_;
#ifndef MARROW_NO_LINE_SITES
    Watcher watcher_{*this};
#endif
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
