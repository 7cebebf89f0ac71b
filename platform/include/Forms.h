#pragma once

#include "Controls.h"
#include "Published.h"
#include "SysUtils.h"

#include <memory>
#include <vector>

class TForm : public TControl
{
public:
    explicit TForm(TComponent* AOwner);

    void Show();
    // Closes the window as its close box does.
    void Close();

    void SetCaption(const AnsiString& Caption);
    // The window's place on the screen and the size of its client area.
    void SetPosition(int ALeft, int ATop);
    void SetClientSize(int AClientWidth, int AClientHeight);
    void SetColor(TColor Color);
    // Height in pixels at PixelsPerInch: negative, the character without its
    // internal leading; positive, the whole cell. Every backend keeps both.
    void SetFont(const AnsiString& Name, int Height);
    // The order in which Tab moves the focus through the form's controls.
    void SetTabOrder(const std::vector<TControl*>& Controls);

    // The resolution at which the definition gives sizes and positions.
    int PixelsPerInch = 96;
};

class TApplication : public TComponent
{
public:
    TApplication();

    void Initialize();

    // Constructs a Form, builds it from its form definition (the resource named
    // like the class, in capitals), stores it in *Reference and makes the first
    // form the main form. The definition is found through published(Form*),
    // declared beside the form class (Program.h).
    template <PublishedForm Form> void CreateForm(Form** Reference);

    // Shows the main form and processes events until it is closed.
    void Run();

    // Reports an exception to the user in an error message box.
    void ShowException(Exception* E);

    // Reports the exception being handled, whatever its type; call it only
    // inside a catch block. Never throws.
    void HandleException(TObject* Sender) noexcept;

    TForm* MainForm() const { return main_form_; }

    // True once an exception has been reported other than by the handling of
    // an event (a start that failed): the program could not do its job.
    bool Failed() const { return failed_; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void LoadForm(TForm& form, const PublishedMembers& members);

    TForm* main_form_ = nullptr;
    bool handling_event_ = false;
    bool failed_ = false;
};

extern TApplication* Application;

template <PublishedForm Form> void TApplication::CreateForm(Form** Reference)
{
    std::unique_ptr<Form> form(new Form(this));
    LoadForm(*form, published(static_cast<const Form*>(nullptr)));
    *Reference = form.get();
    if (main_form_ == nullptr)
        main_form_ = form.get();
    form.release();
}
