#pragma once

// The Qt backend's own form tests: the shared fixture, and the widgets behind
// the controls.
#include "../form/form_fixture.h"

#include <QtWidget.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <ostream>

// Failures show texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class QtFormTest : public FormTest
{
protected:
    static QPlainTextEdit* Memo() { return static_cast<QPlainTextEdit*>(QtWidget(*Form1->Memo1)); }

    static QPushButton* Button(const char* name)
    {
        auto* button = QtWidget(*Form1)->findChild<QPushButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }

    static QStringList MemoLines() { return Memo()->toPlainText().split('\n'); }
};
