#pragma once

#include "shell/MarrowU.h"

#include <QtWidget.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Failures show texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Form1 built from its real definition, shown, and destroyed after the test.
class FormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application->CreateForm(&Form1);
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*Form1)));
    }

    void TearDown() override
    {
        Application->DestroyComponents();
        Form1 = nullptr;
    }

    static QPlainTextEdit* Memo() { return static_cast<QPlainTextEdit*>(QtWidget(*Form1->Memo1)); }

    static QPushButton* Button(const char* name)
    {
        auto* button = QtWidget(*Form1)->findChild<QPushButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }

    // A left click in the middle of the button, as the mouse makes it; then the
    // event loop takes its turn, as it does before a user sees anything.
    static void Click(const char* name)
    {
        QTest::mouseClick(Button(name), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    static QStringList MemoLines() { return Memo()->toPlainText().split('\n'); }
};
