#include "StdCtrls.h"

#include "Backend.h"
#include "MemoLines.h"

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner, backend::NewMemoWindow(ParentWindow(AOwner)))
{
    lines_ = backend::NewMemoLines(Handle());
    Lines = lines_.get();
}

// The lines go before the window (~TControl), as NewMemoLines promises.
TMemo::~TMemo() = default;

void TMemo::SetText(const AnsiString& Text)
{
    lines_->SetText(Text.c_str());
}

void TMemo::SetColor(TColor Color)
{
    backend::SetColor(*this, Color);
}
