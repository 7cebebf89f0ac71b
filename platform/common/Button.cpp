#include "StdCtrls.h"

#include "Forms.h"

void TButton::Click()
{
    // No exception may reach the toolkit's event loop or cross a window
    // procedure: a click's failure is reported, and the loop goes on.
    try {
        if (OnClick)
            OnClick(this);
    } catch (...) {
        Application->HandleException(this);
    }
}
