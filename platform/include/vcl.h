#pragma once

// Everything of the class library that a program uses.
#include "AnsiString.h"
#include "Classes.h"
#include "Controls.h"
#include "Forms.h"
#include "Program.h"
#include "StdCtrls.h"
#include "SysUtils.h"
