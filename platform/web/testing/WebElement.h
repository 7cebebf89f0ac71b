#pragma once

#include "Controls.h"

// The element behind a control, for code that drives the browser backend's
// page directly (its tests): the number under which the page knows it
// (element(id) of marrow_testing.js's hooks), 0 once the element is gone.
int WebElement(const TControl& control);

// Puts the memos' lines that are held back for the next frame into the page
// now, as a read of the page by the user would.
void FlushPendingLines();

// Runs now what the backend left for a later task of the page (a closed
// form's end), as the browser's event loop would.
void RunLaterNow();
