/*
 * Converts seven values to text and shows them, then reads six texts back into typed variables.
 * The values read are not shown, so after the seven lines the memo gains only the messages of
 * conversions that failed.
 */
#include "shell/runs/exercise_2a.h"

#include "conversion/conversions.h"
#include "generic/Bruch.h"
#include "shell/MarrowU.h"
#include "shell/runs/labelled_line.h"

namespace {

// One guarded step: a failed conversion appends its message and the run goes on.
template <class T> void read_value(const std::string& text, T& value)
{
    try {
        // The assignment happens only if the conversion returns: after a throw, value keeps what
        // it held, so eins stays 0. An exception not derived from std::exception leaves the run.
        value = string_to_value<T>(text);
    } catch (const std::exception& error) {
        Form1->Memo1->Lines->Add(error.what());
    }
}

} // namespace

void exercise_2a()
{
    Form1->Memo1->Lines->Add("2 a)");

    add_labelled_line("17:      ", value_to_string(17));
    add_labelled_line("1/2:     ", value_to_string(Bruch{1, 2}));
    add_labelled_line("3/4:     ", value_to_string(Bruch{3, 4}));
    add_labelled_line("1.2345:  ", value_to_string(1.2345));
    add_labelled_line("true:    ", value_to_string(true));
    add_labelled_line("false:   ", value_to_string(false));
    add_labelled_line("hello w: ", value_to_string("hello w"));

    Bruch half{}, three_quarters{}, einhalb{};
    int one{}, eins{};
    double two_point_three{};
    read_value("1/2", half);
    read_value("3/4", three_quarters);
    read_value("einhalb", einhalb);
    read_value("1", one);
    read_value("2.3", two_point_three);
    read_value("eins", eins);
}
