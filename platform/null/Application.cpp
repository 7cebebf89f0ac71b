// The application object's work that needs the toolkit: the icon and the
// error box. The resources are in the layer's shared table
// (EmbeddedResources.cpp).
#include "Backend.h"
#include "Window.h"

// A toolkit without pictures shows no icon.
void backend::SetApplicationIcon(std::string_view) {}

void backend::ShowErrorBox(TForm*, const AnsiString& text)
{
    null::ShowMessageBox(null::Icon::Error, text.c_str());
}
