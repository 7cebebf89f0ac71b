#pragma once

#include "Classes.h"

#include <memory>

class QWidget;

// A component with a window of its own. The widget belongs to its parent
// widget; a control without a parent deletes its widget itself.
class TControl : public TComponent
{
public:
    ~TControl() override;

    // The toolkit widget behind the control, for code that talks to the toolkit.
    QWidget* Handle() const;

protected:
    TControl(TComponent* AOwner, QWidget* handle);

    // The widget of the owner when the owner is a control: the natural parent.
    static QWidget* ParentHandle(TComponent* owner);

private:
    struct Widget;
    std::unique_ptr<Widget> widget_;
};
