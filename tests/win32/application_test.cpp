/*
 * Checks how the program starts, reports errors and ends on Win32. Tests built on FormTest get a
 * shown Form1 from the fixture and work it with window messages, while the tests that call WinMain
 * let it create the form and clean up themselves. All of those share the globals Application and
 * Form1 and the registered TFORM1 resource, so each must leave them as the next one expects. A
 * failed start is also checked from outside, by running a second executable and reading its output
 * and exit code.
 */
#include "form_fixture.h"

#include "broken_definitions.h"
#include "expected_lines.h"
#include "message_box.h"
#include "thrown_exceptions.h"

#include <Resources.h>

#include <new>
#include <stdexcept>

namespace {

int RunWinMain()
{
    char command_line[] = "";
    // The program's WinMain, not the system's declaration of one.
    const MarrowHINSTANCE none = nullptr;
    return WinMain(none, none, command_line, 0);
}

class ThrowingHandler : public FormTest,
                        public ::testing::WithParamInterface<thrown_exceptions::Case>
{
};

TEST_P(ThrowingHandler, IsReportedInABoxAndTheProgramGoesOn)
{
    // The handler below keeps a reference to this parameter, which outlives the test body.
    const thrown_exceptions::Case& thrown = GetParam();
    Form1->Button_1_1->OnClick = [&thrown](TObject*) {
        Form1->Memo1->Lines->Add("before");
        thrown.raise();
        Form1->Memo1->Lines->Add("after");
    };
    const SeenMessageBox box = AnsweringMessageBoxes([] { Click(Form1->Button_1_1); });
    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(Utf8(box.text), thrown.message);
    EXPECT_TRUE(box.error_icon);
    // "after" is missing because the exception leaves the handler at raise(), while the line added
    // before it stays.
    EXPECT_EQ(MemoLines(), (std::vector<std::string>{"Memo1", "before"}));

    // The program goes on: the next click is handled as usual.
    Click(Form1->Button_1_3);
    EXPECT_EQ(MemoLines(), (std::vector<std::string>{"Memo1", "before"}) + expected::button_1_3);
    EXPECT_TRUE(IsWindowVisible(Hwnd(*Form1)));
    // A failed click is no failed program.
    EXPECT_FALSE(Application->Failed());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ThrowingHandler, ::testing::ValuesIn(thrown_exceptions::cases),
                         thrown_exceptions::Name);

// WinMain with the definition TFORM1 replaced; the real one is put back after.
class BrokenDefinition : public ::testing::TestWithParam<broken_definitions::Case>
{
public:
    void SetUp() override
    {
        const auto definition = ResourceData("TFORM1");
        ASSERT_TRUE(definition.has_value());
        embedded_ = *definition;
    }

    void TearDown() override
    {
        // The original goes back before changed_ is destroyed with the fixture, so the
        // registration never points at freed text.
        RegisterResource("TFORM1", embedded_);
        Application->DestroyComponents();
        Form1 = nullptr;
    }

protected:
    std::string_view embedded_;
    std::string changed_; // registered by its address: lives as long as the test
};

TEST_P(BrokenDefinition, IsShownInABoxAndWinMainReturns0)
{
    changed_ = GetParam().make(std::string(embedded_));
    RegisterResource("TFORM1", changed_);
    // Starts at -1 so that the 0 expected below can only come from WinMain's return.
    int result = -1;
    const SeenMessageBox box = AnsweringMessageBoxes([&result] { result = RunWinMain(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(box.count, 1);
    EXPECT_TRUE(box.error_icon);
    const std::string text = Utf8(box.text);
    // rfind with position 0 matches only at the very start, so this is a prefix test: a match
    // further on gives npos, not 0.
    EXPECT_EQ(text.rfind("Form definition TFORM1: ", 0), 0u) << text;
    EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
    // WinMain returns 0 here too, so the failure shows only in this flag.
    EXPECT_TRUE(Application->Failed());
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDefinition, ::testing::ValuesIn(broken_definitions::cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The real program whose start fails (start_failure.cpp), as a process.
TEST(Start, AFailedStartShowsItsBoxAndEndsWithExitCode2)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path);
    // The other program is looked for beside this one: C:\t\a.exe has its last separator at index
    // 4, so five characters, C:\t\, are kept before the new name.
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"start_failure.exe";

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inherited, 0));
    // Both ends were created inheritable; the child needs only the write end.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    PROCESS_INFORMATION process{};
    // The quotes keep a path with spaces as one argument. CreateProcessW may write into its
    // command line, hence a string of our own.
    std::wstring command = L"\"" + program + L"\"";
    ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &process))
        << GetLastError();
    // ReadFile reports the end of the output only once every write handle is closed, so with this
    // copy open the loop below would never finish.
    CloseHandle(write_end);
    std::string output;
    char buffer[512];
    DWORD read = 0;
    // Reading comes before waiting: a child blocked on a full pipe could not exit.
    while (ReadFile(read_end, buffer, sizeof buffer, &read, nullptr) && read > 0)
        output.append(buffer, read);
    // Until the process has ended, GetExitCodeProcess would give STILL_ACTIVE instead of its code.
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

TEST(WinMain, ClosingForm1EndsRunAndWinMainReturns0)
{
    bool shown = false;
    int result = -1;
    RunWithSteps({[&shown] {
                     shown = Form1 != nullptr && IsWindowVisible(Hwnd(*Form1));
                     // A failure here leaves only the lambda, without closing the form;
                     // RunWithSteps then ends the loop after 101 more turns of its 30 ms timer,
                     // about 3 seconds.
                     ASSERT_TRUE(shown);
                     // Add returns the new line's index: 1, after "Memo1" at 0.
                     EXPECT_EQ(Form1->Memo1->Lines->Add("running"), 1);
                     Form1->Close();
                 }},
                 [&result] { result = RunWinMain(); });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(shown);
    ASSERT_NE(Form1, nullptr);
    EXPECT_FALSE(IsWindowVisible(Hwnd(*Form1)));
    // The application object still owns the form until it is destroyed.
    EXPECT_EQ(Application->MainForm(), Form1);
    Application->DestroyComponents();
    EXPECT_EQ(Application->MainForm(), nullptr);
    Form1 = nullptr;
}

// Ways the loop ends besides the close box: each ends Run, the program goes on.
struct Ending
{
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing and reach the form
    // through Form1.
    void (*end)();
};

class LoopEnds : public FormTest, public ::testing::WithParamInterface<Ending>
{
};

TEST_P(LoopEnds, WhenTheFormGoes)
{
    RunWithSteps({GetParam().end});
    // Null when the window itself was destroyed; closing may leave it merely hidden, and both
    // count as gone.
    HWND form = Hwnd(*Form1);
    EXPECT_TRUE(form == nullptr || !IsWindowVisible(form));
    // Nothing waits to end the next loop.
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LoopEnds,
    ::testing::Values(Ending{"CloseBox",
                             [] { PostMessageW(Hwnd(*Form1), WM_SYSCOMMAND, SC_CLOSE, 0); }},
                      Ending{"SessionEnds",
                             [] {
                                 // The system's own order: it asks every window first, and tells
                                 // them that the session ends once they have agreed.
                                 EXPECT_EQ(SendMessageW(Hwnd(*Form1), WM_QUERYENDSESSION, 0, 0),
                                           TRUE);
                                 SendMessageW(Hwnd(*Form1), WM_ENDSESSION, TRUE, 0);
                             }},
                      Ending{"WindowDestroyedFromOutside", [] { DestroyWindow(Hwnd(*Form1)); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
