/*
 * Runs a form as a top-level Qt widget, passing on its title, geometry, colour and font, with
 * lengths converted from the form's PixelsPerInch to the toolkit's 96. Run shows the form and
 * blocks in an event loop of its own until the widget's closed callback quits it, on an accepted
 * close or on destruction. The setters that need the form's widget do nothing once it is gone.
 */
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
        // A refused close leaves the window open and is not reported. While closed stays set, the
        // destructor may call it again after a close, so it must bear a repeat.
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
    return Scaled(value, qt::toolkit_resolution, form.PixelsPerInch);
}

} // namespace

backend::WindowPtr backend::NewFormWindow(TForm&)
{
    return qt::NewWindow(new FormWidget);
}

void backend::Show(TForm& form)
{
    if (QWidget* window = Widget(form))
        window->show();
}

void backend::Close(TForm& form)
{
    if (QWidget* window = Widget(form))
        window->close();
}

void backend::SetCaption(TForm& form, const AnsiString& caption)
{
    if (QWidget* window = Widget(form))
        window->setWindowTitle(QString::fromUtf8(caption.c_str()));
}

void backend::SetPosition(TForm& form, int left, int top)
{
    if (QWidget* window = Widget(form))
        window->move(ToolkitPixels(form, left), ToolkitPixels(form, top));
}

void backend::SetClientSize(TForm& form, int width, int height)
{
    if (QWidget* window = Widget(form))
        window->resize(ToolkitPixels(form, width), ToolkitPixels(form, height));
}

void backend::SetColor(TForm& form, TColor color)
{
    QWidget* window = Widget(form);
    if (window == nullptr)
        return;
    // The colour's own value is not used: clBtnFace takes the palette's button colour and every
    // other value its base colour.
    window->setBackgroundRole(color == clBtnFace ? QPalette::Button : QPalette::Base);
    window->setAutoFillBackground(true);
}

void backend::SetFont(TForm& form, const AnsiString& name, int height)
{
    QWidget* window = Widget(form);
    if (window == nullptr)
        return;
    QFont font = window->font();
    if (!name.IsEmpty())
        font.setFamily(QString::fromUtf8(name.c_str()));
    // A negative height counts the character without its internal leading,
    // which is what the toolkit's pixel size is; a positive one the whole
    // cell, which the font's own proportions turn into a pixel size.
    if (height < 0)
        font.setPixelSize(std::max(1, ToolkitPixels(form, -height)));
    if (height > 0) {
        const int cell = std::max(1, ToolkitPixels(form, height));
        font.setPixelSize(cell);
        const int measured = QFontMetrics(font).height();
        // The first size was a trial to measure the cell: if 20 pixels are wanted and the font
        // measures 25, the size becomes 20 * 20 / 25 = 16. A height of 0 takes neither branch and
        // keeps the font's size.
        font.setPixelSize(std::max(1, Scaled(cell, cell, std::max(1, measured))));
    }
    window->setFont(font);
}

void backend::SetTabOrder(TForm&, const std::vector<TControl*>& controls)
{
    QWidget* previous = nullptr;
    for (const TControl* control : controls) {
        QWidget* widget = control->Handle().widget;
        // A control without a widget is skipped and the chain closes over it: A, gone, C links A
        // to C.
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
    // The handle is read again because the widget may have been destroyed inside the loop. If it
    // survived, its callback still refers to the local loop and must be cleared before this
    // returns.
    if (window = static_cast<FormWidget*>(form.Handle().widget); window != nullptr)
        window->closed = nullptr;
    closed();
}
