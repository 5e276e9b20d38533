// A pointer to a component kept by someone who neither owns it nor goes with
// it (the control the main window's editing commands act on, the rich text a
// tool window writes into). The link asks the component for its free
// notification and turns null the moment the component is being destroyed,
// so that a control which went with its window is never reached again.
#pragma once

#include <functional>
#include <memory>

#include "platform/vcl/Component.h"

class TComponentLink {
 public:
  TComponentLink();
  ~TComponentLink();
  TComponentLink(const TComponentLink&) = delete;
  TComponentLink& operator=(const TComponentLink&) = delete;

  // Watches the component (none: watches nothing).
  void Set(TComponent* component);
  // The component, or none once it is being destroyed.
  TComponent* Get() const;
  // Told, with the component, when the component the link holds goes; the
  // link is already empty then.
  std::function<void(TComponent* gone)> OnGone;

 private:
  class TWatch;
  friend class TWatch;
  void Gone(TComponent* component);
  std::unique_ptr<TWatch> FWatch;
  TComponent* FTarget = nullptr;
};

// The typed form: reads as a plain pointer, null once its component is
// being destroyed. A copy watches the same component (not what the original
// does when it goes).
template <class T>
class TComponentPtr {
 public:
  TComponentPtr() = default;
  TComponentPtr(T* component) { operator=(component); }
  TComponentPtr(const TComponentPtr& other) { operator=(other.Get()); }
  TComponentPtr& operator=(const TComponentPtr& other) { return operator=(other.Get()); }
  TComponentPtr& operator=(T* component) {
    FLink.Set(component);
    FPtr = component;
    return *this;
  }
  T* Get() const { return FLink.Get() ? FPtr : nullptr; }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }
  // What the owner of the pointer does when its component goes.
  void SetOnGone(std::function<void(TComponent* gone)> onGone) { FLink.OnGone = std::move(onGone); }

 private:
  TComponentLink FLink;
  T* FPtr = nullptr;
};
