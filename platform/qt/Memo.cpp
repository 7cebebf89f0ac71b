#include "StdCtrls.h"

#include "OneLine.h"
#include "SysUtils.h"
#include "Window.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace {

// The memo's lines are the paragraphs of its document; nothing is copied.
//
// The appends of one turn of the event loop (one click's run) go into one edit
// block, closed when the loop regains control: the document is laid out and the
// memo scrolled to its newest line once per click instead of once per line, so
// the cost of a click does not grow with the lines already in the memo.
class TMemoStrings final : public TStrings
{
public:
    explicit TMemoStrings(QPlainTextEdit* edit) : edit_(edit) {}
    ~TMemoStrings() override { CloseBatch(); }
    TMemoStrings(const TMemoStrings&) = delete;
    TMemoStrings& operator=(const TMemoStrings&) = delete;

    int Add(const AnsiString& S) override
    {
        if (edit_ == nullptr)
            throw Exception("A line cannot be added: the memo's window has been destroyed");
        if (!batch_)
            OpenBatch();
        // Also after text typed at the end of the last line, the new text
        // starts a line of its own.
        if (!edit_->document()->isEmpty())
            batch_->insertBlock();
        const std::string line = OneLine(S.c_str());
        batch_->insertText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        return batch_->blockNumber();
    }

private:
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
        QScrollBar* scroll = edit_->verticalScrollBar();
        scroll->setValue(scroll->maximum());
    }

    QPointer<QPlainTextEdit> edit_;
    std::optional<QTextCursor> batch_;
    QObject closer_;
};

QPlainTextEdit* NewMemoWidget(TControl::Window* parent)
{
    auto* edit = new QPlainTextEdit(parent != nullptr ? parent->widget : nullptr);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves the focus on, as in any dialog; the memo does not want tabs.
    edit->setTabChangesFocus(true);
    return edit;
}

QPlainTextEdit* Edit(const TMemo& memo)
{
    return static_cast<QPlainTextEdit*>(memo.Handle().widget);
}

} // namespace

TMemo::TMemo(TComponent* AOwner)
    : TControl(AOwner, std::make_unique<Window>(Window{NewMemoWidget(ParentWindow(AOwner))}))
{
    lines_ = std::make_unique<TMemoStrings>(Edit(*this));
    Lines = lines_.get();
}

TMemo::~TMemo() = default;

void TMemo::SetText(const AnsiString& Text)
{
    if (QPlainTextEdit* edit = Edit(*this))
        edit->setPlainText(QString::fromUtf8(Text.c_str()));
}
