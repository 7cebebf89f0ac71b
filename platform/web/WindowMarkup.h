#pragma once

#include <string>
#include <string_view>

// The one writer of the page's window markup: the elements that the page's
// script takes over (page/elements.js), written by the build into the site's
// page (build/form_markup.cpp) and, in the form tests' pages, which have none
// beforehand, at run time (testing/written_markup.cpp). Each attributes
// argument goes into its element's opening tag as it is: blank-separated,
// its values escaped (Escaped).
namespace web {

std::string Escaped(std::string_view text);

// A form's window: its frame, the title bar (icon, caption, close box) and
// the client area holding the controls' markup.
std::string WindowMarkup(std::string_view frame_attributes, std::string_view caption_attributes,
                         std::string_view caption, std::string_view client_attributes,
                         std::string_view controls);
std::string MemoMarkup(std::string_view attributes, std::string_view text);
std::string ButtonMarkup(std::string_view attributes, std::string_view text);

} // namespace web
