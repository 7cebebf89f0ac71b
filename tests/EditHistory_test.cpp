/*
 * Checks an edit history by driving it together with the text it describes. Memo applies each
 * change to its string and tells the history about it, then applies the edits that Undo and Redo
 * hand back, so a wrong position or a wrong grouping shows up as a wrong text. The history holds
 * no text of its own to compare with: the two stay in step because Memo reports a change whenever
 * it makes one. EditBetween is tested apart from this, on plain pairs of texts.
 */
#include "EditHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using History = EditHistory<char>;
using Edit = TextEdit<char>;

// A memo's text with the history beside it, as a backend keeps them: the
// user's edits recorded, the program's lines appended, undo and redo applied.
struct Memo
{
    std::string text;
    History history;

    void Edit(std::size_t at, std::size_t removed, const std::string& inserted, bool typing)
    {
        // Recorded before the replace, since the removed characters can be read only while they
        // are still in text.
        history.Record({at, text.substr(at, removed), inserted}, typing);
        text.replace(at, removed, inserted);
    }
    void Type(const std::string& typed) { Edit(text.size(), 0, typed, true); }
    void Append(const std::string& line)
    {
        text += "\n" + line;
        history.Appended();
    }
    // Written ::Edit because the member function Edit hides the alias of that name inside Memo.
    bool PutBack(const std::optional<::Edit>& edit)
    {
        if (!edit)
            return false;
        // An undo arrives already turned round: removed is what stands in the text now and
        // inserted is what goes in. A position that no longer fits the text fails here, before the
        // replace hides it.
        EXPECT_EQ(text.substr(edit->at, edit->removed.size()), edit->removed);
        text.replace(edit->at, edit->removed.size(), edit->inserted);
        return true;
    }
    bool Undo() { return PutBack(history.Undo()); }
    bool Redo() { return PutBack(history.Redo()); }
};

TEST(EditHistory, TakesBackTheUsersEditsAcrossTheProgramsLinesAndDoesThemAgain)
{
    Memo memo{"Memo1", {}};
    memo.Type("x");
    memo.Append("added");
    memo.Edit(0, 1, "W", false); // "Memo1" -> "Wemo1"
    memo.Type("!");
    ASSERT_EQ(memo.text, "Wemo1x\nadded!");

    const char* undone[] = {"Wemo1x\nadded", "Memo1x\nadded", "Memo1\nadded"};
    for (const char* text : undone) {
        ASSERT_TRUE(memo.Undo());
        EXPECT_EQ(memo.text, text);
    }
    EXPECT_FALSE(memo.Undo());
    EXPECT_EQ(memo.text, "Memo1\nadded");

    // A program's line leaves the redo steps alive. The "!" was recorded at 12, the end of
    // "Wemo1x\nadded", so it returns there, in front of "\nmore".
    memo.Append("more");
    const char* redone[] = {"Memo1x\nadded\nmore", "Wemo1x\nadded\nmore", "Wemo1x\nadded!\nmore"};
    for (const char* text : redone) {
        ASSERT_TRUE(memo.Redo());
        EXPECT_EQ(memo.text, text);
    }
    EXPECT_FALSE(memo.Redo());
}

// Which edits go back in one step with the one before.
TEST(EditHistory, TypingRightAfterTypingIsOneStep)
{
    struct Case
    {
        const char* name;
        void (*then)(Memo&);
        // With 1 the addition has joined "ab"; with 2 the first undo takes back the addition alone
        // and the second takes "ab".
        int steps; // undos that take back "ab" and what follows
        const char* left;
    };
    const Case cases[] = {
        {"more typing", [](Memo& m) { m.Type("c"); }, 1, "M"},
        {"a line break", [](Memo& m) { m.Edit(m.text.size(), 0, "\n", false); }, 2, "M"},
        {"typing elsewhere", [](Memo& m) { m.Edit(0, 0, "c", true); }, 2, "M"},
        {"typing over a selection", [](Memo& m) { m.Edit(0, 1, "c", true); }, 2, "M"},
        {"typing after a program's line",
         [](Memo& m) {
             m.Append("added");
             m.Type("c");
         },
         2, "M\nadded"},
        {"typing after an undo and a redo",
         [](Memo& m) {
             m.Undo();
             m.Redo();
             m.Type("c");
         },
         2, "M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Memo memo{"M", {}};
        memo.Type("a");
        memo.Type("b");
        c.then(memo);
        for (int step = 0; step < c.steps; ++step)
            EXPECT_TRUE(memo.Undo());
        // Rules out a step too many: had the "c" of the first case not joined, one undo would
        // leave "ab" still to take back.
        EXPECT_FALSE(memo.history.CanUndo());
        EXPECT_EQ(memo.text, c.left);
    }
}

TEST(EditHistory, ANewEditEndsTheRedoAndAnEditThatChangesNothingIsNone)
{
    Memo memo{"M", {}};
    memo.Type("a");
    memo.Undo();
    ASSERT_TRUE(memo.history.CanRedo());
    // Replaces "M" by "M": nothing changes, so no step is added and the redo of "a" survives.
    memo.Edit(0, 1, "M", false);
    EXPECT_TRUE(memo.history.CanRedo());
    EXPECT_FALSE(memo.history.CanUndo());
    memo.Type("b");
    EXPECT_FALSE(memo.history.CanRedo());
    memo.history.Clear();
    EXPECT_FALSE(memo.history.CanUndo());
}

TEST(EditHistory, AnUndoSaysWhatItPutsBackWhere)
{
    History history;
    history.Record({2, "cd", "X"}, false);
    EXPECT_EQ(history.Undo(), (Edit{2, "X", "cd"}));
    EXPECT_EQ(history.Redo(), (Edit{2, "cd", "X"}));
}

// The edit found from the text before and after it, where the toolkit tells
// only that the text changed.
TEST(EditBetween, FindsTheEditWithinWhereTheSelectionWas)
{
    struct Case
    {
        const char* name;
        std::string before, after;
        // In "abcd" to "aXd" with 1 and 2, one character follows last, so "d" is kept and "bc" is
        // what went.
        std::size_t first, last; // the selection's start before, its end after
        Edit edit;
    };
    const Case cases[] = {
        {"a character typed", "ab", "axb", 1, 2, {1, "", "x"}},
        {"a selection replaced", "abcd", "aXd", 1, 2, {1, "bc", "X"}},
        {"a deletion at the end", "abc", "ab", 2, 2, {2, "c", ""}},
        // The same texts, told apart by where the selection was.
        {"a line break after the first", "a\n\nb", "a\n\n\nb", 2, 3, {2, "", "\n"}},
        {"a line break before the first", "a\n\nb", "a\n\n\nb", 1, 2, {1, "", "\n"}},
        {"all replaced", "abc", "", 0, 0, {0, "abc", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EditBetween<char>(c.before, c.after, c.first, c.last), c.edit);
    }
}

} // namespace
