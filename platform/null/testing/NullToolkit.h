#pragma once

// The null backend's toolkit, whole: windows as plain structs in memory, an
// event queue that the form's run drains, and input that whoever drives it
// (the form tests' driver, or nobody) makes itself. No display and no pixels:
// what a window shows is read from its fields. The backend is written on it
// as the others are on theirs, and the tests drive it through this header.
#include "Controls.h"
#include "EditHistory.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace null {

enum class Kind { Form, Memo, Button };

struct Rect
{
    int left = 0, top = 0, width = 0, height = 0;
};

struct Widget
{
    Widget(Kind kind, Widget* parent);
    // The children go first. A form destroyed while it is open is closed; the
    // focus, the form's tab order and the control's window forget this one.
    ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    const Kind kind;
    Widget* const parent;
    std::vector<std::unique_ptr<Widget>> children; // owned, as a toolkit's parent owns them
    Widget** watcher = nullptr; // set to null when this goes: the control's window
    // Null once this is gone: what a queued event holds instead of a pointer.
    std::shared_ptr<Widget*> handle = std::make_shared<Widget*>(this);

    std::string name;
    std::string text; // a form's title, a button's caption (UTF-8)
    Rect bounds;      // in the parent's client area; a form's client area on the screen
    // A form's or a memo's background: the button face's colour, else the window's.
    bool button_face = false;

    // Forms; the controls take the form's font.
    bool shown = false;
    std::string font;
    int font_height = 0; // the character's height without internal leading
    std::vector<Widget*> tab_order;
    std::function<void()> closed; // closed, or destroyed while open

    // Buttons.
    std::function<void()> clicked;

    // Memos: the text in characters (code points); the selection from anchor
    // to caret (equal: a caret); the first row shown; the user's undo and
    // redo, which the program's appends neither enter nor empty, as the
    // layer's rule for every memo has it.
    bool editable = false, wraps = false, scroll_bars = false;
    std::u32string content;
    std::size_t anchor = 0, caret = 0;
    int top_row = 0;
    EditHistory<char32_t> history;
    // Called before each edit of the user's (an undo or redo too): the lines from
    // first on, removed of them, are to be replaced by inserted lines.
    std::function<void(int first, int removed, int inserted)> edited;
    // The text of the tooltip over a line, as the pointer resting on it asks;
    // empty for none.
    std::function<std::string(int line)> tooltip;
};

// A new widget inside parent, which owns it; without a parent, the caller does.
Widget* New(Kind kind, Widget* parent);
// Destroys the widget, from its parent or on its own.
void Destroy(Widget* widget);
// The form a widget is in (itself for a form).
Widget& FormOf(Widget& widget);
const Widget& FormOf(const Widget& widget);
// Shown, inside a shown form.
bool Visible(Widget& widget);
void Show(Widget& form);
// Hides the form and calls its closed, as its close box does.
void Close(Widget& form);

// --- Memos ---
std::string Text(const Widget& memo);
// The program's text: the caret to the start, the user's history emptied.
void SetText(Widget& memo, const std::string& text);
// The program's lines at the end: no edit of the user's, so no undo takes
// them back. A caret, or a selection's end, at the very end follows them;
// the memo shows its newest line.
void Append(Widget& memo, const std::string& text);
// The first and last character of the selection.
std::pair<std::size_t, std::size_t> Selection(const Widget& memo);
void Select(Widget& memo, std::size_t anchor, std::size_t caret);
// The layout, in rows of fixed cells: a character is half as wide as the
// font's height, a row a quarter taller; lines wrap at the memo's width.
int RowsOfLastLine(const Widget& memo);
bool EndIsVisible(const Widget& memo);

// --- Input, each handled before it returns ---
void Focus(Widget& widget);
// Null when no widget has the focus.
Widget* Focused();
// A click with the mouse: the button takes the focus and is pressed.
void Click(Widget& button);
// Typed at the focused memo's caret, replacing its selection.
void Type(const std::string& text);
enum class Key {
    Tab,
    ShiftTab,
    Space,
    Enter,
    End,
    CtrlEnd,
    CtrlA,
    CtrlZ,
    CtrlY,
    CtrlShiftZ,
    Delete
};
// The keyboard of a dialog: Tab and Shift+Tab walk the form's tab order,
// Space and Enter press a focused button, Ctrl+A selects all of a memo; in
// a memo, Enter breaks the line, Ctrl+Z takes back the user's last edit and
// Ctrl+Y or Ctrl+Shift+Z does again the last one taken back.
void Press(Key key);

// --- The queue ---
void Post(std::function<void()> event);
// Handles the oldest event; false when none waits.
bool ProcessOne();
// Handles every event, also those posted meanwhile.
void ProcessEvents();

// --- Message boxes ---
enum class Icon { None, Error };
// A modal box with one OK button: handed to the answerer, which reads it and
// answers; without one (nobody there to read it), its text goes to the
// standard error and it is answered at once.
void ShowMessageBox(Icon icon, const std::string& text);
using Answerer = std::function<void(Icon icon, const std::string& text)>;
// Returns the previous answerer.
Answerer SetMessageBoxAnswerer(Answerer answerer);

} // namespace null

// The widget behind a control; null once it is gone.
null::Widget* NullWidget(const TControl& control);
