// What only the Win32 backend has: the icon from the executable's resources,
// the ways the system ends the loop, and the process of a failed start.
#include "system.h"

#include <Resources.h>

namespace {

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
    for (const std::string& broken : {std::string(), header_only, no_picture}) {
        Application->Initialize(); // the real icon first
        RegisterResource("MAINICON", broken);
        Application->Initialize();
        Application->CreateForm(&Form1);
        EXPECT_EQ(SendMessageW(Hwnd(*Form1), WM_GETICON, ICON_BIG, 0), 0) << broken.size();
        Application->DestroyComponents();
        Form1 = nullptr;
    }
    RegisterResource("MAINICON", embedded);
}

// Ways the system ends the loop besides Close: each ends Run, and the run's
// end follows.
struct Ending
{
    const char* name;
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
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LoopEnds,
    ::testing::Values(Ending{"CloseBox",
                             [] { PostMessageW(Hwnd(*Form1), WM_SYSCOMMAND, SC_CLOSE, 0); }},
                      Ending{"SessionEnds",
                             [] {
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
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"start_failure.exe";

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inherited, 0));
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + program + L"\"";
    ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &process))
        << GetLastError();
    CloseHandle(write_end);
    std::string output;
    char buffer[512];
    DWORD read = 0;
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

} // namespace
