#pragma once

// The browser backend's window of a control: an element of the page, known to
// the C++ side by a number that the JavaScript side (page/elements.js) maps
// to the element. Only the backend includes this header.
#include "Forms.h"
#include "PageNumbers.h" // web::Kind, web::Event: written by the build for page/ too

#include <functional>
#include <string>

struct TControl::Window
{
    Window() = default;
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // 0 once the element is gone, also when it was removed from outside: a
    // number the page no longer knows is never used.
    int id = 0;
    // What the user did to the element (an Event).
    std::function<void(int event)> event;
};

namespace web {

// A new element of kind inside parent's (null: not placed yet), known to the
// page as the returned window's id; it tells window about the user's events.
void Attach(TControl::Window& window, Kind kind, const TControl::Window* parent);
// Removes the element; the window's id becomes 0.
void Remove(TControl::Window& window);

// The window of a form, with what only a form has.
struct FormWindow final : TControl::Window
{
    ~FormWindow() override; // a form destroyed while shown has closed too

    std::function<void()> closed; // the close box, Close or its end closed it
};

FormWindow& WindowOf(const TForm& form);

// Runs action from an event of the page's own, soon, outside every C++ call.
void Later(std::function<void()> action);

// Pixels of the definition (at the form's PixelsPerInch) as CSS pixels, which
// are 96 to the inch.
constexpr int css_resolution = 96;

} // namespace web
