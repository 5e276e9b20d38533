/*
 * Lays out and paints two bars: a tool bar that places its child controls in a row, and a status
 * bar that draws its panels itself. The status panels are plain objects, not controls; they are
 * owned by the bar's collection and point back to the bar. A change to a panel's text, width or
 * alignment, or to the collection, invalidates the bar, and the next Paint works out the panel
 * positions afresh.
 */
#include "platform/vcl/BarControls.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TToolBar

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csAcceptsControls << csOpaque;
  FColor = clBtnFace;
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

void TToolBar::SetImages(TCustomImageList* v) {
  if (FImages == v) return;
  FImages = v;
  // Asks to be told when the list is destroyed; Notification then clears the pointer before it can
  // dangle.
  if (v) v->FreeNotification(this);
  Invalidate();
}

void TToolBar::SetButtonWidth(int v) {
  if (v < 1 || v == FButtonWidth) return;
  FButtonWidth = v;
  Realign();
}

void TToolBar::SetButtonHeight(int v) {
  if (v < 1 || v == FButtonHeight) return;
  FButtonHeight = v;
  Realign();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

// Places the visible children left to right, giving each the same height whatever its own. A child
// without a width gets ButtonWidth: with the default 23, children of widths 0 and 40 start at 0
// and 23, and the next at 63. Hidden ones take no room.
void TToolBar::AlignControls(TControl* AControl, TRect& Rect) {
  int x = Rect.left;
  for (TControl* c : FControls) {
    if (!c->Visible()) continue;
    int w = c->Width() > 0 ? c->Width() : FButtonWidth;
    c->SetBounds(x, Rect.top, w, FButtonHeight);
    x += w;
  }
  (void)AControl;
}

void TToolBar::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  if (!Flat) {
    TRect r = ClientRect();
    DrawEdge(canvas->Handle(), &r, BDR_RAISEDINNER, BF_TOP | BF_BOTTOM);
  }
}

// ---------------------------------------------------------------------------
// Status panels

void TStatusPanel::SetText(const AnsiString& v) {
  if (FText == v) return;
  FText = v;
  if (FBar) FBar->Invalidate();
}

void TStatusPanel::SetWidth(int v) {
  if (FWidth == v) return;
  // A negative width becomes 0, so a panel cannot pull the next one to the left.
  FWidth = std::max(0, v);
  if (FBar) FBar->Invalidate();
}

void TStatusPanel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  if (FBar) FBar->Invalidate();
}

// Searched on each call, so it stays right after other panels are deleted. -1 without a bar.
int TStatusPanel::Index() const { return FBar ? FBar->Panels()->IndexOf(this) : -1; }

TStatusPanel* TStatusPanels::Items(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

// The collection owns the panel. The returned pointer survives later additions, since the vector
// moves only its owning pointers, and ends with Delete or Clear.
TStatusPanel* TStatusPanels::Add() {
  FItems.push_back(std::make_unique<TStatusPanel>(FBar));
  if (FBar) FBar->Invalidate();
  return FItems.back().get();
}

// Destroys the panel, and those after it move down by one index. An index out of range is ignored.
void TStatusPanels::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  FItems.erase(FItems.begin() + Index);
  if (FBar) FBar->Invalidate();
}

void TStatusPanels::Clear() {
  FItems.clear();
  if (FBar) FBar->Invalidate();
}

int TStatusPanels::IndexOf(const TStatusPanel* Panel) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].get() == Panel) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// TStatusBar

TStatusBar::TStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
  ControlStyle << csOpaque;
  ControlStyle >> csAcceptsControls;
  FColor = clBtnFace;
  SetBounds(0, 0, 200, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool v) {
  if (FSimplePanel == v) return;
  FSimplePanel = v;
  Invalidate();
}

void TStatusBar::SetSimpleText(const AnsiString& v) {
  if (FSimpleText == v) return;
  FSimpleText = v;
  Invalidate();
}

// Simple mode draws one text over the whole bar and ignores the panels, which keep their contents
// for when it is switched off.
void TStatusBar::Paint() {
  TCanvas* canvas = Canvas();
  TRect client = ClientRect();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(client);
  canvas->SetFont(Font());
  // Draws the bevel, then the text inset by 3 pixels at the sides and 1 above and below. An
  // ampersand is drawn as it is, and text that is too long ends in an ellipsis.
  auto drawPanel = [&](TRect r, const AnsiString& text, TAlignment a, TStatusPanelBevel bevel) {
    if (bevel != pbNone) {
      TRect e = r;
      DrawEdge(canvas->Handle(), &e, bevel == pbLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    TRect t(r.left + 3, r.top + 1, r.right - 3, r.bottom - 1);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (a == taCenter) flags |= DT_CENTER;
    if (a == taRightJustify) flags |= DT_RIGHT;
    canvas->Brush()->SetStyle(bsClear);
    canvas->DrawText(text, t, flags);
  };
  if (FSimplePanel) {
    drawPanel(client, FSimpleText, taLeftJustify, pbLowered);
    return;
  }
  int x = client.left;
  for (int i = 0; i < FPanels->Count(); ++i) {
    TStatusPanel* p = FPanels->Items(i);
    // The last panel stretches to the bar's right edge but never shrinks below its own width. In a
    // bar 200 wide, two panels of 50 cover 0 to 50 and 50 to 200.
    int right = i == FPanels->Count() - 1 ? std::max(client.right, x + p->Width()) : x + p->Width();
    TRect pr(x, client.top, right, client.bottom);
    if (p->Style == psOwnerDraw) {
      if (p->Bevel != pbNone) {
        TRect e = pr;
        DrawEdge(canvas->Handle(), &e, p->Bevel == pbLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      }
      // The bevel is already drawn and the handler gets the full panel rectangle, so it can paint
      // over the edge. Without a handler only the bevel shows.
      if (OnDrawPanel) OnDrawPanel(this, p, pr);
    } else {
      drawPanel(pr, p->Text(), p->Alignment(), p->Bevel);
    }
    x += p->Width();
  }
}
