/*
 * Runs the bool and empty-string conversions and writes headings and results to Form1's memo. The
 * runs share no state but that memo, so the order of the calls is the order of the lines.
 */
#include "shell/runs/boolean_runs.h"

#include "conversion/conversions.h"
#include "shell/MarrowU.h"
#include "shell/runs/labelled_line.h"

#include <boost/lexical_cast.hpp>

void exercise_2b()
{
    Form1->Memo1->Lines->Add("2 b)");

    bool ok = false;
    [[maybe_unused]] const bool truth = string_to_bool("true", ok);
    [[maybe_unused]] const bool falsehood = string_to_bool("false", ok);
    // A text that is no exact bool word; its result, like the two before it, is not shown.
    [[maybe_unused]] const bool stutter = string_to_bool("tttrue", ok);

    add_labelled_line("true:    ", value_to_string(true));
    add_labelled_line("false:   ", value_to_string(false));
}

void exercise_2c()
{
    Form1->Memo1->Lines->Add("2 c)");

    AnsiString text;
    const std::string copy = value_to_string(text);
    text = string_to_value<AnsiString>(copy);
}

void exercise_2b_lexical_cast()
{
    Form1->Memo1->Lines->Add("2 b)");

    const bool truth = true;
    // lexical_cast writes a bool as a digit, so this line ends in 1 and the next one in 0, not in
    // words.
    add_labelled_line("true:    ", boost::lexical_cast<std::string>(truth));
    const bool falsehood = false;
    add_labelled_line("false:   ", boost::lexical_cast<std::string>(falsehood));
}
