#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// Calls done once, right after the first paint of the window called Form1:
// the moment a user first sees it.
class QuitAtFirstPaint final : public QObject
{
public:
    explicit QuitAtFirstPaint(std::function<void()> done) : done_(std::move(done))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && watched->objectName() == "Form1") {
            painted_ = true;
            QTimer::singleShot(0, done_);
        }
        return false;
    }

private:
    std::function<void()> done_;
    bool painted_ = false;
};
