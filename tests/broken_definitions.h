#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Form definitions that the start must refuse, each made from the real one,
// with the part of the message that says why: one table for every backend's
// tests.
namespace broken_definitions {

struct Case
{
    const char* name;
    std::function<std::string(const std::string& real)> make;
    const char* message;
};

// The real definition with one piece of text replaced; a piece that is not
// there is the table's own fault.
inline auto Replacing(std::string from, std::string to)
{
    return [from, to](const std::string& real) {
        std::string text = real;
        const auto at = text.find(from);
        if (at == std::string::npos)
            throw std::logic_error("the definition has no " + from);
        return text.replace(at, from.size(), to);
    };
}

// The real definition without the part from start up to the first end after
// it, end included.
inline auto Removing(std::string start, std::string end)
{
    return [start, end](const std::string& real) {
        std::string text = real;
        const auto from = text.find(start);
        const auto to = from == std::string::npos ? from : text.find(end, from);
        if (to == std::string::npos)
            throw std::logic_error("the definition has no " + start + "..." + end);
        return text.erase(from, to + end.size() - from);
    };
}

inline auto Using(std::string text)
{
    return [text](const std::string&) { return text; };
}

inline const std::vector<Case> cases{
    {"NotXml", Using("not a form"), "cannot be read"},
    {"Empty", Using(""), "cannot be read"},
    {"Truncated", [](const std::string& real) { return real.substr(0, real.size() / 2); },
     "cannot be read"},
    {"MismatchedClosingTag", Replacing("<width>426</width>", "<width>426</widtx>"),
     "cannot be read: invalid closing tag name at line 9"},
    {"NegativeFormWidth", Replacing("<width>426</width>", "<width>-26</width>"),
     "cannot be read: the width of Form1 is negative: -26"},
    {"NegativeControlWidth", Replacing("<width>75</width>", "<width>-75</width>"),
     "cannot be read: the width of Button_1_1 is negative: -75"},
    {"NegativeControlHeight", Replacing("<height>233</height>", "<height>-1</height>"),
     "cannot be read: the height of Memo1 is negative: -1"},
    // A stray byte in the caption: read as text, it would be U+FFFD.
    {"NotUtf8", Replacing("<string>Form1</string>", "<string>Form\xff</string>"),
     "cannot be read: invalid UTF-8 (byte 0xff) at line 14"},
    {"OtherFormClass", Replacing(R"(class="TForm1")", R"(class="TForm2")"),
     "it describes a TForm2, not a TForm1"},
    {"UnknownControlClass", Replacing(R"(class="TMemo")", R"(class="TListBox")"),
     "control Memo1 is of the unknown class TListBox"},
    {"FieldNotPublished", Replacing(R"(name="Memo1")", R"(name="Memo2")"),
     "TForm1 has no published field Memo2"},
    {"HandlerNotPublished",
     Replacing("<string>Button_1_3Click</string>", "<string>Button_1_3Clicked</string>"),
     "TForm1 has no published handler Button_1_3Clicked"},
    {"ClassDoesNotFitField",
     Replacing(R"(<widget class="TMemo" name="Memo1">)",
               R"(<widget class="TButton" name="Memo1">)"),
     "the class of Memo1 does not fit the field TForm1::Memo1"},
    {"EventOnAMemo",
     Replacing("<string>Memo1</string>\n   </property>",
               "<string>Memo1</string>\n   </property>\n"
               "    <property name=\"OnClick\" stdset=\"0\">"
               "<string>Button_1_1Click</string></property>"),
     "Memo1 has no event OnClick"},
    {"ColorOfAButton",
     Replacing("<string>Button_1_2</string>\n   </property>",
               "<string>Button_1_2</string>\n   </property>\n"
               "   <property name=\"Color\" stdset=\"0\"><string>clWindow</string></property>"),
     "Button_1_2 has no property Color"},
    {"UnknownColorOfTheMemo",
     Replacing("<string>Memo1</string>\n   </property>",
               "<string>Memo1</string>\n   </property>\n"
               "   <property name=\"Color\" stdset=\"0\"><string>clRed</string></property>"),
     "the colour clRed is unknown"},
    // Button_1_4 and everything inside it gone: its field would stay empty.
    {"ControlMissing", Removing(R"(  <widget class="TButton" name="Button_1_4">)", "  </widget>\n"),
     "no control for the field TForm1::Button_1_4"},
};

} // namespace broken_definitions
