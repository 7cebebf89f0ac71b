// The cost of one Button_1_2 click until its lines are shown, through the real
// button and the real layer, against a bare QPlainTextEdit appending the same
// 25 lines; at several memo sizes. And the memo's memory per line.
#include "shell/MarrowU.h"
#include "tests/expected_qt.h"

#include <QtWidget.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

// The 25 lines that one click on Button_1_2 appends.
const QStringList& click_lines = expected::qt::button_1_2;

QPlainTextEdit* bare = nullptr;

QPlainTextEdit* MarrowMemo()
{
    return static_cast<QPlainTextEdit*>(QtWidget(*Form1->Memo1));
}

// Fills the memo with count lines, as that many lines of earlier clicks.
void Fill(QPlainTextEdit* memo, int count)
{
    QStringList lines{"Memo1"};
    for (int i = 1; i < count; ++i)
        lines << click_lines[i % 25];
    memo->setPlainText(lines.join('\n'));
    memo->document()->clearUndoRedoStacks();
    QCoreApplication::processEvents();
}

// Takes the memo back to its first count lines, off the clock.
void TrimTo(QPlainTextEdit* memo, int count)
{
    QTextDocument* document = memo->document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document->findBlockByNumber(count - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    document->setUndoRedoEnabled(true);
    QCoreApplication::processEvents();
}

void Baseline(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    Fill(bare, lines);
    for (auto _ : state) {
        for (const QString& line : click_lines)
            bare->appendPlainText(line);
        QCoreApplication::processEvents();
        state.PauseTiming();
        TrimTo(bare, lines);
        state.ResumeTiming();
    }
}

void Marrow(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    QPlainTextEdit* memo = MarrowMemo();
    auto* button = static_cast<QPushButton*>(QtWidget(*Form1->Button_1_2));
    Fill(memo, lines);
    for (auto _ : state) {
        button->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        TrimTo(memo, lines);
        state.ResumeTiming();
    }
}

// Heap bytes per memo line after appending the given number of lines to a
// fresh memo.
void MemoryPerLine(benchmark::State& state, bool marrow)
{
    const int count = static_cast<int>(state.range(0));
    double bytes_per_line = 0;
    for (auto _ : state) {
        QPlainTextEdit* memo = marrow ? MarrowMemo() : bare;
        Fill(memo, 1);
        malloc_trim(0);
        const auto before = mallinfo2().uordblks;
        for (int i = 0; i < count; ++i) {
            const QString& line = click_lines[i % 25];
            if (marrow)
                Form1->Memo1->Lines->Add(line.toUtf8().constData());
            else
                memo->appendPlainText(line);
        }
        QCoreApplication::processEvents();
        const auto after = mallinfo2().uordblks;
        bytes_per_line = static_cast<double>(after - before) / count;
        Fill(memo, 1);
    }
    state.counters["bytes_per_line"] = bytes_per_line;
}

} // namespace

BENCHMARK(Baseline)
    ->Name("Click/baseline")
    ->Arg(25)
    ->Arg(2500)
    ->Arg(25000)
    ->Arg(250000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Marrow)
    ->Name("Click/marrow")
    ->Arg(25)
    ->Arg(2500)
    ->Arg(25000)
    ->Arg(250000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MemoryPerLine, baseline, false)
    ->Arg(2500)
    ->Arg(250000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoryPerLine, marrow, true)
    ->Arg(2500)
    ->Arg(250000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication toolkit(argc, argv);

    Application->CreateForm(&Form1);
    Form1->Show();
    // The bare widget as the form's memo stands: same size, same font.
    QWidget window;
    window.setFont(QtWidget(*Form1)->font());
    window.resize(426, 251);
    bare = new QPlainTextEdit(&window);
    bare->setGeometry(8, 8, 329, 233);
    window.show();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyComponents();
    return 0;
}
