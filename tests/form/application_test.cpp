// The program's start, its end, and the reporting of what escapes a click.
#include "form_fixture.h"

#include "broken_definitions.h"
#include "thrown_exceptions.h"

#include <Resources.h>

namespace {

// Checks what becomes of an exception in a click handler and of a program start, good or bad.
// ThrowingHandler works on a form that FormTest has already built and swaps one button's handler.
// The Definition suites begin without a form: a test may first replace the registered TFORM1 text
// through Use, and only then builds the form, by RunProgram or CreateForm, because the text is
// read at that point. Resources, Application and Form1 are shared by the whole test process, so
// each teardown has to put them back.
class ThrowingHandler : public FormTest,
                        public ::testing::WithParamInterface<thrown_exceptions::Case>
{
};

TEST_P(ThrowingHandler, IsReportedInABoxAndTheProgramGoesOn)
{
    const thrown_exceptions::Case& thrown = GetParam();
    // The handler holds a reference to the parameter, which outlives the click. Only this form's
    // button is changed, and it goes with the form in TearDown.
    Form1->Button_1_1->OnClick = [&thrown](TObject*) {
        Form1->Memo1->Lines->Add("before");
        thrown.raise();
        Form1->Memo1->Lines->Add("after");
    };

    const driver::SeenBox box =
        driver::AnsweringErrorBoxes([] { driver::Click(*Form1->Button_1_1); });
    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.text, thrown.message);
    EXPECT_TRUE(box.error_icon);
    // What the handler added before the throw stays, and "after" is never reached. The outer
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Memo1", "before"}));

    // The program goes on: the next click is handled as usual.
    driver::Click(*Form1->Button_1_3);
    EXPECT_EQ(Lines(), std::vector<std::string>({"Memo1", "before"}) + expected::button_1_3);
    EXPECT_TRUE(driver::Show(*Form1).visible);
    // A failed click is no failed program.
    EXPECT_FALSE(Application->Failed());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ThrowingHandler, ::testing::ValuesIn(thrown_exceptions::cases),
                         thrown_exceptions::Name);

// The program run with the definition TFORM1 replaced; the real one is put
// back after.
class Definition : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto definition = ResourceData("TFORM1");
        ASSERT_TRUE(definition.has_value());
        // A view, not a copy: the embedded bytes must stay in place while another text is
        // registered under the name.
        embedded_ = *definition;
    }

    void TearDown() override
    {
        // Registered again before changed_ is destroyed, as the registration would otherwise point
        // at freed text.
        RegisterResource("TFORM1", embedded_);
        // Needed where a test creates the form itself; after a RunProgram no component is left.
        Application->DestroyComponents();
        Form1 = nullptr;
    }

    void Use(std::string definition)
    {
        changed_ = std::move(definition);
        RegisterResource("TFORM1", changed_);
    }

    std::string Real() const { return std::string(embedded_); }

private:
    std::string_view embedded_;
    std::string changed_; // registered by its address: lives as long as the test
};

class BrokenDefinition : public Definition,
                         public ::testing::WithParamInterface<broken_definitions::Case>
{
};

TEST_P(BrokenDefinition, IsShownInABoxAndTheStartFailsWithExitCode2)
{
    Use(GetParam().make(Real()));
    // Neither 0 nor 2, so a run that sets no exit code cannot pass for either outcome.
    int exit_code = -1;
    bool shown = false;
    const driver::SeenBox box = driver::AnsweringErrorBoxes([&] {
        // Not called when the start fails. Should a broken definition be accepted after all, Close
        // ends the run instead of leaving it waiting.
        exit_code = RunProgram([&shown] {
            shown = true;
            Form1->Close();
        });
    });
    EXPECT_EQ(exit_code, 2);
    EXPECT_FALSE(shown);
    EXPECT_EQ(box.count, 1);
    EXPECT_TRUE(box.error_icon);
    EXPECT_TRUE(box.text.starts_with("Form definition TFORM1: ")) << box.text;
    EXPECT_NE(box.text.find(GetParam().message), std::string::npos) << box.text;
    EXPECT_TRUE(Application->Failed());
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDefinition, ::testing::ValuesIn(broken_definitions::cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Definition, ClosingForm1EndsTheRunWithExitCode0)
{
    bool shown = false;
    const int exit_code = RunProgram([&shown] {
        shown = driver::Show(*Form1).visible;
        // Index 1, as the memo starts with "Memo1" at index 0.
        EXPECT_EQ(Form1->Memo1->Lines->Add("running"), 1);
        Form1->Close();
    });
    EXPECT_EQ(exit_code, 0);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Application->Failed());
    // The run's end destroyed the form and everything in it.
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(Definition, TheFormTakesItsPositionAndSizeFromTheDefinition)
{
    // The searched text spans four lines and must match TFORM1 with its line breaks and
    // indentation.
    Use(broken_definitions::Replacing(
        "<x>0</x>\n    <y>0</y>\n    <width>426</width>\n    <height>251</height>",
        "<x>30</x>\n    <y>40</y>\n    <width>500</width>\n    <height>300</height>")(Real()));
    Application->CreateForm(&Form1);
    Form1->Show();
    driver::WaitUntilShown(*Form1);
    // The numbers come back as written only if the definition's resolution is 96 pixels to the
    // inch, the driver's own unit.
    EXPECT_EQ(driver::Show(*Form1).bounds, (driver::Rectangle{30, 40, 500, 300}));
}

} // namespace
