// The shared form tests' driver on the Win32 backend: the real windows of the
// system (Wine in Xvfb here), worked with the messages that the mouse and the
// keyboard produce, taken by the application's own loop.
#include "system.h"

#include "message_box.h"

#include <RunWinMain.h>

#include <commctrl.h>

#include <cwchar>
#include <optional>
#include <stdexcept>
#include <string>

namespace driver {

// The system's common controls, as the program's entry point has them.
void StartToolkit(int&, char*[])
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

void StopToolkit() {}

namespace {

int Dpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// From the screen's pixels to the definition's, at 96 to the inch.
int Unscaled(int value)
{
    return MulDiv(value, 96, Dpi());
}

Rectangle Unscaled(const RECT& rect)
{
    return {Unscaled(rect.left), Unscaled(rect.top), Unscaled(rect.right - rect.left),
            Unscaled(rect.bottom - rect.top)};
}

bool IsClass(HWND hwnd, const wchar_t* name)
{
    wchar_t found[32] = {};
    return GetClassNameW(hwnd, found, 32) != 0 && _wcsicmp(found, name) == 0;
}

HWND Memo(const TMemo& memo)
{
    return Hwnd(memo);
}

std::wstring MemoText(const TMemo& memo)
{
    return WindowText(Memo(memo));
}

// Key state as the loop and the controls read it (GetKeyState), for keys
// posted to a window rather than typed on a keyboard.
void HoldKey(int key, bool held)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[key] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

} // namespace

void WaitUntilShown(TForm& form)
{
    HWND window = Hwnd(form);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    // Wine's windows are activated when the X server says so, which under
    // emulation can take more than one turn of the loop: waited for, as the
    // Qt driver waits for its window to be active, so that the keyboard's
    // cases find the focus in the form.
    const ULONGLONG until = GetTickCount64() + 5000;
    ProcessEvents();
    while (GetForegroundWindow() != window && GetTickCount64() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        ProcessEvents();
    }
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetForegroundWindow(), window);
}

Shown Show(const TControl& control)
{
    Shown shown;
    HWND hwnd = Hwnd(control);
    if (hwnd == nullptr)
        return shown;
    shown.text = Utf8(WindowText(hwnd));
    shown.visible = IsWindowVisible(hwnd) != FALSE;
    HWND parent = GetParent(hwnd);
    shown.in_form = Form1 != nullptr && parent != nullptr && parent == Hwnd(*Form1);
    if (auto* font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0))) {
        LOGFONTW described{};
        GetObjectW(font, sizeof described, &described);
        shown.font = Utf8(described.lfFaceName);
        // A negative height is the character's; a positive one the whole
        // cell's, of which the font's metrics tell the character's part.
        int height = -described.lfHeight;
        if (described.lfHeight > 0) {
            HDC dc = GetDC(hwnd);
            HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            SelectObject(dc, old);
            ReleaseDC(hwnd, dc);
            height = metrics.tmHeight - metrics.tmInternalLeading;
        }
        shown.font_height = Unscaled(height);
    }
    if (parent == nullptr) {
        shown.kind = Kind::Form;
        // The frame's place, and the size of the client area.
        RECT frame;
        RECT client;
        GetWindowRect(hwnd, &frame);
        GetClientRect(hwnd, &client);
        shown.bounds = Unscaled(
            RECT{frame.left, frame.top, frame.left + client.right, frame.top + client.bottom});
        return shown;
    }
    RECT rect;
    GetWindowRect(hwnd, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    shown.bounds = Unscaled(rect);
    if (IsClass(hwnd, L"Edit"))
        shown.kind = Kind::Memo;
    else if (IsClass(hwnd, L"Button"))
        shown.kind = Kind::Button;
    return shown;
}

bool NamesWindows()
{
    return false;
}

std::optional<TColor> Background(const TControl& control)
{
    HWND window = Hwnd(control);
    RECT client;
    GetClientRect(window, &client);
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // A form erases its client area; an edit control paints all of its own,
    // in what its parent answers WM_CTLCOLOREDIT.
    if (GetParent(window) == nullptr)
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
    else
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory),
                     PRF_CLIENT | PRF_ERASEBKGND);
    // The bottom right corner, which no control and no text covers.
    const COLORREF painted = GetPixel(memory, client.right - 3, client.bottom - 3);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    if (painted == GetSysColor(COLOR_BTNFACE))
        return clBtnFace;
    if (painted == GetSysColor(COLOR_WINDOW))
        return clWindow;
    return std::nullopt;
}

std::vector<std::string> MemoLines(const TMemo& memo)
{
    const std::string text = Utf8(MemoText(memo));
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         from = at + 2, at = text.find("\r\n", from))
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

MemoLook Look(const TMemo& memo)
{
    const auto style = GetWindowLongPtrW(Memo(memo), GWL_STYLE);
    return {(style & ES_READONLY) == 0,
            (style & ES_MULTILINE) != 0 && (style & ES_AUTOHSCROLL) == 0,
            (style & (WS_HSCROLL | WS_VSCROLL)) != 0};
}

int RowsOfLastLine(const TMemo& memo)
{
    const std::wstring text = MemoText(memo);
    const std::size_t line_break = text.rfind(L"\r\n");
    const std::size_t start = line_break == std::wstring::npos ? 0 : line_break + 2;
    const auto rows = SendMessageW(Memo(memo), EM_GETLINECOUNT, 0, 0);
    const auto first_row = SendMessageW(Memo(memo), EM_LINEFROMCHAR, start, 0);
    return static_cast<int>(rows - first_row);
}

bool EndIsVisible(const TMemo& memo)
{
    HWND edit = Memo(memo);
    const int length = GetWindowTextLengthW(edit);
    if (length == 0)
        return true;
    const auto end = SendMessageW(edit, EM_POSFROMCHAR, length - 1, 0);
    RECT client;
    GetClientRect(edit, &client);
    const auto y = static_cast<short>(HIWORD(end));
    return end != -1 && y >= 0 && y < client.bottom;
}

namespace {

// The control counts a line break as two characters (CR LF); the tests, as
// the layer writes the text, as one.
int TextIndex(const TMemo& memo, DWORD index)
{
    const std::wstring text = MemoText(memo).substr(0, index);
    int breaks = 0;
    for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos;
         at = text.find(L"\r\n", at + 2))
        ++breaks;
    return static_cast<int>(index) - breaks;
}

int ControlIndex(const TMemo& memo, int at)
{
    const std::wstring text = MemoText(memo);
    std::size_t index = 0;
    for (int i = 0; i < at && index < text.size(); ++i)
        index += text.compare(index, 2, L"\r\n") == 0 ? 2 : 1;
    return static_cast<int>(index);
}

} // namespace

bool ShowsTooltips()
{
    return true;
}

// The pointer moved to the middle of the line's first character and resting
// there, as the system tells the control; the tooltip then shown read back,
// its CR LFs as the layer's line breaks.
std::optional<std::string> Tooltip(const TMemo& memo, int line)
{
    HWND edit = Memo(memo);
    const std::wstring text = MemoText(memo);
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        start = text.find(L"\r\n", start);
        if (start == std::wstring::npos)
            throw std::out_of_range("no line " + std::to_string(line) + " in the memo");
        start += 2;
    }
    const auto at = static_cast<DWORD>(SendMessageW(edit, EM_POSFROMCHAR, start, 0));
    const POINT point{static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 4};
    RECT client;
    GetClientRect(edit, &client);
    if (at == static_cast<DWORD>(-1) || !PtInRect(&client, point))
        throw std::out_of_range("the line " + std::to_string(line) + " is not in view");
    SendMessageW(edit, WM_MOUSELEAVE, 0, 0);
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    SendMessageW(edit, WM_MOUSEHOVER, 0, MAKELPARAM(point.x, point.y));
    ProcessEvents();
    std::optional<std::wstring> shown = ShownTooltip(edit);
    SendMessageW(edit, WM_MOUSELEAVE, 0, 0);
    if (!shown)
        return std::nullopt;
    std::erase(*shown, L'\r');
    return Utf8(*shown);
}

bool HasLessonViewer()
{
    return false;
}

std::optional<ViewedSite> ViewerSite(const TMemo&, int)
{
    throw std::logic_error("no lesson viewer beside the program");
}

std::pair<int, int> Selection(const TMemo& memo)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(Memo(memo), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {TextIndex(memo, start), TextIndex(memo, end)};
}

void Select(TMemo& memo, int first, int last)
{
    SendMessageW(Memo(memo), EM_SETSEL, ControlIndex(memo, first), ControlIndex(memo, last));
}

void Click(const TButton& button)
{
    QueueClick(button);
    ProcessEvents();
}

void QueueClick(const TButton& button)
{
    // The button's own handling of a click: pressed and released by the mouse.
    PostMessageW(Hwnd(button), BM_CLICK, 0, 0);
}

void ProcessEvents()
{
    ProcessWaitingMessages();
}

void Focus(const TControl& control)
{
    SetFocus(Hwnd(control));
    ProcessEvents();
}

std::string Focused()
{
    HWND focus = GetFocus();
    if (focus == nullptr || Form1 == nullptr)
        return {};
    if (focus == Hwnd(*Form1))
        return Form1->Name().c_str();
    for (int i = 0; i < Form1->ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(Form1->Components(i));
            control != nullptr && Hwnd(*control) == focus)
            return control->Name().c_str();
    return {};
}

void Type(const std::string& text)
{
    // Characters as the keyboard's translation delivers them, one UTF-16 unit
    // each.
    for (const wchar_t unit : Wide(text))
        PostMessageW(GetFocus(), WM_CHAR, unit, 1);
    ProcessEvents();
}

void Press(Key key)
{
    struct Stroke
    {
        int key;
        std::vector<int> held; // the modifiers held down with it
    };
    const Stroke stroke = [key]() -> Stroke {
        switch (key) {
        case Key::Tab:
            return {VK_TAB, {}};
        case Key::ShiftTab:
            return {VK_TAB, {VK_SHIFT}};
        case Key::Space:
            return {VK_SPACE, {}};
        case Key::Enter:
            return {VK_RETURN, {}};
        case Key::End:
            return {VK_END, {}};
        case Key::CtrlEnd:
            return {VK_END, {VK_CONTROL}};
        case Key::CtrlA:
            return {'A', {VK_CONTROL}};
        case Key::CtrlZ:
            return {'Z', {VK_CONTROL}};
        case Key::CtrlY:
            return {'Y', {VK_CONTROL}};
        case Key::CtrlShiftZ:
            return {'Z', {VK_CONTROL, VK_SHIFT}};
        case Key::Delete:
            return {VK_DELETE, {}};
        }
        return {0, {}};
    }();
    for (const int held : stroke.held)
        HoldKey(held, true);
    PostMessageW(GetFocus(), WM_KEYDOWN, stroke.key, 1);
    PostMessageW(GetFocus(), WM_KEYUP, stroke.key, 0xC0000001);
    ProcessEvents();
    for (const int held : stroke.held)
        HoldKey(held, false);
}

SeenBox AnsweringErrorBoxes(const std::function<void()>& action)
{
    const SeenMessageBox seen = AnsweringMessageBoxes(action);
    return {seen.count, Utf8(seen.text), seen.error_icon};
}

namespace {

// The test's part of a run, called by a timer of the run's own loop; a loop
// that does not end is a failure, and is ended after a few seconds.
struct Watch
{
    std::function<void()> while_shown;
    bool called = false;
    int turns = 0;
};
Watch* watch = nullptr;

// A timer procedure: stdcall on 32-bit Windows, which no lambda converts to.
void CALLBACK TakeTurn(HWND, UINT, UINT_PTR, DWORD)
{
    if (watch == nullptr)
        return;
    if (!watch->called && Form1 != nullptr && Hwnd(*Form1) != nullptr &&
        IsWindowVisible(Hwnd(*Form1))) {
        watch->called = true;
        watch->while_shown();
    } else if (++watch->turns > 500) {
        ADD_FAILURE() << "the run did not end";
        watch->turns = 0;
        PostQuitMessage(0);
    }
}

} // namespace

int RunProgram(const std::function<void()>& while_shown)
{
    Watch this_run{while_shown};
    watch = &this_run;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, TakeTurn);
    int exit_code = -1;
    RunWinMain([&exit_code](int code) { exit_code = code; });
    KillTimer(nullptr, timer);
    watch = nullptr;
    return exit_code;
}

void DestroyWindow(TControl& control)
{
    ::DestroyWindow(Hwnd(control));
}

} // namespace driver

namespace {

BOOL CALLBACK FindShownTooltip(HWND hwnd, LPARAM found)
{
    if (driver::IsClass(hwnd, TOOLTIPS_CLASSW) && IsWindowVisible(hwnd))
        *reinterpret_cast<HWND*>(found) = hwnd;
    return TRUE;
}

} // namespace

std::optional<std::wstring> ShownTooltip(HWND memo)
{
    HWND tip = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownTooltip, reinterpret_cast<LPARAM>(&tip));
    if (tip == nullptr)
        return std::nullopt;
    std::wstring text(4096, L'\0');
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = memo;
    tool.uId = reinterpret_cast<UINT_PTR>(memo);
    tool.lpszText = text.data();
    SendMessageW(tip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    text.resize(std::wcslen(text.c_str()));
    return text;
}
