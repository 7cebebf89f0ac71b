#include "Controls.h"

#include <QPointer>
#include <QWidget>

struct TControl::Widget
{
    QPointer<QWidget> handle;
};

TControl::TControl(TComponent* AOwner, QWidget* handle)
    : TComponent(AOwner), widget_(std::make_unique<Widget>(Widget{handle}))
{
}

TControl::~TControl()
{
    // A child widget is deleted with its parent, which may already have happened.
    if (widget_->handle != nullptr && widget_->handle->parent() == nullptr)
        delete widget_->handle;
}

QWidget* TControl::Handle() const
{
    return widget_->handle;
}

QWidget* TControl::ParentHandle(TComponent* owner)
{
    const auto* control = dynamic_cast<TControl*>(owner);
    return control != nullptr ? control->Handle() : nullptr;
}
