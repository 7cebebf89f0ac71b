// The shared form tests' driver on the browser backend: the real elements of a
// page of Chromium, worked with the page's own events. The tests run in one
// task of the page, so the driver plays the browser's part between tasks: it
// runs the events the backend left for later, draws the frame (the held-back
// lines), and does a key's default action where the backend left it to the
// browser (a page cannot send itself trusted keys; the end-to-end session in
// tests/web/e2e/ presses real ones).
#include "../form/driver.h"

#include <PageNumbers.h>
#include <RunWinMain.h>
#include <WebElement.h>

#include <emscripten/val.h>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using emscripten::val;

// What the page's side lets its tests reach (marrow_testing.js).
extern "C" emscripten::EM_VAL marrow_testing_hooks();

namespace driver {

// The page is the toolkit, there before the program.
void StartToolkit(int&, char*[]) {}
void StopToolkit() {}

namespace {

val Hooks()
{
    return val::take_ownership(marrow_testing_hooks());
}

val Element(const TControl& control)
{
    return Hooks().call<val>("element", WebElement(control));
}

val Document()
{
    return val::global("document");
}

val Style(const val& element)
{
    return val::global("window").call<val>("getComputedStyle", element);
}

double Pixels(const val& element, const char* property)
{
    return val::global("parseFloat")(
               Style(element).call<val>("getPropertyValue", std::string(property)))
        .as<double>();
}

int Round(double value)
{
    return static_cast<int>(value + (value < 0 ? -0.5 : 0.5));
}

// The first family of a CSS font-family list, unquoted.
std::string FirstFamily(std::string families)
{
    families = families.substr(0, families.find(','));
    std::string family;
    for (const char c : families)
        if (c != '"' && c != '\'')
            family += c;
    while (!family.empty() && family.front() == ' ')
        family.erase(family.begin());
    return family;
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

std::deque<val> queued_clicks;

// Dispatches a key as the page would receive it; true if nobody prevented
// its default action.
bool Dispatch(const val& target, const std::string& key, bool ctrl, bool shift)
{
    bool proceed = true;
    for (const char* type : {"keydown", "keyup"}) {
        val init = val::object();
        init.set("key", key);
        init.set("ctrlKey", ctrl);
        init.set("shiftKey", shift);
        init.set("bubbles", true);
        init.set("cancelable", true);
        val event = val::global("KeyboardEvent").new_(std::string(type), init);
        const bool not_prevented = target.call<bool>("dispatchEvent", event);
        if (std::string(type) == "keydown")
            proceed = not_prevented;
    }
    return proceed;
}

void Command(const std::string& name, const std::string& value = "")
{
    Document().call<bool>("execCommand", name, false, value);
}

// The browser's own move of the focus with Tab or Shift+Tab, where the page
// leaves the key to it: to the next (previous) element of the document that
// takes the focus, in the document's order (no element of the page has a
// positive tabindex, which would come first), or out of the document past
// either end; from outside, in at the first (last).
void MoveFocus(bool back)
{
    const val found = Document().call<val>(
        "querySelectorAll", std::string("button, textarea, input, select, a[href], [tabindex]"));
    std::vector<val> stops;
    for (int i = 0; i < found["length"].as<int>(); ++i) {
        const val element = found[i];
        if (!element["disabled"].strictlyEquals(val(true)) && element["tabIndex"].as<int>() >= 0 &&
            element.call<bool>("checkVisibility"))
            stops.push_back(element);
    }
    const val focus = Document()["activeElement"];
    int at = -1;
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (stops[i].strictlyEquals(focus))
            at = static_cast<int>(i);
    const int count = static_cast<int>(stops.size());
    const int next = at < 0 ? (back ? count - 1 : 0) : at + (back ? -1 : 1);
    if (next >= 0 && next < count)
        stops[static_cast<std::size_t>(next)].call<void>("focus");
    else if (!focus.isNull())
        focus.call<void>("blur");
}

// A press of the mouse on a button focuses it, then the click.
void PressAndClick(const val& button)
{
    button.call<void>("focus");
    button.call<void>("click");
}

} // namespace

void WaitUntilShown(TForm& form)
{
    ProcessEvents();
    EXPECT_FALSE(Hooks().call<val>("item", WebElement(form))["frame"]["hidden"].as<bool>());
}

Shown Show(const TControl& control)
{
    Shown shown;
    const val element = Element(control);
    if (element.isNull() || element.isUndefined())
        return shown;
    const val item = Hooks().call<val>("item", WebElement(control));
    const int kind = item["kind"].as<int>();
    shown.name = element["id"].as<std::string>();
    shown.visible =
        element["isConnected"].as<bool>() && element.call<val>("checkVisibility").as<bool>();
    shown.font = FirstFamily(Style(element)["fontFamily"].as<std::string>());
    shown.font_height = Round(Pixels(element, "font-size"));
    if (kind == web::FormKind) {
        shown.kind = Kind::Form;
        shown.text = item["caption"]["textContent"].as<std::string>();
        // The window's place in the page, and the size of its client area.
        const val frame = item["frame"];
        shown.bounds = {Round(Pixels(frame, "left")), Round(Pixels(frame, "top")),
                        element["offsetWidth"].as<int>(), element["offsetHeight"].as<int>()};
        shown.visible = !frame["hidden"].as<bool>() && frame["isConnected"].as<bool>();
        return shown;
    }
    shown.kind = kind == web::MemoKind ? Kind::Memo : Kind::Button;
    shown.text = kind == web::MemoKind ? Hooks().call<std::string>("text", WebElement(control))
                                       : element["textContent"].as<std::string>();
    shown.bounds = {element["offsetLeft"].as<int>(), element["offsetTop"].as<int>(),
                    element["offsetWidth"].as<int>(), element["offsetHeight"].as<int>()};
    shown.in_form = Form1 != nullptr && element["parentElement"] == Element(*Form1);
    return shown;
}

bool NamesWindows()
{
    return true;
}

std::optional<TColor> Background(const TControl& control)
{
    const std::string painted = Style(Element(control))["backgroundColor"].as<std::string>();
    // The system's colours, as the page resolves them: the window's is
    // Canvas behind a page's content and Field behind what the user types.
    const std::pair<const char*, TColor> colors[] = {
        {"ButtonFace", clBtnFace}, {"Canvas", clWindow}, {"Field", clWindow}};
    for (const auto& [name, color] : colors) {
        val probe = Document().call<val>("createElement", std::string("div"));
        probe["style"].set("backgroundColor", std::string(name));
        Document()["body"].call<void>("append", probe);
        const std::string resolved = Style(probe)["backgroundColor"].as<std::string>();
        probe.call<void>("remove");
        if (resolved == painted)
            return color;
    }
    return std::nullopt;
}

std::vector<std::string> MemoLines(const TMemo& memo)
{
    return Split(Hooks().call<std::string>("text", WebElement(memo)));
}

MemoLook Look(const TMemo& memo)
{
    const val element = Element(memo);
    const val style = Style(element);
    const double border_x =
        Pixels(element, "border-left-width") + Pixels(element, "border-right-width");
    const double border_y =
        Pixels(element, "border-top-width") + Pixels(element, "border-bottom-width");
    MemoLook look;
    look.editable = !element["readOnly"].as<bool>() && !element["disabled"].as<bool>();
    look.wraps = style["whiteSpace"].as<std::string>() == "pre-wrap" &&
                 element.call<val>("getAttribute", std::string("wrap")).isNull();
    // A scroll bar takes room between the border and the content.
    look.scroll_bars =
        element["offsetWidth"].as<double>() - border_x - element["clientWidth"].as<double>() >
            0.5 ||
        element["offsetHeight"].as<double>() - border_y - element["clientHeight"].as<double>() >
            0.5;
    return look;
}

int RowsOfLastLine(const TMemo& memo)
{
    // The last line alone, in a copy of the memo's text box: its height in rows.
    const val element = Element(memo);
    const std::vector<std::string> lines = MemoLines(memo);
    const val style = Style(element);
    val copy = Document().call<val>("createElement", std::string("div"));
    val copy_style = copy["style"];
    for (const char* property : {"font", "whiteSpace", "overflowWrap", "wordBreak", "lineHeight",
                                 "letterSpacing", "tabSize"})
        copy_style.set(property, style[property]);
    const double content = element["clientWidth"].as<double>() - Pixels(element, "padding-left") -
                           Pixels(element, "padding-right");
    copy_style.set("width", std::to_string(content) + "px");
    copy_style.set("position", std::string("absolute"));
    copy_style.set("visibility", std::string("hidden"));
    Document()["body"].call<void>("append", copy);
    copy.set("textContent", std::string("x"));
    const double row = copy["offsetHeight"].as<double>();
    copy.set("textContent", lines.back());
    const double height = copy["offsetHeight"].as<double>();
    copy.call<void>("remove");
    return Round(height / row);
}

bool EndIsVisible(const TMemo& memo)
{
    const val element = Element(memo);
    return element["scrollTop"].as<double>() + element["clientHeight"].as<double>() + 1 >=
           element["scrollHeight"].as<double>();
}

// The page has no tooltips: a line's site shows in its lesson viewer.
bool ShowsTooltips()
{
    return false;
}

std::optional<std::string> Tooltip(const TMemo&, int)
{
    throw std::logic_error("the page shows no tooltips");
}

bool HasLessonViewer()
{
    return true;
}

std::optional<ViewedSite> ViewerSite(const TMemo& memo, int line)
{
    const val sites = val::module_property("lineSites")(Element(memo));
    if (sites.isNull())
        throw std::logic_error("the page knows the memo as no memo of the program's");
    const val site = sites.call<val>("siteOf", line);
    if (site.isNull())
        return std::nullopt;
    return ViewedSite{site["file"].as<std::string>(), site["line"].as<int>(),
                      site["button"].as<std::string>(), site["ordinal"].as<int>()};
}

std::pair<int, int> Selection(const TMemo& memo)
{
    const val element = Element(memo);
    return {element["selectionStart"].as<int>(), element["selectionEnd"].as<int>()};
}

void Select(TMemo& memo, int first, int last)
{
    FlushPendingLines();
    Element(memo).call<void>("setSelectionRange", first, last);
}

void Click(const TButton& button)
{
    PressAndClick(Element(button));
    ProcessEvents();
}

void QueueClick(const TButton& button)
{
    queued_clicks.push_back(Element(button));
}

void ProcessEvents()
{
    while (!queued_clicks.empty()) {
        const val button = queued_clicks.front();
        queued_clicks.pop_front();
        PressAndClick(button);
    }
    // What the backend left for a later task of the page, then the frame.
    RunLaterNow();
    Hooks().call<void>("paintNow");
}

void Focus(const TControl& control)
{
    Element(control).call<void>("focus");
}

std::string Focused()
{
    const val focus = Document()["activeElement"];
    if (focus.isNull() || focus.isUndefined())
        return {};
    return focus["id"].as<std::string>();
}

void Type(const std::string& text)
{
    // What typing does in a text box: the browser's insertion at the caret,
    // with its input events and its undo step.
    Command("insertText", text);
    ProcessEvents();
}

void Press(Key key)
{
    const val target = Document()["activeElement"];
    const bool memo = target["tagName"].as<std::string>() == "TEXTAREA";
    switch (key) {
    case Key::Tab:
        if (Dispatch(target, "Tab", false, false))
            MoveFocus(false);
        break;
    case Key::ShiftTab:
        if (Dispatch(target, "Tab", false, true))
            MoveFocus(true);
        break;
    case Key::Space:
        if (Dispatch(target, " ", false, false) && memo)
            Command("insertText", " ");
        break;
    case Key::Enter:
        if (Dispatch(target, "Enter", false, false) && memo)
            Command("insertText", "\n");
        break;
    case Key::End:
        if (Dispatch(target, "End", false, false) && memo) {
            const int caret = target["selectionEnd"].as<int>();
            const int line_end = target["value"].call<int>("indexOf", std::string("\n"), caret);
            const int at = line_end < 0 ? target["value"]["length"].as<int>() : line_end;
            target.call<void>("setSelectionRange", at, at);
        }
        break;
    case Key::CtrlEnd:
        if (Dispatch(target, "End", true, false) && memo) {
            FlushPendingLines();
            const int at = target["value"]["length"].as<int>();
            target.call<void>("setSelectionRange", at, at);
        }
        break;
    case Key::CtrlA:
        if (Dispatch(target, "a", true, false))
            Command("selectAll");
        break;
    case Key::CtrlZ:
        if (Dispatch(target, "z", true, false) && memo)
            Command("undo");
        break;
    case Key::CtrlY:
        if (Dispatch(target, "y", true, false) && memo)
            Command("redo");
        break;
    case Key::CtrlShiftZ:
        if (Dispatch(target, "Z", true, true) && memo)
            Command("redo");
        break;
    case Key::Delete:
        if (Dispatch(target, "Delete", false, false) && memo)
            Command("forwardDelete");
        break;
    }
    ProcessEvents();
}

SeenBox AnsweringErrorBoxes(const std::function<void()>& action)
{
    action();
    ProcessEvents();
    SeenBox seen;
    for (val box = Hooks().call<val>("box"); !box.isNull() && !box.isUndefined();
         box = Hooks().call<val>("box")) {
        ++seen.count;
        seen.text = box.call<val>("querySelector", std::string(".marrow-box-text"))["textContent"]
                        .as<std::string>();
        seen.error_icon =
            box["open"].as<bool>() &&
            !box.call<val>("querySelector", std::string(".marrow-error-icon[aria-label=\"Error\"]"))
                 .isNull();
        box.call<val>("querySelector", std::string(".marrow-ok")).call<void>("click");
        ProcessEvents();
    }
    return seen;
}

int RunProgram(const std::function<void()>& while_shown)
{
    int exit_code = -1;
    bool ended = false;
    RunWinMain([&](int code) {
        exit_code = code;
        ended = true;
    });
    // The browser's loop, played until the run has ended: the form is shown
    // at once, and its closing is an event of its own.
    bool called = false;
    for (int turn = 0; !ended && turn < 100; ++turn) {
        if (!called && Form1 != nullptr && Show(*Form1).visible) {
            called = true;
            while_shown();
        }
        ProcessEvents();
    }
    return exit_code;
}

void DestroyWindow(TControl& control)
{
    Hooks().call<void>("removeFromOutside", WebElement(control));
    ProcessEvents();
}

} // namespace driver
