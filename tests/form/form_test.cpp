// The form as its definition describes it, on every backend: what is shown is
// compared with what the definition's own reader returns, scaled by the
// layer's rule from the definition's resolution to the 96 pixels to the inch
// that the driver reports in.
#include "form_fixture.h"

#include <Scaling.h>

#include <map>

namespace {

class Form : public EachDefinition
{
protected:
    static int Pixels(int value) { return Scaled(value, 96, Read().pixels_per_inch); }

    static driver::Rectangle Pixels(int left, int top, int width, int height)
    {
        return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
    }

    static TColor Color(const std::optional<std::string>& name, TColor class_default)
    {
        const std::map<std::string, TColor> colors{{"clBtnFace", clBtnFace},
                                                   {"clWindow", clWindow}};
        return name ? colors.at(*name) : class_default;
    }

    // The controls take the form's font.
    static void ExpectTheFormsFont(const driver::Shown& shown)
    {
        const FormDefinition definition = Read();
        EXPECT_EQ(shown.font, definition.font_name.value());
        const int height = definition.font_height.value();
        if (height < 0) {
            EXPECT_EQ(shown.font_height, Pixels(-height));
            return;
        }
        // The whole cell: the character is the cell less the font's internal
        // leading, which differs from font to font but is never nothing, nor
        // as much as a third of the cell.
        const int cell = Pixels(height);
        EXPECT_LT(shown.font_height, cell);
        EXPECT_GE(shown.font_height, cell * 2 / 3);
    }
};

TEST_P(Form, IsTheWindowOfTheDefinition)
{
    const FormDefinition definition = Read();
    const driver::Shown shown = driver::Show(*Form1);
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(shown.kind, driver::Kind::Form);
    if (driver::NamesWindows()) {
        EXPECT_EQ(shown.name, definition.name);
    }
    EXPECT_EQ(shown.text, definition.caption.value());
    EXPECT_EQ(shown.bounds, Pixels(definition.left, definition.top, definition.client_width,
                                   definition.client_height));
    EXPECT_TRUE(shown.visible);
    ExpectTheFormsFont(shown);
    EXPECT_EQ(driver::Background(*Form1), Color(definition.color, clBtnFace));
}

TEST_P(Form, EachControlIsTheOneItsDefinitionDescribes)
{
    const FormDefinition definition = Read();
    ASSERT_EQ(definition.controls.size(), 5u);
    for (const ControlDefinition& control : definition.controls) {
        SCOPED_TRACE(control.name);
        TControl* field = FieldNamed(control.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Owner(), Form1);
        const driver::Shown shown = driver::Show(*field);
        const bool memo = control.class_name == "TMemo";
        EXPECT_EQ(shown.kind, memo ? driver::Kind::Memo : driver::Kind::Button);
        if (driver::NamesWindows()) {
            EXPECT_EQ(shown.name, control.name);
        }
        EXPECT_EQ(shown.text, control.text.value());
        EXPECT_EQ(shown.bounds, Pixels(control.left, control.top, control.width, control.height));
        EXPECT_TRUE(shown.visible);
        EXPECT_TRUE(shown.in_form);
        ExpectTheFormsFont(shown);
        if (memo) {
            EXPECT_EQ(driver::Background(*field), Color(control.color, clWindow));
        }
    }
}

TEST_P(Form, EveryButtonHasItsHandler)
{
    for (TButton* button :
         {Form1->Button_1_1, Form1->Button_1_2, Form1->Button_1_3, Form1->Button_1_4})
        EXPECT_TRUE(static_cast<bool>(button->OnClick)) << button->Name().c_str();
}

TEST_P(Form, MemoStartsAsTheOneLineMemo1AndKeepsTheClassDefaults)
{
    EXPECT_EQ(Lines(), std::vector<std::string>{"Memo1"});
    const driver::MemoLook look = driver::Look(*Form1->Memo1);
    EXPECT_TRUE(look.editable);
    EXPECT_TRUE(look.wraps);
    EXPECT_FALSE(look.scroll_bars);
}

INSTANTIATE_TEST_SUITE_P(Definitions, Form, every_definition, DefinitionName);

} // namespace
