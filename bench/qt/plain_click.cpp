// The fair floor for a whole Button_1_2 click: the job a plain Qt program's
// click handler would do, written the cheapest way. The click's job includes
// making its 25 lines, so the floor makes them as Marrow's handler does: the
// lesson's own templates and types (conversion/, generic/), the same
// conversions through the same functions in the same order, the same three
// failed conversions with their exceptions. What it leaves out is what a
// plain program has no need of: a memo's Lines->Add per line. It writes the
// lines into one string, joined by line breaks, for one appendPlainText
// (click_subjects.h appends it as hidden_scroll does).
#include "click_subjects.h"

#include "conversion/conversions.h"
#include "conversion/sixteen_digits.h"
#include "generic/Bruch.h"

#include <boost/lexical_cast.hpp>

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The click's text, its lines one after another.
class Text
{
public:
    void Add(std::string_view line)
    {
        if (lines_++ > 0)
            text_ += '\n';
        text_ += line;
    }
    void Add(std::string_view label, const std::string& value)
    {
        Add(label);
        text_ += value;
    }
    bench::ClickText Take() { return {std::move(text_), lines_}; }

private:
    std::string text_;
    int lines_ = 0;
};

// A failed conversion adds its message, and the click goes on.
template <class T> void Read(Text& text, const std::string& from, T& value)
{
    try {
        value = string_to_value<T>(from);
    } catch (const std::exception& error) {
        text.Add(error.what());
    }
}

// The runs of shell/runs/, in the handler's order, each adding its lines.
void Exercise2a(Text& text)
{
    text.Add("2 a)");
    text.Add("17:      ", value_to_string(17));
    text.Add("1/2:     ", value_to_string(Bruch{1, 2}));
    text.Add("3/4:     ", value_to_string(Bruch{3, 4}));
    text.Add("1.2345:  ", value_to_string(1.2345));
    text.Add("true:    ", value_to_string(true));
    text.Add("false:   ", value_to_string(false));
    text.Add("hello w: ", value_to_string("hello w"));
    Bruch half{}, three_quarters{}, einhalb{};
    int one{}, eins{};
    double two_point_three{};
    Read(text, "1/2", half);
    Read(text, "3/4", three_quarters);
    Read(text, "einhalb", einhalb);
    Read(text, "1", one);
    Read(text, "2.3", two_point_three);
    Read(text, "eins", eins);
}

void Exercise2b(Text& text)
{
    text.Add("2 b)");
    bool ok = false;
    [[maybe_unused]] const bool truth = string_to_bool("true", ok);
    [[maybe_unused]] const bool falsehood = string_to_bool("false", ok);
    [[maybe_unused]] const bool stutter = string_to_bool("tttrue", ok);
    text.Add("true:    ", value_to_string(true));
    text.Add("false:   ", value_to_string(false));
}

void Exercise2c(Text& text)
{
    text.Add("2 c)");
    AnsiString empty;
    const std::string copy = value_to_string(empty);
    empty = string_to_value<AnsiString>(copy);
}

void Exercise2bLexicalCast(Text& text)
{
    text.Add("2 b)");
    const bool truth = true;
    text.Add("true:    ", boost::lexical_cast<std::string>(truth));
    const bool falsehood = false;
    text.Add("false:   ", boost::lexical_cast<std::string>(falsehood));
}

void Exercise2aLexicalCast(Text& text)
{
    using boost::lexical_cast;
    text.Add("17:      ", lexical_cast<std::string>(17));
    text.Add("1/2:     ", lexical_cast<std::string>(Bruch{1, 2}));
    text.Add("3/4:     ", lexical_cast<std::string>(Bruch{3, 4}));
    text.Add("1.2345:  ", lexical_cast<std::string>(SixteenDigits{1.2345}));
    text.Add("true:    ", lexical_cast<std::string>(true));
    text.Add("false:   ", lexical_cast<std::string>(false));
    char hello_w[] = "hello w";
    text.Add("hello w: ", lexical_cast<std::string>(static_cast<char*>(hello_w)));
    [[maybe_unused]] const auto half = lexical_cast<Bruch>(std::string("1/2"));
    [[maybe_unused]] const auto three_quarters = lexical_cast<Bruch>(std::string("3/4"));
    [[maybe_unused]] const auto one = lexical_cast<int>(std::string("1"));
    [[maybe_unused]] const auto two_point_three = lexical_cast<double>(std::string("2.3"));
    try {
        [[maybe_unused]] const auto eins = lexical_cast<int>(std::string("eins"));
    } catch (const std::exception& error) {
        text.Add(error.what());
    }
}

} // namespace

bench::ClickText bench::PlainClickLines()
{
    Text text;
    Exercise2a(text);
    Exercise2b(text);
    Exercise2c(text);
    Exercise2bLexicalCast(text);
    Exercise2aLexicalCast(text);
    return text.Take();
}
