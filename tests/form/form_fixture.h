#pragma once

#include "driver.h"
#include "expected_lines.h"
#include "test_form2.h"

#include <FormDefinition.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The definitions that Form1 is built from: the program's own, and the
// tests' second (test_form2.h), which a backend that ignores the definition's
// resolution, tab order, colours or font does not pass.
enum class Definition { TFORM1, TTESTFORM2 };

inline const char* ResourceName(Definition definition)
{
    return definition == Definition::TFORM1 ? "TFORM1" : "TTESTFORM2";
}

inline void PrintTo(Definition definition, std::ostream* out)
{
    *out << ResourceName(definition);
}

inline std::string DefinitionName(const ::testing::TestParamInfo<Definition>& info)
{
    return ResourceName(info.param);
}

// Form1 built from its real definition, shown, and destroyed after the test.
class FormTest : public ::testing::Test
{
protected:
    void SetUp() override { Create(Definition::TFORM1); }

    void TearDown() override
    {
        Application->DestroyComponents();
        Form1 = nullptr;
        driver::ProcessEvents();
    }

    static void Create(Definition definition)
    {
        if (definition == Definition::TFORM1) {
            Application->CreateForm(&Form1);
        } else {
            TTestForm2* form = nullptr;
            Application->CreateForm(&form);
            // Where the program's runs write.
            Form1 = form;
        }
        Form1->Show();
        driver::WaitUntilShown(*Form1);
    }

    static std::vector<std::string> Lines() { return driver::MemoLines(*Form1->Memo1); }

    // Form1's control of that name, if it has one.
    static TControl* FieldNamed(const std::string& name)
    {
        TControl* const fields[] = {Form1->Memo1, Form1->Button_1_1, Form1->Button_1_2,
                                    Form1->Button_1_3, Form1->Button_1_4};
        for (TControl* field : fields)
            if (field != nullptr && field->Name() == AnsiString(name.c_str()))
                return field;
        return nullptr;
    }
};

// The cases that depend on the definition, over each one:
//   INSTANTIATE_TEST_SUITE_P(Definitions, <suite>, every_definition, DefinitionName);
class EachDefinition : public FormTest, public ::testing::WithParamInterface<Definition>
{
protected:
    void SetUp() override { Create(GetParam()); }

    static FormDefinition Read()
    {
        return ReadFormDefinition(ResourceData(ResourceName(GetParam())).value());
    }
};

// The definition's tab order, or the order of creation where it gives none.
inline std::vector<std::string> TabOrder(const FormDefinition& definition)
{
    std::vector<std::string> order = definition.tab_order;
    if (order.empty())
        for (const ControlDefinition& control : definition.controls)
            order.push_back(control.name);
    return order;
}

inline const auto every_definition = ::testing::Values(Definition::TFORM1, Definition::TTESTFORM2);

// The program from its start to its end; Form1 is gone afterwards.
inline int RunProgram(const std::function<void()>& while_shown)
{
    const int exit_code = driver::RunProgram(while_shown);
    Form1 = nullptr;
    return exit_code;
}

inline std::vector<std::string> operator+(std::vector<std::string> left,
                                          const std::vector<std::string>& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// The memo as it starts, followed by lines.
inline std::vector<std::string> Memo1And(const std::vector<std::string>& lines)
{
    return std::vector<std::string>{"Memo1"} + lines;
}
