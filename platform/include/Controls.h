#pragma once

#include "Classes.h"

#include <memory>

// The system colours that a form definition may name.
enum TColor { clBtnFace, clWindow };

// A component with a window of its own, made by the toolkit underneath. The
// control owns its window: destroying the control destroys the window, and a
// window destroyed from outside leaves the control harmless.
class TControl : public TComponent
{
public:
    ~TControl() override;

    // Where the control sits in its parent, in pixels at the form's
    // PixelsPerInch.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // Where the toolkit names its windows (Qt, a page's elements), the window
    // takes the control's name, so that tools (screen readers, tests) find it;
    // the Windows API has no such name.
    void SetName(const AnsiString& NewName) override;

    // The toolkit's window behind the control. Each backend defines it; code
    // outside the backend only passes it on.
    struct Window;
    Window& Handle() const { return *window_; }
    // Destroys a window as its backend does, where the window's type is known.
    struct WindowDeleter
    {
        void operator()(Window* window) const noexcept;
    };
    using WindowPtr = std::unique_ptr<Window, WindowDeleter>;

protected:
    TControl(TComponent* AOwner, WindowPtr window);

    // The window of the owner when the owner is a control: the natural parent.
    static Window* ParentWindow(TComponent* owner);

private:
    WindowPtr window_;
};
