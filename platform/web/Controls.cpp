#include "Backend.h"
#include "Page.h"
#include "Scaling.h"
#include "WebElement.h"
#include "Window.h"

#include <emscripten.h>

#include <map>
#include <utility>

namespace {

// The windows whose elements the page knows, by their numbers: a handful, in
// a tree as Pending's (a hash table of its own would cost the module 1 KB).
std::map<int, TControl::Window*>& Windows()
{
    static std::map<int, TControl::Window*> windows;
    return windows;
}

// What Later is to run, by the number the page calls back with.
std::map<int, std::function<void()>>& Pending()
{
    static std::map<int, std::function<void()>> pending;
    return pending;
}

} // namespace

// The page's calls into C++. No exception may reach the browser's event loop:
// whatever escapes is reported as a click's failure is.
extern "C" {

EMSCRIPTEN_KEEPALIVE void marrow_dispatch(int id, int event)
{
    const auto found = Windows().find(id);
    if (found == Windows().end())
        return;
    TControl::Window& window = *found->second;
    if (event == web::Removed) {
        window.id = 0;
        Windows().erase(found);
    }
    try {
        if (window.event)
            window.event(event);
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

EMSCRIPTEN_KEEPALIVE void marrow_run_later(int token)
{
    const auto found = Pending().find(token);
    if (found == Pending().end())
        return;
    const std::function<void()> action = std::move(found->second);
    Pending().erase(found);
    try {
        action();
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

} // extern "C"

namespace web {

void Attach(TControl::Window& window, Kind kind, const TControl::Window* parent)
{
    window.id = marrow_element_new(kind, parent != nullptr ? parent->id : 0);
    Windows()[window.id] = &window;
}

void Remove(TControl::Window& window)
{
    if (window.id == 0)
        return;
    Windows().erase(window.id);
    marrow_element_remove(std::exchange(window.id, 0));
}

void Later(std::function<void()> action)
{
    static int next = 0;
    const int token = ++next;
    Pending()[token] = std::move(action);
    marrow_later(token);
}

} // namespace web

void backend::DestroyWindow(Window* window) noexcept
{
    window->event = nullptr;
    web::Remove(*window);
    delete window;
}

void backend::SetBounds(TControl& control, int left, int top, int width, int height)
{
    const int id = control.Handle().id;
    if (id == 0)
        return;
    const int resolution = DesignResolution(control.Owner());
    const auto css = [resolution](int value) {
        return Scaled(value, web::css_resolution, resolution);
    };
    marrow_element_bounds(id, css(left), css(top), css(width), css(height));
}

void backend::SetName(TControl& control, const AnsiString& name)
{
    // The element's id: tools and tests find the control by it.
    if (const int id = control.Handle().id)
        marrow_element_name(id, name.c_str());
}

int WebElement(const TControl& control)
{
    return control.Handle().id;
}

void FlushPendingLines()
{
    marrow_memo_flush();
}

void RunLaterNow()
{
    while (!Pending().empty())
        marrow_run_later(Pending().begin()->first);
}
