/*
 * Takes an empty AnsiString to std::string and back, writing only the heading to the memo.
 */
#include "shell/runs/exercise_2c.h"

#include "conversion/conversions.h"
#include "shell/MarrowU.h"

#include <string>

void exercise_2c()
{
    Form1->Memo1->Lines->Add("2 c)");

    AnsiString text;
    const std::string copy = value_to_string(text);
    text = string_to_value<AnsiString>(copy);
}
