/*
 * Implements ownership and change tracking: a component sits in its owner's list and is deleted
 * with it, and an item sits in its collection's list under the same rule. Deleting either one
 * unlinks it from that list, so the clearing loops work by deleting the last entry until none is
 * left. News of a component coming or going runs down the tree through Notification, and crosses
 * it through pairs of free-notification links. Loading is shared by a root and the components that
 * joined it, opened by BeginLoading and closed by FinishLoading. Collections report changes
 * through Update, held back while FUpdateCount is above zero.
 */
#include "platform/vcl/Component.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TPersistent

void TPersistent::Assign(TPersistent* Source) {
  if (Source) {
    // Double dispatch: the source gets the target passed to its AssignTo, so a class can support a
    // copy from either side.
    Source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) {
  // This object is the source here, so its class name comes first in the message and the target's
  // second.
  AnsiString dst = Dest ? Dest->ClassName() : AnsiString("nil");
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + dst);
}

// ---------------------------------------------------------------------------
// TComponent

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) {
    // Only the TComponent part exists at this point, so a Notification handler hearing opInsert
    // must not treat the newcomer as its derived class yet.
    AOwner->InsertComponent(this);
    // Both tests matter: FinishLoading clears csLoading first but keeps FLoadingRoot set while
    // Loaded runs, so a component created inside Loaded does not join the pass that is ending.
    if (AOwner->IsLoading() && AOwner->FLoadingRoot) {
      TComponent* root = AOwner->FLoadingRoot;
      FLoadingRoot = root;
      FComponentState << csLoading;
      root->FLoadingMembers.push_back(this);
    }
  }
}

TComponent::~TComponent() {
  Destroying();
  // Everyone who asked to hear about this component's end hears it now.
  std::vector<TComponent*> notifies;
  // Swapped out first because each Notification below unlinks both sides and would otherwise
  // change the list being walked.
  notifies.swap(FFreeNotifies);
  for (TComponent* c : notifies) {
    c->RemoveNotification(this);
    c->Notification(this, opRemove);
  }
  DestroyComponents();
  // A dying root releases its members from the pass. A dying member blanks its slot instead of
  // erasing it, so the index loops in FinishLoading neither skip nor repeat a neighbour.
  if (FLoadingRoot == this) {
    for (TComponent* m : FLoadingMembers)
      if (m) m->FLoadingRoot = nullptr;
  } else if (FLoadingRoot) {
    for (TComponent*& m : FLoadingRoot->FLoadingMembers)
      if (m == this) m = nullptr;
  }
  // When the owner is doing the deleting, DestroyComponents has already cleared FOwner and this
  // step is skipped.
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError("List index out of bounds (" + AnsiString(index) + ")");
  return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& v = FOwner->FComponents;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TComponent::SetName(const AnsiString& NewName) {
  if (NewName == FName) return;
  if (!NewName.IsEmpty() && FOwner) {
    TComponent* other = FOwner->FindComponent(NewName);
    // Finding itself is no clash, so a component may change just the letter case of its own name.
    if (other && other != this)
      throw EComponentError("A component named " + NewName + " already exists");
  }
  FName = NewName;
}

namespace {

// Whether two names are one regardless of letter case (the code page's
// letters with their accents too), compared in place: every name a form
// gives its components is looked up among those given before.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  return true;
}

}  // namespace

TComponent* TComponent::FindComponent(const AnsiString& AName) const {
  // Without this test an empty name would match the first unnamed component.
  if (AName.IsEmpty()) return nullptr;
  for (TComponent* c : FComponents)
    if (c && SameName(c->FName.str(), AName.str())) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent) return;
  // A component has at most one owner; the old one announces opRemove before the new one takes
  // over.
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  // Announced while the component is still listed and its FOwner still set, so handlers can look
  // at both.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (it != FComponents.end()) FComponents.erase(it);
  AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  // Runs from the newest to the oldest, so a component goes before those created earlier, which it
  // may refer to.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    c->BeforeDestruction();
    // BeforeDestruction may have freed others; take the last one again.
    if (FComponents.empty() || FComponents.back() != c) continue;
    // Unlinked before the delete, so the destructor does not call back into this list.
    Remove(c);
    delete c;
  }
}

void TComponent::Free() {
  BeforeDestruction();
  delete this;
}

void TComponent::Destroying() {
  // Ends the recursion early for a subtree already marked, as when an owned component's destructor
  // calls this again.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState << csDestroying;
  for (TComponent* c : FComponents)
    if (c) c->Destroying();
}

// The link is kept on both sides, so whichever of the two dies first tells the other and leaves no
// stale pointer in its list. Repeated calls add no duplicates.
void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
    FFreeNotifies.push_back(AComponent);
  if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
      AComponent->FFreeNotifies.end())
    AComponent->FFreeNotifies.push_back(this);
  FComponentState << csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
  if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Every owned component hears what its owner hears, so references between
  // siblings are cleared when one of them goes away. A copy: a handler may
  // free components.
  std::vector<TComponent*> owned = FComponents;
  for (TComponent* c : owned) {
    // Membership is checked by pointer value alone before the call, so a component freed by an
    // earlier handler is never dereferenced.
    if (c && c != AComponent &&
        std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
      c->Notification(AComponent, Operation);
  }
}

void TComponent::SetComponentState(TComponentStateElem e, bool on) {
  if (on)
    FComponentState << e;
  else
    FComponentState >> e;
}

void TComponent::Loaded() {}

void TComponent::BeginLoading() {
  // A component that already joined an outer pass stays a member of it. Its own FinishLoading then
  // does nothing, and its Loaded waits for the outer root.
  if (FComponentState.Contains(csLoading)) return;
  FComponentState << csLoading;
  FLoadingRoot = this;
  FLoadingMembers.clear();
}

void TComponent::FinishLoading() {
  if (FLoadingRoot != this) return;
  FComponentState >> csLoading;
  // The flag is cleared on the whole group before the first Loaded runs, so no handler meets a
  // member still marked as loading.
  for (TComponent* m : FLoadingMembers)
    if (m) m->FComponentState >> csLoading;
  // The members keep pointing at the root while their Loaded runs, so that
  // one destroyed meanwhile takes itself off the list.
  Loaded();
  for (size_t i = 0; i < FLoadingMembers.size(); ++i) {
    TComponent* m = FLoadingMembers[i];
    if (m) m->Loaded();
  }
  LoadingPassEnded();
  for (size_t i = 0; i < FLoadingMembers.size(); ++i) {
    TComponent* m = FLoadingMembers[i];
    if (m) m->LoadingPassEnded();
  }
  for (TComponent* m : FLoadingMembers)
    if (m) m->FLoadingRoot = nullptr;
  FLoadingMembers.clear();
  FLoadingRoot = nullptr;
}

void TComponent::AfterConstruction() { FinishLoading(); }

// ---------------------------------------------------------------------------
// TCollectionItem / TCollection

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

// InsertItem and RemoveItem set FCollection, so moving an item updates the old collection, then
// the new one, where it gets a new ID.
void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& v = FCollection->FItems;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TCollectionItem::SetIndex(int Value) {
  int cur = Index();
  if (cur < 0 || Value == cur || !FCollection) return;
  auto& v = FCollection->FItems;
  if (Value < 0) Value = 0;
  // The value is the final position after the move. With items A B C, moving A to 7 clamps to 2;
  // erasing leaves B C, and inserting at 2 gives B C A.
  if (Value >= static_cast<int>(v.size())) Value = static_cast<int>(v.size()) - 1;
  v.erase(v.begin() + cur);
  v.insert(v.begin() + Value, this);
  FCollection->Changed();
}

AnsiString TCollectionItem::DisplayName() const { return ClassName(); }

void TCollectionItem::Changed(bool AllItems) {
  // A change made during an update block is not recorded singly; the closing EndUpdate reports the
  // whole collection instead.
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TItemFactory factory) : FFactory(std::move(factory)) {}

TCollection::~TCollection() {
  // Keeps the count from reaching zero: Clear raises it to 2 and lowers it to 1, so OnUpdate stays
  // silent during destruction.
  FUpdateCount = 1;
  Clear();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + AnsiString(index) + ")");
  return FItems[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::Add() {
  TCollectionItem* item = FFactory ? FFactory(this) : new TCollectionItem(this);
  // An item built with the collection as its constructor argument is already attached; this covers
  // a factory that returns a detached one.
  if (item->FCollection != this) item->SetCollection(this);
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  // The item is appended and then moved, so outside an update block this can fire two updates.
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

// Items raises EListError for a bad index; the item's destructor takes it off the list.
void TCollection::Delete(int index) { delete Items(index); }

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  while (!FItems.empty()) delete FItems.back();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* i : FItems)
    if (i->FID == id) return i;
  return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  // Only the outermost call reports, and it does so even if nothing changed in between.
  if (FUpdateCount == 0) Changed();
}

void TCollection::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TCollection*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  // Folds the work into one update: the count goes to 1, Clear takes it to 2 and back, the
  // additions stay silent, and EndUpdate reports once.
  BeginUpdate();
  Clear();
  for (TCollectionItem* i : src->FItems) Add()->Assign(i);
  EndUpdate();
}

void TCollection::Update(TCollectionItem* Item) {
  if (OnUpdate) OnUpdate(this, Item);
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  // IDs count upward and are not reused after a deletion or Clear, so an ID stays valid as a key
  // while indexes shift.
  Item->FID = FNextID++;
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it != FItems.end()) FItems.erase(it);
  Item->FCollection = nullptr;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}
