#pragma once

// What each backend provides to the backend-neutral part of the layer. Only
// the layer includes this header.
#include "Forms.h"

#include <optional>
#include <string>
#include <string_view>

namespace backend {

// A resource that the build embedded in the executable.
std::optional<std::string_view> FindEmbeddedResource(const std::string& name);

// Makes the picture the icon of every window of the application; a picture the
// toolkit cannot read leaves the platform's default icon.
void SetApplicationIcon(std::string_view picture);

// Shows the form and processes events until it is closed, by the user, the
// session or a termination request.
void RunUntilClosed(TForm& form);

// A modal message box with the error icon and one OK button.
void ShowErrorBox(TForm* owner, const AnsiString& text);

} // namespace backend
