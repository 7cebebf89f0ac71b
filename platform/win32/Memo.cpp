#include "Backend.h"
#include "MemoLines.h"
#include "SysUtils.h"
#include "Window.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::wstring Text(HWND edit)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The edit control's lines end with CR LF; a line it merely wraps does not.
int LogicalLines(std::wstring_view text)
{
    int breaks = 0;
    for (std::size_t at = text.find(L"\r\n"); at != std::wstring_view::npos;
         at = text.find(L"\r\n", at + 2))
        ++breaks;
    return breaks + 1;
}

// The edit control breaks lines at CR LF only.
std::wstring EditText(std::string_view text)
{
    std::wstring wide;
    for (const wchar_t c : win32::Wide(text)) {
        if (c == L'\n' && (wide.empty() || wide.back() != L'\r'))
            wide += L'\r';
        wide += c;
    }
    return wide;
}

// The message that the memo posts to itself: the end of the event whose
// handling appended lines.
UINT FlushMessage()
{
    static const UINT message = RegisterWindowMessageW(L"Marrow.Memo.Flush");
    return message;
}

// Messages that neither read nor change an edit control's selection, and that
// it gets while it is only looked at: painting, the pointer passing over it,
// its size and place, its text read, its focus lost.
bool LeavesSelection(unsigned message)
{
    switch (message) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_SYNCPAINT:
    case WM_PRINT:
    case WM_PRINTCLIENT:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE:
    case WM_MOVE:
    case WM_SIZE:
    case WM_SHOWWINDOW:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case WM_GETDLGCODE:
    case WM_KILLFOCUS:
    case WM_TIMER:
        return true;
    default:
        return false;
    }
}

class EditLines;
// The memos that hold lines back.
std::vector<EditLines*> holding;

// The memo's lines are the edit control's text; nothing is copied. The count
// of lines is kept between appends and dropped when the user edits, so that an
// append costs no pass over the whole text.
//
// The appends of one event's handling (one click's run) are held back and
// reach the control as one replace and one scroll: each message to an edit
// control costs time in proportion to its text, so a click's cost would grow
// with the memo by the number of its lines. Count counts the held lines. They
// are handed over when the event's handling ends (the form calls
// FlushHeldLines after a control's notification), before any message to the
// control (a read of its text, its selection or its lines, a paint, a key),
// and, for appends outside an event (before the message loop runs), by a
// message that the first append of a batch posts to the control.
//
// The user's selection and caret stay where the user left them. A replace
// needs the selection at the end, and each move of it scrolls the control to
// the caret and back (two repaints of the whole memo). So where the user
// cannot see it (a memo without the focus hides its selection), the user's
// selection is kept here and goes back when the control next gets a message
// that may read or change it (the focus, a click, a key, EM_GETSEL).
class EditLines final : public MemoLines
{
public:
    explicit EditLines(TControl::Window& window) : window_(window)
    {
        window_.command = [this](unsigned code) {
            if (code == EN_CHANGE && !appending_)
                lines_.reset();
        };
        window_.watch = [this](unsigned message) { return Watch(message); };
    }

    ~EditLines() override
    {
        // The window goes next (~TControl) and may still report a change, or
        // pass on a message; nobody listens any more. What is held back goes.
        Drop();
        window_.command = nullptr;
        window_.watch = nullptr;
    }

    EditLines(const EditLines&) = delete;
    EditLines& operator=(const EditLines&) = delete;

    void SetText(const std::string& text) override
    {
        HWND edit = window_.hwnd;
        if (edit == nullptr)
            return;
        SetWindowTextW(edit, EditText(text).c_str());
        // Setting the whole text does not notify a multi-line edit's parent.
        lines_.reset();
    }

    // The held lines to the end of the control's text, in one replace, and the
    // control scrolled to its newest line.
    void Flush()
    {
        HWND edit = window_.hwnd;
        if (held_.empty() || edit == nullptr) {
            Drop();
            return;
        }
        const std::wstring text = std::exchange(held_, std::wstring());
        std::erase(holding, this);
        flushing_ = true;
        const int length = GetWindowTextLengthW(edit);
        if (!users_selection_) {
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            users_selection_ = {start, end};
        }
        appending_ = true;
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(length), length);
        // Not undoable: a program's append is not part of the user's editing.
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        appending_ = false;
        // A caret, or a selection's end, at the very end follows the new
        // lines, as in a log.
        if (users_selection_->end == static_cast<DWORD>(length)) {
            const auto end = static_cast<DWORD>(GetWindowTextLengthW(edit));
            if (users_selection_->start == users_selection_->end)
                users_selection_->start = end;
            users_selection_->end = end;
        }
        // The caret at the end has brought the newest line into view.
        if (GetFocus() == edit)
            RestoreSelection();
        flushing_ = false;
    }

private:
    struct Selection
    {
        DWORD start, end;
    };

    // The user's selection back into the control, the newest line kept in view.
    void RestoreSelection()
    {
        HWND edit = window_.hwnd;
        const std::optional<Selection> selection = std::exchange(users_selection_, std::nullopt);
        if (!selection || edit == nullptr)
            return;
        SendMessageW(edit, EM_SETSEL, selection->start, static_cast<LPARAM>(selection->end));
        // Setting the selection scrolls to the caret (seen under Wine).
        SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
    }

    void Drop()
    {
        held_.clear();
        std::erase(holding, this);
    }

    SiteId SiteOf(int /*line*/) const override { return 0; }

    bool HasWindow() const override { return window_.hwnd != nullptr; }

    int Count() override
    {
        HWND edit = window_.hwnd;
        // Reading the text hands over the held lines first.
        if (!lines_)
            lines_ = GetWindowTextLengthW(edit) == 0 ? 0 : LogicalLines(Text(edit));
        return *lines_;
    }

    void Append(const std::string& text, SiteId /*site*/) override
    {
        if (held_.empty()) {
            holding.push_back(this);
            PostMessageW(window_.hwnd, FlushMessage(), 0, 0);
        }
        held_ += EditText(text);
        ++*lines_;
    }

    // Each message to the control: true when it was the posted flush.
    bool Watch(unsigned message)
    {
        if (message == WM_DESTROY) {
            // Nothing can read the lines any more.
            Drop();
            return false;
        }
        if (message == FlushMessage()) {
            Flush();
            return true;
        }
        if (flushing_)
            return false;
        Flush();
        if (message == WM_SETTEXT)
            users_selection_.reset(); // the new text starts with its own
        else if (!LeavesSelection(message))
            RestoreSelection();
        return false;
    }

    TControl::Window& window_;
    std::optional<int> lines_;
    std::wstring held_;
    std::optional<Selection> users_selection_; // kept while the control's is at the end
    bool appending_ = false;
    bool flushing_ = false;
};

} // namespace

backend::WindowPtr backend::NewMemoWindow(Window* parent)
{
    WindowPtr window(new Window);
    // Multi-line, wrapped at its width (no horizontal scrolling), no scroll
    // bars; Enter makes a new line.
    HWND edit = win32::NewChild(L"EDIT", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                                WS_EX_CLIENTEDGE, parent);
    if (edit == nullptr)
        win32::ThrowSystemError("The memo's window cannot be made");
    win32::Attach(*window, edit);
    window->color = COLOR_WINDOW;
    // No limit but memory's.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    return window;
}

std::unique_ptr<MemoLines> backend::NewMemoLines(Window& memo)
{
    return std::make_unique<EditLines>(memo);
}

void win32::FlushHeldLines()
{
    // Each flush takes its memo off the list.
    while (!holding.empty())
        holding.back()->Flush();
}

void backend::SetColor(TMemo& memo, TColor color)
{
    Window& window = memo.Handle();
    window.color = color == clBtnFace ? COLOR_BTNFACE : COLOR_WINDOW;
    if (window.hwnd != nullptr)
        InvalidateRect(window.hwnd, nullptr, TRUE);
}
