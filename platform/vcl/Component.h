// The component tree: TPersistent, TComponent (owner, owned components in
// creation order, name, Tag, notification, component state and the loading
// pass) and TCollection / TCollectionItem; the small set template the VCL's
// set properties use, and the event types.
//
// Loading. A form or frame class builds its controls in its constructor; it
// is a "root" that starts in csLoading. Every component constructed while
// its owner is loading joins the owner's loading. The loading pass ends with
// FinishLoading() on the root: csLoading is cleared and Loaded() runs on the
// root and then on every component that joined, in creation order. Create
// roots with CreateComponent<T>(...) (or Application->CreateForm), which
// runs AfterConstruction() — the loading pass and, for forms, OnCreate and
// the first showing — directly after the most derived constructor.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/vcl/System.h"

// A set of enumeration values (up to 64), in the shape of the VCL's sets:
// s << a adds, s >> a removes, s.Contains(a) tests.
template <class E>
class SetOf {
 public:
  SetOf() = default;
  SetOf(std::initializer_list<E> items) {
    for (E e : items) bits_ |= Bit(e);
  }
  SetOf& operator<<(E e) { bits_ |= Bit(e); return *this; }
  SetOf& operator>>(E e) { bits_ &= ~Bit(e); return *this; }
  SetOf operator+(const SetOf& o) const { SetOf r; r.bits_ = bits_ | o.bits_; return r; }
  SetOf operator-(const SetOf& o) const { SetOf r; r.bits_ = bits_ & ~o.bits_; return r; }
  SetOf operator*(const SetOf& o) const { SetOf r; r.bits_ = bits_ & o.bits_; return r; }
  bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  bool Empty() const { return bits_ == 0; }
  void Clear() { bits_ = 0; }
  bool operator==(const SetOf& o) const { return bits_ == o.bits_; }
  bool operator!=(const SetOf& o) const { return bits_ != o.bits_; }
  std::uint64_t Bits() const { return bits_; }

 private:
  static std::uint64_t Bit(E e) { return std::uint64_t(1) << static_cast<int>(e); }
  std::uint64_t bits_ = 0;
};

class TComponent;
class TPersistent;

typedef std::function<void(TObject* Sender)> TNotifyEvent;

enum TOperation { opInsert, opRemove };

enum TComponentStateElem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
typedef SetOf<TComponentStateElem> TComponentState;

// Raised for invalid component operations (a duplicate name, an operation
// that needs a window on a control without one, ...).
VESTORA_DECLARE_EXCEPTION(EComponentError, Exception)
VESTORA_DECLARE_EXCEPTION(EInvalidOperation, Exception)

class TPersistent : public TObject {
 public:
  // Copies the state of source into this object; the base asks the source
  // (AssignTo) and raises EConvertError when neither side knows the other.
  virtual void Assign(TPersistent* Source);

 protected:
  virtual void AssignTo(TPersistent* Dest);
};

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const;
  int ComponentIndex() const;

  const AnsiString& Name() const { return FName; }
  // Names are unique among the components of one owner (case-insensitive);
  // a clash raises EComponentError. An empty name is always accepted.
  virtual void SetName(const AnsiString& NewName);

  // The owned component of that name (case-insensitive), or none.
  TComponent* FindComponent(const AnsiString& AName) const;

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Destroys every owned component.
  void DestroyComponents();

  // Asks AComponent to notify this component when it is destroyed, even
  // when this component is not its owner.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  const TComponentState& ComponentState() const { return FComponentState; }
  bool IsLoading() const { return FComponentState.Contains(csLoading); }
  bool IsDestroying() const { return FComponentState.Contains(csDestroying); }
  // Marks the component (and what it owns) as being destroyed.
  void Destroying();

  // Puts a root into the loading state. Components constructed while their
  // owner loads join the owner's loading pass.
  void BeginLoading();
  // Ends the loading pass of a root: clears csLoading on it and on every
  // component that joined, then calls Loaded() on the root and on each of
  // them in creation order. Nothing for a component that is not a loading
  // root (it ends with its root).
  void FinishLoading();
  // Runs directly after the most derived constructor (CreateComponent):
  // ends the loading pass. Forms add OnCreate and the first showing.
  virtual void AfterConstruction();
  // Runs before the destructor when the component is freed with Free() or
  // by its owner (forms fire OnDestroy here, while the whole object lives).
  virtual void BeforeDestruction() {}
  // BeforeDestruction, then delete.
  void Free();

  // The kind code and any other integer the application keeps.
  int Tag = 0;

 protected:
  // Called after the loading pass set every property.
  virtual void Loaded();
  // Called once every component of the loading pass has run Loaded (root
  // first, then in creation order).
  virtual void LoadingPassEnded() {}
  // A component this one knows about is inserted or being removed.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  void SetComponentState(TComponentStateElem e, bool on);

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  AnsiString FName;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState;
  // For a loading root: the components that joined its loading pass.
  std::vector<TComponent*> FLoadingMembers;
  TComponent* FLoadingRoot = nullptr;
};

// Creates a component and runs its AfterConstruction (the loading pass of a
// form or frame) directly after the most derived constructor.
template <class T, class... Args>
T* CreateComponent(Args&&... args) {
  static_assert(std::is_base_of_v<TComponent, T>, "CreateComponent makes components");
  T* c = new T(std::forward<Args>(args)...);
  try {
    c->AfterConstruction();
  } catch (...) {
    delete c;
    throw;
  }
  return c;
}

class TCollection;

class TCollectionItem : public TPersistent {
 public:
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;
  TCollection* Collection() const { return FCollection; }
  void SetCollection(TCollection* Value);
  int Index() const;
  void SetIndex(int Value);
  int ID() const { return FID; }
  virtual AnsiString DisplayName() const;

 protected:
  // Tells the collection that this item changed.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

// An owning, ordered collection of items of one class.
class TCollection : public TPersistent {
 public:
  typedef std::function<TCollectionItem*(TCollection*)> TItemFactory;
  explicit TCollection(TItemFactory factory);
  ~TCollection() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  TCollectionItem* FindItemID(int id) const;
  void BeginUpdate();
  void EndUpdate();
  void Assign(TPersistent* Source) override;

  // Fired after items were added, removed, moved or changed (Item is none
  // when the whole collection changed).
  std::function<void(TCollection*, TCollectionItem* Item)> OnUpdate;

 protected:
  virtual void Update(TCollectionItem* Item);

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void Changed();

  TItemFactory FFactory;
  std::vector<TCollectionItem*> FItems;
  int FNextID = 0;
  int FUpdateCount = 0;
};

template <class T>
class TOwnedCollection : public TCollection {
 public:
  TOwnedCollection()
      : TCollection([](TCollection* c) -> TCollectionItem* { return new T(c); }) {}
  T* Items(int index) const { return static_cast<T*>(TCollection::Items(index)); }
  T* Add() { return static_cast<T*>(TCollection::Add()); }
};
