#include "StdCtrls.h"

#include "Forms.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The memo's lines are the paragraphs of its document; nothing is copied.
class TMemoStrings final : public TStrings
{
public:
    explicit TMemoStrings(QPlainTextEdit* edit) : edit_(edit) {}

    int Add(const AnsiString& S) override
    {
        QTextDocument* document = edit_->document();
        // A program's append is not part of the user's editing history, and
        // must not grow it line by line over a long session.
        document->setUndoRedoEnabled(false);
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        // Also after text typed at the end of the last line, the new text
        // starts a line of its own.
        if (!document->isEmpty())
            cursor.insertBlock();
        cursor.insertText(QString::fromUtf8(S.c_str(), S.Length()));
        document->setUndoRedoEnabled(true);

        QScrollBar* scroll = edit_->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        return cursor.blockNumber();
    }

private:
    QPlainTextEdit* edit_;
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
