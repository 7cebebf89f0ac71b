// The members of the interface's classes are defined here, in common/, once
// for every backend; what touches the toolkit they pass to the backend
// (Backend.h). So also for Form.cpp, Memo.cpp and Button.cpp.
#include "Controls.h"

#include "Backend.h"
#include "Forms.h"

void TControl::WindowDeleter::operator()(Window* window) const noexcept
{
    backend::DestroyWindow(window);
}

TControl::TControl(TComponent* AOwner, WindowPtr window)
    : TComponent(AOwner), window_(std::move(window))
{
}

TControl::~TControl()
{
    // The controls inside this one go first, each with its own window; then
    // this one's window, so that no window outlives its control.
    DestroyComponents();
    window_.reset();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    backend::SetBounds(*this, ALeft, ATop, AWidth, AHeight);
}

void TControl::SetName(const AnsiString& NewName)
{
    TComponent::SetName(NewName);
    backend::SetName(*this, NewName);
}

TControl::Window* TControl::ParentWindow(TComponent* owner)
{
    auto* control = dynamic_cast<TControl*>(owner);
    return control != nullptr ? &control->Handle() : nullptr;
}

int DesignResolution(const TComponent* owner)
{
    const auto* form = dynamic_cast<const TForm*>(owner);
    return form != nullptr ? form->PixelsPerInch : 96;
}
