#pragma once

// What one Button_1_2 click is measured against, shared by the timed benchmark
// (click_bench) and the instruction counts (click_count).
//
// Every subject ends at the same point: the memo's viewport has painted the
// new lines. The floors run on a bare QPlainTextEdit configured as the layer's
// memo (no scroll bars, wrapped at the widget's width, same size and font), in
// a window of its own, and start, as the memo does, scrolled to the end.
#include "shell/MarrowU.h"
#include "started_form.h"
#include "tests/qt/expected_qt.h"

#include <QtWidget.h>

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The 25 lines that one click on Button_1_2 appends.
inline const QStringList& click_lines = expected::qt::button_1_2;

// Counts the paints of a viewport.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget* viewport) { viewport->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

enum class Subject {
    // The real Button_1_2: the layer's dispatch, the handler, its runs and
    // TStrings::Add for each of the 25 lines.
    marrow,
    // The same 25 lines, literal, through TStrings::Add alone: the layer's
    // part of a click, without the handler's runs.
    layer,
    // Floor: one appendPlainText of the 25 lines joined by line breaks, the
    // cheapest append the widget offers (one edit block, one layout, and the
    // widget's own scroll to the end), with undo off around it as the memo
    // keeps the program's lines out of the user's undo history.
    joined,
    // Floor: the 25 lines inserted one by one through a cursor in one edit
    // block, undo off, then a scroll to the end.
    edit_block,
    // Floor with the memo's tricks: `joined` (one edit block, one layout), and
    // when the new lines alone fill the view, the viewport's updates off while
    // they scroll past unseen, so the widget neither lays them out to move its
    // pixels nor paints twice. The fair floor for the memo's part of a click,
    // the layer's.
    hidden_scroll,
    // Floor for the whole click: a QPushButton's click whose handler makes the
    // 25 lines with the lesson's own code (PlainClickLines) and appends them
    // as hidden_scroll does. The fair floor for Marrow's click.
    plain_click,
};

inline constexpr std::array subjects{Subject::marrow,        Subject::layer,
                                     Subject::joined,        Subject::edit_block,
                                     Subject::hidden_scroll, Subject::plain_click};
// What Marrow is measured against.
inline constexpr std::array floors{Subject::plain_click, Subject::joined, Subject::edit_block,
                                   Subject::hidden_scroll};
// What the layer alone is measured against: the floors that append the lines
// as given, making none.
inline constexpr std::array layer_floors{Subject::joined, Subject::edit_block,
                                         Subject::hidden_scroll};

// The text of one Button_1_2 click, its lines joined by line breaks, made as
// a plain Qt program would make it (plain_click.cpp).
struct ClickText
{
    std::string text;
    int lines = 0;
};
ClickText PlainClickLines();

inline std::string Name(Subject subject)
{
    switch (subject) {
    case Subject::marrow:
        return "marrow";
    case Subject::layer:
        return "layer";
    case Subject::joined:
        return "joined";
    case Subject::edit_block:
        return "edit_block";
    case Subject::hidden_scroll:
        return "hidden_scroll";
    case Subject::plain_click:
        return "plain_click";
    }
    return "?";
}

inline bool Parse(std::string_view name, Subject& subject)
{
    for (Subject s : subjects)
        if (name == Name(s)) {
            subject = s;
            return true;
        }
    return false;
}

inline void ScrollToEnd(QPlainTextEdit* memo)
{
    QScrollBar* scroll = memo->verticalScrollBar();
    scroll->setValue(scroll->maximum());
}

// Handles events until the viewport has painted since `before` paints; false
// if it never does.
inline bool AwaitPaint(const PaintCounter& counter, int before)
{
    for (int turn = 0; counter.paints == before; ++turn) {
        if (turn == 1000)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

// The memo's document cut back to its first `count` lines and shown scrolled to
// the end, as after earlier clicks.
inline void TrimTo(QPlainTextEdit* memo, int count)
{
    QTextDocument* document = memo->document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document->findBlockByNumber(count - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    document->setUndoRedoEnabled(undo);
    QCoreApplication::processEvents();
    ScrollToEnd(memo);
    QCoreApplication::processEvents();
}

// Fills the memo with `count` lines, as that many lines of earlier clicks.
inline void Fill(QPlainTextEdit* memo, int count)
{
    QStringList lines{"Memo1"};
    for (int i = 1; i < count; ++i)
        lines << click_lines[i % 25];
    memo->setPlainText(lines.join('\n'));
    memo->document()->clearUndoRedoStacks();
    QCoreApplication::processEvents();
    ScrollToEnd(memo);
    QCoreApplication::processEvents();
}

// Marrow's form and, beside it, the bare widget the floors write to.
class Stage
{
public:
    Stage()
    {
        StartForm();
        window_.setFont(QtWidget(*Form1)->font());
        window_.resize(426, 251);
        bare_ = new QPlainTextEdit(&window_);
        bare_->setGeometry(8, 8, 329, 233);
        bare_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        bare_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        bare_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Where the form has Button_1_2.
        plain_button_ = new QPushButton("Button_1_2", &window_);
        plain_button_->setGeometry(343, 39, 75, 25);
        QObject::connect(plain_button_, &QPushButton::clicked, bare_, [this] { PlainClick(); });
        bare_paints_.emplace(bare_->viewport());
        marrow_paints_.emplace(MarrowMemo()->viewport());
        window_.show();
        QCoreApplication::processEvents();
    }
    ~Stage() { Application->DestroyComponents(); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    static QPlainTextEdit* MarrowMemo()
    {
        return static_cast<QPlainTextEdit*>(QtWidget(*Form1->Memo1));
    }

    QPlainTextEdit* Memo(Subject subject) const { return Marrow(subject) ? MarrowMemo() : bare_; }

    void Fill(int lines)
    {
        bench::Fill(MarrowMemo(), lines);
        bench::Fill(bare_, lines);
    }

    // The subject's memo back to its one line "Memo1", as the program sets a
    // memo's text: for Marrow through the layer, which then keeps nothing of
    // the text before (its copy for the user's undo starts anew).
    void Reset(Subject subject)
    {
        if (!Marrow(subject)) {
            bench::Fill(bare_, 1);
            return;
        }
        Form1->Memo1->SetText("Memo1");
        QCoreApplication::processEvents();
        ScrollToEnd(MarrowMemo());
        QCoreApplication::processEvents();
    }

    // One click's 25 lines, until the viewport has painted them; false if it
    // never painted.
    bool Click(Subject subject)
    {
        const PaintCounter& counter = Marrow(subject) ? *marrow_paints_ : *bare_paints_;
        const int before = counter.paints;
        switch (subject) {
        case Subject::marrow:
            static_cast<QPushButton*>(QtWidget(*Form1->Button_1_2))->click();
            break;
        case Subject::layer:
            for (const std::string& line : layer_lines_)
                Form1->Memo1->Lines->Add(line.c_str());
            break;
        case Subject::joined: {
            QTextDocument* document = bare_->document();
            document->setUndoRedoEnabled(false);
            bare_->appendPlainText(joined_lines_);
            document->setUndoRedoEnabled(true);
            break;
        }
        case Subject::hidden_scroll:
            AppendHidden(joined_lines_, static_cast<int>(click_lines.size()));
            break;
        case Subject::plain_click:
            plain_clicked_ = false;
            plain_button_->click();
            if (!plain_clicked_)
                return false;
            break;
        case Subject::edit_block: {
            QTextDocument* document = bare_->document();
            document->setUndoRedoEnabled(false);
            QTextCursor cursor(document);
            cursor.beginEditBlock();
            cursor.movePosition(QTextCursor::End);
            for (const QString& line : click_lines) {
                cursor.insertBlock();
                cursor.insertText(line);
            }
            cursor.endEditBlock();
            document->setUndoRedoEnabled(true);
            ScrollToEnd(bare_);
            break;
        }
        }
        return AwaitPaint(counter, before);
    }

    // One click, as Click, that also appends exactly the click's 25 lines:
    // every subject does the same job. For the unmeasured clicks.
    bool CheckedClick(Subject subject)
    {
        const QTextDocument* document = Memo(subject)->document();
        const int before = document->blockCount();
        if (!Click(subject) || document->blockCount() != before + click_lines.size())
            return false;
        for (int i = 0; i < click_lines.size(); ++i)
            if (document->findBlockByNumber(before + i).text() != click_lines[i])
                return false;
        return true;
    }

private:
    // hidden_scroll's append of `lines` lines joined.
    void AppendHidden(const QString& text, int lines)
    {
        QTextDocument* document = bare_->document();
        QWidget* viewport = bare_->viewport();
        const bool fills = lines * bare_->fontMetrics().lineSpacing() >= viewport->height();
        document->setUndoRedoEnabled(false);
        viewport->setUpdatesEnabled(!fills);
        bare_->appendPlainText(text);
        viewport->setUpdatesEnabled(true);
        document->setUndoRedoEnabled(true);
    }

    // plain_click's handler. Nothing it throws reaches Qt's signal: the click
    // then reports that it failed.
    void PlainClick()
    {
        try {
            const ClickText click = PlainClickLines();
            AppendHidden(
                QString::fromUtf8(click.text.data(), static_cast<qsizetype>(click.text.size())),
                click.lines);
            plain_clicked_ = true;
        } catch (...) {
            plain_clicked_ = false;
        }
    }

    static bool Marrow(Subject subject)
    {
        return subject == Subject::marrow || subject == Subject::layer;
    }

    const std::vector<std::string> layer_lines_ = expected::button_1_2;
    const QString joined_lines_ = click_lines.join('\n');
    QWidget window_;
    QPlainTextEdit* bare_ = nullptr;
    QPushButton* plain_button_ = nullptr;
    bool plain_clicked_ = false;
    std::optional<PaintCounter> bare_paints_;
    std::optional<PaintCounter> marrow_paints_;
};

} // namespace bench
