// The real program with one thing more, for the end-to-end session: the page
// can make Button_1_4's handler throw, as the form tests' handlers do, to see
// the error box of a click's exception.
#include "shell/MarrowU.h"

#include <emscripten.h>

#include <stdexcept>

extern "C" EMSCRIPTEN_KEEPALIVE void marrow_test_throwing_button_1_4(int kind)
{
    if (Form1 == nullptr)
        return;
    Form1->Button_1_4->OnClick = [kind](TObject*) {
        Form1->Memo1->Lines->Add("before");
        if (kind == 0)
            throw Exception("Something failed \xe2\x82\xac");
        if (kind == 1)
            throw std::runtime_error("bad value 17");
        throw 42;
    };
}
