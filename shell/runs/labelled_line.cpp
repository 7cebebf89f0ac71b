#include "shell/runs/labelled_line.h"

#include "shell/MarrowU.h"

void add_labelled_line(const char* label, const std::string& value)
{
    Form1->Memo1->Lines->Add(AnsiString(label) + value.c_str());
}
