// What the build's trace of the lesson's runs (lesson-traces.json, from
// tools/traces) says of each memo line, and the story that lesson-calls.json
// joins from it and clang's verdicts, against independent witnesses: the
// call stack of this process at the moment the line was added (the lesson
// compiled again, without the trace's hooks and unoptimised, so that each
// call is a frame), the symbols of this executable, and the lesson's source.
#include "stack_witness.h"

#include <CodeSites.h>

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using boost::property_tree::ptree;

struct Step
{
    std::string function;
    std::string call_site; // file:line
    friend bool operator==(const Step&, const Step&) = default;
};

void PrintTo(const Step& step, std::ostream* out)
{
    *out << step.function << " called at " << step.call_site;
}

std::string Where(const StackPlace& place)
{
    return place.file + ':' + std::to_string(place.line);
}

// The function as the compiler names it. The debug information names a
// function of internal linkage without its parameters ("read_value<int>"):
// then the symbol of its code, which must say the same.
std::string FunctionOf(const StackPlace& place)
{
    if (place.function.find('(') != std::string::npos)
        return place.function;
    const std::string symbol = SymbolAt(place.pc);
    return symbol.find(place.function + '(') != std::string::npos ? symbol : place.function;
}

// The chain that the stack shows: from the button's handler in to the
// function that appended the line, each in the lesson's files and each with
// the place it was called from.
std::vector<Step> ChainOf(const std::vector<StackPlace>& stack)
{
    std::vector<Step> chain;
    for (std::size_t i = stack.size(); i-- > 1;) {
        const StackPlace& place = stack[i - 1];
        if (chain.empty() && !FunctionOf(place).starts_with("TForm1::Button_"))
            continue;
        if (AppendsForItsCaller(place.file))
            break;
        if (InLesson(place.file))
            chain.push_back({FunctionOf(place), Where(stack[i])});
    }
    return chain;
}

ptree ReadJson(const char* file)
{
    ptree read;
    boost::property_tree::read_json(file, read);
    return read;
}

const ptree& Traces()
{
    static const ptree traces = ReadJson(MARROW_LESSON_TRACES_JSON);
    return traces;
}

// A number of the trace, read from its text: in the sanitizer build GCC warns
// of an uninitialised value inside Boost 1.74's own reading of numbers, a
// false alarm.
std::size_t Number(const std::string& text)
{
    return std::stoul(text);
}

std::vector<const ptree*> Items(const ptree& array)
{
    std::vector<const ptree*> items;
    for (const auto& [key, item] : array)
        items.push_back(&item);
    return items;
}

std::string FunctionName(std::size_t number)
{
    return Items(Traces().get_child("functions")).at(number)->get<std::string>("name");
}

const ptree& ButtonTrace(const std::string& button)
{
    for (const ptree* click : Items(Traces().get_child("buttons")))
        if (click->get<std::string>("button") == button)
            return *click;
    throw std::runtime_error("lesson-traces.json has no click of " + button);
}

// The calls of a list, their functions by number in the trace's table, or
// by name.
std::vector<Step> Steps(const ptree& calls, bool numbered = true)
{
    std::vector<Step> steps;
    for (const ptree* call : Items(calls))
        steps.push_back({numbered ? FunctionName(Number(call->get<std::string>("function")))
                                  : call->get<std::string>("function"),
                         call->get<std::string>("call_site")});
    return steps;
}

using Traced = FormTest;

TEST_F(Traced, EachLineIsAppendedByTheInstanceAndThroughTheChainThatTheStackShows)
{
    std::map<std::string, std::size_t> appended;
    EXPECT_EQ(ForEachAppend([&](const Append& append) {
                  const std::string button = append.button.Name().c_str();
                  ++appended[button];
                  const std::vector<const ptree*> traced =
                      Items(ButtonTrace(button).get_child("lines"));
                  ASSERT_LE(appended[button], traced.size()) << "the trace has fewer lines";
                  const ptree& line = *traced[appended[button] - 1];
                  EXPECT_EQ(Number(line.get<std::string>("index")),
                            static_cast<std::size_t>(append.line));
                  EXPECT_EQ(line.get<std::string>("text"), append.text);
                  const std::vector<Step> chain = ChainOf(append.stack);
                  ASSERT_FALSE(chain.empty()) << "no handler on the stack";
                  EXPECT_EQ(Steps(line.get_child("chain")), chain);
                  EXPECT_EQ(FunctionName(Number(line.get<std::string>("instance"))),
                            chain.back().function);
              }),
              50);
    for (const char* button : {"Button_1_1", "Button_1_2", "Button_1_3", "Button_1_4"})
        EXPECT_EQ(Items(ButtonTrace(button).get_child("lines")).size(), appended[button]) << button;
}

// The defined symbols of this executable, as nm with these options names
// them ("-C": demangled by the binutils).
std::set<std::string> Symbols(const char* options)
{
    std::set<std::string> symbols;
    const std::unique_ptr<FILE, int (*)(FILE*)> nm(
        popen(CommandOnThisProgram("nm", options).c_str(), "r"), &pclose);
    EXPECT_NE(nm, nullptr);
    char buffer[4096];
    while (nm != nullptr && std::fgets(buffer, sizeof buffer, nm.get()) != nullptr) {
        std::string line(buffer);
        line.erase(line.find_last_not_of('\n') + 1);
        // "<address> <type> <name>"
        const std::size_t name = line.find(' ', line.find(' ') + 1);
        if (name != std::string::npos)
            symbols.insert(line.substr(name + 1));
    }
    return symbols;
}

TEST(TracedFunctions, AreSymbolsOfTheLessonsObjects)
{
    const std::set<std::string> symbols = Symbols("-C --defined-only");
    ASSERT_FALSE(symbols.empty());
    const std::vector<const ptree*> functions = Items(Traces().get_child("functions"));
    ASSERT_FALSE(functions.empty());
    for (const ptree* function : functions)
        EXPECT_TRUE(symbols.contains(function->get<std::string>("name")))
            << function->get<std::string>("name");
}

// lesson-calls.json as the build joined it: its stories, functions and
// verdicts.
const ptree& Calls()
{
    static const ptree calls = ReadJson(MARROW_LESSON_CALLS_JSON);
    return calls;
}

const ptree& Entry(const char* table, const std::string& id)
{
    return *Items(Calls().get_child(table)).at(Number(id));
}

// A function of lesson-calls.json by the name its symbol demangles to, as
// the stack names it.
std::string Demangled(const std::string& function_id)
{
    return Demangle(Entry("functions", function_id).get<std::string>("symbol").c_str());
}

const ptree& StoryOf(const std::string& button)
{
    for (const ptree* story : Items(Calls().get_child("stories")))
        if (story->get<std::string>("button") == button)
            return *story;
    throw std::runtime_error("lesson-calls.json has no story of " + button);
}

std::vector<Step> StorySteps(const ptree& steps)
{
    std::vector<Step> read;
    for (const ptree* step : Items(steps))
        read.push_back(
            {Demangled(step->get<std::string>("function")),
             step->get<std::string>("file", "") + ':' + step->get<std::string>("line", "")});
    return read;
}

TEST_F(Traced, EachLinesStoryNamesTheInstanceAndTheChainThatTheStackShows)
{
    std::map<std::string, int> appended;
    EXPECT_EQ(ForEachAppend([&](const Append& append) {
                  const std::string button = append.button.Name().c_str();
                  const int ordinal = ++appended[button];
                  ASSERT_EQ(ordinal, append.line);
                  const ptree* story = nullptr;
                  for (const ptree* line : Items(StoryOf(button).get_child("lines")))
                      if (Number(line->get<std::string>("ordinal")) ==
                          static_cast<std::size_t>(ordinal))
                          story = line;
                  ASSERT_NE(story, nullptr) << button << " line " << ordinal << ": no story";
                  const CodeSite site = FindSite(append.site);
                  EXPECT_EQ(story->get<std::string>("file") + ':' + story->get<std::string>("line"),
                            std::string(site.file) + ':' + std::to_string(site.line));
                  const std::vector<Step> chain = ChainOf(append.stack);
                  ASSERT_FALSE(chain.empty()) << "no handler on the stack";
                  EXPECT_EQ(StorySteps(story->get_child("chain")), chain);
                  EXPECT_EQ(Demangled(story->get<std::string>("instance")), chain.back().function);
              }),
              50);
    for (const char* button : {"Button_1_1", "Button_1_2", "Button_1_3", "Button_1_4"})
        EXPECT_EQ(Items(StoryOf(button).get_child("lines")).size(),
                  static_cast<std::size_t>(appended[button]))
            << button;
}

// Every call of a story that refers to a verdict: clang's verdict is on the
// line the run called from, and its winner is the function the run entered.
TEST(TracedStoryVerdicts, AreOnTheLineOfTheCallAndChoseTheFunctionThatRan)
{
    int checked = 0;
    const auto check = [&](const ptree& steps) {
        for (const ptree* step : Items(steps)) {
            const auto verdict = step->get_optional<std::string>("verdict");
            if (!verdict)
                continue;
            ++checked;
            const ptree& entry = Entry("verdicts", *verdict);
            const std::string called = Demangled(step->get<std::string>("function"));
            SCOPED_TRACE(called);
            if (const auto line = step->get_optional<std::string>("line")) {
                EXPECT_EQ(entry.get<std::string>("file"), step->get<std::string>("file"));
                EXPECT_EQ(entry.get<std::string>("line"), *line);
            }
            EXPECT_EQ(Demangled(entry.get<std::string>("winner")), called);
        }
    };
    for (const ptree* story : Items(Calls().get_child("stories"))) {
        for (const ptree* line : Items(story->get_child("lines")))
            for (const char* steps : {"chain", "since"})
                check(line->get_child(steps));
        check(story->get_child("after"));
    }
    EXPECT_GT(checked, 0) << "no story refers to a verdict";
}

// What the stories say ran, and each instantiation of the lesson's templates
// that a verdict chose, is code of the lesson's objects (the specialisations
// that lost were only declared, by deduction).
TEST(TracedStoryFunctions, AreSymbolsOfTheLessonsObjects)
{
    const std::set<std::string> symbols = Symbols("--defined-only");
    ASSERT_FALSE(symbols.empty());
    std::set<std::string> compiled;
    for (const ptree* story : Items(Calls().get_child("stories"))) {
        for (const ptree* line : Items(story->get_child("lines"))) {
            compiled.insert(line->get<std::string>("instance"));
            for (const char* steps : {"chain", "since"})
                for (const ptree* step : Items(line->get_child(steps)))
                    compiled.insert(step->get<std::string>("function"));
        }
        for (const ptree* step : Items(story->get_child("after")))
            compiled.insert(step->get<std::string>("function"));
    }
    int instantiations = 0;
    for (const ptree* verdict : Items(Calls().get_child("verdicts"))) {
        const std::string winner = verdict->get<std::string>("winner");
        if (Entry("functions", winner).get<std::string>("kind", "") ==
            "instantiation of the lesson's template") {
            compiled.insert(winner);
            ++instantiations;
        }
    }
    EXPECT_GT(instantiations, 0);
    for (const std::string& id : compiled) {
        const ptree& function = Entry("functions", id);
        EXPECT_TRUE(symbols.contains(function.get<std::string>("symbol", "")))
            << function.get<std::string>("short") << ": no symbol "
            << function.get<std::string>("symbol", "");
    }
}

// The line of the lesson's source that holds code, as file:line.
std::string LineOf(const std::string& file, const std::string& code)
{
    std::ifstream in(std::string(MARROW_SOURCE_DIR) + '/' + file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line)
        if (text.find(code) != std::string::npos)
            return file + ':' + std::to_string(line);
    ADD_FAILURE() << file << " has no line with " << code;
    return "";
}

bool Contains(const std::vector<Step>& steps, const std::string& function)
{
    for (const Step& step : steps)
        if (step.function.find(function) != std::string::npos)
            return true;
    return false;
}

// What a learner looks at first.
struct SpotCheck
{
    const char* button;
    const char* text;     // the lines of the click with this text
    const char* instance; // in the name of the instance that appended them
    const char* through;  // a step of each one's chain
    const char* file;     // and the line of it that the step was called from
    const char* call;
    const char* never; // in no step of the chain
};

const SpotCheck spot_checks[] = {
    {"Button_1_2", "Cannot convert 'eins' to int", "read_value<int>(", "read_value<int>(",
     "shell/runs/exercise_2a.cpp", "read_value(\"eins\", eins);", "read_value<Bruch>"},
    {"Button_1_3", "0", "print_int(int)", "for_each_element<int*,",
     "shell/runs/maximum_and_for_each_run.cpp", "for_each_element(numbers,", "__normal_iterator"},
    {"Button_1_1", "01", "selection_sort_run()", "selection_sort_run()", "shell/MarrowU.cpp",
     "selection_sort_run();", "selection_sort<"},
};

TEST(TracedLines, SayWhatALearnerLooksFor)
{
    for (const SpotCheck& check : spot_checks) {
        SCOPED_TRACE(std::string(check.button) + ": " + check.text);
        int found = 0;
        for (const ptree* line : Items(ButtonTrace(check.button).get_child("lines"))) {
            if (line->get<std::string>("text") != check.text)
                continue;
            ++found;
            const std::vector<Step> chain = Steps(line->get_child("chain"));
            EXPECT_NE(FunctionName(Number(line->get<std::string>("instance"))).find(check.instance),
                      std::string::npos);
            EXPECT_TRUE(Contains(chain, check.through));
            EXPECT_FALSE(Contains(chain, check.never));
            bool called_there = false;
            for (const Step& step : chain)
                called_there =
                    called_there || (step.function.find(check.through) != std::string::npos &&
                                     step.call_site == LineOf(check.file, check.call));
            EXPECT_TRUE(called_there) << "not called from " << LineOf(check.file, check.call);
        }
        EXPECT_GT(found, 0);
    }
}

// Calls into the library, which has no hooks: read from the machine code,
// each from the lesson's line that makes it.
struct LibraryCall
{
    const char* caller;
    const char* callee;
    const char* file;
    const char* call;
};

const LibraryCall library_calls[] = {
    {"exercise_2b_lexical_cast()",
     "boost::lexical_cast<std::__cxx11::basic_string<char, std::char_traits<char>, "
     "std::allocator<char> >, bool>(bool const&)",
     "shell/runs/exercise_2b_lexical_cast.cpp", "boost::lexical_cast<std::string>(falsehood)"},
    {"operator<<(std::ostream&, Bruch const&)",
     "std::operator<< <std::char_traits<char> >(std::basic_ostream<char, std::char_traits<char> "
     ">&, char const*)",
     "generic/Bruch.cpp", "return out << fraction.numerator"},
};

TEST(TracedFunctions, NameTheirCallsIntoTheLibraryWithTheLineThatMakesThem)
{
    for (const LibraryCall& expected : library_calls) {
        SCOPED_TRACE(expected.caller);
        bool found = false;
        for (const ptree* function : Items(Traces().get_child("functions"))) {
            if (function->get<std::string>("name") != expected.caller)
                continue;
            for (const Step& call : Steps(function->get_child("calls_into_library"), false))
                found = found || (call.function.find(expected.callee) != std::string::npos &&
                                  call.call_site == LineOf(expected.file, expected.call));
        }
        EXPECT_TRUE(found) << expected.callee << " from " << LineOf(expected.file, expected.call);
    }
}

TEST(TracedLines, AClickThatAppendsNothingStillHasItsStory)
{
    const ptree& click = ButtonTrace("Button_1_4");
    EXPECT_TRUE(click.get_child("lines").empty());
    const std::vector<Step> calls = Steps(click.get_child("calls_after_last_line"));
    for (const char* function :
         {"TForm1::Button_1_4Click(", "relational_operators_run()",
          "relational::operator<=<Bruch>(", "relational::operator><Bruch>(",
          "relational::operator>=<Bruch>(", "relational::operator!=<Bruch>(",
          "operator<(Bruch const&, Bruch const&)", "operator==(Bruch const&, Bruch const&)"})
        EXPECT_TRUE(Contains(calls, function)) << function;
    // Each derived operator is entered from the run, and calls Bruch's own.
    for (const auto& [derived, own] : {std::pair{"operator<=<Bruch>(", "operator<(Bruch"},
                                       {"operator!=<Bruch>(", "operator==(Bruch"}}) {
        bool then_own = false;
        for (std::size_t i = 0; i + 1 < calls.size(); ++i)
            then_own = then_own || (calls[i].function.find(derived) != std::string::npos &&
                                    calls[i + 1].function.starts_with(own));
        EXPECT_TRUE(then_own) << derived;
    }
}

} // namespace
