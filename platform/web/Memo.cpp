#include "Backend.h"
#include "MemoLines.h"
#include "Page.h"
#include "Window.h"

#include <optional>
#include <vector>

namespace {

// The memo's lines are the text area's text; nothing is kept here but their
// count, which is dropped when the user edits. The page holds one turn's
// appends back and puts them in at the end of the text once, in the next
// frame or before the user touches the memo, so that a click costs one
// change of the text whatever the lines it adds. The page also keeps each
// line's site, since it sees the user's edits: the C++ side hands it the
// site's number with each line, and the site's file and line once.
class TextAreaLines final : public MemoLines
{
public:
    explicit TextAreaLines(TControl::Window& window) : window_(window)
    {
        window_.event = [this](int event) {
            if (event == web::Edited)
                lines_.reset();
        };
    }

    // The window goes next (~TControl); nobody listens to it any more.
    ~TextAreaLines() override { window_.event = nullptr; }

    TextAreaLines(const TextAreaLines&) = delete;
    TextAreaLines& operator=(const TextAreaLines&) = delete;

    void SetText(const std::string& text) override
    {
        if (window_.id == 0)
            return;
        marrow_element_text(window_.id, text.c_str());
        lines_.reset();
    }

private:
#ifdef MARROW_NO_LINE_SITES
    SiteId SiteOf(int /*line*/) const override
    {
        return 0;
    }
#else
    SiteId SiteOf(int line) const override
    {
        if (window_.id == 0)
            return 0;
        return static_cast<SiteId>(marrow_memo_site(window_.id, line));
    }
#endif

    bool HasWindow() const override
    {
        return window_.id != 0;
    }

    int Count() override
    {
        if (!lines_)
            lines_ = marrow_memo_lines(window_.id);
        return *lines_;
    }

#ifdef MARROW_NO_LINE_SITES
    void Append(const std::string& text, SiteId /*site*/) override
    {
        marrow_memo_append(window_.id, text.c_str(), 0);
        ++*lines_;
    }
#else
    void Append(const std::string& text, SiteId site) override
    {
        Introduce(site);
        marrow_memo_append(window_.id, text.c_str(), site);
        ++*lines_;
    }

    // The page learns a site's file and line the first time a line of it
    // comes, whichever memo it goes to; after that the number is enough.
    static void Introduce(SiteId site)
    {
        static std::vector<bool> introduced;
        if (site == 0)
            return;
        if (introduced.size() <= site)
            introduced.resize(site + 1u);
        if (introduced[site])
            return;
        introduced[site] = true;
        const CodeSite where = FindSite(site);
        marrow_site(site, where.file.data(), static_cast<int>(where.file.size()), where.line);
    }
#endif

    TControl::Window& window_;
    std::optional<int> lines_;
};

} // namespace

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
