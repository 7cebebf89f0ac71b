// The site of each line of all four buttons against an independent witness:
// the call stack at the moment the line was added, read from the build's own
// debug information. The line of code that appended it is the innermost place
// of the stack in the lesson's files, except the helper that adds a labelled
// line for its caller (the caller's call is the site).
#include "stack_witness.h"

#include <CodeSites.h>

#include <string>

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

// The innermost place of the stack in the lesson's files; none if the stack
// has none.
Place FirstInLesson(const std::vector<StackPlace>& stack)
{
    for (const StackPlace& place : stack)
        if (InLesson(place.file) && !AppendsForItsCaller(place.file))
            return {place.file, place.line};
    return {};
}

using Sites = FormTest;

TEST_F(Sites, EveryLineOfEveryButtonIsSitedWhereTheStackSaysItWasAppended)
{
    EXPECT_EQ(ForEachAppend([](const Append& append) {
                  const CodeSite site = FindSite(append.site);
                  const Place place = FirstInLesson(append.stack);
                  ASSERT_FALSE(place.file.empty()) << "no frame in the lesson";
                  EXPECT_EQ((Place{std::string(site.file), site.line}), place);
              }),
              50);
}

} // namespace
