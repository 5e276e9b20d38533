/*
 * Draws a list of lines in columns under an optional header and turns mouse, keys, wheel and
 * scroll bar into focus, selection and scrolling. TListItems owns the lines; the view keeps plain
 * pointers to the focused and the selected one, so a line leaves through ItemRemoved before it is
 * freed. FTop, the index of the first line shown, ties drawing, hit testing and the scroll bar
 * together. Changes to the lines or the size end in LinesChanged, which brings FTop back into
 * range; between updates counted by FUpdate that waits for the last EndUpdate.
 */
#include "platform/vcl/ListView.h"

#include "platform/vcl/ImgList.h"

#include <algorithm>

#include <QString>

#include "platform/vcl/QtBridge.h"
#include "platform/vcl/RowScrollBar.h"

int TListItem::Index() const { return FOwner->IndexOf(this); }
bool TListItem::Focused() const { return FOwner->Owner()->ItemFocused() == this; }
bool TListItem::Selected() const { return FOwner->Owner()->Selected() == this; }

// False clears the focus only when this line holds it, so it cannot take the focus from another
// line. SetSelected follows the same rule.
void TListItem::SetFocused(bool v) {
  TListView* lv = FOwner->Owner();
  if (v) lv->SetItemFocused(this);
  else if (lv->ItemFocused() == this) lv->SetItemFocused(nullptr);
}

void TListItem::SetSelected(bool v) {
  TListView* lv = FOwner->Owner();
  if (v) lv->SetSelected(this);
  else if (lv->Selected() == this) lv->SetSelected(nullptr);
}

// Null outside the range. The key, search and hit-test code relies on this and passes -1 or an
// index past the end without checking first.
TListItem* TListItems::Item(int i) const {
  return i >= 0 && i < Count() ? FItems[static_cast<size_t>(i)].get() : nullptr;
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index) {
  // An index out of range is brought to the nearest end: -1 inserts first, one above Count()
  // appends.
  index = std::clamp(index, 0, Count());
  // Later inserts move only the owning pointers, so a TListItem* handed out stays valid until its
  // line is deleted.
  FItems.insert(FItems.begin() + index, std::make_unique<TListItem>(this));
  if (!FUpdate) FOwner->LinesChanged();
  return FItems[static_cast<size_t>(index)].get();
}

void TListItems::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  TListItem* item = FItems[static_cast<size_t>(index)].get();
  // Must come before the erase: the handlers it calls get a live line, and the view drops its
  // pointers to it.
  FOwner->ItemRemoved(item);
  FItems.erase(FItems.begin() + index);
  if (!FUpdate) FOwner->LinesChanged();
}

// Goes through Delete so that OnDeletion runs for each line; from the end, so no remaining line
// has to shift.
void TListItems::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

void TListItems::EndUpdate() {
  if (FUpdate > 0 && --FUpdate == 0) FOwner->LinesChanged();
}

int TListItems::IndexOf(const TListItem* item) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].get() == item) return i;
  return -1;
}

TListView::TListView(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TListItems>(this)) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(Left(), Top(), 250, 150);
}

TListView::~TListView() {
  // Lines go before the control; their deletion events see a live control.
  // The selection's handler belongs to a window that is going too.
  OnSelectItem = nullptr;
  FItems->Clear();
}

TListColumn* TListView::Column(int i) const {
  return i >= 0 && i < ColumnCount() ? FColumns[static_cast<size_t>(i)].get() : nullptr;
}

TListColumn* TListView::AddColumn() {
  FColumns.push_back(std::make_unique<TListColumn>());
  Invalidate();
  return FColumns.back().get();
}

void TListView::ClearColumns() {
  FColumns.clear();
  Invalidate();
}

void TListView::SetItemFocused(TListItem* v) {
  FFocused = v;
  Invalidate();
}

// FSelected is set before the events, so a handler that asks for the selection sees the new one.
// The old line is reported as deselected first, then the new one as selected. Choosing the same
// line again only repaints.
void TListView::SetSelected(TListItem* v) {
  TListItem* previous = FSelected;
  FSelected = v;
  Invalidate();
  if (previous == v || !OnSelectItem) return;
  if (previous) OnSelectItem(this, previous, false);
  if (v) OnSelectItem(this, v, true);
}

void TListView::ItemRemoved(TListItem* item) {
  if (OnDeletion) OnDeletion(this, item);
  if (FFocused == item) FFocused = nullptr;
  if (FSelected == item) {
    FSelected = nullptr;
    if (OnSelectItem && !ComponentState().Contains(csDestroying)) OnSelectItem(this, item, false);
  }
}

// A negative font height gets 4 pixels of spacing, with 16 as the least: -16 gives 20, -11 gives
// 16. Zero or a positive height gives 17.
int TListView::LineHeight() const { return std::max(16, Font()->Height() < 0 ? -Font()->Height() + 4 : 17); }

TRect TListView::ItemRect(int index) {
  int h = LineHeight();
  int top = HeaderHeight() + (index - FTop) * h;
  return TRect(0, top, ClientRect().right, top + h);
}

TListItem* TListView::GetItemAt(int X, int Y) {
  // A Y within the header must be refused here: the division rounds toward zero, so a point just
  // above the lines would otherwise hit line FTop.
  if (X < 0 || Y < HeaderHeight() || X >= ClientRect().right) return nullptr;
  return FItems->Item(FTop + (Y - HeaderHeight()) / LineHeight());
}

int TListView::VisibleRowCount() {
  const int room = TCustomControl::ClientRect().Height() - HeaderHeight();
  // Whole lines only, and at least one, so that a page key still moves in a very low control.
  return std::max(1, room / std::max(1, LineHeight()));
}

bool TListView::VertScrollBarVisible() {
  // Asks the base class for the rectangle: this class's ClientRect calls back here, and the two
  // would recurse without end.
  const int room = TCustomControl::ClientRect().Height() - HeaderHeight();
  return FItems->Count() * LineHeight() > room;
}

TRect TListView::ClientRect() {
  TRect r = TCustomControl::ClientRect();
  if (VertScrollBarVisible()) r.right = std::max(r.left, r.right - rowscrollbar::Thickness());
  return r;
}

TListItem* TListView::TopItem() const { return FItems->Item(FTop); }

void TListView::SetTopIndex(int v) {
  // The last page stays full: with 100 lines and 10 visible the highest top is 90; a list that
  // fits stays at 0.
  const int maxTop = std::max(0, FItems->Count() - VisibleRowCount());
  v = std::clamp(v, 0, maxTop);
  if (v == FTop) return;
  FTop = v;
  UpdateScrollBar();
  Invalidate();
}

void TListView::MakeVisible(TListItem* Item, bool PartialOK) {
  const int i = Item ? FItems->IndexOf(Item) : -1;
  if (i < 0) return;
  const int visible = VisibleRowCount();
  if (i < FTop) {
    SetTopIndex(i);
    return;
  }
  const int last = FTop + visible - 1;  // the last whole line
  if (i > last && !(PartialOK && i == last + 1)) SetTopIndex(i - visible + 1);
}

void TListView::LinesChanged() {
  const int maxTop = std::max(0, FItems->Count() - VisibleRowCount());
  // Set directly, not through SetTopIndex, which returns early when the top is unchanged; the bar
  // needs its new range even then.
  if (FTop > maxTop) FTop = maxTop;
  UpdateScrollBar();
  Invalidate();
}

void TListView::Resize() {
  // The height decides how many lines fit, and so both the highest top and whether the bar is
  // needed.
  LinesChanged();
  TCustomControl::Resize();
}

void TListView::InitializePeer() {
  TCustomControl::InitializePeer();
  FVBar = nullptr;
  UpdateScrollBar();
}

void TListView::DestroyWindowHandle() {
  // Dropped before the base class takes the window down, so that no pointer to the bar outlives
  // it.
  FVBar = nullptr;
  TCustomControl::DestroyWindowHandle();
}

void TListView::UpdateScrollBar() {
  QWidget* peer = Peer();
  // FUpdatingBar stops re-entry: the bar's callback may call SetTopIndex, which comes back here.
  if (!peer || FUpdatingBar) return;
  if (!VertScrollBarVisible()) {
    rowscrollbar::Hide(FVBar);
    return;
  }
  const int visible = VisibleRowCount();
  TListView* self = this;
  rowscrollbar::Show(
      FVBar, FUpdatingBar, peer,
      [self](int top) {
        if (top != self->FTop) self->SetTopIndex(top);
      },
      FTop, std::max(0, FItems->Count() - visible), visible, NonClientInset(), TCustomControl::ClientRect());
}

void TListView::WMMouseWheel(TWMMouseWheel& Message) {
  // One notch of 120 moves three lines; a positive delta scrolls up, so 240 lowers FTop by 6.
  const int lines = Message.WheelDelta() / 120 * 3;
  SetTopIndex(FTop - lines);
  Message.Result = 1;
}

bool TListView::CustomDrawItem(TListItem* Item) {
  bool draw = true;
  if (OnCustomDrawItem) OnCustomDrawItem(this, Item, draw);
  return draw;
}

bool TListView::CustomDrawSubItem(TListItem* Item, int SubItem) {
  bool draw = true;
  if (OnCustomDrawSubItem) OnCustomDrawSubItem(this, Item, SubItem, draw);
  return draw;
}

void TListView::Paint() {
  TCanvas* cv = Canvas();
  TRect client = ClientRect();
  cv->Brush()->SetColor(Color());
  cv->FillRect(client);
  int x = 0;
  if (ShowColumnHeaders) {
    cv->Brush()->SetColor(clBtnFace);
    for (const auto& c : FColumns) {
      TRect r(x, 0, x + c->Width, HeaderHeight());
      cv->FillRect(r);
      cv->SetFont(Font());
      cv->TextRect(r, r.left + 4, r.top + 1, c->Caption);
      x += c->Width;
    }
  }
  for (int i = FTop; i < FItems->Count(); ++i) {
    TRect row = ItemRect(i);
    // Tests the top edge, so a last line that fits only in part is still drawn.
    if (row.top >= client.bottom) break;
    TListItem* item = FItems->Item(i);
    cv->SetFont(Font());
    // With HideSelection the highlight shows only while the control has the focus; FSelected
    // itself is unchanged.
    bool selected = item == FSelected && (!HideSelection || Focused());
    cv->Brush()->SetColor(selected ? clHighlight : Color());
    if (selected) cv->Font()->SetColor(clHighlightText);
    // The colours are set before the handler runs, so it can change them for the fill below. When
    // it answers false the rest of the line is skipped, cells and focus rectangle included.
    if (!CustomDrawItem(item)) continue;
    cv->FillRect(row);
    int cx = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
      int w = FColumns[static_cast<size_t>(c)]->Width;
      // Column 0 is the caption and column c the sub item c - 1; a line with fewer sub items shows
      // empty cells.
      AnsiString text = c == 0 ? item->Caption
                               : (c - 1 < item->SubItems()->Count() ? item->SubItems()->Strings(c - 1) : AnsiString());
      if (c > 0 && !CustomDrawSubItem(item, c)) {
        // The place still moves on, so the cells after one drawn by the handler stay under their
        // headers.
        cx += w;
        continue;
      }
      const bool state =
          c == 0 && StateImages && item->StateIndex >= 0 && item->StateIndex < StateImages->Count();
      const bool picture =
          c == 0 && SmallImages && item->ImageIndex >= 0 && item->ImageIndex < SmallImages->Count();
      // The pictures' places are kept on every line, so captions align.
      const int px = cx + 2 + (c == 0 && StateImages ? StateImages->Width() + 2 : 0);
      // With both lists 16 wide and cx 0, the state picture starts at 2, the small one at 20 and
      // the text at 40.
      const int tx = px + 2 + (c == 0 && SmallImages ? SmallImages->Width() + 2 : 0);
      cv->TextRect(TRect(cx, row.top, cx + w, row.bottom), tx, row.top + 1, text);
      if (state)
        StateImages->Draw(cv, cx + 2, row.top + std::max(0, (row.bottom - row.top - StateImages->Height()) / 2),
                          item->StateIndex);
      if (picture)
        SmallImages->Draw(cv, px, row.top + std::max(0, (row.bottom - row.top - SmallImages->Height()) / 2),
                          item->ImageIndex);
      cx += w;
    }
    if (item == FFocused && Focused()) cv->DrawFocusRect(row);
  }
}

void TListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The press of a double click: the first press of the pair gave the
  // focus; a window the double click opened keeps it.
  if (!Shift.Contains(ssDouble) && CanFocus() && !Focused()) SetFocus();
  if (Y < HeaderHeight()) {
    int x = 0;
    for (const auto& c : FColumns) {
      // Each column takes its left edge but not its right: with widths 80 and 100, X 80 belongs to
      // the second.
      if (X >= x && X < x + c->Width) {
        ColClick(c.get());
        break;
      }
      x += c->Width;
    }
  } else if (TListItem* item = GetItemAt(X, Y)) {
    FFocused = item;
    SetSelected(item);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TListView::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  int i = FFocused ? FFocused->Index() : -1;
  int next = i;
  if (Key == VK_UP) next = std::max(0, i - 1);
  else if (Key == VK_DOWN) next = std::min(FItems->Count() - 1, i + 1);
  else if (Key == VK_PRIOR) next = std::max(0, i - VisibleRowCount());
  else if (Key == VK_NEXT) next = std::min(FItems->Count() - 1, i + VisibleRowCount());
  else if (Key == VK_HOME) next = 0;
  else if (Key == VK_END) next = FItems->Count() - 1;
  else return;
  // A move by the keys ends what was typed for a search.
  FTyped.clear();
  if (TListItem* item = FItems->Item(next)) {
    FFocused = item;
    SetSelected(item);
    MakeVisible(item, false);
  }
}

void TListView::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (static_cast<unsigned char>(Key) < 32 || FItems->Count() == 0) return;
  const auto now = std::chrono::steady_clock::now();
  // A pause of more than a second starts a new search; quicker keys lengthen the prefix.
  if (FTyped.empty() || now - FTypedAt > std::chrono::seconds(1)) FTyped.clear();
  FTypedAt = now;
  FTyped += Key;
  const QString typed = QStringFromAnsi(AnsiString(FTyped.c_str()));
  const int count = FItems->Count();
  const int at = FFocused ? FFocused->Index() : -1;
  auto starts = [&](int i, const QString& prefix) {
    return QStringFromAnsi(FItems->Item(i)->Caption).startsWith(prefix, Qt::CaseInsensitive);
  };
  int found = -1;
  // Two or more of the same character step through the lines instead of searching for "aa"; "ab"
  // is looked up as a prefix from the first line.
  const bool repeated = typed.size() > 1 && typed.count(typed.at(0)) == typed.size();
  if (repeated) {
    // The same letter again: the next line that starts with it, round.
    const QString first = typed.left(1);
    // Starts after the focused line and wraps: with 5 lines and the focus on 4, k = 1 gives 0. The
    // last step returns to the focused line itself.
    for (int k = 1; k <= count && found < 0; ++k)
      if (starts((at + k + count) % count, first)) found = (at + k + count) % count;
  } else {
    for (int i = 0; i < count && found < 0; ++i)
      if (starts(i, typed)) found = i;
  }
  if (TListItem* item = FItems->Item(found)) {
    FFocused = item;
    SetSelected(item);
    MakeVisible(item, false);
  }
  // Cleared even when no line matched; the focus and selection then stay where they were.
  Key = 0;
}

void TListView::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // Claims the arrow keys and characters for the list; a dialog would otherwise use the arrows
    // to move between controls.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TCustomControl::WndProc(Message);
}
