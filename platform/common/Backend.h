#pragma once

// What a backend owes the layer: every function below, defined in
// platform/<backend>/, and the type TControl::Window, defined in a header of
// the backend's own. The interface's members that touch the toolkit are
// defined once, in common/, and call these; a backend that leaves one out
// fails to link, and the linker names the function. Only the layer includes
// this header.
#include "Forms.h"
#include "StdCtrls.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

using Window = TControl::Window;
using WindowPtr = TControl::WindowPtr;

// --- Every control's window ---

// Destroys the toolkit's window, then window itself. The controls inside it
// have gone first; a window already destroyed from outside is left alone.
void DestroyWindow(Window* window) noexcept;

// Where the control sits in its parent, in pixels at the form's PixelsPerInch
// (DesignResolution(control.Owner())), which the backend scales with Scaled.
void SetBounds(TControl& control, int left, int top, int width, int height);

// Where the toolkit names its windows, the window takes the control's name,
// so that tools and tests find it by that name; elsewhere nothing.
void SetName(TControl& control, const AnsiString& name);

// --- Forms ---

// A top-level window, not shown yet. The form is still being made: its window
// may keep the reference, but not use it before the constructor has ended.
WindowPtr NewFormWindow(TForm& form);
void Show(TForm& form);
// Closes the window as its close box does.
void Close(TForm& form);
void SetCaption(TForm& form, const AnsiString& caption);
// The window's place on the screen, and the size of its client area, in
// pixels at the form's PixelsPerInch.
void SetPosition(TForm& form, int left, int top);
void SetClientSize(TForm& form, int width, int height);
void SetColor(TForm& form, TColor color);
// Height at the form's PixelsPerInch: negative, the character without its
// internal leading; positive, the whole cell.
void SetFont(TForm& form, const AnsiString& name, int height);
// The order in which Tab and Shift+Tab walk the controls.
void SetTabOrder(TForm& form, const std::vector<TControl*>& controls);

// --- Memos ---

// An editable text box inside parent (null: none yet) whose lines wrap at its
// width, with no scroll bars, that shows its newest line after an append.
WindowPtr NewMemoWindow(Window* parent);
// The memo's text, as MemoLines reads and writes it. It goes before the
// memo's window does, and leaves nothing behind that the window could call.
// What the user sees of the program's appends (MemoLines::Append):
// - the user's caret and selection stay where the user left them, also while
//   a button has the focus and when the focus comes back by Tab;
// - a caret, or a selection's end, at the very end of the text follows the
//   new lines, as in a log: what the user types next lands after them, and a
//   selection of all the text (Ctrl+A) takes them in;
// - the memo shows its newest line;
// - the appends are no edit of the user's, and the memo's undo is the same
//   on every backend (EditHistory.h): every edit of the user's, before the
//   program's lines or after them, can be taken back (Ctrl+Z, the context
//   menu's Undo) and done again (Ctrl+Y, Ctrl+Shift+Z, the menu's Redo where
//   it has one), across any number of appends, which neither enter the
//   history nor empty it; an undo or redo never takes back or brings back a
//   program's line, and is the user's edit of the lines it touches (they
//   keep no site). Typing goes back in one step, up to the next other edit,
//   undo, redo or append.
// SetText replaces the text as the program's, not the user's, edit, and
// leaves nothing to undo or redo.
std::unique_ptr<MemoLines> NewMemoLines(Window& memo);
// The background behind the text; clWindow until this is called.
void SetColor(TMemo& memo, TColor color);

// --- Buttons ---

// A push button inside parent (null: none yet); a click on it, by mouse or
// keyboard, calls clicked, from the toolkit's event loop.
WindowPtr NewButtonWindow(Window* parent, std::function<void()> clicked);
void SetCaption(TButton& button, const AnsiString& caption);

// --- The keyboard, the backend's own, as in any dialog ---
// Tab and Shift+Tab walk the order of SetTabOrder (the memo takes no tabs as
// text), Space and Enter press a focused button (its clicked, as a mouse's
// click does), Ctrl+A selects all of a focused memo's text; in the memo,
// Enter breaks the line. A click with the mouse gives a button the focus.

// --- The application ---

// A resource that the build embedded in the executable.
std::optional<std::string_view> FindEmbeddedResource(const std::string& name);

// Makes the picture the icon of every window of the application; a picture the
// toolkit cannot read leaves the platform's default icon.
void SetApplicationIcon(std::string_view picture);

// Shows the form, and calls closed once when it has closed: by the user, the
// session, a termination request, Close, or its destruction. A backend with an
// event loop of its own runs it until then and returns after closed; one whose
// platform runs the loop (a browser page) returns at once, and calls closed
// later from an event of its own, never from inside a destructor.
void Run(TForm& form, std::function<void()> closed);

// A modal message box with the error icon, the text and one OK button. It
// blocks until answered where the platform can block; elsewhere it returns at
// once and the box stays over the page until answered.
void ShowErrorBox(TForm* owner, const AnsiString& text);

} // namespace backend
