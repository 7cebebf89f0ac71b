/*
 * Writes one int to the memo, in a form that for_each_element can call.
 */
#include "shell/runs/print_int.h"

#include "shell/MarrowU.h"

void print_int(int value)
{
    Form1->Memo1->Lines->Add(IntToStr(value));
}
