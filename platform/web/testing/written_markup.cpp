// The form tests' pages have no markup written beforehand: their forms come
// and go in one page, many of them and from several definitions (and broken
// ones), which no page written at build time could hold. There the page's
// script asks here for each new element's markup, from the one writer of its
// shape, and takes it over as the site's page takes over what the build
// wrote (testing/marrow_testing.js).
#include "PageNumbers.h"
#include "WindowMarkup.h"

#include <emscripten.h>

#include <string>

extern "C" EMSCRIPTEN_KEEPALIVE const char* marrow_testing_markup(int kind)
{
    static std::string markup;
    markup = kind == web::FormKind   ? web::WindowMarkup("", "", "", "", "")
             : kind == web::MemoKind ? web::MemoMarkup("", "")
                                     : web::ButtonMarkup("", "");
    return markup.c_str();
}
