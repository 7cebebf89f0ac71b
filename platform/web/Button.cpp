/*
 * Makes a button as an element of the page that runs the caller's callback on a click, and sets
 * its caption unless its id is 0, meaning no element.
 */
#include "Backend.h"
#include "Page.h"
#include "Window.h"

backend::WindowPtr backend::NewButtonWindow(Window* parent, std::function<void()> clicked)
{
    WindowPtr window(new Window);
    web::Attach(*window, web::ButtonKind, parent);
    // By mouse, Space or Enter: the page's click event.
    window->event = [clicked = std::move(clicked)](int event) {
        if (event == web::Clicked)
            clicked();
    };
    return window;
}

void backend::SetCaption(TButton& button, const AnsiString& caption)
{
    if (const int id = button.Handle().id)
        marrow_element_text(id, caption.c_str());
}
