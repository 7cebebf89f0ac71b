/*
 * Ties a memo's line list to a widget of the in-memory toolkit. Text set or added by the program
 * goes down into the widget's content, while the user's edits and tooltip requests come back
 * through two callbacks. The widget may be destroyed first; its pointer is then null.
 */
#include "Backend.h"
#include "MemoLines.h"
#include "Window.h"

#include <algorithm>

namespace {

// The memo's lines are its widget's text, written at once.
class WidgetLines final : public MemoLines
{
public:
    explicit WidgetLines(backend::Window& memo) : memo_(memo)
    {
        // Both callbacks capture this, so the destructor must clear them if the widget is still
        // there.
        memo_.widget->edited = [this](int first, int removed, int inserted) {
            Edited(first, removed, inserted);
        };
        memo_.widget->tooltip = [this](int line) { return TooltipOf(line); };
    }
    ~WidgetLines() override
    {
        if (memo_.widget != nullptr) {
            memo_.widget->edited = nullptr;
            memo_.widget->tooltip = nullptr;
        }
    }
    WidgetLines(const WidgetLines&) = delete;
    WidgetLines& operator=(const WidgetLines&) = delete;

    void SetText(const std::string& text) override
    {
        if (memo_.widget == nullptr)
            return;
        null::SetText(*memo_.widget, text);
        // null::SetText does not call edited, so the new line count is passed on here, once the
        // content has changed.
        TextReplaced(Count());
    }

private:
    bool HasWindow() const override { return memo_.widget != nullptr; }

    // Line breaks plus one: "a\n" has two lines, but empty text has none. The widget must exist.
    int Count() override
    {
        const std::u32string& text = memo_.widget->content;
        if (text.empty())
            return 0;
        return 1 + static_cast<int>(std::count(text.begin(), text.end(), U'\n'));
    }

    void Append(const std::string& text) override { null::Append(*memo_.widget, text); }

    // The window outlives the lines (TMemo's promise); its widget may not.
    backend::Window& memo_;
};

} // namespace

backend::WindowPtr backend::NewMemoWindow(Window* parent)
{
    null::Widget* memo = null::New(null::Kind::Memo, parent != nullptr ? parent->widget : nullptr);
    memo->editable = true;
    memo->wraps = true;
    return null::NewWindow(memo);
}

std::unique_ptr<MemoLines> backend::NewMemoLines(Window& memo)
{
    return std::make_unique<WidgetLines>(memo);
}

void backend::SetColor(TMemo& memo, TColor color)
{
    if (null::Widget* widget = memo.Handle().widget)
        widget->button_face = color == clBtnFace;
}
