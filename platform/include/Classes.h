#pragma once

#include "AnsiString.h"

#include <functional>
#include <vector>

class TObject
{
public:
    virtual ~TObject() = default;
};

// The handler type of events such as a button's OnClick: a bound method.
using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TOperation { opInsert, opRemove };

// A component is owned by its Owner and destroyed with it.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    void DestroyComponents();

    // The name under which a form definition knows the component.
    const AnsiString& Name() const { return name_; }
    virtual void SetName(const AnsiString& NewName);

protected:
    // Called on the owner when a component joins or leaves it.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    AnsiString name_;
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

// A list of text lines; a control such as a memo provides the storage.
class TStrings : public TObject
{
public:
    // Appends S as one new last line and returns its index. File and Line name
    // the line of code that appended it, which the line keeps until the user
    // edits it: by default the caller's own line.
    int Add(const AnsiString& S, const char* File = __builtin_FILE(), int Line = __builtin_LINE())
    {
        return AddLine(S, File, Line);
    }

protected:
    virtual int AddLine(const AnsiString& S, const char* File, int Line) = 0;
};
