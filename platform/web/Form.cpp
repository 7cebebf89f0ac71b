#include "Backend.h"
#include "Page.h"
#include "Scaling.h"
#include "Window.h"

#include <utility>

namespace {

int Id(const TForm& form)
{
    return form.Handle().id;
}

// Tells whoever waits for the form to close, once, from an event of the
// page's own: the form may be closed by its own button's handler, which must
// not see its form destroyed under it.
void Closed(web::FormWindow& window)
{
    if (auto closed = std::exchange(window.closed, nullptr))
        web::Later(std::move(closed));
}

} // namespace

namespace web {

FormWindow::~FormWindow()
{
    Closed(*this);
}

FormWindow& WindowOf(const TForm& form)
{
    // Every form's window is made by NewFormWindow.
    return static_cast<FormWindow&>(form.Handle());
}

} // namespace web

backend::WindowPtr backend::NewFormWindow(TForm& form)
{
    auto* made = new web::FormWindow;
    WindowPtr window(made);
    web::Attach(*made, web::FormKind, nullptr);
    made->event = [&form, made](int event) {
        if (event == web::CloseBox)
            form.Close();
        if (event == web::Removed)
            Closed(*made);
    };
    return window;
}

void backend::Show(TForm& form)
{
    if (const int id = Id(form))
        marrow_form_show(id, 1);
}

void backend::Close(TForm& form)
{
    // Hidden, not removed: the form owns its element until it goes.
    if (const int id = Id(form))
        marrow_form_show(id, 0);
    Closed(web::WindowOf(form));
}

void backend::SetCaption(TForm& form, const AnsiString& caption)
{
    if (const int id = Id(form))
        marrow_element_text(id, caption.c_str());
}

void backend::SetPosition(TForm& form, int left, int top)
{
    if (const int id = Id(form))
        marrow_form_position(id, Scaled(left, web::css_resolution, form.PixelsPerInch),
                             Scaled(top, web::css_resolution, form.PixelsPerInch));
}

void backend::SetClientSize(TForm& form, int width, int height)
{
    if (const int id = Id(form))
        marrow_form_client_size(id, Scaled(width, web::css_resolution, form.PixelsPerInch),
                                Scaled(height, web::css_resolution, form.PixelsPerInch));
}

void backend::SetColor(TForm& form, TColor color)
{
    if (const int id = Id(form))
        marrow_element_color(id, color == clBtnFace ? "ButtonFace" : "Canvas");
}

void backend::SetFont(TForm& form, const AnsiString& name, int height)
{
    const int id = Id(form);
    if (id == 0)
        return;
    // A negative height is the character's without internal leading: CSS's
    // font size. A positive one is the whole cell, which the page turns into
    // a font size by the font's own proportions.
    const double size = height == 0 ? 0.0
                                    : static_cast<double>(height < 0 ? -height : height) *
                                          web::css_resolution / form.PixelsPerInch;
    marrow_form_font(id, name.c_str(), size, height > 0 ? 1 : 0);
}

void backend::SetTabOrder(TForm& form, const std::vector<TControl*>& controls)
{
    std::vector<int> ids;
    for (const TControl* control : controls)
        if (control->Handle().id != 0)
            ids.push_back(control->Handle().id);
    if (const int id = Id(form))
        marrow_form_tab_order(id, ids.data(), static_cast<int>(ids.size()));
}
