#include "Backend.h"
#include "Scaling.h"
#include "Window.h"

#include <algorithm>

namespace {

int ToolkitPixels(const TForm& form, int value)
{
    return Scaled(value, null::toolkit_resolution, form.PixelsPerInch);
}

} // namespace

backend::WindowPtr backend::NewFormWindow(TForm&)
{
    return null::NewWindow(null::New(null::Kind::Form, nullptr));
}

void backend::Show(TForm& form)
{
    if (null::Widget* window = form.Handle().widget)
        null::Show(*window);
}

void backend::Close(TForm& form)
{
    if (null::Widget* window = form.Handle().widget)
        null::Close(*window);
}

void backend::SetCaption(TForm& form, const AnsiString& caption)
{
    if (null::Widget* window = form.Handle().widget)
        window->text = caption.c_str();
}

void backend::SetPosition(TForm& form, int left, int top)
{
    if (null::Widget* window = form.Handle().widget) {
        window->bounds.left = ToolkitPixels(form, left);
        window->bounds.top = ToolkitPixels(form, top);
    }
}

void backend::SetClientSize(TForm& form, int width, int height)
{
    if (null::Widget* window = form.Handle().widget) {
        window->bounds.width = ToolkitPixels(form, width);
        window->bounds.height = ToolkitPixels(form, height);
    }
}

void backend::SetColor(TForm& form, TColor color)
{
    if (null::Widget* window = form.Handle().widget)
        window->button_face = color == clBtnFace;
}

void backend::SetFont(TForm& form, const AnsiString& name, int height)
{
    null::Widget* window = form.Handle().widget;
    if (window == nullptr)
        return;
    if (!name.IsEmpty())
        window->font = name.c_str();
    // The toolkit's fonts have an internal leading of a fifth of the cell: a
    // positive height, the whole cell, keeps four fifths of it.
    if (height < 0)
        window->font_height = std::max(1, ToolkitPixels(form, -height));
    if (height > 0)
        window->font_height = std::max(1, ToolkitPixels(form, height) * 4 / 5);
}

void backend::SetTabOrder(TForm& form, const std::vector<TControl*>& controls)
{
    null::Widget* window = form.Handle().widget;
    if (window == nullptr)
        return;
    window->tab_order.clear();
    for (const TControl* control : controls)
        if (null::Widget* widget = control->Handle().widget)
            window->tab_order.push_back(widget);
}

// The loop: the queue drained until the form closes. With nothing left to
// handle there is nobody to make more, so the session ends, as it does when
// the user logs out: the form closes.
void backend::Run(TForm& form, std::function<void()> closed)
{
    null::Widget* window = form.Handle().widget;
    if (window == nullptr) {
        closed();
        return;
    }
    bool open = true;
    window->closed = [&open] { open = false; };
    form.Show();
    while (open && null::ProcessOne()) {
    }
    if (open)
        form.Close();
    if (window = form.Handle().widget; window != nullptr)
        window->closed = nullptr;
    closed();
}
