#include "StdCtrls.h"

#include "Backend.h"
#include "CodeSites.h"
#include "Forms.h"

TButton::TButton(TComponent* AOwner)
    : TControl(AOwner, backend::NewButtonWindow(ParentWindow(AOwner), [this] { Click(); }))
{
}

void TButton::SetCaption(const AnsiString& Caption)
{
    backend::SetCaption(*this, Caption);
}

void TButton::Click()
{
    // No exception may reach the toolkit's event loop or cross a window
    // procedure: a click's failure is reported, and the loop goes on.
    try {
        // The lines the handler appends are this click's (CodeSite::button).
        const ClickScope click(Name().c_str());
        if (OnClick)
            OnClick(this);
    } catch (...) {
        Application->HandleException(this);
    }
}
