/*
 * Keeps the tree of owners and owned components: each joins its owner's list when constructed and
 * leaves it when destroyed, and the owner hears of both through Notification.
 */
#include "Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner)
{
    if (owner_ != nullptr) {
        owner_->components_.push_back(this);
        // Only the TComponent part exists yet; the derived constructors have still to run.
        owner_->Notification(this, opInsert);
    }
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_ != nullptr) {
        std::erase(owner_->components_, this);
        owner_->Notification(this, opRemove);
    }
}

void TComponent::DestroyComponents()
{
    // Newest first, the reverse of creation; each removes itself from the list.
    while (!components_.empty())
        delete components_.back();
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::SetName(const AnsiString& NewName)
{
    name_ = NewName;
}
