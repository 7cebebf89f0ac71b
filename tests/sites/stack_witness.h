#pragma once

// The call stack at the moment each line is added to Form1's memo, taken from
// the process itself (boost::stacktrace over the compiler's libbacktrace):
// the independent witness of what the build says about the memo's lines.
#include "form/form_fixture.h"

#include <CodePlaces.h>
#include <MemoLines.h>

#include <boost/stacktrace.hpp>

#include <cstdint>
#include <string>
#include <vector>

// One function of a call stack, where its code was when the stack was taken.
struct StackPlace : CodePlace
{
    std::uintptr_t pc = 0; // of the call it made, or of the append
};

// The places of the stack, innermost first, inlined functions each in its own
// place. A frame's address is where its call returns to; the call is the
// instruction before, which may belong to an earlier line.
inline std::vector<StackPlace> Places(const boost::stacktrace::stacktrace& stack)
{
    std::vector<StackPlace> places;
    for (const boost::stacktrace::frame& frame : stack) {
        const std::uintptr_t pc = reinterpret_cast<std::uintptr_t>(frame.address()) - 1;
        for (CodePlace& place : PlacesAt(pc))
            places.push_back({std::move(place), pc});
    }
    return places;
}

// Records the stack of each Add and passes the line on to the memo.
class StackWitness final : public TStrings
{
public:
    explicit StackWitness(TStrings& memo) : memo_(memo) {}
    std::vector<std::vector<StackPlace>> stacks;

protected:
    int AddLine(const AnsiString& S, const char* File, int Line) override
    {
        stacks.push_back(Places(boost::stacktrace::stacktrace()));
        return memo_.Add(S, File, Line);
    }

private:
    TStrings& memo_;
};

// Form1's memo written through a witness while this lasts.
class Witnessed
{
public:
    Witnessed() : memo_(static_cast<MemoLines&>(*Form1->Memo1->Lines)), witness_(memo_)
    {
        Form1->Memo1->Lines = &witness_;
    }
    ~Witnessed() { Form1->Memo1->Lines = &memo_; }
    Witnessed(const Witnessed&) = delete;
    Witnessed& operator=(const Witnessed&) = delete;

    MemoLines& Memo() { return memo_; }
    // The stacks of the lines that one click on the button appends, to a memo
    // that holds "Memo1" alone.
    const std::vector<std::vector<StackPlace>>& Click(TButton& button)
    {
        Form1->Memo1->SetText("Memo1");
        witness_.stacks.clear();
        driver::Click(button);
        return witness_.stacks;
    }

private:
    MemoLines& memo_;
    StackWitness witness_;
};

// One line that a click appended, witnessed.
struct Append
{
    const TButton& button;
    int line; // in the click, from 1
    const std::string& text;
    SiteId site; // what the memo keeps
    const std::vector<StackPlace>& stack;
};

// Each button clicked once, in order, and f called with each line appended,
// in order; returns how many there were.
template <class Function> int ForEachAppend(Function f)
{
    Witnessed witnessed;
    int lines = 0;
    for (TButton* button :
         {Form1->Button_1_1, Form1->Button_1_2, Form1->Button_1_3, Form1->Button_1_4}) {
        SCOPED_TRACE(button->Name().c_str());
        const auto& stacks = witnessed.Click(*button);
        const std::vector<std::string> memo = driver::MemoLines(*Form1->Memo1);
        EXPECT_EQ(stacks.size() + 1, memo.size());
        for (std::size_t i = 0; i < stacks.size() && i + 1 < memo.size(); ++i) {
            const int line = static_cast<int>(i + 1);
            SCOPED_TRACE("line " + std::to_string(line) + ": " + memo[i + 1]);
            f(Append{*button, line, memo[i + 1], witnessed.Memo().SiteOf(line), stacks[i]});
            ++lines;
        }
    }
    return lines;
}
