#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One edit of a memo's text: at the character at, removed was replaced by
// inserted. Char is the toolkit's unit of text, in which at counts.
template <class Char> struct TextEdit
{
    std::size_t at = 0;
    std::basic_string<Char> removed;
    std::basic_string<Char> inserted;
    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// The user's undo and redo in a memo, the same on every backend. Only the
// user's edits go in; the program's lines never do, and do not empty it:
// they only go to the end of the text, after every place an edit recorded
// here starts or ends, so those places stay right across them, and an undo
// or redo never takes back or brings back a line of the program's.
//
// Typing goes back in one step (as in the toolkits' own edit controls): a
// typed insertion right after the typing just before it joins it, until
// another edit, an undo, a redo or a program's line comes between.
template <class Char> class EditHistory
{
public:
    using Edit = TextEdit<Char>;

    // An edit of the user's, which ends what could be redone. typing: the
    // user typed it (not Enter, a paste, a deletion).
    void Record(Edit edit, bool typing)
    {
        if (edit.removed == edit.inserted)
            return;
        redoable_.clear();
        if (typing && typing_ && edit.removed.empty() && !undoable_.empty()) {
            Edit& last = undoable_.back();
            if (last.at + last.inserted.size() == edit.at) {
                last.inserted += edit.inserted;
                return;
            }
        }
        undoable_.push_back(std::move(edit));
        typing_ = typing;
    }

    // The program appended at the end of the text: typing after it is a new step.
    void Appended() { typing_ = false; }

    // The program replaced the whole text: nothing of the user's is left.
    void Clear()
    {
        undoable_.clear();
        redoable_.clear();
        typing_ = false;
    }

    bool CanUndo() const { return !undoable_.empty(); }
    bool CanRedo() const { return !redoable_.empty(); }

    // What taking back the user's last edit does to the text now: at at,
    // removed is to be replaced by inserted, which is then selected. None when
    // there is nothing to take back.
    std::optional<Edit> Undo() { return Move(undoable_, redoable_, true); }
    // The same for doing again the last edit taken back.
    std::optional<Edit> Redo() { return Move(redoable_, undoable_, false); }

private:
    std::optional<Edit> Move(std::vector<Edit>& from, std::vector<Edit>& to, bool back)
    {
        typing_ = false;
        if (from.empty())
            return std::nullopt;
        to.push_back(std::move(from.back()));
        from.pop_back();
        const Edit& edit = to.back();
        return back ? Edit{edit.at, edit.inserted, edit.removed} : edit;
    }

    std::vector<Edit> undoable_; // the newest last
    std::vector<Edit> redoable_; // the last taken back last
    bool typing_ = false;        // undoable_.back() is typing that more typing joins
};

// The edit that made after of before, for a toolkit that tells only that the
// text changed: it began at first at the latest (where the selection began),
// and what follows last in after (the selection's end after it) is untouched.
// Within those bounds the text alone cannot tell (a line break typed after a
// line break could be either), and a line's site hangs on which was touched.
template <class Char>
TextEdit<Char> EditBetween(std::basic_string_view<Char> before, std::basic_string_view<Char> after,
                           std::size_t first, std::size_t last)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    const std::size_t tail_limit = after.size() - std::min(last, after.size());
    std::size_t tail = 0;
    while (tail < std::min(shorter, tail_limit) &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::size_t head_limit = std::min(shorter - tail, first);
    std::size_t head = 0;
    while (head < head_limit && before[head] == after[head])
        ++head;
    return {head, std::basic_string<Char>(before.substr(head, before.size() - tail - head)),
            std::basic_string<Char>(after.substr(head, after.size() - tail - head))};
}
