// What only the Win32 backend has: the icon from the executable's resources,
// the ways the system ends the loop, the process of a failed start, and the
// memo's batches of lines and its context menu's Undo.
#include "system.h"

#include <Resources.h>

#include <commctrl.h>

namespace {

// Form1 is created and destroyed inside the test, so nothing of it is left for the next one.
TEST(Icon, InitializeGivesEachFormTheIconMAINICON)
{
    Application->Initialize();
    Application->CreateForm(&Form1);
    const std::pair<WPARAM, int> sizes[] = {{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}};
    for (const auto& [which, metric] : sizes) {
        auto* icon = reinterpret_cast<HICON>(SendMessageW(Hwnd(*Form1), WM_GETICON, which, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        // The width of the colour bitmap is the icon's width, which shows that each of the two
        // sizes got an icon of its own size.
        EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(metric));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    Application->DestroyComponents();
    Form1 = nullptr;
}

TEST(Icon, AnUnreadableIconLeavesTheSystemsDefault)
{
    const std::string_view embedded = *ResourceData("MAINICON");
    const std::string header_only = std::string(embedded.substr(0, 6));
    const std::string no_picture = "not a picture";
    // Three kinds of bad data: none at all, the first six bytes of the real icon with nothing
    // after them, and text that is no icon.
    for (const std::string& broken : {std::string(), header_only, no_picture}) {
        Application->Initialize(); // the real icon first
        RegisterResource("MAINICON", broken);
        Application->Initialize();
        Application->CreateForm(&Form1);
        // Zero means that the window has no icon of its own, so the one loaded by the first
        // Initialize is gone too.
        EXPECT_EQ(SendMessageW(Hwnd(*Form1), WM_GETICON, ICON_BIG, 0), 0) << broken.size();
        Application->DestroyComponents();
        Form1 = nullptr;
    }
    // Later tests in this process read the same resource.
    RegisterResource("MAINICON", embedded);
}

// Ways the system ends the loop besides Close: each ends Run, and the run's
// end follows.
struct Ending
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A plain function pointer: the lambdas below capture nothing and reach the form through the
    // global Form1.
    void (*end)();
};

class LoopEnds : public ::testing::TestWithParam<Ending>
{
};

TEST_P(LoopEnds, WhenTheFormGoes)
{
    const int exit_code = RunProgram(GetParam().end);
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(Application->ComponentCount(), 0);
    // Nothing waits to end the next loop.
    MSG message;
    // A quit message left in the queue would end the next loop as soon as it started. PM_NOREMOVE
    // only looks.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// The close box is posted and so handled later by the loop, while the other two ways act before
// their calls return.
INSTANTIATE_TEST_SUITE_P(
    Ways, LoopEnds,
    ::testing::Values(Ending{"CloseBox",
                             [] { PostMessageW(Hwnd(*Form1), WM_SYSCOMMAND, SC_CLOSE, 0); }},
                      Ending{"SessionEnds",
                             [] {
                                 // The system first asks whether the session may end and only then
                                 // says that it does, so the form has to agree before the second
                                 // message.
                                 EXPECT_EQ(SendMessageW(Hwnd(*Form1), WM_QUERYENDSESSION, 0, 0),
                                           TRUE);
                                 SendMessageW(Hwnd(*Form1), WM_ENDSESSION, TRUE, 0);
                             }},
                      Ending{"WindowDestroyedFromOutside", [] { DestroyWindow(Hwnd(*Form1)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The real program whose start fails (start_failure.cpp), as a process: its
// box, and its exit code.
TEST(Start, AFailedStartShowsItsBoxAndEndsWithExitCode2)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path);
    // Keeps the directory with its separator and swaps the file name. Without a separator, npos +
    // 1 wraps to 0 and just the bare name is left.
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"start_failure.exe";

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inherited, 0));
    // Both ends were created inheritable; the child needs just the write end.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    PROCESS_INFORMATION process{};
    // Quoted because the path may contain spaces, and kept in a string of its own because
    // CreateProcessW may write to the command line.
    std::wstring command = L"\"" + program + L"\"";
    ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &process))
        << GetLastError();
    // As long as this process holds a write end, the pipe never reports its end and the loop below
    // would not finish.
    CloseHandle(write_end);
    std::string output;
    char buffer[512];
    DWORD read = 0;
    // Read before waiting: a child that filled the pipe would block, and a wait for its exit would
    // then run out. The loop ends when the last write end is closed and ReadFile fails.
    while (ReadFile(read_end, buffer, sizeof buffer, &read, nullptr) && read > 0)
        output.append(buffer, read);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(read_end);
    EXPECT_EQ(code, 2u) << output;
    EXPECT_NE(output.find("boxes 1 error icon 1 text: Form definition TFORM1: cannot be read"),
              std::string::npos)
        << output;
}

// The messages that reach the memo's control, counted before the backend's
// own handling of them.
class MemoBatch : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Comes after the base SetUp, as the memo's window must exist by then. The subclass added
        // last is called first, so it sees each message before the handlers installed earlier.
        // Count and the number 100 together identify it for the removal.
        SetWindowSubclass(Memo(), Count, 100, reinterpret_cast<DWORD_PTR>(this));
    }

    void TearDown() override
    {
        // A test may have destroyed the window, and its subclass with it.
        if (IsWindow(Memo()))
            RemoveWindowSubclass(Memo(), Count, 100);
        FormTest::TearDown();
    }

    HWND Memo() const { return Hwnd(*Form1->Memo1); }

    // Each test gets a new fixture object, so the counts start at zero.
    int replaces = 0;
    int lines = 0;      // in the replaces' text
    int selections = 0; // EM_SETSEL: each scrolls the control to its caret

private:
    static LRESULT CALLBACK Count(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                  DWORD_PTR data)
    {
        // The callback is static, so the test object arrives as the data given to
        // SetWindowSubclass.
        auto* test = reinterpret_cast<MemoBatch*>(data);
        if (message == EM_REPLACESEL) {
            ++test->replaces;
            for (const wchar_t* c = reinterpret_cast<const wchar_t*>(lparam); *c != 0; ++c)
                test->lines += *c == L'\n' ? 1 : 0;
        }
        if (message == EM_SETSEL)
            ++test->selections;
        // Counting must not swallow the message: the control and the other handlers still need it.
        return DefSubclassProc(hwnd, message, wparam, lparam);
    }
};

TEST_F(MemoBatch, AClicksLinesReachTheControlAsOneReplace)
{
    driver::Click(*Form1->Button_1_2);
    EXPECT_EQ(replaces, 1);
    EXPECT_EQ(lines, 25);
    // "Memo1" and 25 new lines make 26 rows, or more if some of them wrap.
    EXPECT_GE(SendMessageW(Memo(), EM_GETLINECOUNT, 0, 0), 26);
    driver::Click(*Form1->Button_1_1);
    EXPECT_EQ(replaces, 2);
    // The counts add up over both clicks: 25 lines from the first and 15 from the second.
    EXPECT_EQ(lines, 40);
}

// A memo without the focus hides its selection: the user's goes back once
// the memo has the focus again, not after each click.
TEST_F(MemoBatch, WhileAButtonHasTheFocusEachClickMovesTheSelectionOnce)
{
    driver::Focus(*Form1->Memo1);
    driver::Select(*Form1->Memo1, 1, 3);
    driver::Click(*Form1->Button_1_1);
    ASSERT_EQ(driver::Focused(), "Button_1_1");
    // Taken after the first click, so that the selection changes made while the focus moved to the
    // button stay out of the count.
    const int before = selections;
    for (int i = 0; i < 3; ++i)
        driver::Click(*Form1->Button_1_1);
    EXPECT_EQ(selections - before, 3) << "to the end, for each replace";
    driver::Focus(*Form1->Memo1);
    EXPECT_EQ(selections - before, 4) << "the user's, back";
    EXPECT_EQ(driver::Selection(*Form1->Memo1), (std::pair<int, int>{1, 3}));
}

TEST_F(MemoBatch, HeldLinesAreCountedAndSeenByWhateverReadsTheControl)
{
    EXPECT_EQ(Form1->Memo1->Lines->Add("one"), 1);
    // The index includes the line still held back: "two" gets 2 although the control has only
    // "Memo1" so far.
    EXPECT_EQ(Form1->Memo1->Lines->Add("two"), 2);
    EXPECT_EQ(replaces, 0) << "not held back";
    // Reading the text sends messages to the control, and these hand over both lines in a single
    // replace.
    EXPECT_EQ(WindowText(Memo()), L"Memo1\r\none\r\ntwo");
    EXPECT_EQ(replaces, 1);
    EXPECT_EQ(Form1->Memo1->Lines->Add("three"), 3);
    // A question about rows does the same for "three", giving four rows and a second replace.
    EXPECT_EQ(SendMessageW(Memo(), EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(replaces, 2);
}

TEST_F(MemoBatch, LinesAddedOutsideAnEventReachTheControlWhenTheLoopRuns)
{
    Form1->Memo1->Lines->Add("one");
    Form1->Memo1->Lines->Add("two");
    // Nothing has read the control here, so it is the loop that delivers the two lines together.
    driver::ProcessEvents();
    EXPECT_EQ(replaces, 1);
    EXPECT_EQ(lines, 2);
}

TEST_F(MemoBatch, TheUsersTypingComesAfterTheHeldLines)
{
    Form1->Memo1->Lines->Add("held");
    // As typed: a message to the control hands the held lines over first.
    SendMessageW(Memo(), EM_SETSEL, 0, 0);
    // The held line went in before the selection was set, so the caret is still at 0 and ">" lands
    // in front of "Memo1".
    SendMessageW(Memo(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L">"));
    EXPECT_EQ(WindowText(Memo()), L">Memo1\r\nheld");
    EXPECT_EQ(Form1->Memo1->Lines->Add("next"), 2);
}

TEST_F(MemoBatch, AWindowDestroyedWithLinesHeldLeavesTheMemoHarmless)
{
    Form1->Memo1->Lines->Add("held");
    DestroyWindow(Memo());
    // Gives the loop its chance to deliver the held line, which must do no harm now that the
    // window is gone. A later Add still reports the loss by throwing.
    driver::ProcessEvents();
    EXPECT_THROW(Form1->Memo1->Lines->Add("lost"), Exception);
}

// The control's context menu offers Undo by the control's own history (which
// the program's lines would empty), and its Undo is a WM_UNDO: the control's
// history holds something as long as the memo's does, also after the
// program's lines, and WM_UNDO takes from the memo's.
using MemoMenu = FormTest;

TEST_F(MemoMenu, OffersUndoAsTheMemosHistoryHasIt)
{
    HWND memo = Hwnd(*Form1->Memo1);
    const auto undo_offered = [memo] { return SendMessageW(memo, EM_CANUNDO, 0, 0) != 0; };
    EXPECT_FALSE(undo_offered()) << "nothing typed";
    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlEnd);
    driver::Type("x");
    driver::Click(*Form1->Button_1_3);
    EXPECT_TRUE(undo_offered()) << "typed before a click";
    SendMessageW(memo, WM_UNDO, 0, 0);
    EXPECT_EQ(driver::MemoLines(*Form1->Memo1).front(), "Memo1");
    EXPECT_FALSE(undo_offered()) << "all taken back";
    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlY);
    EXPECT_EQ(driver::MemoLines(*Form1->Memo1).front(), "Memo1x");
    EXPECT_TRUE(undo_offered()) << "done again";
}

} // namespace
