#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

struct SeenMessageBox
{
    int count = 0;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs action; every message box that it opens is read and closed with a
// click on its OK button, as a user would.
inline SeenMessageBox AnsweringMessageBoxes(const std::function<void()>& action)
{
    SeenMessageBox seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        ++seen.count;
        seen.text = box->text();
        seen.icon = box->icon();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    watcher.start(10);
    action();
    return seen;
}
