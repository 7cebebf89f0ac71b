#pragma once

#include <QCloseEvent>
#include <QWidget>

#include <functional>

// The window of a form; tells the application when the user closes it.
class FormWindow final : public QWidget
{
public:
    std::function<void()> closed;

    // A window destroyed while it is shown is closed too.
    ~FormWindow() override
    {
        if (closed)
            closed();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        if (event->isAccepted() && closed)
            closed();
    }
};
