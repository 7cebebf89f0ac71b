#include "Forms.h"

#include "Backend.h"
#include "Window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace {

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

QWidget* Widget(const TForm& form)
{
    return form.Handle().widget;
}

} // namespace

TForm::TForm(TComponent* AOwner)
    : TControl(AOwner, std::make_unique<Window>(Window{new FormWindow}))
{
}

void TForm::Show()
{
    if (QWidget* window = Widget(*this))
        window->show();
}

void TForm::Close()
{
    if (QWidget* window = Widget(*this))
        window->close();
}

void TForm::SetCaption(const AnsiString& Caption)
{
    if (QWidget* window = Widget(*this))
        window->setWindowTitle(QString::fromUtf8(Caption.c_str()));
}

void TForm::SetPosition(int ALeft, int ATop)
{
    if (QWidget* window = Widget(*this))
        window->move(ToolkitPixels(ALeft, PixelsPerInch), ToolkitPixels(ATop, PixelsPerInch));
}

void TForm::SetClientSize(int AClientWidth, int AClientHeight)
{
    if (QWidget* window = Widget(*this))
        window->resize(ToolkitPixels(AClientWidth, PixelsPerInch),
                       ToolkitPixels(AClientHeight, PixelsPerInch));
}

void TForm::SetColor(TColor Color)
{
    QWidget* window = Widget(*this);
    if (window == nullptr)
        return;
    window->setBackgroundRole(Color == clBtnFace ? QPalette::Button : QPalette::Base);
    window->setAutoFillBackground(true);
}

void TForm::SetFont(const AnsiString& Name, int Height)
{
    QWidget* window = Widget(*this);
    if (window == nullptr)
        return;
    QFont font = window->font();
    if (!Name.IsEmpty())
        font.setFamily(QString::fromUtf8(Name.c_str()));
    // A negative height counts the character without its internal leading,
    // which is what the toolkit's pixel size is.
    if (Height != 0)
        font.setPixelSize(std::max(1, ToolkitPixels(std::abs(Height), PixelsPerInch)));
    window->setFont(font);
}

void TForm::SetTabOrder(const std::vector<TControl*>& Controls)
{
    QWidget* previous = nullptr;
    for (const TControl* control : Controls) {
        QWidget* widget = control->Handle().widget;
        if (previous != nullptr && widget != nullptr)
            QWidget::setTabOrder(previous, widget);
        if (widget != nullptr)
            previous = widget;
    }
}

void backend::RunUntilClosed(TForm& form)
{
    auto* window = static_cast<FormWindow*>(form.Handle().widget);
    if (window == nullptr)
        return;
    QEventLoop loop;
    window->closed = [&loop] { loop.quit(); };
    form.Show();
    loop.exec();
    if (window = static_cast<FormWindow*>(form.Handle().widget); window != nullptr)
        window->closed = nullptr;
}
