#include "Forms.h"

#include "Page.h"
#include "Scaling.h"
#include "Window.h"

#include <utility>

namespace {

std::unique_ptr<TControl::Window> NewFormWindow()
{
    auto window = std::make_unique<web::FormWindow>();
    web::Attach(*window, web::FormKind, nullptr);
    return window;
}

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

TForm::TForm(TComponent* AOwner) : TControl(AOwner, NewFormWindow())
{
    Handle().event = [this](int event) {
        if (event == web::CloseBox)
            Close();
        if (event == web::Removed)
            Closed(web::WindowOf(*this));
    };
}

void TForm::Show()
{
    if (const int id = Id(*this))
        marrow_form_show(id, 1);
}

void TForm::Close()
{
    // Hidden, not removed: the form owns its element until it goes.
    if (const int id = Id(*this))
        marrow_form_show(id, 0);
    Closed(web::WindowOf(*this));
}

void TForm::SetCaption(const AnsiString& Caption)
{
    if (const int id = Id(*this))
        marrow_element_text(id, Caption.c_str());
}

void TForm::SetPosition(int ALeft, int ATop)
{
    if (const int id = Id(*this))
        marrow_form_position(id, Scaled(ALeft, web::css_resolution, PixelsPerInch),
                             Scaled(ATop, web::css_resolution, PixelsPerInch));
}

void TForm::SetClientSize(int AClientWidth, int AClientHeight)
{
    if (const int id = Id(*this))
        marrow_form_client_size(id, Scaled(AClientWidth, web::css_resolution, PixelsPerInch),
                                Scaled(AClientHeight, web::css_resolution, PixelsPerInch));
}

void TForm::SetColor(TColor Color)
{
    if (const int id = Id(*this))
        marrow_form_color(id, Color == clBtnFace ? 0 : 1);
}

void TForm::SetFont(const AnsiString& Name, int Height)
{
    const int id = Id(*this);
    if (id == 0)
        return;
    // A negative height is the character's without internal leading: CSS's
    // font size. A positive one is the whole cell, which the page turns into
    // a font size by the font's own proportions.
    const double size = Height == 0 ? 0.0
                                    : static_cast<double>(Height < 0 ? -Height : Height) *
                                          web::css_resolution / PixelsPerInch;
    marrow_form_font(id, Name.c_str(), size, Height > 0 ? 1 : 0);
}

void TForm::SetTabOrder(const std::vector<TControl*>& Controls)
{
    std::vector<int> ids;
    for (const TControl* control : Controls)
        if (control->Handle().id != 0)
            ids.push_back(control->Handle().id);
    if (const int id = Id(*this))
        marrow_form_tab_order(id, ids.data(), static_cast<int>(ids.size()));
}
