/*
 * Feeds small XML texts to ReadFormDefinition and checks either the FormDefinition it returns or
 * the message of the std::runtime_error it throws. Ui supplies the frame that the texts have in
 * common, and the tests put properties, controls or raw bytes into it. Since the messages name a
 * line, the line breaks in that frame are part of what is tested. The cases that must succeed are
 * plain tests; the ones that must fail are rows of a table run by one parameterised test.
 */
#include "FormDefinition.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::string Ui(const std::string& inside_form, const std::string& after_form = "")
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="TForm1" name="Form1">)" +
           inside_form + "</widget>" + after_form + "</ui>";
}

// Has no OnClick, as the button has no Color, so that each shows how a missing property is
// reported. The &amp; must come out as a plain &.
const std::string memo = R"(
  <widget class="TMemo" name="Memo1">
   <property name="geometry"><rect><x>8</x><y>8</y><width>329</width><height>233</height></rect></property>
   <property name="plainText"><string>Memo1 &amp; more</string></property>
   <property name="Color" stdset="0"><string>clWindow</string></property>
  </widget>)";

const std::string button = R"(
  <widget class="TButton" name="Button_1_1">
   <property name="geometry"><rect><x>343</x><y>8</y><width>75</width><height>25</height></rect></property>
   <property name="text"><string>Button_1_1</string></property>
   <property name="OnClick" stdset="0"><string>Button_1_1Click</string></property>
  </widget>)";

TEST(ReadFormDefinition, TakesTheFormAndItsControlsInOrder)
{
    // The values differ from the defaults where there is one: 120 pixels per inch, for instance,
    // could not come from the default of 96. The font height keeps its minus sign, and the comment
    // element must not be counted among the controls.
    const FormDefinition form = ReadFormDefinition(Ui(R"(
  <property name="geometry"><rect><x>10</x><y>20</y><width>426</width><height>251</height></rect></property>
  <property name="windowTitle"><string>Form1</string></property>
  <property name="font"><font><family>Tahoma</family></font></property>
  <property name="Font.Height" stdset="0"><number>-11</number></property>
  <property name="PixelsPerInch" stdset="0"><number>120</number></property>
  <property name="Color" stdset="0"><string>clBtnFace</string></property>
  <!-- a comment is no control -->)" + memo + button,
                                                      R"(<tabstops><tabstop>Button_1_1</tabstop>
<tabstop>Memo1</tabstop></tabstops>)"));
    EXPECT_EQ(form.class_name, "TForm1");
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(std::tie(form.left, form.top, form.client_width, form.client_height),
              std::make_tuple(10, 20, 426, 251));
    EXPECT_EQ(form.caption, "Form1");
    EXPECT_EQ(form.font_name, "Tahoma");
    EXPECT_EQ(form.font_height, -11);
    EXPECT_EQ(form.pixels_per_inch, 120);
    EXPECT_EQ(form.color, "clBtnFace");
    ASSERT_EQ(form.controls.size(), 2u);
    const ControlDefinition& m = form.controls[0];
    EXPECT_EQ(std::tie(m.class_name, m.name), std::make_tuple("TMemo", "Memo1"));
    EXPECT_EQ(std::tie(m.left, m.top, m.width, m.height), std::make_tuple(8, 8, 329, 233));
    EXPECT_EQ(m.text, "Memo1 & more");
    // A property that is not given is nullopt and not an empty string, so a caller can tell the
    // two apart.
    EXPECT_EQ(m.on_click, std::nullopt);
    EXPECT_EQ(m.color, "clWindow");
    const ControlDefinition& b = form.controls[1];
    EXPECT_EQ(b.text, "Button_1_1");
    EXPECT_EQ(b.on_click, "Button_1_1Click");
    EXPECT_EQ(b.color, std::nullopt);
    // The tab order comes from the <tabstops> list and not from the order of the controls, which
    // is why the two are opposite here.
    EXPECT_EQ(form.tab_order, (std::vector<std::string>{"Button_1_1", "Memo1"}));
}

TEST(ReadFormDefinition, LeavesWhatIsNotGivenAtItsDefault)
{
    const FormDefinition form = ReadFormDefinition(Ui(""));
    EXPECT_EQ(form.caption, std::nullopt);
    EXPECT_EQ(form.font_height, std::nullopt);
    EXPECT_EQ(form.pixels_per_inch, 96);
    EXPECT_TRUE(form.controls.empty());
    EXPECT_TRUE(form.tab_order.empty());
}

// A form whose caption, on line 4, is Form and then the given bytes.
std::string Captioned(const std::string& bytes)
{
    return Ui("\n  <property name=\"windowTitle\"><string>Form" + bytes + "</string></property>");
}

// Each sequence at the bounds of the ranges that UTF-8 encodes: U+007F, U+0080,
// U+07FF, U+0800, U+D7FF and U+E000 (either side of the surrogates), U+FFFF,
// U+10000 and U+10FFFF.
TEST(ReadFormDefinition, TakesEveryWellFormedUtf8SequenceAsItIs)
{
    // A hex escape takes in all the hex digits that follow it, so a plain letter from a to f or a
    // digit put right after one of these would change the byte.
    const std::string bytes = "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80"
                              "\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf";
    EXPECT_EQ(ReadFormDefinition(Captioned(bytes)).caption, "Form" + bytes);
}

struct Unreadable
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    std::string text;
    // Compared as a whole, so a change in the reader's wording has to be made here too.
    std::string message;
};

class AnUnreadableDefinition : public ::testing::TestWithParam<Unreadable>
{
};

TEST_P(AnUnreadableDefinition, SaysWhatIsWrong)
{
    try {
        ReadFormDefinition(GetParam().text);
        // Reached when nothing was thrown; without it, a definition that is wrongly accepted would
        // pass.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// The UTF-8 rows sit just outside the valid ranges: c1 bf would decode to U+007F, e0 9f bf to
// U+07FF and f0 8f bf bf to U+FFFF, each of which has a shorter form; ed a0 80 would be U+D800 and
// f4 90 80 80 U+110000. The message names the first byte of the broken sequence, even where a
// later byte makes it invalid. The last row also lacks a <widget>, yet the encoding is what gets
// reported. "8px" shows that a number followed by other text is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnUnreadableDefinition,
    ::testing::Values(
        Unreadable{"NotXml", "not a form", "cannot be read: expected < at line 1"},
        Unreadable{"NoUi", "<form/>", "cannot be read: it has no <ui> element"},
        Unreadable{"NoWidget", "<ui/>", "cannot be read: its <ui> element has no <widget>"},
        Unreadable{"NotANumber",
                   Ui(R"(<widget class="TMemo" name="Memo1"><property name="geometry"><rect>
<x>8px</x><y>8</y><width>1</width><height>1</height></rect></property></widget>)"),
                   "cannot be read: the x of Memo1 is not a whole number: '8px'"},
        Unreadable{"TooLarge",
                   Ui(R"(<property name="PixelsPerInch"><number>99999999999</number></property>)"),
                   "cannot be read: the PixelsPerInch of Form1 is not a whole number: "
                   "'99999999999'"},
        Unreadable{"NoResolution",
                   Ui(R"(<property name="PixelsPerInch"><number>0</number></property>)"),
                   "cannot be read: the PixelsPerInch of Form1 is not positive"},
        Unreadable{"GeometryWithoutHeight",
                   Ui(R"(<property name="geometry"><rect><x>0</x><y>0</y><width>1</width>
</rect></property>)"),
                   "cannot be read: the geometry of Form1 has no height"},
        // Not UTF-8: the first byte that no well-formed sequence holds there.
        Unreadable{"StrayByte", Captioned("\xff"),
                   "cannot be read: invalid UTF-8 (byte 0xff) at line 4"},
        Unreadable{"LoneContinuationByte", Captioned("\x80"),
                   "cannot be read: invalid UTF-8 (byte 0x80) at line 4"},
        Unreadable{"OverlongTwoBytes", Captioned("\xc1\xbf"),
                   "cannot be read: invalid UTF-8 (byte 0xc1) at line 4"},
        Unreadable{"OverlongThreeBytes", Captioned("\xe0\x9f\xbf"),
                   "cannot be read: invalid UTF-8 (byte 0xe0) at line 4"},
        Unreadable{"OverlongFourBytes", Captioned("\xf0\x8f\xbf\xbf"),
                   "cannot be read: invalid UTF-8 (byte 0xf0) at line 4"},
        Unreadable{"Surrogate", Captioned("\xed\xa0\x80"),
                   "cannot be read: invalid UTF-8 (byte 0xed) at line 4"},
        Unreadable{"PastU10FFFF", Captioned("\xf4\x90\x80\x80"),
                   "cannot be read: invalid UTF-8 (byte 0xf4) at line 4"},
        Unreadable{"LeadBeyondF4", Captioned("\xf5\x80\x80\x80"),
                   "cannot be read: invalid UTF-8 (byte 0xf5) at line 4"},
        Unreadable{"TruncatedBeforeTheTag", Captioned("\xe2\x82"),
                   "cannot be read: invalid UTF-8 (byte 0xe2) at line 4"},
        Unreadable{"TruncatedAtTheEnd", "<ui/>\n\xf0\x9f\x98",
                   "cannot be read: invalid UTF-8 (byte 0xf0) at line 2"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
