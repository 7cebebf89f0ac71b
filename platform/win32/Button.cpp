/*
 * Makes a push button as a child window and passes its clicks to the caller's function, which the
 * window object keeps.
 */
#include "Backend.h"
#include "SysUtils.h"
#include "Window.h"

#include <windows.h>

backend::WindowPtr backend::NewButtonWindow(Window* parent, std::function<void()> clicked)
{
    WindowPtr window(new Window);
    HWND button = win32::NewChild(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, parent);
    if (button == nullptr)
        win32::ThrowSystemError("The button's window cannot be made");
    // Reached only with a real handle: a failed creation has thrown before.
    win32::Attach(*window, button);
    window->command = [clicked = std::move(clicked)](unsigned code) {
        if (code == BN_CLICKED)
            clicked();
    };
    return window;
}

void backend::SetCaption(TButton& button, const AnsiString& caption)
{
    // Without a handle the caption is dropped, not kept for later.
    if (HWND hwnd = button.Handle().hwnd)
        SetWindowTextW(hwnd, win32::Wide(caption.c_str()).c_str());
}
