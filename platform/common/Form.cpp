/*
 * Passes a form's operations on to the backend, which does the toolkit's part.
 */
#include "Forms.h"

#include "Backend.h"

// The window is made as an argument of the base class's constructor, before any part of the form
// is constructed, so the backend may keep the reference but not use it yet.
TForm::TForm(TComponent* AOwner) : TControl(AOwner, backend::NewFormWindow(*this)) {}

void TForm::Show()
{
    backend::Show(*this);
}

void TForm::Close()
{
    backend::Close(*this);
}

void TForm::SetCaption(const AnsiString& Caption)
{
    backend::SetCaption(*this, Caption);
}

void TForm::SetPosition(int ALeft, int ATop)
{
    backend::SetPosition(*this, ALeft, ATop);
}

void TForm::SetClientSize(int AClientWidth, int AClientHeight)
{
    backend::SetClientSize(*this, AClientWidth, AClientHeight);
}

void TForm::SetColor(TColor Color)
{
    backend::SetColor(*this, Color);
}

void TForm::SetFont(const AnsiString& Name, int Height)
{
    backend::SetFont(*this, Name, Height);
}

void TForm::SetTabOrder(const std::vector<TControl*>& Controls)
{
    backend::SetTabOrder(*this, Controls);
}
