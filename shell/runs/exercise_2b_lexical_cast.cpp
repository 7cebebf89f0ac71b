/*
 * Writes a heading and both bool values as lexical_cast renders them: true gives 1 and false gives
 * 0.
 */
#include "shell/runs/exercise_2b_lexical_cast.h"

#include "shell/MarrowU.h"
#include "shell/runs/labelled_line.h"

#include <boost/lexical_cast.hpp>

#include <string>

void exercise_2b_lexical_cast()
{
    Form1->Memo1->Lines->Add("2 b)");

    const bool truth = true;
    add_labelled_line("true:    ", boost::lexical_cast<std::string>(truth));
    const bool falsehood = false;
    add_labelled_line("false:   ", boost::lexical_cast<std::string>(falsehood));
}
