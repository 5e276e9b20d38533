// TListView in report style: columns, lines with a caption, sub-items, a
// data field and images, one focused and one selected line, painted line by
// line with a custom-draw hook for the font colour of each line. Lines that
// do not fit scroll: the first line shown is TopIndex, a vertical scroll bar
// stands at the right edge while it is needed, and the wheel, the keys and
// MakeVisible move it.
#pragma once

#include <chrono>
#include <string>

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/StringList.h"

class TListView;
class TCustomImageList;
class TListItems;
class QWidget;

class TListColumn {
 public:
  AnsiString Caption;
  int Width = 50;
  int MinWidth = 0;
  bool AutoSize = false;
  TAlignment Alignment = taLeftJustify;
  int ImageIndex = -1;
  int Tag = 0;
};

class TListItem {
 public:
  explicit TListItem(TListItems* owner) : FOwner(owner) {}
  AnsiString Caption;
  TStringList* SubItems() { return &FSubItems; }
  void* Data = nullptr;
  int ImageIndex = -1;
  int StateIndex = -1;
  int Index() const;
  bool Focused() const;
  bool Selected() const;
  void SetFocused(bool v);
  void SetSelected(bool v);
  TListItems* Owner() const { return FOwner; }

 private:
  TListItems* FOwner;
  TStringList FSubItems;
};

class TListItems {
 public:
  explicit TListItems(TListView* owner) : FOwner(owner) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  TListItem* Item(int i) const;
  TListItem* Add();
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  void BeginUpdate() { ++FUpdate; }
  void EndUpdate();
  int IndexOf(const TListItem* item) const;
  TListView* Owner() const { return FOwner; }

 private:
  TListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
  int FUpdate = 0;
};

typedef std::function<void(TObject* Sender, TListItem* Item, bool& DefaultDraw)> TLVCustomDrawItemEvent;
typedef std::function<void(TObject* Sender, TListItem* Item, int SubItem, bool& DefaultDraw)>
    TLVCustomDrawSubItemEvent;
typedef std::function<void(TObject* Sender, TListItem* Item)> TLVDeletedEvent;
// The selected line changed: the line that lost (Selected false) or took
// (Selected true) the selection.
typedef std::function<void(TObject* Sender, TListItem* Item, bool Selected)> TLVSelectItemEvent;

class TListView : public TCustomControl {
 public:
  explicit TListView(TComponent* AOwner);
  ~TListView() override;

  TListItems* Items() const { return FItems.get(); }
  int ColumnCount() const { return static_cast<int>(FColumns.size()); }
  TListColumn* Column(int i) const;
  TListColumn* AddColumn();
  void ClearColumns();
  TListItem* ItemFocused() const { return FFocused; }
  void SetItemFocused(TListItem* v);
  TListItem* Selected() const { return FSelected; }
  void SetSelected(TListItem* v);
  // The line at a client point; none outside the lines.
  TListItem* GetItemAt(int X, int Y);
  TRect ItemRect(int index);
  int LineHeight() const;
  // The first line shown; setting it keeps it within the lines.
  int TopIndex() const { return FTop; }
  void SetTopIndex(int v);
  TListItem* TopItem() const;
  // Lines that fit wholly below the header (at least one).
  int VisibleRowCount();
  // Scrolls the line into view: to the top when it lies above, so that it
  // is the last whole line when it lies below (partly shown counts as
  // shown when PartialOK).
  void MakeVisible(TListItem* Item, bool PartialOK);
  // The client area, less the vertical scroll bar while it is shown.
  TRect ClientRect() override;
  // True while the lines do not fit and the vertical scroll bar is shown.
  bool VertScrollBarVisible();
  bool ShowColumnHeaders = true;
  bool RowSelect = true;
  bool HideSelection = true;
  bool ReadOnly = true;
  // Pictures of the lines: ImageIndex of each line, drawn before its caption.
  TCustomImageList* SmallImages = nullptr;
  // State pictures: StateIndex of each line, drawn before its picture.
  TCustomImageList* StateImages = nullptr;
  TLVCustomDrawItemEvent OnCustomDrawItem;
  TLVCustomDrawSubItemEvent OnCustomDrawSubItem;
  TLVDeletedEvent OnDeletion;
  TLVSelectItemEvent OnSelectItem;

 protected:
  // Per line before it is drawn: the canvas font may be changed.
  virtual bool CustomDrawItem(TListItem* Item);
  // Before each sub-item (1 for the first column after the caption) is
  // drawn; false leaves the cell undrawn.
  virtual bool CustomDrawSubItem(TListItem* Item, int SubItem);
  virtual void ColClick(TListColumn* Column) { (void)Column; }
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Typing moves to the first line whose caption starts with what was typed
  // (without regard to letter case; a text no caption starts with moves
  // nothing); a pause of a second or a move by the arrow keys starts a new
  // search, and the same letter typed again moves on to the next line that
  // starts with it.
  void KeyPress(char& Key) override;
  // Arrows and characters are the control's own keys, not the form's.
  void WndProc(TMessage& Message) override;
  void WMMouseWheel(TWMMouseWheel& Message) override;
  void Resize() override;
  void InitializePeer() override;
  void DestroyWindowHandle() override;
  int HeaderHeight() const { return ShowColumnHeaders ? LineHeight() + 2 : 0; }

 private:
  friend class TListItems;
  void ItemRemoved(TListItem* item);
  // The lines changed: the top stays within them and the bar follows.
  void LinesChanged();
  // Shows, places and sets the vertical scroll bar, or hides it.
  void UpdateScrollBar();
  QWidget* FVBar = nullptr;
  bool FUpdatingBar = false;
  int FTop = 0;
  std::unique_ptr<TListItems> FItems;
  std::vector<std::unique_ptr<TListColumn>> FColumns;
  TListItem* FFocused = nullptr;
  TListItem* FSelected = nullptr;
  // What was typed for the search, and when its last character came.
  std::string FTyped;
  std::chrono::steady_clock::time_point FTypedAt;
};
