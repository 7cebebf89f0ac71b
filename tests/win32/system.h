#pragma once

// The form tests' fixture with the program's form and the Windows API.
#include "program_and_system.h"

#include "form/form_fixture.h"
