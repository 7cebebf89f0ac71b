#include "StdCtrls.h"

#include "MemoLines.h"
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

// The memo's lines are the edit control's text; nothing is copied. The count
// of lines is kept between appends and dropped when the user edits, so that an
// append costs no pass over the whole text.
class EditLines final : public MemoLines
{
public:
    explicit EditLines(TControl::Window& window) : window_(window)
    {
        window_.command = [this](unsigned code) {
            if (code == EN_CHANGE && !appending_)
                lines_.reset();
        };
    }

    void Forget() { lines_.reset(); }

private:
    bool HasWindow() const override { return window_.hwnd != nullptr; }

    int Count() override
    {
        HWND edit = window_.hwnd;
        if (!lines_)
            lines_ = GetWindowTextLengthW(edit) == 0 ? 0 : LogicalLines(Text(edit));
        return *lines_;
    }

    void Append(const std::string& text) override
    {
        HWND edit = window_.hwnd;
        const int length = GetWindowTextLengthW(edit);
        const std::wstring line = EditText(text);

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
        ++*lines_;
    }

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
    lines_ = std::make_unique<EditLines>(Handle());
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
    SetWindowTextW(edit, EditText(Text.c_str()).c_str());
    // Setting the whole text does not notify a multi-line edit's parent.
    static_cast<EditLines*>(lines_.get())->Forget();
}
