#include "Backend.h"
#include "MemoLines.h"
#include "Window.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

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
class DocumentLines final : public MemoLines
{
public:
    explicit DocumentLines(QPlainTextEdit* edit) : edit_(edit) {}
    ~DocumentLines() override { CloseBatch(); }
    DocumentLines(const DocumentLines&) = delete;
    DocumentLines& operator=(const DocumentLines&) = delete;

    void SetText(const std::string& text) override
    {
        if (edit_ != nullptr)
            edit_->setPlainText(
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

private:
    SiteId SiteOf(int /*line*/) const override { return 0; }

    bool HasWindow() const override { return edit_ != nullptr; }

    int Count() override
    {
        const QTextDocument* document = edit_->document();
        return document->isEmpty() ? 0 : document->blockCount();
    }

    void Append(const std::string& text, SiteId /*site*/) override
    {
        if (!batch_)
            OpenBatch();
        // One insert of the line break and the line: the document splits it
        // into its block itself. The batch's cursor stays at the end.
        batch_->insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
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
        // Posted to an object of this one's own, so that it is dropped if this
        // goes first.
        QMetaObject::invokeMethod(
            &closer_, [this] { CloseBatch(); }, Qt::QueuedConnection);
    }

    void CloseBatch()
    {
        if (!batch_)
            return;
        batch_->endEditBlock();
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

    QPointer<QPlainTextEdit> edit_;
    std::optional<QTextCursor> batch_;
    int added_ = 0;
    QObject closer_;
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
