#pragma once

#include "shell/MarrowU.h"

// A second form class for the shared cases: TForm1's controls and handlers,
// so that the program's runs write to its memo, built from a definition of its
// own (TestForm2.ui, the resource TTESTFORM2) that differs from TFORM1 in
// everything that a backend must follow: 120 pixels to the inch, a tab order
// that is not the order of creation, a memo in a colour other than the form's,
// a font height that gives the whole cell, a button partly left of the form.
class TTestForm2 : public TForm1
{
public:
    using TForm1::TForm1;
};

// TForm1's field as a member of the derived class, which Published takes.
template <class Control> Control* TTestForm2::*FieldOfTestForm2(Control* TForm1::*member)
{
    return member;
}

inline const Published<TTestForm2>& published(const TTestForm2*)
{
    using Form = TTestForm2;
    static const Published<Form> members{"TTestForm2",
                                         {{"Memo1", FieldOfTestForm2(&Form::Memo1)},
                                          {"Button_1_1", FieldOfTestForm2(&Form::Button_1_1)},
                                          {"Button_1_2", FieldOfTestForm2(&Form::Button_1_2)},
                                          {"Button_1_3", FieldOfTestForm2(&Form::Button_1_3)},
                                          {"Button_1_4", FieldOfTestForm2(&Form::Button_1_4)}},
                                         {{"Button_1_1Click", &Form::Button_1_1Click},
                                          {"Button_1_2Click", &Form::Button_1_2Click},
                                          {"Button_1_3Click", &Form::Button_1_3Click},
                                          {"Button_1_4Click", &Form::Button_1_4Click}}};
    return members;
}
