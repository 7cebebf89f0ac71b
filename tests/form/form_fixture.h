#pragma once

#include "driver.h"
#include "expected_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Form1 built from its real definition, shown, and destroyed after the test.
class FormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application->CreateForm(&Form1);
        Form1->Show();
        driver::WaitUntilShown(*Form1);
    }

    void TearDown() override
    {
        Application->DestroyComponents();
        Form1 = nullptr;
        driver::ProcessEvents();
    }

    static std::vector<std::string> Lines() { return driver::MemoLines(*Form1->Memo1); }
};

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
