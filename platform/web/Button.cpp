#include "StdCtrls.h"

#include "Page.h"
#include "Window.h"

namespace {

std::unique_ptr<TControl::Window> NewButtonWindow(const TControl::Window* parent)
{
    auto window = std::make_unique<TControl::Window>();
    web::Attach(*window, web::ButtonKind, parent);
    return window;
}

} // namespace

TButton::TButton(TComponent* AOwner) : TControl(AOwner, NewButtonWindow(ParentWindow(AOwner)))
{
    // By mouse, Space or Enter: the page's click event.
    Handle().event = [this](int event) {
        if (event == web::Clicked)
            Click();
    };
}

void TButton::SetCaption(const AnsiString& Caption)
{
    if (const int id = Handle().id)
        marrow_element_text(id, Caption.c_str());
}
