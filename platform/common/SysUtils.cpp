/*
 * Formats an int as decimal text, with a minus if negative.
 */
#include "SysUtils.h"

#include <string>

AnsiString IntToStr(int value)
{
    return AnsiString(std::to_string(value).c_str());
}
