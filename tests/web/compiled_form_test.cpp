/*
 * Checks that a form definition survives being compiled to text and read back, and that a damaged
 * compiled text is refused. The three tests start from one XML fixture, which ReadFormDefinition
 * parses and CompileFormDefinition turns into the compiled text. The first compares the definition
 * read back with the parsed one through ExpectSame and Values. The other two cut or alter the text
 * and expect a std::runtime_error with a fitting message.
 */
#include "CompiledForm.h"

#include "FormDefinition.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>

namespace {

// Every value a definition has, the texts with what a line-based format
// could trip on (a line break, the length's ':', the absent mark '~', an
// empty text), absent values beside present ones, and a tab order.
const char* const source = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="TForm1" name="Form1">
  <property name="geometry"><rect><x>-10</x><y>20</y><width>426</width><height>251</height></rect></property>
  <property name="windowTitle"><string>Two
lines: ~ and 12:</string></property>
  <property name="Font.Height" stdset="0"><number>-11</number></property>
  <property name="PixelsPerInch" stdset="0"><number>120</number></property>
  <widget class="TMemo" name="Memo1">
   <property name="geometry"><rect><x>8</x><y>8</y><width>329</width><height>233</height></rect></property>
   <property name="plainText"><string></string></property>
   <property name="Color" stdset="0"><string>clWindow</string></property>
  </widget>
  <widget class="TButton" name="Button_1_1">
   <property name="geometry"><rect><x>343</x><y>8</y><width>0</width><height>25</height></rect></property>
   <property name="OnClick" stdset="0"><string>Button_1_1Click</string></property>
  </widget>
 </widget>
 <tabstops><tabstop>Button_1_1</tabstop><tabstop>Memo1</tabstop></tabstops>
</ui>)";

auto Values(const ControlDefinition& c)
{
    // The tuple holds references into c, so the definition must outlive the comparison. A field
    // left out here would go unchecked in the controls.
    return std::tie(c.class_name, c.name, c.left, c.top, c.width, c.height, c.text, c.on_click,
                    c.color);
}

void ExpectSame(const FormDefinition& read, const FormDefinition& expected)
{
    EXPECT_EQ(std::tie(read.class_name, read.name, read.left, read.top, read.client_width,
                       read.client_height, read.caption, read.font_name, read.font_height,
                       read.pixels_per_inch, read.color, read.tab_order),
              std::tie(expected.class_name, expected.name, expected.left, expected.top,
                       expected.client_width, expected.client_height, expected.caption,
                       expected.font_name, expected.font_height, expected.pixels_per_inch,
                       expected.color, expected.tab_order));
    // Stops this helper on a mismatch, since the loop below indexes both vectors by the size of
    // the first.
    ASSERT_EQ(read.controls.size(), expected.controls.size());
    for (std::size_t i = 0; i < read.controls.size(); ++i)
        EXPECT_EQ(Values(read.controls[i]), Values(expected.controls[i])) << "control " << i;
}

TEST(CompiledFormDefinition, ReadsBackWhatTheSourceSays)
{
    const FormDefinition expected = ReadFormDefinition(source);
    // The fixture has what it is meant to have: else the test proves less.
    ASSERT_EQ(expected.caption, "Two\nlines: ~ and 12:");
    ASSERT_EQ(expected.font_name, std::nullopt);
    // An empty text and an absent one must stay distinct: the memo has "", the button below has
    // nullopt.
    ASSERT_EQ(expected.controls.at(0).text, "");
    ASSERT_EQ(expected.controls.at(1).text, std::nullopt);

    const std::string compiled = CompileFormDefinition(expected);
    EXPECT_TRUE(IsCompiledFormDefinition(compiled));
    EXPECT_FALSE(IsCompiledFormDefinition(source));
    ExpectSame(ReadCompiledFormDefinition(compiled), expected);
}

TEST(CompiledFormDefinition, RefusesEveryCutOfAForm)
{
    const std::string compiled = CompileFormDefinition(ReadFormDefinition(source));
    // Starts at the empty text and stops one byte short of the whole form, which is valid.
    for (std::size_t length = 0; length < compiled.size(); ++length) {
        try {
            ReadCompiledFormDefinition(compiled.substr(0, length));
            // Reached only if the cut text was read without an exception.
            ADD_FAILURE() << "read, cut to " << length << " bytes";
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("cannot be read: ")) << error.what();
        }
    }
}

TEST(CompiledFormDefinition, RefusesADamagedForm)
{
    const std::string compiled = CompileFormDefinition(ReadFormDefinition(source));
    const auto replacing = [&](const std::string& from, const std::string& to) {
        // Each case alters its own copy, and only at the first match, so one damage does not
        // affect the next.
        std::string text = compiled;
        const auto at = text.find(from);
        // Names the text that was not found; replace at npos would throw std::out_of_range without
        // saying which.
        if (at == std::string::npos)
            throw std::logic_error("the compiled form has no " + from);
        return text.replace(at, from.size(), to);
    };
    // Each case pairs a damaged text with a part of the expected message. 4294967722 is 2^32 +
    // 426, so a reader that wrapped to 32 bits would accept it as 426. The last case announces
    // three tab stops but supplies two.
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {compiled + "x", "where its end should be"},
        {replacing("\n426\n", "\n-426\n"), "where a size should be"},
        {replacing("\n426\n", "\n4x6\n"), "where a number should be"},
        {replacing("\n426\n", "\n4294967722\n"), "where a number should be"},
        {replacing("\n426\n", "\n\n"), "where a number should be"},
        {replacing("\n120\n", "\n0\n"), "the PixelsPerInch of Form1 is not positive"},
        {replacing("5:Memo1", "999:Memo1"), "where a text should be"},
        {replacing("5:Memo1", "-5:Memo1"), "where a text should be"},
        {replacing("\n2\n10:Button_1_1\n5:Memo1\n", "\n3\n10:Button_1_1\n5:Memo1\n"),
         "where a text should be"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadCompiledFormDefinition(text);
            ADD_FAILURE() << "read: " << message;
        } catch (const std::runtime_error& error) {
            // Looks for a fragment, so the rest of the message may vary.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

} // namespace
