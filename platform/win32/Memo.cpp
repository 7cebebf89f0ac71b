#include "Backend.h"
#include "EditHistory.h"
#include "MemoLines.h"
#include "SysUtils.h"
#include "Window.h"

#include <windows.h>

#include <commctrl.h>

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

// The messages by which the user's editing may change an edit control's text:
// typing, Enter, Backspace and Delete, an input method's text, the
// clipboard's keys and the context menu's commands, and what others send to
// do the same. Undo and redo never reach the control (HistoryCommand).
bool MayEdit(unsigned message)
{
    switch (message) {
    case WM_CHAR:
    case WM_UNICHAR:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_CONTEXTMENU:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case EM_REPLACESEL:
    case WM_SETTEXT:
        return true;
    default:
        return false;
    }
}

bool Held(int key)
{
    return GetKeyState(key) < 0;
}

// The memo's undo and redo, which the control's own (one step, emptied by
// each of the program's appends) must not see: Ctrl+Z and Alt+Backspace, with
// Shift the redo, as Ctrl+Y is; the context menu's Undo and what others send.
// Ctrl+Z and Ctrl+Y are read as the control reads Ctrl+Z, from the character
// that the keyboard's translation makes of them.
enum class HistoryCommand { None, Undo, Redo };

HistoryCommand HistoryCommandOf(unsigned message, std::uintptr_t wparam)
{
    const auto shifted = [] {
        return Held(VK_SHIFT) ? HistoryCommand::Redo : HistoryCommand::Undo;
    };
    switch (message) {
    case WM_UNDO:
    case EM_UNDO:
        return HistoryCommand::Undo;
    case WM_CHAR:
        if (wparam == 0x1A) // Ctrl+Z
            return shifted();
        return wparam == 0x19 ? HistoryCommand::Redo : HistoryCommand::None; // Ctrl+Y
    case WM_SYSKEYDOWN:
        return wparam == VK_BACK ? shifted() : HistoryCommand::None;
    default:
        return HistoryCommand::None;
    }
}

// Typed text, which the user's next typing joins in one undo step; not
// Enter, Backspace or a control key's character.
bool IsTyping(unsigned message, std::uintptr_t wparam)
{
    return (message == WM_CHAR || message == WM_UNICHAR || message == WM_IME_CHAR) &&
           wparam >= 0x20 && wparam != 0x7F;
}

int LineBreaks(std::wstring_view text)
{
    return LogicalLines(text) - 1;
}

// The index of the line (between CR LFs) that holds the character at.
int LineOf(std::wstring_view text, std::size_t at)
{
    return LogicalLines(text.substr(0, std::min(at, text.size()))) - 1;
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
        window_.watch = [this](unsigned message, std::uintptr_t wparam) {
            return Watch(message, wparam);
        };
        window_.handled = [this](unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
            Handled(message, wparam, lparam);
        };
        if (window_.hwnd != nullptr)
            known_ = Text(window_.hwnd);
    }

    ~EditLines() override
    {
        // The window goes next (~TControl) and may still report a change, or
        // pass on a message; nobody listens any more. What is held back goes.
        Drop();
        DestroyTip();
        window_.command = nullptr;
        window_.watch = nullptr;
        window_.handled = nullptr;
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
        // (Its lines lost their sites, and the user's undo went, as the
        // control took the text: Handled.)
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
        // The memo scrolls: the line under the pointer is another.
        HideTip();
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
        // A program's append is not part of the user's editing, and the
        // control's own undo never runs (Watch); but the control offers its
        // context menu's Undo only while its own history holds something,
        // which it keeps as long as the memo's does.
        SendMessageW(edit, EM_REPLACESEL, history_.CanUndo() ? TRUE : FALSE,
                     reinterpret_cast<LPARAM>(text.c_str()));
        appending_ = false;
        known_ += text;
        history_.Appended();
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

    bool HasWindow() const override { return window_.hwnd != nullptr; }

    int Count() override
    {
        HWND edit = window_.hwnd;
        // Reading the text hands over the held lines first.
        if (!lines_)
            lines_ = GetWindowTextLengthW(edit) == 0 ? 0 : LogicalLines(Text(edit));
        return *lines_;
    }

    void Append(const std::string& text) override
    {
        if (held_.empty()) {
            holding.push_back(this);
            PostMessageW(window_.hwnd, FlushMessage(), 0, 0);
        }
        held_ += EditText(text);
        ++*lines_;
    }

    // Each message to the control: true when it was taken here (the posted
    // flush, an undo or redo).
    bool Watch(unsigned message, std::uintptr_t wparam)
    {
        if (message == WM_DESTROY) {
            // Nothing can read the lines any more.
            Drop();
            DestroyTip();
            return false;
        }
        if (message == FlushMessage()) {
            Flush();
            return true;
        }
        const HistoryCommand command =
            flushing_ ? HistoryCommand::None : HistoryCommandOf(message, wparam);
        if (command != HistoryCommand::None) {
            Flush();
            RestoreSelection();
            TakeBack(command == HistoryCommand::Undo);
            return true;
        }
        // One for each message that Handled sees, the flush's own too, so
        // that the nested ones pair up.
        if (MayEdit(message))
            edits_.push_back(std::nullopt);
        if (flushing_)
            return false;
        Flush();
        if (message == WM_SETTEXT)
            users_selection_.reset(); // the new text starts with its own
        else if (!LeavesSelection(message))
            RestoreSelection();
        if (MayEdit(message) && !edits_.empty())
            edits_.back() = Now();
        return false;
    }

    // Undo (or redo) of the user's last edit (or the last taken back), which
    // selects what it put back. Past Watch: it is no edit of the user's own.
    void TakeBack(bool undo)
    {
        const std::optional<TextEdit<wchar_t>> edit = undo ? history_.Undo() : history_.Redo();
        if (!edit || window_.hwnd == nullptr || edit->at > known_.size())
            return;
        HideTip();
        const auto at = static_cast<WPARAM>(edit->at);
        Ask(EM_SETSEL, at, static_cast<LPARAM>(at + edit->removed.size()));
        // The control's own history, by which its context menu offers Undo,
        // holds something as long as the memo's does.
        Ask(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(edit->inserted.c_str()));
        if (!history_.CanUndo())
            Ask(EM_EMPTYUNDOBUFFER);
        Ask(EM_SETSEL, at, static_cast<LPARAM>(at + edit->inserted.size()));
        Ask(EM_SCROLLCARET);
        Edited(LineOf(known_, edit->at), 1 + LineBreaks(edit->removed),
               1 + LineBreaks(edit->inserted));
        known_.replace(edit->at, edit->removed.size(), edit->inserted);
        const int lines = LogicalLines(known_);
        lines_ = known_.empty() ? 0 : lines;
        Settled(static_cast<DWORD>(at), lines);
    }

    // The messages that the last change was nested in compare with the text
    // as it is now: what they change themselves, if anything, is theirs.
    void Settled(DWORD start, int lines)
    {
        const LRESULT length = Ask(WM_GETTEXTLENGTH);
        for (std::optional<Before>& outer : edits_)
            if (outer)
                outer = Before{start, lines, length};
        Ask(EM_SETMODIFY, FALSE);
    }

    // The control as it is, asked past Watch (which would hand over lines and
    // move the selection).
    LRESULT Ask(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const
    {
        return CallWindowProcW(reinterpret_cast<WNDPROC>(window_.own_procedure), window_.hwnd,
                               message, wparam, lparam);
    }

    // Where an edit of the user's would start from, the modified flag cleared
    // to see whether it changes the text.
    struct Before
    {
        DWORD start; // of the selection
        int lines;   // one for an empty text
        LRESULT length;
    };

    Before Now()
    {
        DWORD start = 0;
        Ask(EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        Ask(EM_SETMODIFY, FALSE);
        return {start, std::max(Count(), 1), Ask(WM_GETTEXTLENGTH)};
    }

    // After each message to the control. An edit of the user's replaces one
    // stretch of the text and leaves the selection's end after what it put in
    // (an undo selects what it put back); the text after that is the text
    // that followed the stretch, so the lines it took are known without the
    // old text.
    void Handled(unsigned message, std::uintptr_t wparam, std::intptr_t lparam)
    {
        const int x = static_cast<short>(LOWORD(lparam));
        const int y = static_cast<short>(HIWORD(lparam));
        switch (message) {
        case WM_MOUSEMOVE:
            Moved(x, y);
            return;
        case WM_MOUSEHOVER:
            hover_armed_ = false;
            Hover(x, y);
            return;
        case WM_MOUSELEAVE:
            hover_armed_ = false;
            HideTip();
            return;
        case WM_VSCROLL:
        case WM_MOUSEWHEEL:
        case WM_SIZE:
            HideTip();
            return;
        default:
            break;
        }
        if (!MayEdit(message) || edits_.empty())
            return;
        const std::optional<Before> before = edits_.back();
        edits_.pop_back();
        HWND edit = window_.hwnd;
        if (!before || edit == nullptr)
            return;
        const LRESULT length = Ask(WM_GETTEXTLENGTH);
        if (message != WM_SETTEXT && length == before->length && Ask(EM_GETMODIFY) == 0)
            return;
        HideTip();
        const std::wstring text = Text(edit);
        const int lines = LogicalLines(text);
        DWORD start = 0;
        DWORD end = 0;
        Ask(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (message == WM_SETTEXT) {
            // The program's new text, or another's: nothing before it to undo.
            TextReplaced(lines);
            history_.Clear();
        } else {
            const DWORD from = std::min(before->start, start);
            const int first = LineOf(text, from);
            const int last = LineOf(text, end);
            const int last_before = std::max(last + before->lines - lines, first);
            Edited(first, last_before - first + 1, last - first + 1);
            history_.Record(EditBetween<wchar_t>(known_, text, from, end),
                            IsTyping(message, wparam));
        }
        known_ = text;
        lines_ = text.empty() ? 0 : lines;
        Settled(start, lines);
    }

    // The pointer moved: off the tooltip's row, the tooltip goes. The system
    // says when the pointer rests (WM_MOUSEHOVER), which a tooltip waits for:
    // the line is found then, not at every move (nor at every move that the
    // system makes up as the memo scrolls under a pointer at rest).
    void Moved(int x, int y)
    {
        if (tip_row_ >= 0 && RowAt(x, y) != tip_row_)
            HideTip();
        if (!hover_armed_) {
            TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, window_.hwnd, HOVER_DEFAULT};
            hover_armed_ = TrackMouseEvent(&track) != FALSE;
        }
    }

    // The pointer rests: the tooltip of the line under it, if the program
    // appended that line.
    void Hover(int x, int y)
    {
        HWND edit = window_.hwnd;
        const int row = RowAt(x, y);
        if (row < 0 || row == tip_row_)
            return;
        HideTip();
        const LRESULT index = Ask(EM_LINEINDEX, static_cast<WPARAM>(row));
        const std::string tooltip =
            index < 0 ? std::string()
                      : TooltipOf(LineOf(Text(edit), static_cast<std::size_t>(index)));
        if (tooltip.empty())
            return;
        if (tip_ == nullptr && !MakeTip())
            return;
        std::wstring text = EditText(tooltip);
        TOOLINFOW tool = Tool();
        tool.lpszText = text.data();
        SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        // Below the pointer, clear of its arrow.
        POINT at{x, y};
        ClientToScreen(edit, &at);
        const int below = GetSystemMetrics(SM_CYCURSOR) * 3 / 4;
        SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y + below));
        SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
        tip_row_ = row;
    }

    // The row of text on the screen at (x, y) in the client area; -1 below
    // the last.
    int RowAt(int x, int y) const
    {
        const LRESULT found = Ask(EM_CHARFROMPOS, 0, MAKELPARAM(x, y));
        if (found == -1)
            return -1;
        // The high word holds the row's last 16 bits only; the row is one
        // on the screen, at or after the first shown.
        const auto first_shown = static_cast<int>(Ask(EM_GETFIRSTVISIBLELINE));
        const int row = first_shown + static_cast<WORD>(HIWORD(found) - first_shown);
        // Below the last row, the control answers with the last character.
        const LRESULT index = Ask(EM_LINEINDEX, static_cast<WPARAM>(row));
        if (index < 0)
            return -1;
        const auto top =
            static_cast<short>(HIWORD(Ask(EM_POSFROMCHAR, static_cast<WPARAM>(index))));
        return y < top + RowHeight() ? row : -1;
    }

    int RowHeight() const
    {
        HWND edit = window_.hwnd;
        HDC dc = GetDC(edit);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(Ask(WM_GETFONT)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        return metrics.tmHeight;
    }

    TOOLINFOW Tool() const
    {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
        tool.hwnd = window_.hwnd;
        tool.uId = reinterpret_cast<UINT_PTR>(window_.hwnd);
        return tool;
    }

    bool MakeTip()
    {
        HWND edit = window_.hwnd;
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        // Owned by the form, so that it stays above it and goes with it.
        tip_ = CreateWindowExW(
            WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetAncestor(edit, GA_ROOT),
            nullptr, GetModuleHandleW(nullptr), nullptr);
        if (tip_ == nullptr)
            return false;
        TOOLINFOW tool = Tool();
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        // Its lines as the text breaks them; a long one wrapped only where it
        // would leave the screen, since a path broken at a slash reads badly.
        SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) * 9 / 10);
        return true;
    }

    void HideTip()
    {
        if (tip_row_ < 0)
            return;
        tip_row_ = -1;
        if (tip_ != nullptr && IsWindow(tip_)) {
            TOOLINFOW tool = Tool();
            SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        }
    }

    void DestroyTip()
    {
        if (tip_ != nullptr && IsWindow(tip_))
            ::DestroyWindow(tip_);
        tip_ = nullptr;
        tip_row_ = -1;
    }

    TControl::Window& window_;
    std::optional<int> lines_;
    std::wstring held_;
    std::optional<Selection> users_selection_; // kept while the control's is at the end
    bool appending_ = false;
    bool flushing_ = false;
    // The user's undo; the text as the last edit, append or undo left it.
    EditHistory<wchar_t> history_;
    std::wstring known_;
    // Where each message that may edit started, for Handled: none while the
    // program's own lines go in.
    std::vector<std::optional<Before>> edits_;
    HWND tip_ = nullptr;
    int tip_row_ = -1;         // the row the shown tooltip is for
    bool hover_armed_ = false; // the system tells when the pointer rests or leaves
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
