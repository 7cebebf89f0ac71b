// ReadLessonCalls on the build's real data (the resource LESSON_CALLS), and on
// documents that do not fit: the table that the tool's own check refuses too
// (malformed_lesson_calls.json, the resource MALFORMED_LESSON_CALLS: a JSON
// Patch of the real data and the member it breaks), and what only a reader
// can see, an id that names no entry.
#include "LessonCalls.h"
#include "Resources.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using nlohmann::json;

json Resource(const char* name)
{
    const auto text = ResourceData(name);
    if (!text)
        throw std::logic_error(std::string("no resource ") + name);
    return json::parse(*text);
}

// The message of the refusal, or a failure where the text is read.
std::string Refusal(const std::string& text)
{
    try {
        ReadLessonCalls(text);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    ADD_FAILURE() << "read without an error";
    return {};
}

TEST(ReadLessonCalls, ReadsTheBuildsData)
{
    const json real = Resource("LESSON_CALLS");
    const LessonCalls data = ReadLessonCalls(real.dump());
    EXPECT_EQ(data.functions.size(), real["functions"].size());
    EXPECT_EQ(data.calls.size(), real["calls"].size());
    EXPECT_EQ(data.sites.size(), real["sites"].size());
    EXPECT_EQ(data.verdicts.size(), real["verdicts"].size());
    EXPECT_EQ(data.stories.size(), real["stories"].size());
}

TEST(ReadLessonCalls, RefusesWhatDoesNotFitTheSchemaNamingTheMember)
{
    const json real = Resource("LESSON_CALLS");
    for (const json& broken : Resource("MALFORMED_LESSON_CALLS")) {
        SCOPED_TRACE(broken["name"].get<std::string>());
        const std::string message = Refusal(real.patch(broken["patch"]).dump());
        EXPECT_TRUE(
            message.starts_with("lesson-calls.json: " + broken["member"].get<std::string>() + ": "))
            << message;
    }
}

// One past the last entry of the table the id is into.
TEST(ReadLessonCalls, RefusesAnIdThatNamesNoEntry)
{
    const json real = Resource("LESSON_CALLS");
    const struct
    {
        const char* path;
        const char* table;
    } cases[] = {{"/calls/0/callee", "functions"},
                 {"/sites/0/since/0", "calls"},
                 {"/calls/0/verdict", "verdicts"},
                 {"/verdicts/0/winner", "functions"},
                 {"/verdicts/0/candidates", "candidates"},
                 {"/stories/0/lines/0/instance", "functions"},
                 {"/stories/0/lines/0/chain/0/verdict", "verdicts"},
                 {"/stories/3/after/0/function", "functions"}};
    for (const auto& [path, table] : cases) {
        SCOPED_TRACE(path);
        json broken = real;
        const std::size_t count = real[table].size();
        broken[json::json_pointer(path)] = count;
        EXPECT_EQ(Refusal(broken.dump()), "lesson-calls.json: " + std::string(path) + ": " +
                                              std::to_string(count) + " names none of the " +
                                              std::to_string(count) + ' ' + table);
    }
}

TEST(ReadLessonCalls, RefusesTextThatIsNoObjectOfTheData)
{
    EXPECT_EQ(Refusal("[]"), "lesson-calls.json: /: not an object");
    EXPECT_TRUE(Refusal("{\"functions\": [").starts_with("lesson-calls.json: /: not JSON: "));
}

} // namespace
