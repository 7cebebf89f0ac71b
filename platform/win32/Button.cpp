#include "StdCtrls.h"

#include "SysUtils.h"
#include "Window.h"

#include <windows.h>

namespace {

std::unique_ptr<TControl::Window> NewButtonWindow(TControl::Window* parent)
{
    auto window = std::make_unique<TControl::Window>();
    HWND button = win32::NewChild(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, parent);
    if (button == nullptr)
        win32::ThrowSystemError("The button's window cannot be made");
    win32::Attach(*window, button);
    return window;
}

} // namespace

TButton::TButton(TComponent* AOwner) : TControl(AOwner, NewButtonWindow(ParentWindow(AOwner)))
{
    Handle().command = [this](unsigned code) {
        if (code == BN_CLICKED)
            Click();
    };
}

void TButton::SetCaption(const AnsiString& Caption)
{
    if (HWND button = Handle().hwnd)
        SetWindowTextW(button, win32::Wide(Caption.c_str()).c_str());
}
