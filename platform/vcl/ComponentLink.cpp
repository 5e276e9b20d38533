#include "platform/vcl/ComponentLink.h"

// The component that hears the watched one's end: it has no owner and no
// window, and asks for nothing but the free notification.
class TComponentLink::TWatch : public TComponent {
 public:
  explicit TWatch(TComponentLink* link) : TComponent(nullptr), FLink(link) {}

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == FLink->FTarget) FLink->Gone(AComponent);
  }

 private:
  TComponentLink* FLink;
};

TComponentLink::TComponentLink() = default;

TComponentLink::~TComponentLink() {
  // Nothing is told of a link that goes itself.
  OnGone = nullptr;
  Set(nullptr);
}

void TComponentLink::Set(TComponent* component) {
  if (component == FTarget) return;
  if (FTarget && FWatch) FWatch->RemoveFreeNotification(FTarget);
  FTarget = component;
  if (!component) return;
  if (!FWatch) FWatch = std::make_unique<TWatch>(this);
  FWatch->FreeNotification(component);
}

TComponent* TComponentLink::Get() const {
  // A component whose destruction has begun (its own, or its owner's) is
  // gone already for whoever keeps a link to it.
  return FTarget && !FTarget->IsDestroying() ? FTarget : nullptr;
}

void TComponentLink::Gone(TComponent* component) {
  FTarget = nullptr;
  if (OnGone) OnGone(component);
}
