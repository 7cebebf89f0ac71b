#include "StdCtrls.h"

#include "Forms.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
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
        if (!batch_)
            OpenBatch();
        // Also after text typed at the end of the last line, the new text
        // starts a line of its own.
        if (!edit_->document()->isEmpty())
            batch_->insertBlock();
        batch_->insertText(QString::fromUtf8(S.c_str(), S.Length()));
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

QPlainTextEdit* NewMemoWidget(QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves the focus on, as in any dialog; the memo does not want tabs.
    edit->setTabChangesFocus(true);
    return edit;
}

QPushButton* NewButtonWidget(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    // Enter on a focused button presses it, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner, NewMemoWidget(ParentHandle(AOwner)))
{
    lines_ = std::make_unique<TMemoStrings>(static_cast<QPlainTextEdit*>(Handle()));
    Lines = lines_.get();
}

TMemo::~TMemo() = default;

TButton::TButton(TComponent* AOwner) : TControl(AOwner, NewButtonWidget(ParentHandle(AOwner)))
{
    QObject::connect(static_cast<QPushButton*>(Handle()), &QPushButton::clicked,
                     [this] { Click(); });
}

void TButton::Click()
{
    // The toolkit's event loop must never see an exception.
    try {
        if (OnClick)
            OnClick(this);
    } catch (...) {
        Application->HandleException(this);
    }
}
