/*
 * Checks the conversions between values and text in both directions, with tables of inputs and the
 * exact results expected. Reading is tested by two tables, one of texts that must give a value and
 * one of texts that must throw std::invalid_argument with the text quoted in the message. The
 * strict reading of bool has its own function, which reports failure through a flag instead of an
 * exception. The last tests pin down how many digits a double needs and what boost::lexical_cast
 * writes, beside the stream output that the first tests expect.
 */
#include "conversion/conversions.h"

#include "conversion/sixteen_digits.h"
#include "generic/Bruch.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

namespace {

TEST(ValueToString, WritesWhatAFreshStreamWrites)
{
    EXPECT_EQ(value_to_string(17), "17");
    EXPECT_EQ(value_to_string(-17), "-17");
    EXPECT_EQ(value_to_string(Bruch{1, 2}), "1|2");
    EXPECT_EQ(value_to_string(Bruch{3, 4}), "3|4");
    EXPECT_EQ(value_to_string(1.2345), "1.2345");
    EXPECT_EQ(value_to_string(2.3), "2.3");
    EXPECT_EQ(value_to_string(1.0), "1");
    // Six significant digits, then exponent notation.
    EXPECT_EQ(value_to_string(1.23456789), "1.23457");
    EXPECT_EQ(value_to_string(1e21), "1e+21");
    EXPECT_EQ(value_to_string("hello w"), "hello w");
    char text[] = "hello w";
    // The explicit argument fixes T as char*, so this covers the pointer to non-const characters
    // apart from the literal above.
    EXPECT_EQ(value_to_string<char*>(text), "hello w");
}

TEST(ValueToString, BoolAsWords)
{
    EXPECT_EQ(value_to_string(true), "true");
    EXPECT_EQ(value_to_string(false), "false");
}

TEST(ValueToString, AnsiStringCharacters)
{
    EXPECT_EQ(value_to_string(AnsiString()), "");
    EXPECT_EQ(value_to_string(AnsiString("abc")), "abc");
}

template <class T> struct Accepted
{
    const char* text;
    T value;
};

TEST(StringToValue, AcceptsWholeTexts)
{
    // Whatever Bruch's extraction skips is allowed: blanks before each part.
    const Accepted<Bruch> fractions[] = {{"1/2", {1, 2}},  {"3/4", {3, 4}},  {"1 / 2", {1, 2}},
                                         {"1|2", {1, 2}},  {" 1/2", {1, 2}}, {"1/ 2", {1, 2}},
                                         {"3 4 5", {3, 5}}};
    // Compared part by part, so 1/2 and 2/4 would count as different. "3 4 5" gives 3 and 5: the 4
    // stands where the separator is expected and is dropped.
    for (const auto& [text, value] : fractions) {
        const Bruch read = string_to_value<Bruch>(text);
        EXPECT_EQ(read.numerator, value.numerator) << text;
        EXPECT_EQ(read.denominator, value.denominator) << text;
    }

    // Blanks before the number and a plus sign are accepted. 2147483647 is the largest 32-bit int;
    // the next number up is among the rejected texts.
    const Accepted<int> ints[] = {{"1", 1},   {"17", 17}, {" 17", 17},
                                  {"-5", -5}, {"+5", 5},  {"2147483647", 2147483647}};
    for (const auto& [text, value] : ints)
        EXPECT_EQ(string_to_value<int>(text), value) << text;

    const Accepted<double> doubles[] = {
        {"2.3", 2.3}, {"1", 1.0}, {"1e3", 1000.0}, {"\t-0.5", -0.5}};
    for (const auto& [text, value] : doubles)
        EXPECT_EQ(string_to_value<double>(text), value) << text;
}

struct Rejected
{
    const char* type;
    // A std::string and not a const char*, because one case carries a NUL inside its text.
    std::string text;
    std::string (*convert)(const std::string&);
};

// Gives the conversions to different types one signature, so that a single table can hold them as
// function pointers. The string returned is needed only to report a text that was wrongly
// accepted.
template <class T> std::string Convert(const std::string& text)
{
    return value_to_string(string_to_value<T>(text));
}

TEST(StringToValue, RejectsWithTheTextInTheMessage)
{
    // Blanks are refused after a value though allowed before it: "17 " fails where " 17" is read.
    // "1 2" fails as a Bruch while "3 4 5" passes.
    const Rejected cases[] = {
        {"Bruch", "einhalb", Convert<Bruch>},
        {"Bruch", "17", Convert<Bruch>},
        {"Bruch", "1/2x", Convert<Bruch>},
        {"Bruch", "1/2 ", Convert<Bruch>},
        {"Bruch", "1 2", Convert<Bruch>},
        {"Bruch", "", Convert<Bruch>},
        {"int", "eins", Convert<int>},
        {"int", "17 ", Convert<int>},
        {"int", "1.2345", Convert<int>},
        {"int", "", Convert<int>},
        {"int", "   ", Convert<int>},
        {"int", "2147483648", Convert<int>},
        {"int", std::string("1\0", 2), Convert<int>},
        {"double", "1/2", Convert<double>},
        {"double", "2.3x", Convert<double>},
    };
    for (const auto& c : cases) {
        try {
            const std::string value = c.convert(c.text);
            ADD_FAILURE() << c.type << " '" << c.text << "' was accepted as " << value;
        } catch (const std::invalid_argument& error) {
            // The expected message ends in "to int" for each type in the table. EXPECT_STREQ stops
            // at the first NUL, so for "1\0" only the part up to the 1 is compared.
            const std::string message = "Cannot convert '" + c.text + "' to int";
            EXPECT_STREQ(error.what(), message.c_str()) << c.type;
        }
    }
}

TEST(StringToValue, APositionQueryAtTheEndOfTheTextFails)
{
    // Why string_to_value counts an extraction that reached the end as whole.
    std::istringstream stream("17");
    int value = 0;
    stream >> value;
    ASSERT_FALSE(stream.fail());
    ASSERT_TRUE(stream.eof());
    // Reading 17 looks for another digit and meets the end, which sets eofbit but not failbit.
    // tellg then finds a stream that is no longer good and returns -1, not 2.
    EXPECT_EQ(stream.tellg(), std::streampos(-1));
}

TEST(StringToValue, AnsiStringNeverFails)
{
    EXPECT_TRUE(string_to_value<AnsiString>("").IsEmpty());
    EXPECT_EQ(string_to_value<AnsiString>(" x y "), AnsiString(" x y "));
    // The length 5 puts the NUL and "cd" into the std::string; the AnsiString ends before the NUL.
    EXPECT_EQ(string_to_value<AnsiString>(std::string("ab\0cd", 5)), AnsiString("ab"));
}

TEST(StringToBool, ExactWordsOnly)
{
    const struct
    {
        const char* text;
        bool result, ok;
    } cases[] = {{"true", true, true},    {"false", false, true},  {"tttrue", false, false},
                 {" true", false, false}, {"True", false, false},  {"1", false, false},
                 {"", false, false},      {"false ", false, false}};
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so a call that leaves ok untouched fails the
        // test. The result alone cannot tell "false" from a refused text, as both give false.
        bool ok = !c.ok;
        EXPECT_EQ(string_to_bool(c.text, ok), c.result) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

// 16 significant digits, the run's, tell the lesson's double apart from its
// neighbours but not every double; 17 do.
TEST(SixteenDigits, DoNotRoundTripEveryDouble)
{
    const auto read_back = [](double value, int digits) {
        std::ostringstream out;
        out.precision(digits);
        out << value;
        return std::stod(out.str());
    };
    static_assert(std::numeric_limits<double>::max_digits10 == 17);
    struct Case
    {
        double value;
        bool sixteen_read_back;
    };
    // 0.1 + 0.2 is 0.30000000000000004 at 17 digits but 0.3 at 16, which reads back as a different
    // double. Likewise 1 + epsilon shrinks to 1 at 16 digits.
    const Case cases[] = {{1.2345, true},
                          {1.0 / 3.0, true},
                          {0.1 + 0.2, false},
                          {1.0 + std::numeric_limits<double>::epsilon(), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(read_back(c.value, 16) == c.value, c.sixteen_read_back) << c.value;
        EXPECT_EQ(read_back(c.value, 17), c.value) << c.value;
    }
    std::ostringstream text;
    text << SixteenDigits{0.1 + 0.2};
    EXPECT_EQ(text.str(), "0.3");
}

// What the lexical-cast runs rely on from the library.
TEST(LexicalCast, WritesWhatTheRunsSay)
{
    using boost::lexical_cast;
    // 17 significant digits of its own; the wrapper's insertion gives 16.
    EXPECT_EQ(lexical_cast<std::string>(1.2345), "1.2344999999999999");
    EXPECT_EQ(lexical_cast<std::string>(SixteenDigits{1.2345}), "1.2345");
    // bool as digits.
    EXPECT_EQ(lexical_cast<std::string>(true), "1");
    EXPECT_EQ(lexical_cast<std::string>(false), "0");
    // An array of characters as a pointer to its first: up to the NUL, as the
    // char* is.
    char text[] = "ab\0cd";
    EXPECT_EQ(lexical_cast<std::string>(text), "ab");
    EXPECT_EQ(lexical_cast<std::string>(static_cast<char*>(text)), "ab");
}

} // namespace
