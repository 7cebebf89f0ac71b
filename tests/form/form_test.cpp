// The form as its definition describes it, on every backend: the geometry is
// compared with what the definition's own reader returns.
#include "form_fixture.h"

#include <FormDefinition.h>
#include <Resources.h>

namespace {

FormDefinition Definition()
{
    return ReadFormDefinition(ResourceData("TFORM1").value());
}

TControl* Field(const std::string& name)
{
    TControl* const fields[] = {Form1->Memo1, Form1->Button_1_1, Form1->Button_1_2,
                                Form1->Button_1_3, Form1->Button_1_4};
    for (TControl* field : fields)
        if (field != nullptr && field->Name() == AnsiString(name.c_str()))
            return field;
    return nullptr;
}

using Form = FormTest;

TEST_F(Form, IsTheWindowOfTheDefinition)
{
    const FormDefinition definition = Definition();
    const driver::Shown shown = driver::Show(*Form1);
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(shown.kind, driver::Kind::Form);
    if (driver::NamesWindows()) {
        EXPECT_EQ(shown.name, definition.name);
    }
    EXPECT_EQ(shown.text, definition.caption.value());
    EXPECT_EQ(shown.bounds, (driver::Rectangle{definition.left, definition.top,
                                               definition.client_width, definition.client_height}));
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.font, definition.font_name.value());
    EXPECT_EQ(shown.font_height, -definition.font_height.value());
    EXPECT_TRUE(driver::PaintsButtonFace(*Form1));
}

TEST_F(Form, EachControlIsTheOneItsDefinitionDescribes)
{
    const FormDefinition definition = Definition();
    ASSERT_EQ(definition.controls.size(), 5u);
    for (const ControlDefinition& control : definition.controls) {
        SCOPED_TRACE(control.name);
        TControl* field = Field(control.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Owner(), Form1);
        const driver::Shown shown = driver::Show(*field);
        EXPECT_EQ(shown.kind,
                  control.class_name == "TMemo" ? driver::Kind::Memo : driver::Kind::Button);
        if (driver::NamesWindows()) {
            EXPECT_EQ(shown.name, control.name);
        }
        EXPECT_EQ(shown.text, control.text.value());
        EXPECT_EQ(shown.bounds,
                  (driver::Rectangle{control.left, control.top, control.width, control.height}));
        EXPECT_TRUE(shown.visible);
        EXPECT_TRUE(shown.in_form);
        // The controls take the form's font.
        EXPECT_EQ(shown.font, definition.font_name.value());
        EXPECT_EQ(shown.font_height, -definition.font_height.value());
    }
}

TEST_F(Form, EveryButtonHasItsHandler)
{
    for (TButton* button :
         {Form1->Button_1_1, Form1->Button_1_2, Form1->Button_1_3, Form1->Button_1_4})
        EXPECT_TRUE(static_cast<bool>(button->OnClick)) << button->Name().c_str();
}

TEST_F(Form, MemoStartsAsTheOneLineMemo1AndKeepsTheClassDefaults)
{
    EXPECT_EQ(Lines(), std::vector<std::string>{"Memo1"});
    const driver::MemoLook look = driver::Look(*Form1->Memo1);
    EXPECT_TRUE(look.editable);
    EXPECT_TRUE(look.wraps);
    EXPECT_FALSE(look.scroll_bars);
}

} // namespace
