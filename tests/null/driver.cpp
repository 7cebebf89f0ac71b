// The shared form tests' driver on the null backend: the toolkit's windows
// are read from their fields, and the input is the toolkit's own, made here.
#include "../form/driver.h"

#include <NullToolkit.h>
#include <RunWinMain.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace driver {

namespace {

// Throws instead of returning null, so callers can use the reference unchecked. Code that has to
// cope with a control whose window is gone, such as Show and RunProgram, calls NullWidget itself.
null::Widget& Widget(const TControl& control)
{
    null::Widget* widget = NullWidget(control);
    if (widget == nullptr)
        throw std::logic_error("the control's window is gone");
    return *widget;
}

Rectangle Bounds(const null::Rect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

} // namespace

// Nothing to start: the toolkit is plain structs in memory.
void StartToolkit(int&, char*[]) {}

void StopToolkit()
{
    // Runs what is still queued; main calls this after DestroyComponents, so these events find the
    // forms already destroyed.
    null::ProcessEvents();
}

void WaitUntilShown(TForm& form)
{
    // Nothing is waited for: visibility is checked once, and a failure is recorded without ending
    // the test.
    EXPECT_TRUE(null::Visible(Widget(form)));
}

Shown Show(const TControl& control)
{
    null::Widget* widget = NullWidget(control);
    Shown shown;
    // A control without a window gives a default Shown, not an exception.
    if (widget == nullptr)
        return shown;
    // The font is read from the form's widget, whichever control is asked about.
    const null::Widget& form = null::FormOf(*widget);
    shown.kind = widget->kind == null::Kind::Form   ? Kind::Form
                 : widget->kind == null::Kind::Memo ? Kind::Memo
                                                    : Kind::Button;
    shown.name = widget->name;
    shown.text = widget->kind == null::Kind::Memo ? null::Text(*widget) : widget->text;
    shown.bounds = Bounds(widget->bounds);
    shown.visible = null::Visible(*widget);
    // True only for a direct child of Form1's window. Without the check of parent, a widget that
    // has none would match a Form1 whose window is gone, null being equal to null.
    shown.in_form =
        Form1 != nullptr && widget->parent != nullptr && widget->parent == NullWidget(*Form1);
    shown.font = form.font;
    shown.font_height = form.font_height;
    return shown;
}

bool NamesWindows()
{
    return true;
}

std::optional<TColor> Background(const TControl& control)
{
    return Widget(control).button_face ? clBtnFace : clWindow;
}

std::vector<std::string> MemoLines(const TMemo& memo)
{
    std::vector<std::string> lines;
    const std::string text = null::Text(Widget(memo));
    std::size_t start = 0;
    // Splits at each line break and keeps empty lines: "a\n\nb" gives "a", "" and "b". The rest
    // after the last break is added below the loop, so an empty memo gives one empty line, never
    // an empty list.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

MemoLook Look(const TMemo& memo)
{
    const null::Widget& widget = Widget(memo);
    return {widget.editable, widget.wraps, widget.scroll_bars};
}

int RowsOfLastLine(const TMemo& memo)
{
    return null::RowsOfLastLine(Widget(memo));
}

bool EndIsVisible(const TMemo& memo)
{
    return null::EndIsVisible(Widget(memo));
}

bool ShowsTooltips()
{
    return true;
}

// The toolkit asks the memo as the pointer rests on the line.
std::optional<std::string> Tooltip(const TMemo& memo, int line)
{
    const null::Widget& widget = Widget(memo);
    // A widget without a tooltip function and one whose function returns an empty text both end as
    // nullopt.
    std::string text = widget.tooltip ? widget.tooltip(line) : std::string();
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

bool HasLessonViewer()
{
    return false;
}

std::optional<ViewedSite> ViewerSite(const TMemo&, int)
{
    // Tests ask HasLessonViewer first; getting here is a mistake in the test.
    throw std::logic_error("no lesson viewer beside the program");
}

std::pair<int, int> Selection(const TMemo& memo)
{
    const auto [first, last] = null::Selection(Widget(memo));
    return {static_cast<int>(first), static_cast<int>(last)};
}

void Select(TMemo& memo, int first, int last)
{
    // Positions must not be negative: the cast would turn -1 into the largest std::size_t.
    null::Select(Widget(memo), static_cast<std::size_t>(first), static_cast<std::size_t>(last));
}

void Click(const TButton& button)
{
    null::Click(Widget(button));
    ProcessEvents();
}

void QueueClick(const TButton& button)
{
    // The event keeps the handle, not the widget's address, and looks through it only when it
    // runs. If the handle leads to null by then, the click does nothing.
    null::Post([handle = Widget(button).handle] {
        if (*handle != nullptr)
            null::Click(**handle);
    });
}

void ProcessEvents()
{
    null::ProcessEvents();
}

void Focus(const TControl& control)
{
    null::Focus(Widget(control));
}

std::string Focused()
{
    const null::Widget* focus = null::Focused();
    return focus != nullptr ? focus->name : std::string();
}

void Type(const std::string& text)
{
    null::Type(text);
    ProcessEvents();
}

void Press(Key key)
{
    const null::Key pressed = [key] {
        switch (key) {
        case Key::Tab:
            return null::Key::Tab;
        case Key::ShiftTab:
            return null::Key::ShiftTab;
        case Key::Space:
            return null::Key::Space;
        case Key::Enter:
            return null::Key::Enter;
        case Key::End:
            return null::Key::End;
        case Key::CtrlEnd:
            return null::Key::CtrlEnd;
        case Key::CtrlA:
            return null::Key::CtrlA;
        case Key::CtrlZ:
            return null::Key::CtrlZ;
        case Key::CtrlY:
            return null::Key::CtrlY;
        case Key::CtrlShiftZ:
            return null::Key::CtrlShiftZ;
        case Key::Delete:
            return null::Key::Delete;
        }
        // Every case above returns, so only a key without a case gets here.
        throw std::logic_error("a key the driver does not know");
    }();
    null::Press(pressed);
    ProcessEvents();
}

SeenBox AnsweringErrorBoxes(const std::function<void()>& action)
{
    SeenBox seen;
    // Puts the previous answerer back even when action throws. The one installed here refers to
    // the local seen, so it must not outlive this call.
    struct Restore
    {
        null::Answerer previous;
        ~Restore() { null::SetMessageBoxAnswerer(std::move(previous)); }
    } restore{null::SetMessageBoxAnswerer([&seen](null::Icon icon, const std::string& text) {
        // Counts every box, while text and icon are those of the last one.
        ++seen.count;
        seen.text = text;
        seen.error_icon = icon == null::Icon::Error;
    })};
    action();
    return seen;
}

int RunProgram(const std::function<void()>& while_shown)
{
    // The first event that the run's loop handles, once the form is shown; a
    // start that fails leaves it to be dropped after the run.
    null::Post([&while_shown] {
        if (Form1 != nullptr && NullWidget(*Form1) != nullptr && null::Visible(*NullWidget(*Form1)))
            while_shown();
    });
    // Stays -1 if RunWinMain never reports an exit code.
    int exit_code = -1;
    RunWinMain([&exit_code](int code) { exit_code = code; });
    // The posted event refers to the caller's while_shown, so it must leave the queue before this
    // function returns.
    ProcessEvents();
    return exit_code;
}

void DestroyWindow(TControl& control)
{
    // Only the toolkit's window goes; the TControl remains, and tests go on calling it.
    null::Destroy(NullWidget(control));
}

} // namespace driver
