// The site of each line of all four buttons against an independent witness:
// the call stack at the moment the line was added, read from the build's own
// debug information. Each Add goes through a list that records the stack and
// passes the line on to the real memo unchanged; the line of code that
// appended it is the innermost frame in the lesson's files, except the helper
// that adds a labelled line for its caller (the caller's call is the site).
#include "form/form_fixture.h"

#include <CodeSites.h>
#include <MemoLines.h>

#include <backtrace.h>
#include <boost/stacktrace.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Place
{
    std::string file; // relative to the source tree
    int line = 0;
    friend bool operator==(const Place&, const Place&) = default;
};

void PrintTo(const Place& place, std::ostream* out)
{
    *out << place.file << ':' << place.line;
}

// The path in the source tree. The compiler cache may give the debug
// information of an object compiled in another clone of the tree, so a path
// outside this one is taken from its first folder of the lesson on.
std::string InTree(const std::string& file)
{
    const std::filesystem::path path = std::filesystem::path(file).lexically_normal();
    const std::filesystem::path relative = path.lexically_relative(MARROW_SOURCE_DIR);
    if (!relative.empty() && *relative.begin() != "..")
        return relative.generic_string();
    std::filesystem::path tail;
    bool in_lesson = false;
    for (const std::filesystem::path& part : path) {
        in_lesson = in_lesson || part == "shell" || part == "generic" || part == "conversion";
        if (in_lesson)
            tail /= part;
    }
    return tail.generic_string();
}

bool InLesson(const std::string& file)
{
    for (const char* folder : {"shell/", "generic/", "conversion/"})
        if (file.starts_with(folder))
            return file != "shell/runs/labelled_line.cpp";
    return false;
}

backtrace_state* State()
{
    static backtrace_state* const state = backtrace_create_state(
        nullptr, 0, [](void*, const char*, int) {}, nullptr);
    return state;
}

// The source lines of the code at pc, the innermost of the functions inlined
// there first.
std::vector<Place> PlacesAt(std::uintptr_t pc)
{
    std::vector<Place> places;
    backtrace_pcinfo(
        State(), pc,
        [](void* data, std::uintptr_t, const char* file, int line, const char*) {
            if (file != nullptr)
                static_cast<std::vector<Place>*>(data)->push_back({InTree(file), line});
            return 0;
        },
        [](void*, const char*, int) {}, &places);
    return places;
}

// The innermost place of the stack in the lesson's files; none if the stack
// has none.
Place FirstInLesson(const boost::stacktrace::stacktrace& stack)
{
    for (const boost::stacktrace::frame& frame : stack) {
        // A frame's address is where its call returns to; the call is the
        // instruction before, which may belong to an earlier line.
        const auto pc = reinterpret_cast<std::uintptr_t>(frame.address()) - 1;
        for (const Place& place : PlacesAt(pc))
            if (InLesson(place.file))
                return place;
    }
    return {};
}

// Records the stack of each Add and passes the line on to the memo.
class Witness final : public TStrings
{
public:
    explicit Witness(TStrings& memo) : memo_(memo) {}
    std::vector<Place> places;

protected:
    int AddLine(const AnsiString& S, const char* File, int Line) override
    {
        places.push_back(FirstInLesson(boost::stacktrace::stacktrace()));
        return memo_.Add(S, File, Line);
    }

private:
    TStrings& memo_;
};

using Sites = FormTest;

TEST_F(Sites, EveryLineOfEveryButtonIsSitedWhereTheStackSaysItWasAppended)
{
    auto& memo = static_cast<MemoLines&>(*Form1->Memo1->Lines);
    Witness witness(memo);
    // The runs write to the witness while the test lasts.
    struct Restore
    {
        TStrings*& lines;
        TStrings* const memo;
        ~Restore() { lines = memo; }
    } restore{Form1->Memo1->Lines, &memo};
    Form1->Memo1->Lines = &witness;
    int lines = 0;
    for (TButton* button :
         {Form1->Button_1_1, Form1->Button_1_2, Form1->Button_1_3, Form1->Button_1_4}) {
        SCOPED_TRACE(button->Name().c_str());
        Form1->Memo1->SetText("Memo1");
        witness.places.clear();
        driver::Click(*button);
        ASSERT_EQ(witness.places.size() + 1, Lines().size());
        for (std::size_t i = 0; i < witness.places.size(); ++i) {
            const CodeSite site = FindSite(memo.SiteOf(static_cast<int>(i + 1)));
            ASSERT_FALSE(witness.places[i].file.empty())
                << "no frame in the lesson, line " << i + 1;
            EXPECT_EQ((Place{std::string(site.file), site.line}), witness.places[i])
                << "line " << i + 1 << ": " << Lines()[i + 1];
            ++lines;
        }
    }
    EXPECT_EQ(lines, 50);
}

} // namespace
