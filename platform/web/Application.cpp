// The application object's work that needs the page: the icon, the run of
// the main form in the browser's own event loop, and the error box.
#include "Backend.h"
#include "Page.h"
#include "Window.h"

namespace backend {

void SetApplicationIcon(std::string_view picture)
{
    // The page's icon; one the browser cannot read leaves its default.
    marrow_icon(reinterpret_cast<const unsigned char*>(picture.data()),
                static_cast<int>(picture.size()));
}

void Run(TForm& form, std::function<void()> closed)
{
    // The browser runs the loop: the form is shown, and this returns at once.
    web::FormWindow& window = web::WindowOf(form);
    if (window.id == 0) {
        web::Later(std::move(closed));
        return;
    }
    window.closed = std::move(closed);
    form.Show();
}

void ShowErrorBox(TForm*, const AnsiString& text)
{
    // The box is modal over the whole page; the next waits until it is
    // answered.
    marrow_error_box(text.c_str());
}

} // namespace backend
