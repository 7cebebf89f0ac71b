#include "Backend.h"
#include "Scaling.h"
#include "SysUtils.h"
#include "Win32Window.h"
#include "Window.h"

#include <windows.h>

#include <unordered_map>

namespace {

// The windows the backend made, and their controls' Window.
std::unordered_map<HWND, TControl::Window*> windows;

// Around each window's own procedure: lets the control watch its messages
// before and after, and follows the window to its end, so that the control
// never uses a destroyed handle. Not comctl32's SetWindowSubclass: that looks
// its chain up in a window property for every message, which under Wine is a
// request to the server each time and made a click several times dearer.
LRESULT CALLBACK ControlProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    const auto found = windows.find(hwnd);
    // Gone from the map at WM_NCDESTROY: a subclass put on top of this one
    // by someone else may put this procedure back as the window dies.
    if (found == windows.end())
        return DefWindowProcW(hwnd, message, wparam, lparam);
    TControl::Window& window = *found->second;
    const auto own = reinterpret_cast<WNDPROC>(window.own_procedure);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, window.own_procedure);
        windows.erase(found);
        window.hwnd = nullptr;
    } else if (window.watch) {
        // No exception may cross into the system's code that called this.
        try {
            if (window.watch(message, wparam))
                return 0;
        } catch (...) {
            Application->HandleException(nullptr);
        }
    }
    const LRESULT result = CallWindowProcW(own, hwnd, message, wparam, lparam);
    // The handling may have destroyed the window, and its control with it:
    // found again, not through the reference.
    if (message != WM_NCDESTROY)
        if (const auto again = windows.find(hwnd);
            again != windows.end() && again->second->handled) {
            try {
                again->second->handled(message, wparam, lparam);
            } catch (...) {
                Application->HandleException(nullptr);
            }
        }
    return result;
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

} // namespace

namespace win32 {

void Attach(TControl::Window& window, HWND hwnd)
{
    window.hwnd = hwnd;
    if (hwnd == nullptr)
        return;
    windows[hwnd] = &window;
    window.own_procedure =
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProcedure));
}

TControl::Window* WindowOf(HWND hwnd)
{
    const auto found = windows.find(hwnd);
    return found != windows.end() ? found->second : nullptr;
}

HWND NewChild(const wchar_t* class_name, unsigned long style, unsigned long ex_style,
              TControl::Window* parent)
{
    // A control needs a parent window; one made before its form's is kept in
    // the system's message-only window until SetParent.
    HWND parent_hwnd = parent != nullptr && parent->hwnd != nullptr ? parent->hwnd : HWND_MESSAGE;
    return CreateWindowExW(ex_style, class_name, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           parent_hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
}

int DpiOf(HWND hwnd)
{
    // Windows 10 knows each screen's resolution; older systems one for all.
    static const auto for_window =
        reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (for_window != nullptr && hwnd != nullptr)
        if (const UINT dpi = for_window(hwnd); dpi != 0)
            return static_cast<int>(dpi);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

std::wstring Wide(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

void ThrowSystemError(const std::string& what)
{
    const DWORD code = GetLastError();
    // Code 0 is "success": the system said nothing about why.
    if (code == ERROR_SUCCESS)
        throw Exception((what + " (the system gives no reason)").c_str());
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason(text != nullptr ? text : L"", length);
    LocalFree(text);
    // The system's text ends with a line break.
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.'))
        reason.pop_back();
    const std::string why = reason.empty()
                                ? "error " + std::to_string(code)
                                : Narrow(reason) + " (error " + std::to_string(code) + ")";
    throw Exception((what + ": " + why).c_str());
}

} // namespace win32

void backend::DestroyWindow(Window* window) noexcept
{
    if (window->hwnd != nullptr) {
        // A form's window procedure finds its form here; the form is gone.
        SetWindowLongPtrW(window->hwnd, GWLP_USERDATA, 0);
        ::DestroyWindow(window->hwnd);
    }
    delete window;
}

void backend::SetBounds(TControl& control, int left, int top, int width, int height)
{
    Window& window = control.Handle();
    window.bounds = Window::Bounds{left, top, width, height};
    HWND hwnd = window.hwnd;
    if (hwnd == nullptr)
        return;
    const int resolution = DesignResolution(control.Owner());
    const int dpi = win32::DpiOf(GetParent(hwnd) != nullptr ? GetParent(hwnd) : hwnd);
    const auto scaled = [&](int value) { return Scaled(value, dpi, resolution); };
    SetWindowPos(hwnd, nullptr, scaled(left), scaled(top), scaled(width), scaled(height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void backend::SetName(TControl&, const AnsiString&)
{
    // Windows has no name for a window besides its text, which is a memo's
    // contents or a button's caption; screen readers name a button by its
    // caption. So the name stays the component's.
}

HWND__* Win32Window(const TControl& control)
{
    return control.Handle().hwnd;
}
