/*
 * Keeps menus as trees of items and runs pop-ups from them: Popup fires OnPopup, hands the menu to
 * the installed tracker or else to the Qt menu, and clicks the item that comes back. Each TMenu
 * holds a root item whose children are its entries. An item's parent link and its place in the
 * parent's list change together in Insert and Remove, on which moving, clearing and destruction
 * rely.
 */
#include "platform/vcl/Menus.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

#include "platform/vcl/QtBridge.h"

TShortCut ShortCut(Word Key, TShiftState Shift) {
  // The key sits in the low byte and the modifiers in the top bits: Ctrl+S is 0x53 | 0x4000 =
  // 0x4053.
  TShortCut s = Key & 0xFF;
  if (Shift.Contains(ssShift)) s |= 0x2000;
  if (Shift.Contains(ssCtrl)) s |= 0x4000;
  if (Shift.Contains(ssAlt)) s |= 0x8000;
  return s;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  Clear();
  if (FParent) FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + AnsiString(index) + ")");
  return FItems[static_cast<size_t>(index)];
}

int TMenuItem::MenuIndex() const {
  if (!FParent) return -1;
  auto& v = FParent->FItems;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) return;
  // Leaving the old parent comes before the range check, since a move within one menu shortens the
  // list: adding A again to A, B, C asks for index 3, which becomes 2, the new end.
  if (Item->FParent) Item->FParent->Remove(Item);
  if (Index < 0 || Index > Count()) Index = Count();
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

// Only unlinks the item, which is not freed; a bad index throws from Items.
void TMenuItem::Delete(int Index) {
  TMenuItem* item = Items(Index);
  Remove(item);
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  Item->FParent = nullptr;
}

void TMenuItem::Clear() {
  // Items owned by nobody go with their menu; owned ones go with their
  // owner.
  while (!FItems.empty()) {
    TMenuItem* item = FItems.back();
    // Unlinked before the delete, so the item's destructor finds no parent to leave.
    Remove(item);
    if (!item->Owner()) delete item;
  }
}

// Looks at direct children only, ignoring case and any '&' in their captions.
TMenuItem* TMenuItem::Find(const AnsiString& ACaption) const {
  AnsiString want = AnsiUpperCase(ACaption);
  for (TMenuItem* i : FItems) {
    std::string plain;
    for (char c : i->Caption.str())
      if (c != '&') plain += c;
    if (AnsiUpperCase(AnsiString(plain)) == want) return i;
  }
  return nullptr;
}

void TMenuItem::Click() {
  if (Enabled && OnClick) OnClick(this);
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {}

TMenu::~TMenu() { delete FItems; }

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && reinterpret_cast<TComponent*>(Images) == AComponent) Images = nullptr;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

namespace {

TPopupTracker& Tracker() {
  static TPopupTracker t;
  return t;
}

// Only items that can be chosen enter the map; separators and sub-menu titles do not.
void Fill(QMenu* menu, TMenuItem* parent, std::vector<std::pair<QAction*, TMenuItem*>>& map) {
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible) continue;
    if (item->IsLine()) {
      menu->addSeparator();
      continue;
    }
    if (item->Count() > 0) {
      QMenu* sub = menu->addMenu(QStringFromAnsi(item->Caption));
      sub->setEnabled(item->Enabled);
      Fill(sub, item, map);
      continue;
    }
    QAction* a = menu->addAction(QStringFromAnsi(item->Caption));
    a->setEnabled(item->Enabled);
    if (item->Checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    map.emplace_back(a, item);
  }
}

TMenuItem* QtTrack(TPopupMenu* menu, int x, int y) {
  EnsureQtApplication();
  QMenu qm;
  std::vector<std::pair<QAction*, TMenuItem*>> map;
  Fill(&qm, menu->Items(), map);
  // A menu without entries opens nothing (an empty pop-up would only take
  // the user's next click to close itself).
  if (qm.actions().isEmpty()) return nullptr;
  QAction* chosen = qm.exec(QPoint(x, y));
  // A dismissed menu gives a null action, which matches no entry.
  for (auto& p : map)
    if (p.first == chosen) return p.second;
  return nullptr;
}

}  // namespace

TPopupTracker SetPopupTracker(TPopupTracker tracker) {
  TPopupTracker old = Tracker();
  Tracker() = std::move(tracker);
  return old;
}

void TPopupMenu::Popup(int X, int Y) {
  std::weak_ptr<int> alive;
  if (OnPopup) OnPopup(this);
  // Called after OnPopup, so the handler can still change the items shown.
  TMenuItem* chosen = Tracker() ? Tracker()(this, X, Y) : QtTrack(this, X, Y);
  if (chosen) chosen->Click();
}
