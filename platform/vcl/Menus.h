// Menus: items, pop-up menus and the main menu. A pop-up menu is shown
// through one tracker function (the Qt menu by default; tests install one
// that picks an item), so the item chosen runs its OnClick exactly as a
// click would.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Component.h"
#include "platform/vcl/Controls.h"

class TMenu;
class TCustomImageList;

typedef Word TShortCut;
TShortCut ShortCut(Word Key, TShiftState Shift);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  AnsiString Caption;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  bool RadioItem = false;
  bool Default = false;
  Byte GroupIndex = 0;
  int ImageIndex = -1;
  TShortCut ShortCut = 0;
  AnsiString Hint;
  TNotifyEvent OnClick;

  // A separator is an item captioned "-".
  bool IsLine() const { return Caption == "-"; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return FParent; }
  int MenuIndex() const;
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Delete(int Index);
  void Remove(TMenuItem* Item);
  void Clear();
  TMenuItem* Find(const AnsiString& ACaption) const;
  // Runs OnClick (enabled items only).
  virtual void Click();

 private:
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  TMenuItem* Items() const { return FItems; }
  TCustomImageList* Images = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* FItems;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  // Shows the menu at a screen position and runs the chosen item's click.
  virtual void Popup(int X, int Y);
  bool AutoPopup = true;
  TPopupAlignment Alignment = ::paLeft;
  TComponent* PopupComponent = nullptr;
  TNotifyEvent OnPopup;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
};

// Shows a pop-up menu at a screen position and answers the item chosen, or
// none when the menu was dismissed.
typedef std::function<TMenuItem*(TPopupMenu* Menu, int X, int Y)> TPopupTracker;
// Installs a tracker; an empty one restores the Qt menu. Answers the
// previous one.
TPopupTracker SetPopupTracker(TPopupTracker tracker);
