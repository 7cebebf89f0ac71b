#pragma once

// What the shared form tests ask of a backend: one driver per backend
// (tests/<backend>/driver.cpp) works the real controls of the real form as a
// user does, and reads back what the user would see. Texts are UTF-8; lengths
// and places are in pixels at 96 to the inch (the toolkits' own, unscaled), to
// which the layer scales the definition's.
#include "shell/MarrowU.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// The toolkit started as the program's entry point starts it, for the whole
// run of the tests (main.cpp); stopped once the forms are gone.
void StartToolkit(int& argc, char* argv[]);
void StopToolkit();

struct Rectangle
{
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

enum class Kind { Form, Memo, Button, Other };

// What the toolkit shows of a control.
struct Shown
{
    Kind kind = Kind::Other;
    std::string name;     // the name under which the toolkit knows it, if it names windows
    std::string text;     // a button's caption, a form's title, a memo's text
    Rectangle bounds;     // within its parent's client area; a form's client area on the screen
    bool visible = false; // shown, inside a shown parent
    bool in_form = false; // a child of Form1's window
    std::string font;     // family
    int font_height = 0;  // the character's height without internal leading
};

// Waits until the form is on the screen (exposed).
void WaitUntilShown(TForm& form);
Shown Show(const TControl& control);
// True where the toolkit names its windows (the Windows API does not).
bool NamesWindows();
// The system colour that a form's client area or a memo is painted in, if one
// of those a definition may name.
std::optional<TColor> Background(const TControl& control);

// The memo as the user sees it: its text split at its line breaks.
std::vector<std::string> MemoLines(const TMemo& memo);
struct MemoLook
{
    bool editable = false;
    bool wraps = false;
    bool scroll_bars = false;
};
MemoLook Look(const TMemo& memo);
// The rows on the screen that the memo's last line takes (more than one: wrapped).
int RowsOfLastLine(const TMemo& memo);
// The end of the text is within the visible part of the memo.
bool EndIsVisible(const TMemo& memo);
// The first and last character of the selection; equal for a caret.
std::pair<int, int> Selection(const TMemo& memo);
void Select(TMemo& memo, int first, int last);

// The text of the tooltip that shows while the pointer rests on the memo's
// line (in view); none where none shows. Only where ShowsTooltips: the page
// shows a line's site in its lesson viewer instead (ViewerSite).
bool ShowsTooltips();
std::optional<std::string> Tooltip(const TMemo& memo, int line);

// A memo line's site as the backend hands it to a lesson viewer beside the
// program, where it has one (HasLessonViewer; the page:
// Module.lineSites(memo).siteOf(line)); none for a line without a site.
struct ViewedSite
{
    std::string file;
    int line = 0;
    std::string button;
    int ordinal = 0;
    friend bool operator==(const ViewedSite&, const ViewedSite&) = default;
};
bool HasLessonViewer();
std::optional<ViewedSite> ViewerSite(const TMemo& memo, int line);

// Input, each delivered as the user's own and handled before it returns.
void Click(const TButton& button);
// Clicks that wait in the queue, not handled until ProcessEvents.
void QueueClick(const TButton& button);
void ProcessEvents();
void Focus(const TControl& control);
// The name of the control that has the focus, if it is one of the layer's.
std::string Focused();
// Typed at the caret of the focused control.
void Type(const std::string& text);
// Ctrl+Z takes back the user's last edit; Ctrl+Y and Ctrl+Shift+Z do it again.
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
void Press(Key key);

// Runs action; every error box that it opens is read and answered with OK.
struct SeenBox
{
    int count = 0;
    std::string text;
    bool error_icon = false;
};
SeenBox AnsweringErrorBoxes(const std::function<void()>& action);

// Runs the program (RunWinMain); once Form1 is shown, while_shown is called
// and must close it. Returns the exit code after the run has ended (a start
// that fails ends without showing the form).
int RunProgram(const std::function<void()>& while_shown);

// Destroys the toolkit's window behind the control from outside the layer.
void DestroyWindow(TControl& control);

} // namespace driver
