#include "Backend.h"
#include "Scaling.h"
#include "SysUtils.h"
#include "Window.h"

#include <windows.h>

#include <commctrl.h>

#include <utility>

namespace {

constexpr wchar_t form_class[] = L"MarrowForm";

TForm* FormOf(HWND hwnd)
{
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// The window's size for a client area of width x height on a screen of dpi.
SIZE WindowSize(HWND hwnd, int width, int height, int dpi)
{
    RECT rect{0, 0, width, height};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    // Windows 10 measures the frame for the screen's resolution.
    static const auto for_dpi = reinterpret_cast<AdjustForDpiFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (for_dpi != nullptr)
        for_dpi(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&rect, style, FALSE, ex_style);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Tells whoever waits for the form to close, once.
void Closed(win32::FormWindow& window)
{
    if (auto closed = std::exchange(window.closed, nullptr))
        closed();
}

void ApplyFont(TForm& form)
{
    win32::FormWindow& window = win32::WindowOf(form);
    if (window.hwnd == nullptr || (window.font_name.empty() && window.font_height == 0))
        return;
    // The system's dialog font, with what the definition gives.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW font = metrics.lfMessageFont;
    if (!window.font_name.empty())
        lstrcpynW(font.lfFaceName, window.font_name.c_str(), LF_FACESIZE);
    // A negative height counts the character without its internal leading, as
    // the system's does: the sign passes through.
    if (window.font_height != 0)
        font.lfHeight = Scaled(window.font_height, win32::DpiOf(window.hwnd), form.PixelsPerInch);
    font.lfCharSet = DEFAULT_CHARSET;
    HFONT made = CreateFontIndirectW(&font);
    if (made == nullptr)
        return;
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(form.Components(i)))
            if (HWND child = control->Handle().hwnd)
                SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    if (window.font != nullptr)
        DeleteObject(window.font);
    window.font = made;
}

// On a screen of another resolution the form keeps its size in inches.
void Rescale(TForm& form, const RECT& suggested)
{
    HWND hwnd = form.Handle().hwnd;
    SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(form.Components(i)))
            if (const auto& bounds = control->Handle().bounds)
                control->SetBounds(bounds->left, bounds->top, bounds->width, bounds->height);
    ApplyFont(form);
}

LRESULT FormMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    TForm* form = FormOf(hwnd);
    if (form == nullptr)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    win32::FormWindow& window = win32::WindowOf(*form);
    switch (message) {
    case WM_COMMAND:
        if (TControl::Window* control = win32::WindowOf(reinterpret_cast<HWND>(lparam)))
            if (control->command) {
                control->command(HIWORD(wparam));
                // The end of the event's handling: what the program's handler
                // appended reaches the memos now.
                win32::FlushHeldLines();
            }
        return 0;
    case WM_CLOSE:
        // Hidden, not destroyed: the form owns its window until it goes.
        ShowWindow(hwnd, SW_HIDE);
        Closed(window);
        return 0;
    case WM_DESTROY:
        Closed(window);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wparam != FALSE)
            form->Close();
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wparam), &client, GetSysColorBrush(window.color));
        return 1;
    }
    case WM_CTLCOLOREDIT:
        // A memo's background, in the colour its definition gave.
        if (const TControl::Window* memo = win32::WindowOf(reinterpret_cast<HWND>(lparam))) {
            auto* dc = reinterpret_cast<HDC>(wparam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(memo->color));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(memo->color));
        }
        break;
    case WM_GETFONT:
        // As a dialog answers: the font that its controls take.
        return reinterpret_cast<LRESULT>(window.font);
    case WM_DPICHANGED:
        Rescale(*form, *reinterpret_cast<const RECT*>(lparam));
        return 0;
    case WM_ACTIVATE:
        // As a dialog does: the focus comes back to where the user left it.
        if (LOWORD(wparam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(hwnd, focus))
                window.focus = focus;
        }
        break;
    case WM_SETFOCUS: {
        HWND target =
            window.focus != nullptr && IsWindow(window.focus) && IsChild(hwnd, window.focus)
                ? window.focus
                : GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (target != nullptr)
            SetFocus(target);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // No exception may cross into the system's code that called this.
    try {
        return FormMessage(hwnd, message, wparam, lparam);
    } catch (...) {
        Application->HandleException(FormOf(hwnd));
        return 0;
    }
}

void RegisterFormClass()
{
    static const bool registered = [] {
        // Version 6 of the common controls (the manifest asks for it): themed,
        // and scaled for the screen's resolution.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = FormProcedure;
        form.hInstance = GetModuleHandleW(nullptr);
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The system's default; each form shows the application's icon once
        // Initialize has read one (WM_SETICON), which a class made once
        // could not follow.
        form.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        form.lpszClassName = form_class;
        return RegisterClassExW(&form) != 0;
    }();
    if (!registered)
        throw Exception("The form's window class cannot be registered");
}

} // namespace

backend::WindowPtr backend::NewFormWindow(TForm& form)
{
    RegisterFormClass();
    auto* made = new win32::FormWindow;
    WindowPtr window(made);
    made->color = COLOR_BTNFACE;
    HWND hwnd =
        CreateWindowExW(WS_EX_CONTROLPARENT, form_class, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hwnd == nullptr)
        win32::ThrowSystemError("The form's window cannot be made");
    win32::Attach(*window, hwnd);
    // The application's icon, also when it was read after the class was made.
    if (HICON big = win32::ApplicationIcon(false))
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (HICON small = win32::ApplicationIcon(true))
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    // The window procedure finds its form here; last, since the form is made
    // only once this returns, and no message comes before that.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form));
    return window;
}

namespace {

HWND Hwnd(const TForm& form)
{
    return form.Handle().hwnd;
}

} // namespace

namespace win32 {

FormWindow::~FormWindow()
{
    // A form destroyed while it is shown is closed too.
    Closed(*this);
    if (font != nullptr)
        DeleteObject(font);
}

FormWindow& WindowOf(const TForm& form)
{
    // Every form's window is made by NewFormWindow.
    return static_cast<FormWindow&>(form.Handle());
}

} // namespace win32

void backend::Show(TForm& form)
{
    if (HWND hwnd = Hwnd(form)) {
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        UpdateWindow(hwnd);
    }
}

void backend::Close(TForm& form)
{
    if (HWND hwnd = Hwnd(form))
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
}

void backend::SetCaption(TForm& form, const AnsiString& caption)
{
    if (HWND hwnd = Hwnd(form))
        SetWindowTextW(hwnd, win32::Wide(caption.c_str()).c_str());
}

void backend::SetPosition(TForm& form, int left, int top)
{
    HWND hwnd = Hwnd(form);
    if (hwnd == nullptr)
        return;
    const int dpi = win32::DpiOf(hwnd);
    SetWindowPos(hwnd, nullptr, Scaled(left, dpi, form.PixelsPerInch),
                 Scaled(top, dpi, form.PixelsPerInch), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void backend::SetClientSize(TForm& form, int width, int height)
{
    HWND hwnd = Hwnd(form);
    if (hwnd == nullptr)
        return;
    const int dpi = win32::DpiOf(hwnd);
    const SIZE size = WindowSize(hwnd, Scaled(width, dpi, form.PixelsPerInch),
                                 Scaled(height, dpi, form.PixelsPerInch), dpi);
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void backend::SetColor(TForm& form, TColor color)
{
    win32::WindowOf(form).color = color == clBtnFace ? COLOR_BTNFACE : COLOR_WINDOW;
    if (HWND hwnd = Hwnd(form))
        InvalidateRect(hwnd, nullptr, TRUE);
}

void backend::SetFont(TForm& form, const AnsiString& name, int height)
{
    win32::WindowOf(form).font_name = win32::Wide(name.c_str());
    win32::WindowOf(form).font_height = height;
    ApplyFont(form);
}

void backend::SetTabOrder(TForm&, const std::vector<TControl*>& controls)
{
    // Tab follows the order of the form's child windows, first to last.
    HWND previous = HWND_TOP;
    for (const TControl* control : controls) {
        HWND hwnd = control->Handle().hwnd;
        if (hwnd == nullptr)
            continue;
        SetWindowPos(hwnd, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = hwnd;
    }
}
