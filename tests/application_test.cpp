/*
 * Runs the program's start, its click handling and its end against the real Qt widgets. One group
 * of tests throws from a click handler, another starts WinMain with a changed form definition, and
 * the rest cover a normal run, the application icon and the form's geometry. Application, Form1
 * and the registered resources are shared by the whole process, so the tests that replace a
 * resource register the embedded bytes again when they are done.
 */
#include "form_fixture.h"

#include "broken_definitions.h"
#include "expected_qt.h"
#include "message_box.h"
#include "thrown_exceptions.h"

#include <Resources.h>

#include <QIcon>
#include <QImage>

#include <new>
#include <stdexcept>
#include <string>

namespace {

int RunWinMain()
{
    // A writable array, since WinMain takes a char* and a string literal does not convert to one.
    char command_line[] = "";
    return WinMain(nullptr, nullptr, command_line, 0);
}

// Takes its parameter through WithParamInterface and not TestWithParam, which would bring in a
// second ::testing::Test base beside the one from FormTest.
class ThrowingHandler : public FormTest,
                        public ::testing::WithParamInterface<thrown_exceptions::Case>
{
};

TEST_P(ThrowingHandler, IsReportedInABoxAndTheProgramGoesOn)
{
    const thrown_exceptions::Case& thrown = GetParam();
    // Adds a line on either side of the throw: only "before" may show up in the memo, which proves
    // that the exception left the handler at raise().
    Form1->Button_1_1->OnClick = [&thrown](TObject*) {
        Form1->Memo1->Lines->Add("before");
        thrown.raise();
        Form1->Memo1->Lines->Add("after");
    };

    const SeenMessageBox box = AnsweringMessageBoxes([] { Click("Button_1_1"); });
    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.text, QString::fromStdString(thrown.message));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(MemoLines(), (QStringList{"Memo1", "before"}));

    // The event loop goes on: the next click is handled as usual.
    Click("Button_1_3");
    EXPECT_EQ(MemoLines(), QStringList({"Memo1", "before"}) + expected::qt::button_1_3);
    EXPECT_TRUE(QtWidget(*Form1)->isVisible());
    // A failed click is no failed program.
    EXPECT_FALSE(Application->Failed());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ThrowingHandler, ::testing::ValuesIn(thrown_exceptions::cases),
                         thrown_exceptions::Name);

// WinMain with the definition TFORM1 replaced; the real one is put back after.
class Definition : public ::testing::Test
{
public:
    void SetUp() override
    {
        const auto definition = ResourceData("TFORM1");
        ASSERT_TRUE(definition.has_value());
        // The view remembers the original bytes for TearDown to register again; real_ is a copy of
        // them that tests can search and edit.
        embedded_ = *definition;
        real_ = std::string(embedded_);
    }

    void TearDown() override
    {
        // Puts the real definition back before later tests in this process create a form. Form1 is
        // cleared by hand because DestroyComponents destroys the form it points to.
        RegisterResource("TFORM1", embedded_);
        Application->DestroyComponents();
        Form1 = nullptr;
    }

    // The real definition with one piece of text replaced.
    void Replace(const std::string& from, const std::string& to)
    {
        std::string text = real_;
        const auto at = text.find(from);
        // Ends this method only, not the calling test: with a piece that is not found, nothing is
        // registered and the test carries on, already marked as failed.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        Use(text);
    }

    void Use(const std::string& definition)
    {
        // Copied into the member first, so a caller may pass a temporary such as the result of
        // make().
        changed_ = definition;
        RegisterResource("TFORM1", changed_);
    }

    const std::string& Real() const { return real_; }

private:
    std::string_view embedded_;
    std::string real_;
    std::string changed_; // registered by its address: lives as long as the test
};

class BrokenDefinition : public Definition,
                         public ::testing::WithParamInterface<broken_definitions::Case>
{
};

TEST_P(BrokenDefinition, IsShownInABoxAndTheStartFails)
{
    Use(GetParam().make(Real()));
    // Starts at -1 so that the 0 expected below can only come from WinMain having returned.
    int result = -1;
    const SeenMessageBox box = AnsweringMessageBoxes([&result] { result = RunWinMain(); });
    // WinMain returns 0 for a failed start as well; Failed() is what tells the two apart.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(box.count, 1);
    EXPECT_TRUE(box.text.startsWith("Form definition TFORM1: ")) << box.text.toStdString();
    // The table holds only a part of each reason, hence contains and not equality.
    EXPECT_TRUE(box.text.contains(GetParam().message)) << box.text.toStdString();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    // A form that was begun before the error must not stay behind among the application's
    // components.
    EXPECT_EQ(Application->ComponentCount(), 0);
    // The process ends with a code that says the start failed.
    EXPECT_TRUE(Application->Failed());
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDefinition, ::testing::ValuesIn(broken_definitions::cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Definition, AFieldMissingFromTheDefinitionIsAnError)
{
    // Button_1_4 and everything inside it gone: the field would stay empty.
    const std::string start = R"(  <widget class="TButton" name="Button_1_4">)";
    const auto from = Real().find(start);
    // Points just behind the first closing line after the button's start, so the erase below takes
    // that line and its line break too. This relies on the button having no child widget that
    // closes earlier.
    const auto to = Real().find("  </widget>\n", from) + std::string("  </widget>\n").size();
    ASSERT_NE(from, std::string::npos);
    std::string without = Real();
    without.erase(from, to - from);
    Use(without);

    int result = -1;
    const SeenMessageBox box = AnsweringMessageBoxes([&result] { result = RunWinMain(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(box.text, "Form definition TFORM1: no control for the field TForm1::Button_1_4");
    EXPECT_EQ(Form1, nullptr);
}

TEST(WinMain, ClosingForm1EndsRunAndWinMainReturns0)
{
    QTimer closer;
    bool shown = false;
    // The timer can fire only once the event loop inside WinMain is running. Form1 may still be
    // null at a tick, hence the check, and after Close() the form is no longer visible, so later
    // ticks do nothing.
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (Form1 != nullptr && QtWidget(*Form1)->isVisible()) {
            shown = true;
            // Add returns the index of the new line: the memo starts with the line "Memo1" at
            // index 0, so this one gets 1.
            EXPECT_EQ(Form1->Memo1->Lines->Add("running"), 1);
            Form1->Close();
        }
    });
    closer.start(10);
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Application->Failed());
    ASSERT_NE(Form1, nullptr);
    EXPECT_FALSE(QtWidget(*Form1)->isVisible());
    // The application object still owns the form until it is destroyed.
    EXPECT_EQ(Application->MainForm(), Form1);
    // Destroys the form, so Form1 dangles from here until it is set to nullptr below.
    Application->DestroyComponents();
    EXPECT_EQ(Application->MainForm(), nullptr);
    Form1 = nullptr;
}

} // namespace

namespace {

TEST(Initialize, TakesTheApplicationIconFromMAINICON)
{
    // Cleared first, so that an icon found afterwards must come from Initialize.
    QApplication::setWindowIcon(QIcon());
    Application->Initialize();
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
    // A PNG, as the toolkit reads it.
    EXPECT_TRUE(ResourceData("MAINICON")->starts_with("\x89PNG\r\n\x1a\n"));
    const QImage picture = icon.pixmap(64, 64).toImage();
    // An opaque centre and a transparent corner show that the picture was decoded with its alpha
    // channel.
    EXPECT_EQ(qAlpha(picture.pixel(32, 32)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
}

TEST(Initialize, AMalformedIconIsLeftOut)
{
    const std::string_view embedded = *ResourceData("MAINICON");
    // The first eight bytes are the PNG signature: this text passes for a PNG by its start but has
    // no picture behind it.
    const std::string signature_only = std::string(embedded.substr(0, 8));
    const std::string no_picture = "not a picture";
    for (const std::string& broken : {std::string(), signature_only, no_picture}) {
        RegisterResource("MAINICON", broken);
        QApplication::setWindowIcon(QIcon());
        Application->Initialize();
        EXPECT_TRUE(QApplication::windowIcon().isNull()) << broken.size() << " bytes";
    }
    // Must follow the loop directly: the strings in its list end with it, and a resource is
    // registered by address.
    RegisterResource("MAINICON", embedded);
}

} // namespace

namespace {

TEST_F(Definition, TheFormTakesItsPositionAndSizeFromTheDefinition)
{
    // All four values change and all differ from each other, so a swapped pair would show. The
    // searched text includes the line breaks and indentation of the real definition and must
    // follow any change to them.
    Replace("<x>0</x>\n    <y>0</y>\n    <width>426</width>\n    <height>251</height>",
            "<x>30</x>\n    <y>40</y>\n    <width>500</width>\n    <height>300</height>");
    Application->CreateForm(&Form1);
    EXPECT_EQ(QtWidget(*Form1)->pos(), QPoint(30, 40));
    EXPECT_EQ(QtWidget(*Form1)->size(), QSize(500, 300));
}

} // namespace
