// DescribeSite where the program carries data that does not fit its schema:
// the tooltip names the site and says why the rest is not known, instead of
// describing calls from data it cannot trust.
#include "CodeSites.h"
#include "Resources.h"

#include <gtest/gtest.h>

namespace {

TEST(SiteDescription, WithDataThatDoesNotFitNamesTheSiteAndTheMember)
{
    RegisterResource(
        "LESSON_CALLS",
        R"({"functions": [], "calls": [{"file": "shell/runs/print_int.cpp"}], "sites": [],
            "handlers": {}, "stories": [], "verdicts": [], "candidates": []})");
    EXPECT_EQ(DescribeSite(RecordSite("shell/runs/print_int.cpp", 7)),
              "shell/runs/print_int.cpp:7\nWhat the compiler made of the calls is not known: "
              "lesson-calls.json: /calls/0/line: missing");
}

} // namespace
