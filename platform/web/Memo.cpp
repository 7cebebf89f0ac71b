#include "StdCtrls.h"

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
    explicit TextAreaLines(TControl::Window& window) : window_(window) {}

    void Forget() { lines_.reset(); }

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

std::unique_ptr<TControl::Window> NewMemoWindow(const TControl::Window* parent)
{
    auto window = std::make_unique<TControl::Window>();
    web::Attach(*window, web::MemoKind, parent);
    return window;
}

TextAreaLines& LinesOf(const std::unique_ptr<TStrings>& lines)
{
    return static_cast<TextAreaLines&>(*lines);
}

} // namespace

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner, NewMemoWindow(ParentWindow(AOwner)))
{
    lines_ = std::make_unique<TextAreaLines>(Handle());
    Lines = lines_.get();
    Handle().event = [this](int event) {
        if (event == web::Edited)
            LinesOf(lines_).Forget();
    };
}

TMemo::~TMemo() = default;

void TMemo::SetText(const AnsiString& Text)
{
    if (const int id = Handle().id) {
        marrow_element_text(id, Text.c_str());
        LinesOf(lines_).Forget();
    }
}
