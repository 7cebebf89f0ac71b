/*
 * Simulates a windowing toolkit in memory: trees of widgets, a memo with caret, selection,
 * scrolling and undo, and a queue of events. Simulated input goes through Click, Type and Press,
 * which act on the focused or given widget and end in its callbacks or in an edit of its content.
 * Text is stored as one char32_t per character and converted from and to UTF-8 at the interface,
 * so positions count characters, not bytes. Focus, queue and message box answerer are shared by
 * all forms and have no locking.
 */
#include "NullToolkit.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <optional>
#include <utility>

namespace null {

namespace {

// Does not own the widget; Close and the widget's destructor reset it so that it never outlives
// its target.
Widget* focus = nullptr;
std::deque<std::function<void()>> queue;
Answerer answerer;

// UTF-8 to characters; a byte that starts no character is U+FFFD.
std::u32string Decode(const std::string& text)
{
    std::u32string decoded;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80       ? 1
                           : byte >> 5 == 6  ? 2
                           : byte >> 4 == 14 ? 3
                           : byte >> 3 == 30 ? 4
                                             : 0;
        // A sequence cut off by the end of the text, or with a wrong continuation byte, gives one
        // U+FFFD and advances a single byte, so decoding resumes at the very next one. For C3 A9
        // the length is 2, the mask 1F leaves 3, and 3 << 6 | 29 (hex) gives U+00E9.
        bool whole = length > 0 && i + length <= text.size();
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = next >> 6 == 2;
            c = c << 6 | (next & 0x3F);
        }
        decoded.push_back(whole ? c : U'\uFFFD');
        i += whole ? length : 1;
    }
    return decoded;
}

std::string Encode(const std::u32string& text)
{
    std::string encoded;
    for (const char32_t c : text) {
        if (c < 0x80) {
            encoded += static_cast<char>(c);
        } else if (c < 0x800) {
            encoded += static_cast<char>(0xC0 | c >> 6);
            encoded += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            encoded += static_cast<char>(0xE0 | c >> 12);
            encoded += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            encoded += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            encoded += static_cast<char>(0xF0 | c >> 18);
            encoded += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            encoded += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            encoded += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return encoded;
}

// --- The memo's layout ---

int CharacterHeight(const Widget& memo)
{
    return std::max(1, FormOf(memo).font_height);
}

// A character counts as half as wide as it is high: at height 16 a memo 200 pixels wide has 200 /
// 8 = 25 columns. Both lower limits of 1 prevent a division by zero here and in the callers.
int Columns(const Widget& memo)
{
    return std::max(1, memo.bounds.width / std::max(1, CharacterHeight(memo) / 2));
}

// A row is the character height plus a quarter: at height 16 it takes 20 pixels, so 100 pixels
// show 5 rows.
int VisibleRows(const Widget& memo)
{
    const int row = CharacterHeight(memo) + CharacterHeight(memo) / 4;
    return std::max(1, memo.bounds.height / row);
}

// Rounds up, and an empty line still takes a row: 51 characters in 25 columns need (51 + 24) / 25
// = 3 rows.
int RowsOf(const Widget& memo, std::size_t length)
{
    if (!memo.wraps || length == 0)
        return 1;
    const auto columns = static_cast<std::size_t>(Columns(memo));
    return static_cast<int>((length + columns - 1) / columns);
}

// The row on which the character at position stands.
int RowOf(const Widget& memo, std::size_t position)
{
    int row = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = memo.content.find(U'\n', start);
        // A position on the line break itself still belongs to the line which that break ends.
        if (end == std::u32string::npos || position <= end) {
            const std::size_t column = position - start;
            const auto columns = static_cast<std::size_t>(Columns(memo));
            return row + (memo.wraps ? static_cast<int>(column / columns) : 0);
        }
        row += RowsOf(memo, end - start);
        start = end + 1;
    }
}

// Scrolls no further than needed: with 5 visible rows from row 0, going to row 7 makes row 3 the
// top one.
void ScrollTo(Widget& memo, std::size_t position)
{
    const int row = RowOf(memo, position);
    if (row < memo.top_row)
        memo.top_row = row;
    if (row >= memo.top_row + VisibleRows(memo))
        memo.top_row = row - VisibleRows(memo) + 1;
}

// --- The user's editing ---

// Tells the memo's owner which lines an edit of the user's replaces.
void ReportEdit(Widget& memo, std::size_t at, std::size_t removed, const std::u32string& inserted)
{
    if (!memo.edited)
        return;
    const auto breaks = [](auto first, auto last) {
        return static_cast<int>(std::count(first, last, U'\n'));
    };
    const auto begin = memo.content.begin() + static_cast<std::ptrdiff_t>(at);
    memo.edited(breaks(memo.content.begin(), begin),
                1 + breaks(begin, begin + static_cast<std::ptrdiff_t>(removed)),
                1 + breaks(inserted.begin(), inserted.end()));
}

// Replaces from..to with text as the user's edit, undoable.
void Replace(Widget& memo, std::size_t from, std::size_t to, const std::u32string& text,
             bool typing = false)
{
    ReportEdit(memo, from, to - from, text);
    // The history needs the removed text, so it is recorded before the content is overwritten.
    memo.history.Record({from, memo.content.substr(from, to - from), text}, typing);
    memo.content.replace(from, to - from, text);
    memo.anchor = memo.caret = from + text.size();
    ScrollTo(memo, memo.caret);
}

void ReplaceSelection(Widget& memo, const std::u32string& text, bool typing = false)
{
    const auto [first, last] = Selection(memo);
    Replace(memo, first, last, text, typing);
}

// An undo's or redo's edit, which selects what it put back.
void PutBack(Widget& memo, const std::optional<TextEdit<char32_t>>& edit)
{
    // Empty when there is nothing to undo or redo. The edit already comes in the direction to
    // apply, and it is not recorded again, unlike in Replace.
    if (!edit)
        return;
    ReportEdit(memo, edit->at, edit->removed.size(), edit->inserted);
    memo.content.replace(edit->at, edit->removed.size(), edit->inserted);
    memo.anchor = edit->at;
    memo.caret = edit->at + edit->inserted.size();
    ScrollTo(memo, memo.caret);
}

void MoveCaret(Widget& memo, std::size_t position)
{
    memo.anchor = memo.caret = position;
    ScrollTo(memo, position);
}

void MemoKey(Widget& memo, Key key)
{
    switch (key) {
    case Key::Enter:
        ReplaceSelection(memo, U"\n");
        break;
    case Key::Space:
        ReplaceSelection(memo, U" ");
        break;
    case Key::End: {
        // Goes to the next line break, not to the end of the wrapped row; a caret already on a
        // break stays.
        const std::size_t end = memo.content.find(U'\n', memo.caret);
        MoveCaret(memo, end == std::u32string::npos ? memo.content.size() : end);
        break;
    }
    case Key::CtrlEnd:
        MoveCaret(memo, memo.content.size());
        break;
    case Key::CtrlA:
        Select(memo, 0, memo.content.size());
        break;
    case Key::CtrlZ:
        PutBack(memo, memo.history.Undo());
        break;
    case Key::CtrlY:
    case Key::CtrlShiftZ:
        PutBack(memo, memo.history.Redo());
        break;
    // Without a selection, removes the character after the caret, which joins two lines if it is a
    // break; at the end of the text nothing happens.
    case Key::Delete: {
        const auto [first, last] = Selection(memo);
        if (first != last)
            Replace(memo, first, last, U"");
        else if (first < memo.content.size())
            Replace(memo, first, first + 1, U"");
        break;
    }
    case Key::Tab:
    case Key::ShiftTab:
        break;
    }
}

// The next widget in the form's tab order that can take the focus.
Widget* NextInTabOrder(Widget& from, bool backwards)
{
    const std::vector<Widget*>& order = FormOf(from).tab_order;
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    const auto found = std::find(order.begin(), order.end(), &from);
    // A widget outside the order starts just before the first entry, or, going backwards, at 0,
    // from which the first step wraps to the last.
    std::ptrdiff_t at = found != order.end() ? found - order.begin() : backwards ? 0 : -1;
    for (std::ptrdiff_t step = 0; step < n; ++step) {
        // Adding n keeps the remainder from being negative: with 3 entries, -1 becomes 2. The last
        // of the n steps comes back to the start, so a lone visible widget yields itself.
        at = ((backwards ? at - 1 : at + 1) % n + n) % n;
        if (Visible(*order[static_cast<std::size_t>(at)]))
            return order[static_cast<std::size_t>(at)];
    }
    return nullptr;
}

} // namespace

Widget::Widget(Kind kind_, Widget* parent_) : kind(kind_), parent(parent_) {}

Widget::~Widget()
{
    // Children go first, while this widget is still whole: their destructors climb through parent
    // to the form and remove themselves from its tab order.
    children.clear();
    if (focus == this)
        focus = nullptr;
    if (parent != nullptr)
        std::erase(FormOf(*parent).tab_order, this);
    if (watcher != nullptr)
        *watcher = nullptr;
    *handle = nullptr;
    // Close clears shown, so a form closed before its destruction does not report it a second
    // time.
    if (shown && closed)
        closed();
}

// With a parent, the parent owns the widget and the result is only borrowed; without one, the
// caller owns it and must pass it to Destroy.
Widget* New(Kind kind, Widget* parent)
{
    auto widget = std::make_unique<Widget>(kind, parent);
    Widget* made = widget.get();
    if (parent == nullptr)
        return widget.release();
    parent->children.push_back(std::move(widget));
    return made;
}

void Destroy(Widget* widget)
{
    if (widget == nullptr)
        return;
    if (widget->parent == nullptr) {
        delete widget;
        return;
    }
    auto& siblings = widget->parent->children;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [widget](const auto& child) { return child.get() == widget; });
    // Out of the list before it goes, so that its destruction sees its siblings whole.
    std::unique_ptr<Widget> destroyed = std::move(*found);
    siblings.erase(found);
}

const Widget& FormOf(const Widget& widget)
{
    const Widget* form = &widget;
    while (form->parent != nullptr)
        form = form->parent;
    return *form;
}

Widget& FormOf(Widget& widget)
{
    // The form is no more const than the widget in it.
    return const_cast<Widget&>(FormOf(std::as_const(widget)));
}

// The root need not be a form: a memo made without a parent is its own root and so never visible.
bool Visible(Widget& widget)
{
    const Widget& form = FormOf(widget);
    return form.kind == Kind::Form && form.shown;
}

void Show(Widget& form)
{
    form.shown = true;
}

void Close(Widget& form)
{
    // Cleared before the callback runs, so that code called from it already sees the form as
    // hidden.
    form.shown = false;
    if (focus != nullptr && &FormOf(*focus) == &form)
        focus = nullptr;
    if (form.closed)
        form.closed();
}

std::string Text(const Widget& memo)
{
    return Encode(memo.content);
}

// Does not call edited; the caller must tell the memo's owner. The undo history goes too, since
// its positions refer to the old text.
void SetText(Widget& memo, const std::string& text)
{
    memo.content = Decode(text);
    memo.anchor = memo.caret = 0;
    memo.top_row = 0;
    memo.history.Clear();
}

void Append(Widget& memo, const std::string& text)
{
    const std::size_t end = memo.content.size();
    memo.content += Decode(text);
    // The user's edits all lie before end, so their places stay right.
    memo.history.Appended();
    // A caret or anchor at the old end moves along with the text, while one placed earlier stays,
    // so a selection in the middle survives. The view scrolls to the end in either case.
    if (memo.anchor == end)
        memo.anchor = memo.content.size();
    if (memo.caret == end)
        memo.caret = memo.content.size();
    ScrollTo(memo, memo.content.size());
}

std::pair<std::size_t, std::size_t> Selection(const Widget& memo)
{
    // std::minmax gives references to the two members; the conversion to the return type copies
    // them, so callers may move the caret and still use the old range.
    return std::minmax(memo.anchor, memo.caret);
}

void Select(Widget& memo, std::size_t anchor, std::size_t caret)
{
    memo.anchor = std::min(anchor, memo.content.size());
    memo.caret = std::min(caret, memo.content.size());
    ScrollTo(memo, memo.caret);
}

// After a final line break the last line is empty and takes one row.
int RowsOfLastLine(const Widget& memo)
{
    const std::size_t start = memo.content.rfind(U'\n');
    return RowsOf(memo, memo.content.size() - (start == std::u32string::npos ? 0 : start + 1));
}

bool EndIsVisible(const Widget& memo)
{
    const int row = RowOf(memo, memo.content.size());
    return row >= memo.top_row && row < memo.top_row + VisibleRows(memo);
}

void Focus(Widget& widget)
{
    if (Visible(widget))
        focus = &widget;
}

Widget* Focused()
{
    return focus;
}

void Click(Widget& button)
{
    if (button.kind != Kind::Button || !Visible(button))
        return;
    // The focus moves before the handler runs, so the handler may move it elsewhere.
    focus = &button;
    if (button.clicked)
        button.clicked();
}

void Type(const std::string& text)
{
    if (focus != nullptr && focus->kind == Kind::Memo && focus->editable)
        ReplaceSelection(*focus, Decode(text), true);
}

void Press(Key key)
{
    if (focus == nullptr)
        return;
    // Handled before the kinds are told apart, so Tab leaves a memo instead of editing it. If no
    // visible widget is found, the focus stays.
    if (key == Key::Tab || key == Key::ShiftTab) {
        if (Widget* next = NextInTabOrder(*focus, key == Key::ShiftTab))
            focus = next;
        return;
    }
    if (focus->kind == Kind::Button && (key == Key::Space || key == Key::Enter))
        Click(*focus);
    else if (focus->kind == Kind::Memo && focus->editable)
        MemoKey(*focus, key);
}

void Post(std::function<void()> event)
{
    queue.push_back(std::move(event));
}

bool ProcessOne()
{
    if (queue.empty())
        return false;
    // Taken off the queue before it runs, so that the event may itself post or process others
    // without meeting itself again.
    const std::function<void()> event = std::move(queue.front());
    queue.pop_front();
    // No exception reaches the loop; the layer's own handlers report theirs.
    try {
        event();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "An event's handling failed: %s\n", error.what());
    } catch (...) {
        std::fputs("An event's handling failed.\n", stderr);
    }
    // A failed event counts as processed too; false means only that the queue was empty.
    return true;
}

// Also runs events posted meanwhile, so it returns only once handlers stop posting new ones.
void ProcessEvents()
{
    while (ProcessOne()) {
    }
}

void ShowMessageBox(Icon icon, const std::string& text)
{
    if (answerer) {
        answerer(icon, text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Returns the previous answerer so that the caller can put it back; an empty one sends messages to
// stderr again.
Answerer SetMessageBoxAnswerer(Answerer new_answerer)
{
    return std::exchange(answerer, std::move(new_answerer));
}

} // namespace null
