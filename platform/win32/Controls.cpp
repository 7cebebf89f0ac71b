#include "Controls.h"

#include "Forms.h"
#include "Scaling.h"
#include "Win32Window.h"
#include "Window.h"

#include <windows.h>

#include <commctrl.h>

namespace {

constexpr UINT_PTR subclass_id = 1;
// The property that leads from a window to its control's Window.
constexpr wchar_t window_property[] = L"Marrow.Window";

// Follows the window to its end, so that the control never uses a destroyed
// handle, and tells the control about its notifications.
LRESULT CALLBACK Watch(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                       DWORD_PTR data)
{
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, Watch, subclass_id);
        RemovePropW(hwnd, window_property);
        reinterpret_cast<TControl::Window*>(data)->hwnd = nullptr;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

} // namespace

namespace win32 {

void Attach(TControl::Window& window, HWND hwnd)
{
    window.hwnd = hwnd;
    if (hwnd == nullptr)
        return;
    SetPropW(hwnd, window_property, &window);
    SetWindowSubclass(hwnd, Watch, subclass_id, reinterpret_cast<DWORD_PTR>(&window));
}

TControl::Window* WindowOf(HWND hwnd)
{
    return hwnd != nullptr ? static_cast<TControl::Window*>(GetPropW(hwnd, window_property))
                           : nullptr;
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

} // namespace win32

TControl::TControl(TComponent* AOwner, std::unique_ptr<Window> window)
    : TComponent(AOwner), window_(std::move(window))
{
}

TControl::~TControl()
{
    // The controls inside this one go first, each with its own window; then
    // this one's window, so that no window outlives its control.
    DestroyComponents();
    if (window_->hwnd != nullptr) {
        // A form's window procedure finds its form here; the form is gone.
        SetWindowLongPtrW(window_->hwnd, GWLP_USERDATA, 0);
        DestroyWindow(window_->hwnd);
    }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    window_->bounds = Window::Bounds{ALeft, ATop, AWidth, AHeight};
    HWND hwnd = window_->hwnd;
    if (hwnd == nullptr)
        return;
    const int resolution = DesignResolution(Owner());
    const int dpi = win32::DpiOf(GetParent(hwnd) != nullptr ? GetParent(hwnd) : hwnd);
    const auto scaled = [&](int value) { return Scaled(value, dpi, resolution); };
    SetWindowPos(hwnd, nullptr, scaled(ALeft), scaled(ATop), scaled(AWidth), scaled(AHeight),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::SetName(const AnsiString& NewName)
{
    // Windows has no name for a window besides its text, which is a memo's
    // contents or a button's caption; screen readers name a button by its
    // caption. So the name stays the component's.
    TComponent::SetName(NewName);
}

HWND__* Win32Window(const TControl& control)
{
    return control.Handle().hwnd;
}
