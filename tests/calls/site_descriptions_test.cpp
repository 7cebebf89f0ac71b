// DescribeSite on the data that the build made from the compiler's AST of the
// lesson (the resource LESSON_CALLS, embedded in this test as in the program),
// and DescribeLine on the same data where the click that appended a line is
// known: the line's story from the run.
#include "CodeSites.h"
#include "LessonCalls.h"
#include "Resources.h"
#include "expected_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Described
{
    const char* file;
    int line;
    std::vector<std::string> parts; // each somewhere in the text
};

// A failing case's name in the test's output.
[[maybe_unused]] void PrintTo(const Described& site, std::ostream* out)
{
    *out << site.file << ':' << site.line;
}

class SiteDescription : public testing::TestWithParam<Described>
{
};

// Each part somewhere in the text, or none of them.
void ExpectParts(const std::string& text, const std::vector<std::string>& parts, bool in = true)
{
    for (const auto& part : parts)
        EXPECT_EQ(text.find(part) != std::string::npos, in)
            << '"' << part << (in ? "\" not in:\n" : "\" in:\n") << text;
}

TEST_P(SiteDescription, NamesTheChainAndWhatTheCompilerChose)
{
    const Described& site = GetParam();
    const std::string text = DescribeSite(RecordSite(site.file, site.line));
    EXPECT_EQ(text.substr(0, text.find('\n'))
                  .find(std::string(site.file) + ':' + std::to_string(site.line)),
              0U)
        << text;
    ExpectParts(text, site.parts);
}

INSTANTIATE_TEST_SUITE_P(
    Lesson, SiteDescription,
    testing::Values(
        // const char*: the plain function beats both templates' specialisations.
        Described{"shell/runs/selection_sort_run.cpp",
                  29,
                  {", in selection_sort_run\n", "\n  TForm1::Button_1_1Click, shell/MarrowU.cpp:18",
                   "\n  selection_sort<const char *>\n",
                   "\n  is_less(const char *, const char *), a plain function, chosen over "
                   "is_less<const char> and is_less<const char *>"}},
        // int*: the pointer form beats the primary template's specialisation.
        Described{"shell/runs/selection_sort_run.cpp",
                  24,
                  {"\n  selection_sort<int *>\n",
                   "\n  is_less<int>(int *, int *), chosen over is_less<int *>"}},
        // int: the primary template alone, nothing beaten.
        Described{"shell/runs/selection_sort_run.cpp",
                  13,
                  {"\n  selection_sort<int>\n", "\n  is_less<int>\n"}},
        // Reached through the pointer that for_each_element was given, by the
        // array's instantiation and by the vector's.
        Described{
            "shell/runs/print_int.cpp",
            7,
            {", in print_int\n", "\n  TForm1::Button_1_3Click, shell/MarrowU.cpp:34",
             "\n  maximum_and_for_each_run, shell/runs/maximum_and_for_each_run.cpp:17",
             "\n  for_each_element<int *, void (*)(int)>, generic/for_each_element.h:10, through a "
             "function pointer",
             "\n  (and 1 other way)"}},
        Described{"shell/runs/exercise_2a.cpp",
                  30,
                  {"\n  value_to_string<bool>, an explicit specialisation"}},
        Described{"shell/runs/exercise_2a.cpp", 27, {"\n  value_to_string<Bruch>"}}));

const LessonCalls& Data()
{
    static const LessonCalls data = [] {
        const auto text = ResourceData("LESSON_CALLS");
        if (!text)
            throw std::logic_error("no resource LESSON_CALLS");
        return ReadLessonCalls(*text);
    }();
    return data;
}

// The ordinal (from 1) of the first line with this text that a click of the
// button appends, or 0.
int OrdinalOf(const std::vector<std::string>& lines, const std::string& text, int nth = 1)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text && --nth == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

struct Story
{
    const char* button;
    const std::vector<std::string>* lines; // what the button's click appends
    const char* text;                      // the line's
    const char* file;                      // and its site
    int line;
    std::vector<std::string> parts;  // each somewhere in the text
    std::vector<std::string> chosen; // and where the build asked clang, these
    std::vector<std::string> never;  // none anywhere
};

// What this build knows of a line beyond its site.
constexpr bool story_known = MARROW_LESSON_STORY;
constexpr bool verdicts_known = MARROW_LESSON_VERDICTS;

[[maybe_unused]] void PrintTo(const Story& story, std::ostream* out)
{
    *out << story.button << ": " << story.text;
}

class SiteStory : public testing::TestWithParam<Story>
{
};

TEST_P(SiteStory, NamesTheInstanceTheChainAndTheRulesThatDecided)
{
    if (!story_known)
        GTEST_SKIP() << "this build traces no run of the lesson";
    const Story& story = GetParam();
    const int ordinal = OrdinalOf(*story.lines, story.text);
    ASSERT_GT(ordinal, 0);
    const std::string text = DescribeLine(Data(), story.file, story.line, story.button, ordinal);
    EXPECT_EQ(
        text.find(std::string(story.file) + ':' + std::to_string(story.line) + ", appended by "),
        0U)
        << text;
    ExpectParts(text, story.parts);
    ExpectParts(text, story.chosen, verdicts_known);
    ExpectParts(text, story.never, false);
}

INSTANTIATE_TEST_SUITE_P(
    Lesson, SiteStory,
    testing::Values(
        // One line of code, two instances: each line by the one that ran.
        Story{"Button_1_2",
              &expected::button_1_2,
              "Cannot convert 'eins' to int",
              "shell/runs/exercise_2a.cpp",
              16,
              {", appended by read_value<int>\n", "\n  exercise_2a, from shell/MarrowU.cpp:25\n",
               "\n  read_value<int>, from shell/runs/exercise_2a.cpp:42"},
              {"\n  read_value<int>, from shell/runs/exercise_2a.cpp:42 (T = int)"},
              {"read_value<Bruch>"}},
        Story{"Button_1_2",
              &expected::button_1_2,
              "Cannot convert 'einhalb' to int",
              "shell/runs/exercise_2a.cpp",
              16,
              {", appended by read_value<Bruch>\n",
               "\n  read_value<Bruch>, from shell/runs/exercise_2a.cpp:39"},
              {"\n  read_value<Bruch>, from shell/runs/exercise_2a.cpp:39 (T = Bruch)"},
              {"read_value<int>, from"}},
        // The plain function beats both templates' specialisations, by the
        // rule that prefers what is no specialisation.
        Story{"Button_1_1",
              &expected::button_1_1,
              "01",
              "shell/runs/selection_sort_run.cpp",
              29,
              {"\n  selection_sort_run, from shell/MarrowU.cpp:18",
               "\nCalled since the previous line:\n  selection_sort<"},
              {"\nThe compiler chose:\n  is_less(const char *, const char *) over "
               "is_less<const char> and is_less<const char *>: ",
               " ([over.match.best]/2.4)"},
              {"is_less<int>"}},
        // Through the pointer the array's for_each_element was given.
        Story{"Button_1_3",
              &expected::button_1_3,
              "0",
              "shell/runs/print_int.cpp",
              7,
              {", appended by print_int\n", "\n  for_each_element<int *, void (*)(int)>, from "
                                            "shell/runs/maximum_and_for_each_run.cpp:17"},
              {},
              {"vector"}}));

TEST(SiteStory, IsTheSitesDataWhereTheClickDoesNotKnowTheSite)
{
    const int eins = OrdinalOf(expected::button_1_2, "Cannot convert 'eins' to int");
    const std::string by_site = DescribeLine(Data(), "shell/runs/exercise_2a.cpp", 16, "", 0);
    EXPECT_EQ(by_site.find("appended by"), std::string::npos) << by_site;
    for (const auto& [button, ordinal, line] : {std::tuple{"Button_1_2", eins, 24},
                                                {"Button_9_9", eins, 16},
                                                {"Button_1_2", 0, 16},
                                                {"Button_1_2", 1000, 16},
                                                {"", eins, 16}})
        EXPECT_EQ(DescribeLine(Data(), "shell/runs/exercise_2a.cpp", line, button, ordinal),
                  DescribeLine(Data(), "shell/runs/exercise_2a.cpp", line, "", 0))
            << button << ' ' << ordinal << ' ' << line;
}

TEST(SiteStory, OfAClickThatAppendsNothingIsKept)
{
    if (!story_known)
        GTEST_SKIP() << "this build traces no run of the lesson";
    const auto click = Data().stories.find("Button_1_4");
    ASSERT_NE(click, Data().stories.end());
    EXPECT_TRUE(click->second.lines.empty());
    std::vector<std::string> ran;
    for (const auto& step : click->second.after)
        ran.push_back(Data().functions[step.function].short_name);
    for (const char* function : {"relational_operators_run", "relational::operator<=<Bruch>",
                                 "relational::operator!=<Bruch>"})
        EXPECT_NE(std::find(ran.begin(), ran.end(), function), ran.end()) << function;
}

TEST(SiteDescription, OfASiteTheDataDoesNotKnowIsItsFileAndLine)
{
    EXPECT_EQ(DescribeSite(RecordSite("shell/runs/nowhere.cpp", 3)), "shell/runs/nowhere.cpp:3");
    EXPECT_EQ(DescribeSite(RecordSite("shell/runs/print_int.cpp", 6)),
              "shell/runs/print_int.cpp:6");
}

TEST(SiteDescription, OfNoSiteIsEmpty)
{
    EXPECT_EQ(DescribeSite(0), "");
}

} // namespace
