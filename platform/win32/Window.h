#pragma once

// The Win32 backend's window of a control, and the helpers its units share.
// Only the backend includes this header; it names the window handle without
// <windows.h>, which only the backend's .cpp files include.
#include "Forms.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct HWND__;
struct HFONT__;
struct HICON__;

struct TControl::Window
{
    Window() = default;
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null once the window is destroyed, also from outside: never dangling.
    HWND__* hwnd = nullptr;
    // A notification from the control (WM_COMMAND's code: BN_CLICKED, EN_CHANGE),
    // passed on by the form that is its parent.
    std::function<void(unsigned code)> command;
    // Sees each message to the window before the window's own procedure does;
    // true when it took the message, which the procedure then does not see.
    std::function<bool(unsigned message, std::uintptr_t wparam)> watch;
    // Sees each message that watch passed on, after the window's own procedure
    // has handled it, with its parameters; not once the window is destroyed.
    std::function<void(unsigned message, std::uintptr_t wparam, std::intptr_t lparam)> handled;
    // The procedure the window had before Attach put the backend's in front.
    std::intptr_t own_procedure = 0;
    // The system colour (COLOR_*) of its background, where the backend paints
    // it: a form's, and a memo's through its parent's WM_CTLCOLOREDIT.
    int color = 0;

    // What the definition gave, at the form's PixelsPerInch, so that a change
    // of the screen's resolution places the control anew.
    struct Bounds
    {
        int left, top, width, height;
    };
    std::optional<Bounds> bounds;
};

namespace win32 {

// The window of a form, with what only a form has.
struct FormWindow final : TControl::Window
{
    ~FormWindow() override; // after the window: releases the font it used

    std::function<void()> closed; // the user, the session, Close or its end closed it
    std::wstring font_name;
    int font_height = 0; // at the form's PixelsPerInch
    HFONT__* font = nullptr;
    HWND__* focus = nullptr; // the control that had the focus when it was left
};

FormWindow& WindowOf(const TForm& form);

// Makes hwnd the window of window: its messages pass window.watch first, and
// its destruction, from wherever, nulls window.hwnd.
void Attach(TControl::Window& window, HWND__* hwnd);

// The window of the control that owns hwnd, if the backend made it.
TControl::Window* WindowOf(HWND__* hwnd);

// A child control of the system class class_name inside parent (null: none yet).
HWND__* NewChild(const wchar_t* class_name, unsigned long style, unsigned long ex_style,
                 TControl::Window* parent);

// The resolution of the screen that the window is on, in dots per inch.
int DpiOf(HWND__* hwnd);

// Text at the boundary: the layer's UTF-8, the system's UTF-16.
std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);

// Throws the layer's Exception: what failed, and why in the system's own words
// (the text of GetLastError's code, taken at once, before another call can
// change it).
[[noreturn]] void ThrowSystemError(const std::string& what);

// Hands the lines that memos hold back to their controls (see Memo.cpp): at
// the end of an event's handling.
void FlushHeldLines();

// The application's icons (big, small) once SetApplicationIcon has read one.
HICON__* ApplicationIcon(bool small);

} // namespace win32
