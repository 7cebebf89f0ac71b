#include "Backend.h"
#include "MemoLines.h"
#include "Page.h"
#include "Window.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

class TextAreaLines;

// The memos, for the page's calls below: a page has one or two, so a list is
// the smallest code.
std::vector<TextAreaLines*>& Memos()
{
    static std::vector<TextAreaLines*> memos;
    return memos;
}

// The memo's lines are the text area's text; nothing is kept here but their
// count, which is dropped when the user edits. The page holds one turn's
// appends back and puts them in at the end of the text once, in the next
// frame or before the user touches the memo, so that a click costs one
// change of the text whatever the lines it adds. The page tells of each edit
// of the user's (marrow_memo_edited), and asks for a line's site
// (marrow_memo_site), which MemoLines keeps.
class TextAreaLines final : public MemoLines
{
public:
    explicit TextAreaLines(TControl::Window& window) : window_(window)
    {
        window_.event = [this](int event) {
            if (event == web::Edited)
                lines_.reset();
        };
        Memos().push_back(this);
    }

    // The window goes next (~TControl); nobody listens to it any more.
    ~TextAreaLines() override
    {
        window_.event = nullptr;
        std::erase(Memos(), this);
    }

    TextAreaLines(const TextAreaLines&) = delete;
    TextAreaLines& operator=(const TextAreaLines&) = delete;

    void SetText(const std::string& text) override
    {
        if (window_.id == 0)
            return;
        marrow_element_text(window_.id, text.c_str());
        lines_.reset();
        TextReplaced(Count());
    }

    // The page's report of the user's edit (MemoLines::Edited).
    void EditedInPage(int first, int removed, int inserted) { Edited(first, removed, inserted); }

    // The element's number, as the page calls it; 0 once it is gone.
    int Id() const { return window_.id; }

private:
    bool HasWindow() const override { return window_.id != 0; }

    int Count() override
    {
        if (!lines_)
            lines_ = marrow_memo_lines(window_.id);
        return *lines_;
    }

    void Append(const std::string& text) override
    {
        marrow_memo_append(window_.id, text.c_str());
        ++*lines_;
    }

    TControl::Window& window_;
    std::optional<int> lines_;
};

TextAreaLines* MemoOf(int id)
{
    const auto found = std::find_if(Memos().begin(), Memos().end(),
                                    [id](const TextAreaLines* memo) { return memo->Id() == id; });
    return id != 0 && found != Memos().end() ? *found : nullptr;
}

} // namespace

// The page's calls about the memos' sites (page/sites.js). Nothing in them
// throws.
extern "C" {

EMSCRIPTEN_KEEPALIVE void marrow_memo_edited(int id, int first, int removed, int inserted)
{
    if (TextAreaLines* memo = MemoOf(id))
        memo->EditedInPage(first, removed, inserted);
}

EMSCRIPTEN_KEEPALIVE int marrow_memo_site(int id, int line)
{
    const TextAreaLines* memo = MemoOf(id);
    return memo != nullptr ? memo->SiteOf(line) : 0;
}

// Where the memo's sites are: the first line's, and how many lines have one
// (sites.js reads them in place).
EMSCRIPTEN_KEEPALIVE const std::intptr_t* marrow_memo_sites(int id)
{
    static std::intptr_t span[2];
    const TextAreaLines* memo = MemoOf(id);
    const std::span<const SiteId> sites =
        memo != nullptr ? memo->Sites() : std::span<const SiteId>();
    span[0] = reinterpret_cast<std::intptr_t>(sites.data());
    span[1] = static_cast<std::intptr_t>(sites.size());
    return span;
}

// A site as six numbers: its file's bytes and length, its line, its button's
// Name's bytes and length, its ordinal; null for no site.
EMSCRIPTEN_KEEPALIVE const std::intptr_t* marrow_site_where(int site)
{
    static std::intptr_t where[6];
    const CodeSite found = FindSite(static_cast<SiteId>(site));
    if (site <= 0 || found.line == 0)
        return nullptr;
    where[0] = reinterpret_cast<std::intptr_t>(found.file.data());
    where[1] = static_cast<std::intptr_t>(found.file.size());
    where[2] = found.line;
    where[3] = reinterpret_cast<std::intptr_t>(found.button.data());
    where[4] = static_cast<std::intptr_t>(found.button.size());
    where[5] = found.ordinal;
    return where;
}

} // extern "C"

backend::WindowPtr backend::NewMemoWindow(Window* parent)
{
    WindowPtr window(new Window);
    web::Attach(*window, web::MemoKind, parent);
    return window;
}

std::unique_ptr<MemoLines> backend::NewMemoLines(Window& memo)
{
    return std::make_unique<TextAreaLines>(memo);
}

void backend::SetColor(TMemo& memo, TColor color)
{
    // Field, not Canvas: the page's colour for what the user types into.
    if (const int id = memo.Handle().id)
        marrow_element_color(id, color == clBtnFace ? "ButtonFace" : "Field");
}
