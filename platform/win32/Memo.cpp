#include "StdCtrls.h"

#include "OneLine.h"
#include "SysUtils.h"
#include "Window.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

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

// The memo's lines are the edit control's text; nothing is copied. The count
// of lines is kept between appends and dropped when the user edits, so that an
// append costs no pass over the whole text.
class TMemoStrings final : public TStrings
{
public:
    explicit TMemoStrings(TControl::Window& window) : window_(window)
    {
        window_.command = [this](unsigned code) {
            if (code == EN_CHANGE && !appending_)
                lines_.reset();
        };
    }

    void Forget() { lines_.reset(); }

    int Add(const AnsiString& S) override
    {
        HWND edit = window_.hwnd;
        if (edit == nullptr)
            throw Exception("A line cannot be added: the memo's window has been destroyed");
        const int length = GetWindowTextLengthW(edit);
        if (!lines_)
            lines_ = length == 0 ? 0 : LogicalLines(Text(edit));
        // Also after text typed at the end of the last line, the new text
        // starts a line of its own.
        const std::wstring line = (length == 0 ? L"" : L"\r\n") + win32::Wide(OneLine(S.c_str()));

        // The user's selection and caret stay where the user left them.
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        appending_ = true;
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(length), length);
        // Not undoable: a program's append is not part of the user's editing.
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
        SendMessageW(edit, EM_SETSEL, start, static_cast<LPARAM>(end));
        appending_ = false;
        SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
        return (*lines_)++;
    }

private:
    TControl::Window& window_;
    std::optional<int> lines_;
    bool appending_ = false;
};

std::unique_ptr<TControl::Window> NewMemoWindow(TControl::Window* parent)
{
    auto window = std::make_unique<TControl::Window>();
    // Multi-line, wrapped at its width (no horizontal scrolling), no scroll
    // bars; Enter makes a new line.
    HWND edit = win32::NewChild(L"EDIT", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                                WS_EX_CLIENTEDGE, parent);
    if (edit == nullptr)
        throw Exception("The memo's window cannot be made");
    win32::Attach(*window, edit);
    // No limit but memory's.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    return window;
}

} // namespace

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner, NewMemoWindow(ParentWindow(AOwner)))
{
    lines_ = std::make_unique<TMemoStrings>(Handle());
    Lines = lines_.get();
}

TMemo::~TMemo()
{
    // The window outlives this (~TControl destroys it) and may still report a
    // change: nobody listens any more.
    Handle().command = nullptr;
}

void TMemo::SetText(const AnsiString& Text)
{
    HWND edit = Handle().hwnd;
    if (edit == nullptr)
        return;
    // The edit control breaks lines at CR LF only.
    std::wstring text;
    for (const wchar_t c : win32::Wide(Text.c_str())) {
        if (c == L'\n' && (text.empty() || text.back() != L'\r'))
            text += L'\r';
        text += c;
    }
    SetWindowTextW(edit, text.c_str());
    // Setting the whole text does not notify a multi-line edit's parent.
    static_cast<TMemoStrings*>(lines_.get())->Forget();
}
