#include "Backend.h"
#include "MemoLines.h"
#include "Page.h"
#include "Window.h"

#include <optional>

namespace {

// The memo's lines are the text area's text; nothing is kept here but their
// count, which is dropped when the user edits. The page holds one turn's
// appends back and puts them in at the end of the text once, in the next
// frame or before the user touches the memo, so that a click costs one
// change of the text whatever the lines it adds.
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
    SiteId SiteOf(int /*line*/) const override { return 0; }

    bool HasWindow() const override { return window_.id != 0; }

    int Count() override
    {
        if (!lines_)
            lines_ = marrow_memo_lines(window_.id);
        return *lines_;
    }

    void Append(const std::string& text, SiteId /*site*/) override
    {
        marrow_memo_append(window_.id, text.c_str());
        ++*lines_;
    }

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
