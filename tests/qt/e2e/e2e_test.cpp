// Marrow as a user meets it: the built program in a real X server, driven with
// xdotool, read through the clipboard with xclip, closed as a window manager
// closes it.
#include "../expected_qt.h"

#include <FormDefinition.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace {

// The program to drive: the one this build made, or the command given after
// "--" (such as a Windows build's program under Wine: -- wine64 marrow.exe).
QStringList program_command{MARROW_EXECUTABLE};

QString Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(90000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void Xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    ASSERT_TRUE(process.waitForFinished(10000));
    ASSERT_EQ(process.exitCode(), 0) << arguments.join(' ').toStdString();
}

// The controls' rectangles, read from the form definition itself by the
// layer's own reader.
std::map<QString, QRect> ControlRectangles()
{
    QFile file(MARROW_FORM_DEFINITION);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const FormDefinition form = ReadFormDefinition(file.readAll().toStdString());
    std::map<QString, QRect> rectangles{
        {QString::fromStdString(form.name),
         QRect(form.left, form.top, form.client_width, form.client_height)}};
    for (const ControlDefinition& control : form.controls)
        rectangles[QString::fromStdString(control.name)] =
            QRect(control.left, control.top, control.width, control.height);
    return rectangles;
}

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rectangles_ = ControlRectangles();
        ASSERT_EQ(rectangles_.size(), 6u);
        program_.start(program_command.first(), program_command.mid(1));
        ASSERT_TRUE(program_.waitForStarted());
        // A 32-bit Windows program under Wine in qemu's emulation, started
        // the first time in a new prefix, may take tens of seconds to show.
        const QString found = Output(
            "timeout", {"60", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Form1$"});
        window_ = found.split('\n', Qt::SkipEmptyParts).value(0);
        ASSERT_FALSE(window_.isEmpty()) << "Form1 did not appear";
        const QString geometry = Output("xdotool", {"getwindowgeometry", "--shell", window_});
        for (const QString& line : geometry.split('\n')) {
            if (line.startsWith("X="))
                origin_.setX(line.mid(2).toInt());
            if (line.startsWith("Y="))
                origin_.setY(line.mid(2).toInt());
        }
    }

    void TearDown() override
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    void ClickOn(const QString& control)
    {
        const QPoint at = origin_ + rectangles_.at(control).center();
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }

    // Keys go where a user's would: to the window under the pointer.
    void Keys(const QString& keys) { Xdotool({"key", keys}); }

    // The memo as a user copies it: click into it, select all, copy, read the
    // clipboard. The program handles the keys in its own time, so this asks again
    // until the clipboard holds what is expected or time is up.
    QStringList CopiedMemo(const QStringList& expected)
    {
        QStringList copied;
        // Generous: a 32-bit Windows build runs under emulation, where the
        // program has been seen too busy to serve the clipboard for more than
        // 30 s after Button_1_2 on two cores shared with the other stages of
        // the test run (6.7 s for the whole session on them alone). A program
        // that answers ends the wait at once.
        const QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            ClickOn("Memo1");
            Keys("ctrl+a");
            Keys("ctrl+c");
            copied = Output("xclip", {"-o", "-selection", "clipboard"}).split('\n');
            if (copied == expected)
                break;
            QThread::msleep(100);
        }
        return copied;
    }

    QProcess program_;
    QString window_;
    QPoint origin_;
    std::map<QString, QRect> rectangles_;
};

TEST_F(EndToEnd, ClicksTypingCopyingAndClosing)
{
    QStringList expected{"Memo1"};
    const std::pair<const char*, const QStringList*> buttons[] = {
        {"Button_1_1", &expected::qt::button_1_1},
        {"Button_1_2", &expected::qt::button_1_2},
        {"Button_1_3", &expected::qt::button_1_3},
        {"Button_1_4", &expected::qt::button_1_4},
    };
    for (const auto& [button, lines] : buttons) {
        ClickOn(button);
        expected += *lines;
        EXPECT_EQ(CopiedMemo(expected), expected) << "after " << button;
    }

    // Typed at the end of the last line, the text stays, and the next click's
    // lines follow it.
    ClickOn("Memo1");
    Keys("ctrl+End");
    Xdotool({"type", " typed"});
    ClickOn("Button_1_3");
    expected.last() += " typed";
    expected += expected::qt::button_1_3;
    EXPECT_EQ(CopiedMemo(expected), expected);

    // The typing goes back in one step across the click's lines, and comes
    // again, with the desktop's keys.
    QStringList undone = expected;
    undone[undone.size() - 1 - expected::qt::button_1_3.size()].chop(QString(" typed").size());
    Keys("ctrl+z");
    EXPECT_EQ(CopiedMemo(undone), undone) << "after Ctrl+Z";
    Keys("ctrl+y");
    EXPECT_EQ(CopiedMemo(expected), expected) << "after Ctrl+Y";

    ASSERT_EQ(Output(MARROW_CLOSE_WINDOW, {window_}), "");
    ASSERT_TRUE(program_.waitForFinished(10000)) << "the program did not end";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0) << program_.readAllStandardError().toStdString();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (const auto command = arguments.indexOf("--");
        command >= 0 && command + 1 < arguments.size())
        program_command = arguments.mid(command + 1);
    return RUN_ALL_TESTS();
}
