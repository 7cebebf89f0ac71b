// DescribeSite on the data that the build made from the compiler's AST of the
// lesson (the resource LESSON_CALLS, embedded in this test as in the program).
#include "CodeSites.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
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

TEST_P(SiteDescription, NamesTheChainAndWhatTheCompilerChose)
{
    const Described& site = GetParam();
    const std::string text = DescribeSite(RecordSite(site.file, site.line));
    EXPECT_EQ(text.substr(0, text.find('\n'))
                  .find(std::string(site.file) + ':' + std::to_string(site.line)),
              0U)
        << text;
    for (const auto& part : site.parts)
        EXPECT_NE(text.find(part), std::string::npos) << "no \"" << part << "\" in:\n" << text;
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
