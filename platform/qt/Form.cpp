#include "Forms.h"

#include "Backend.h"
#include "Scaling.h"
#include "Window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

// The window of a form; tells the application when the user closes it.
class FormWidget final : public QWidget
{
public:
    std::function<void()> closed;

    // A window destroyed while it is shown is closed too.
    ~FormWidget() override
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

int ToolkitPixels(const TForm& form, int value)
{
    return Scaled(value, toolkit_resolution, form.PixelsPerInch);
}

} // namespace

TForm::TForm(TComponent* AOwner)
    : TControl(AOwner, std::make_unique<Window>(Window{new FormWidget}))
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
        window->move(ToolkitPixels(*this, ALeft), ToolkitPixels(*this, ATop));
}

void TForm::SetClientSize(int AClientWidth, int AClientHeight)
{
    if (QWidget* window = Widget(*this))
        window->resize(ToolkitPixels(*this, AClientWidth), ToolkitPixels(*this, AClientHeight));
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
    // which is what the toolkit's pixel size is; a positive one the whole
    // cell, which the font's own proportions turn into a pixel size.
    if (Height < 0)
        font.setPixelSize(std::max(1, ToolkitPixels(*this, -Height)));
    if (Height > 0) {
        const int cell = std::max(1, ToolkitPixels(*this, Height));
        font.setPixelSize(cell);
        const int measured = QFontMetrics(font).height();
        font.setPixelSize(std::max(1, Scaled(cell, cell, std::max(1, measured))));
    }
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

void backend::Run(TForm& form, std::function<void()> closed)
{
    auto* window = static_cast<FormWidget*>(form.Handle().widget);
    if (window == nullptr) {
        closed();
        return;
    }
    QEventLoop loop;
    window->closed = [&loop] { loop.quit(); };
    form.Show();
    loop.exec();
    if (window = static_cast<FormWidget*>(form.Handle().widget); window != nullptr)
        window->closed = nullptr;
    closed();
}
