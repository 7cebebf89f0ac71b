/*
 * Declares the form whose buttons start the runs and whose memo takes their output.
 */
#pragma once

#include <vcl.h>

class TForm1 : public TForm
{
public:
    TMemo* Memo1 = nullptr;
    TButton* Button_1_1 = nullptr;
    TButton* Button_1_2 = nullptr;
    TButton* Button_1_3 = nullptr;
    TButton* Button_1_4 = nullptr;

    void Button_1_1Click(TObject* Sender);
    void Button_1_2Click(TObject* Sender);
    void Button_1_3Click(TObject* Sender);
    void Button_1_4Click(TObject* Sender);

    explicit TForm1(TComponent* Owner);
};

// Starts null. WinMain hands its address to CreateForm, and no run may be called before it is set.
extern TForm1* Form1;

// The members of TForm1 that its form definition TFORM1 names.
const Published<TForm1>& published(const TForm1*);
