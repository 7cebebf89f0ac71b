#pragma once

// The form tests' fixture with the program's form and the Windows API.
#include "program_and_system.h"

#include "form/form_fixture.h"

#include <optional>
#include <string>

// The memo's tooltip while one shows: its text as the tooltip has it (CR LF
// between lines). Defined with the driver.
std::optional<std::wstring> ShownTooltip(HWND memo);
