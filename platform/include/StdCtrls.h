#pragma once

#include "Controls.h"

#include <memory>

class MemoLines;

// A multi-line text box. Class defaults: editable, lines wrap at its width,
// no scroll bars.
class TMemo : public TControl
{
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    // Replaces the whole text; line breaks in it separate lines.
    void SetText(const AnsiString& Text);
    // The background; the class default is clWindow.
    void SetColor(TColor Color);

    TStrings* Lines;

private:
    std::unique_ptr<MemoLines> lines_;
};

// A push button; a click calls OnClick with the button as sender.
class TButton : public TControl
{
public:
    explicit TButton(TComponent* AOwner);

    void SetCaption(const AnsiString& Caption);

    TNotifyEvent OnClick;

    // Runs OnClick as a click does, including the reporting of an exception
    // that escapes it.
    void Click();
};
