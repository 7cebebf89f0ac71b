#pragma once

// The functions that each backend provides to the backend-neutral part of the
// layer, besides the members of the interface's classes that README.md here
// lists. Only the layer includes this header.
#include "Forms.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// A resource that the build embedded in the executable.
std::optional<std::string_view> FindEmbeddedResource(const std::string& name);

// Makes the picture the icon of every window of the application; a picture the
// toolkit cannot read leaves the platform's default icon.
void SetApplicationIcon(std::string_view picture);

// Shows the form, and calls closed once when it has closed: by the user, the
// session, a termination request, Close, or its destruction. A backend with an
// event loop of its own runs it until then and returns after closed; one whose
// platform runs the loop (a browser page) returns at once, and calls closed
// later from an event of its own, never from inside a destructor.
void Run(TForm& form, std::function<void()> closed);

// A modal message box with the error icon, the text and one OK button. It
// blocks until answered where the platform can block; elsewhere it returns at
// once and the box stays over the page until answered.
void ShowErrorBox(TForm* owner, const AnsiString& text);

} // namespace backend
