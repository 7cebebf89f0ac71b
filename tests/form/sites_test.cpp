// Each line of Memo1 keeps the line of code that appended it, until the user
// edits that line; the user's own lines have none.
#include "form/lesson_sources.h"
#include "form_fixture.h"

#include <CodeSites.h>
#include <MemoLines.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

SiteId SiteOf(int line)
{
    return static_cast<const MemoLines&>(*Form1->Memo1->Lines).SiteOf(line);
}

std::vector<std::string> Lines()
{
    return driver::MemoLines(*Form1->Memo1);
}

std::vector<SiteId> SitesOfLines()
{
    std::vector<SiteId> sites;
    for (int line = 0; line < static_cast<int>(Lines().size()); ++line)
        sites.push_back(SiteOf(line));
    return sites;
}

// The text of a line of the lesson's code; empty when there is no such line.
std::string_view SourceLine(const CodeSite& site)
{
    const auto source = LessonSources().find(site.file);
    if (source == LessonSources().end() || site.line < 1)
        return {};
    std::string_view text = source->second;
    for (int line = 1; line < site.line; ++line) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(end + 1);
    }
    return text.substr(0, text.find('\n'));
}

// The character where a line of the memo ends, its line break not included.
int EndOf(int line)
{
    const std::vector<std::string> lines = Lines();
    int at = 0;
    for (int i = 0; i < line; ++i)
        at += static_cast<int>(lines.at(static_cast<std::size_t>(i)).size()) + 1;
    return at + static_cast<int>(lines.at(static_cast<std::size_t>(line)).size());
}

using Sites = FormTest;

// The site of every line a click appends is a line of the lesson's code that
// appends: a call of Add, or of the helper that adds a labelled line for its
// caller. tests/sites/ checks each against the call stack itself.
TEST_F(Sites, EachLineNamesTheCodeThatAppendedIt)
{
    for (TButton* button :
         {Form1->Button_1_1, Form1->Button_1_2, Form1->Button_1_3, Form1->Button_1_4}) {
        SCOPED_TRACE(button->Name().c_str());
        Form1->Memo1->SetText("Memo1");
        driver::Click(*button);
        const std::vector<SiteId> sites = SitesOfLines();
        EXPECT_EQ(sites.front(), 0) << "the program's own text, set whole, has no site";
        for (std::size_t line = 1; line < sites.size(); ++line) {
            const CodeSite site = FindSite(sites[line]);
            const std::string_view code = SourceLine(site);
            SCOPED_TRACE(std::string(site.file) + ":" + std::to_string(site.line) + ": " +
                         std::string(code));
            ASSERT_NE(sites[line], 0) << "line " << line;
            EXPECT_TRUE(code.find("Add(") != std::string_view::npos ||
                        code.find("add_labelled_line(") != std::string_view::npos)
                << "line " << line;
        }
    }
}

TEST_F(Sites, ALineTheUserTypedHasNone)
{
    driver::Click(*Form1->Button_1_3);
    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlEnd);
    driver::Press(driver::Key::Enter);
    driver::Type("mine");
    Form1->Memo1->Lines->Add("next");
    driver::ProcessEvents();
    const std::vector<SiteId> sites = SitesOfLines();
    ASSERT_EQ(Lines().size(), 1 + expected::button_1_3.size() + 2);
    EXPECT_EQ(sites[sites.size() - 2], 0) << "the typed line";
    EXPECT_NE(sites.back(), 0) << "the program's line after it";
}

// The program's own text, set whole, has no site; the lines appended after
// it, in the same handling of an event or later, have theirs.
TEST_F(Sites, LinesAddedAfterTheTextIsSetKeepTheirSites)
{
    Form1->Memo1->Lines->Add("before");
    Form1->Memo1->SetText("set");
    Form1->Memo1->Lines->Add("after");
    driver::ProcessEvents();
    Form1->Memo1->Lines->Add("later");
    ASSERT_EQ(Lines(), (std::vector<std::string>{"set", "after", "later"}));
    const std::vector<SiteId> sites = SitesOfLines();
    EXPECT_EQ(sites[0], 0);
    EXPECT_NE(sites[1], 0);
    EXPECT_NE(sites[2], 0);
}

// The user's edits take the site of the lines they touch and leave the others
// theirs, also the lines that an edit moves up or down.
TEST_F(Sites, EditsTakeTheSitesOfTheLinesTheyTouchOnly)
{
    struct Case
    {
        const char* name;
        std::function<void()> edit;
        int touched_first, touched_last; // the lines, before the edit, that lose their site
        int shift;                       // how far the lines below move
    };
    const Case cases[] = {
        {"a line typed above",
         [] {
             driver::Select(*Form1->Memo1, EndOf(0), EndOf(0));
             driver::Press(driver::Key::Enter);
             driver::Type("typed");
         },
         0, 0, 1},
        {"a letter typed into a line",
         [] {
             driver::Select(*Form1->Memo1, EndOf(5), EndOf(5));
             driver::Type("x");
         },
         5, 5, 0},
        {"lines above deleted",
         [] {
             driver::Select(*Form1->Memo1, EndOf(0), EndOf(3));
             driver::Press(driver::Key::Delete);
         },
         0, 3, -3},
        {"a line split",
         [] {
             driver::Select(*Form1->Memo1, EndOf(4) - 1, EndOf(4) - 1);
             driver::Press(driver::Key::Enter);
         },
         4, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->Memo1->SetText("Memo1");
        driver::Click(*Form1->Button_1_1);
        const std::vector<SiteId> before = SitesOfLines();
        driver::Focus(*Form1->Memo1);
        c.edit();
        const std::vector<SiteId> after = SitesOfLines();
        ASSERT_EQ(after.size(), before.size() + static_cast<std::size_t>(c.shift));
        // Above the edit, and below it where the lines moved to.
        for (int line = 1; line < c.touched_first; ++line)
            EXPECT_EQ(after[static_cast<std::size_t>(line)], before[static_cast<std::size_t>(line)])
                << "line " << line;
        for (int line = c.touched_last + 1; line < static_cast<int>(before.size()); ++line) {
            EXPECT_NE(before[static_cast<std::size_t>(line)], 0);
            EXPECT_EQ(after[static_cast<std::size_t>(line + c.shift)],
                      before[static_cast<std::size_t>(line)])
                << "line " << line << ", now " << line + c.shift;
        }
        // What became of the touched lines is the user's.
        const int last_touched = c.touched_last + c.shift;
        for (int line = c.touched_first; line <= last_touched; ++line)
            EXPECT_EQ(after[static_cast<std::size_t>(line)], 0) << "line " << line;
    }
}

// An undo is the user's edit as well: the lines it puts back are the user's,
// the rest keep their sites.
TEST_F(Sites, AnUndoGivesNoSiteBack)
{
    driver::Click(*Form1->Button_1_2);
    const std::vector<std::string> text = Lines();
    const std::vector<SiteId> before = SitesOfLines();
    driver::Focus(*Form1->Memo1);
    driver::Select(*Form1->Memo1, EndOf(2) - 1, EndOf(2) - 1);
    driver::Press(driver::Key::Enter);
    ASSERT_EQ(Lines().size(), text.size() + 1);
    driver::Press(driver::Key::CtrlZ);
    ASSERT_EQ(Lines(), text);
    std::vector<SiteId> expected = before;
    expected[2] = 0;
    EXPECT_EQ(SitesOfLines(), expected);
}

// An undo and a redo across a click's lines touch only the user's line: the
// click's lines keep their sites, the edited line gets none back.
TEST_F(Sites, AnUndoOrRedoAcrossAClickLeavesTheClicksSites)
{
    driver::Click(*Form1->Button_1_2);
    driver::Focus(*Form1->Memo1);
    driver::Select(*Form1->Memo1, EndOf(2), EndOf(2));
    driver::Type("x");
    driver::Click(*Form1->Button_1_3);
    const std::vector<SiteId> clicked = SitesOfLines();
    ASSERT_EQ(clicked[2], SiteId{0});
    ASSERT_NE(clicked.back(), SiteId{0});
    const std::vector<std::string> text = Lines();
    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlZ);
    ASSERT_NE(Lines(), text);
    EXPECT_EQ(SitesOfLines(), clicked);
    driver::Press(driver::Key::CtrlY);
    ASSERT_EQ(Lines(), text);
    EXPECT_EQ(SitesOfLines(), clicked);
}

// Each line a click appends carries the click: the Name of its button and
// the line's number among the lines of that click, from 1 again at the next
// click; a line appended outside any click carries neither. Where the
// backend hands the sites to a lesson viewer (the page), it hands the same.
TEST_F(Sites, EachLineCarriesItsClickAndItsNumberInIt)
{
    Form1->Memo1->SetText("Memo1");
    Form1->Memo1->Lines->Add("outside any click");
    struct Expected
    {
        std::string button;
        int ordinal;
    };
    std::vector<Expected> expected{{"", 0}, {"", 0}};
    const std::pair<TButton*, std::size_t> clicks[] = {
        {Form1->Button_1_2, expected::button_1_2.size()},
        {Form1->Button_1_4, 0},
        {Form1->Button_1_2, expected::button_1_2.size()},
        {Form1->Button_1_3, expected::button_1_3.size()},
    };
    for (const auto& [button, lines] : clicks) {
        driver::Click(*button);
        for (std::size_t ordinal = 1; ordinal <= lines; ++ordinal)
            expected.push_back({button->Name().c_str(), static_cast<int>(ordinal)});
    }
    ASSERT_EQ(Lines().size(), expected.size());
    for (std::size_t line = 0; line < expected.size(); ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        const CodeSite site = FindSite(SiteOf(static_cast<int>(line)));
        EXPECT_EQ(site.button, expected[line].button);
        EXPECT_EQ(site.ordinal, expected[line].ordinal);
        EXPECT_EQ(site.line == 0, line == 0) << "only the text set whole has no site";
        if (!driver::HasLessonViewer())
            continue;
        const std::optional<driver::ViewedSite> viewed =
            driver::ViewerSite(*Form1->Memo1, static_cast<int>(line));
        if (line == 0) {
            EXPECT_EQ(viewed, std::nullopt);
            continue;
        }
        EXPECT_EQ(viewed, (driver::ViewedSite{std::string(site.file), site.line,
                                              std::string(site.button), site.ordinal}));
    }
}

// A line the user edits loses its click with its site; a line the program
// appends after the edit, outside a click, carries none.
TEST_F(Sites, AnEditedLineLosesItsClick)
{
    driver::Click(*Form1->Button_1_3);
    driver::Focus(*Form1->Memo1);
    driver::Select(*Form1->Memo1, EndOf(2), EndOf(2));
    driver::Type("x");
    Form1->Memo1->Lines->Add("after");
    EXPECT_EQ(SiteOf(2), 0);
    EXPECT_EQ(FindSite(SiteOf(3)).ordinal, 3);
    EXPECT_EQ(FindSite(SiteOf(3)).button, "Button_1_3");
    const CodeSite after = FindSite(SiteOf(static_cast<int>(Lines().size()) - 1));
    EXPECT_NE(after.line, 0);
    EXPECT_EQ(after.button, "");
    EXPECT_EQ(after.ordinal, 0);
    if (driver::HasLessonViewer()) {
        EXPECT_EQ(driver::ViewerSite(*Form1->Memo1, 2), std::nullopt);
        EXPECT_EQ(driver::ViewerSite(*Form1->Memo1, 3)->ordinal, 3);
    }
}

// The tooltip over a program's line is the one description of its site
// (DescribeSite), which begins with its file and line; over a line the user
// typed, none shows.
TEST_F(Sites, TheTooltipOverALineNamesItsSite)
{
    if (!driver::ShowsTooltips())
        GTEST_SKIP() << "the backend shows a line's site in its lesson viewer (ViewerSite)";
    driver::Click(*Form1->Button_1_3);
    const int last = static_cast<int>(Lines().size()) - 1;
    const CodeSite site = FindSite(SiteOf(last));
    ASSERT_NE(site.line, 0);
    const std::optional<std::string> shown = driver::Tooltip(*Form1->Memo1, last);
    ASSERT_NE(shown, std::nullopt) << "no tooltip over the program's last line";
    EXPECT_TRUE(shown->starts_with(std::string(site.file) + ":" + std::to_string(site.line)))
        << *shown;
    EXPECT_EQ(*shown, DescribeSite(SiteOf(last)));

    driver::Focus(*Form1->Memo1);
    driver::Press(driver::Key::CtrlEnd);
    driver::Press(driver::Key::Enter);
    driver::Type("mine");
    EXPECT_EQ(driver::Tooltip(*Form1->Memo1, last + 1), std::nullopt) << "the user's line";
    EXPECT_NE(driver::Tooltip(*Form1->Memo1, last - 1), std::nullopt) << "a program's line";
}

} // namespace
