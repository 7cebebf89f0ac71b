/*
 * Reads three texts as bool without showing the results, then writes true and false as text under
 * a heading.
 */
#include "shell/runs/exercise_2b.h"

#include "conversion/conversions.h"
#include "shell/MarrowU.h"
#include "shell/runs/labelled_line.h"

void exercise_2b()
{
    Form1->Memo1->Lines->Add("2 b)");

    // One flag serves all three calls and is not examined between them.
    bool ok = false;
    [[maybe_unused]] const bool truth = string_to_bool("true", ok);
    [[maybe_unused]] const bool falsehood = string_to_bool("false", ok);
    [[maybe_unused]] const bool stutter = string_to_bool("tttrue", ok);

    add_labelled_line("true:    ", value_to_string(true));
    add_labelled_line("false:   ", value_to_string(false));
}
