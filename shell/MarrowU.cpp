/*
 * Connects the form's four buttons to the exercise runs and lists, by name, the members that the
 * form definition refers to. A click handler ignores its sender and calls its runs one after the
 * other. The runs take no arguments and write through the global Form1, so Form1 and its Memo1
 * must be set before a click is handled.
 */
#include "shell/MarrowU.h"

#include "shell/runs/exercise_2a.h"
#include "shell/runs/exercise_2a_lexical_cast.h"
#include "shell/runs/exercise_2b.h"
#include "shell/runs/exercise_2b_lexical_cast.h"
#include "shell/runs/exercise_2c.h"
#include "shell/runs/maximum_and_for_each_run.h"
#include "shell/runs/relational_operators_run.h"
#include "shell/runs/selection_sort_run.h"

TForm1* Form1;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

void TForm1::Button_1_1Click(TObject*)
{
    selection_sort_run();
}

void TForm1::Button_1_2Click(TObject*)
{
    // The program's own conversions, then the lexical-cast ones, "2 b)" before
    // the "2 a)" values: the order in which the memo has always shown them.
    exercise_2a();
    exercise_2b();
    exercise_2c();
    exercise_2b_lexical_cast();
    exercise_2a_lexical_cast();
}

void TForm1::Button_1_3Click(TObject*)
{
    maximum_and_for_each_run();
}

void TForm1::Button_1_4Click(TObject*)
{
    relational_operators_run();
}

// The pointer selects this overload by its type and is not read, so null will do.
const Published<TForm1>& published(const TForm1*)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Published<TForm1> members{
        "TForm1",
        {
            {"Memo1", &TForm1::Memo1},
            {"Button_1_1", &TForm1::Button_1_1},
            {"Button_1_2", &TForm1::Button_1_2},
            {"Button_1_3", &TForm1::Button_1_3},
            {"Button_1_4", &TForm1::Button_1_4},
        },
        {
            {"Button_1_1Click", &TForm1::Button_1_1Click},
            {"Button_1_2Click", &TForm1::Button_1_2Click},
            {"Button_1_3Click", &TForm1::Button_1_3Click},
            {"Button_1_4Click", &TForm1::Button_1_4Click},
        },
    };
    return members;
}
