// The application object's work that needs the system: the icon, the message
// loop with the form's keyboard, and the error box.
#include "Backend.h"
#include "Win32Window.h"
#include "Window.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct IconDeleter
{
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using Icon = std::unique_ptr<HICON__, IconDeleter>;

Icon big_icon;
Icon small_icon;
// Icons replaced while a window may still show them, released at exit.
std::vector<Icon> retired;

// The icon of size x size from an icon group's directory (a GRPICONDIR), whose
// entries name icons of the executable.
Icon IconFromGroup(std::string_view group, int size)
{
    // The directory: reserved 0, type 1 (icon), count; 14 bytes per entry.
    constexpr std::size_t header = 6;
    constexpr std::size_t entry = 14;
    if (group.size() < header)
        return nullptr;
    std::uint16_t fields[3];
    std::memcpy(fields, group.data(), sizeof fields);
    if (fields[0] != 0 || fields[1] != 1 || fields[2] == 0 ||
        group.size() < header + entry * fields[2])
        return nullptr;
    auto* directory = reinterpret_cast<PBYTE>(const_cast<char*>(group.data()));
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = id != 0 ? FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3))
                          : nullptr; // RT_ICON
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    auto* bits = loaded != nullptr ? static_cast<PBYTE>(LockResource(loaded)) : nullptr;
    if (bits == nullptr)
        return nullptr;
    return Icon(CreateIconFromResourceEx(bits, SizeofResource(module, found), TRUE, 0x00030000,
                                         size, size, LR_DEFAULTCOLOR));
}

// The form's window that hwnd belongs to: a top-level window that the backend
// made.
HWND FormAncestor(HWND hwnd)
{
    HWND top = hwnd != nullptr ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    return win32::WindowOf(top) != nullptr ? top : nullptr;
}

bool IsClass(HWND hwnd, const wchar_t* class_name)
{
    wchar_t name[32] = {};
    return hwnd != nullptr && GetClassNameW(hwnd, name, 32) != 0 && _wcsicmp(name, class_name) == 0;
}

bool Pressed(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// The keys of a form that its controls do not handle themselves: Tab and
// Shift+Tab move the focus (a multi-line edit would take Tab as text), Enter
// presses a focused button (Space does by itself), Ctrl+A selects all of a
// memo's text. True if the key was used.
bool FormKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    HWND form = FormAncestor(message.hwnd);
    if (form == nullptr)
        return false;
    const HWND focus = GetFocus();
    switch (message.wParam) {
    case VK_TAB: {
        if (Pressed(VK_CONTROL) || Pressed(VK_MENU))
            return false;
        if (HWND next = GetNextDlgTabItem(form, focus, Pressed(VK_SHIFT)))
            SetFocus(next);
        return true;
    }
    case VK_RETURN:
        if (!IsClass(focus, L"Button"))
            return false;
        SendMessageW(focus, BM_CLICK, 0, 0);
        return true;
    case 'A':
        if (!Pressed(VK_CONTROL) || Pressed(VK_MENU) || !IsClass(focus, L"Edit"))
            return false;
        SendMessageW(focus, EM_SETSEL, 0, -1);
        return true;
    default:
        return false;
    }
}

// One message, as the application's loop handles it.
void Dispatch(const MSG& message)
{
    if (FormKey(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

std::wstring ProgramName()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return name.substr(0, name.rfind(L'.'));
}

// When the error box cannot be shown (no display, say), its message goes
// where a tool can read it: the debugger's output, and the standard error
// when the program has one (a program with a window has none unless it was
// given one).
void WriteWhereToolsRead(const std::wstring& line)
{
    OutputDebugStringW(line.c_str());
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    DWORD mode = 0;
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        return;
    }
    // A file or a pipe: UTF-8.
    const std::string bytes = win32::Narrow(line);
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace

void ProcessWaitingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        Dispatch(message);
}

namespace win32 {

HICON ApplicationIcon(bool small)
{
    return small ? small_icon.get() : big_icon.get();
}

} // namespace win32

namespace backend {

void SetApplicationIcon(std::string_view picture)
{
    Icon big = IconFromGroup(picture, GetSystemMetrics(SM_CXICON));
    Icon small = IconFromGroup(picture, GetSystemMetrics(SM_CXSMICON));
    if (big == nullptr || small == nullptr) {
        big.reset();
        small.reset();
    }
    retired.push_back(std::move(big_icon));
    retired.push_back(std::move(small_icon));
    big_icon = std::move(big);
    small_icon = std::move(small);
}

void Run(TForm& form, std::function<void()> closed)
{
    win32::FormWindow& window = win32::WindowOf(form);
    if (window.hwnd == nullptr) {
        closed();
        return;
    }
    window.closed = [] { PostQuitMessage(0); };
    form.Show();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
    // Unless a handler destroyed the form.
    if (Application->MainForm() == &form)
        window.closed = nullptr;
    closed();
}

void ShowErrorBox(TForm* owner, const AnsiString& text)
{
    HWND parent = owner != nullptr ? owner->Handle().hwnd : nullptr;
    if (parent != nullptr && !IsWindowVisible(parent))
        parent = nullptr;
    const std::wstring program = ProgramName();
    const std::wstring message = win32::Wide(text.c_str());
    // 0 when it fails; Wine without a display answers -1, as a dialog box does.
    if (MessageBoxW(parent, message.c_str(), program.c_str(), MB_OK | MB_ICONERROR) <= 0)
        WriteWhereToolsRead(program + L": " + message + L"\n");
}

} // namespace backend
