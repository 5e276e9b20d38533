/*
 * Draws bevelled panels, geometric shapes and boxes painted by an event, and runs a timer on a
 * QTimer. A panel or shape setter here stores a changed value and then asks for what depends on
 * it: a repaint, a new layout of the children, or a new window. The drawing itself happens in
 * Paint, from the stored fields. The timer works alike: a change of its switch, its interval or
 * its loading state ends in UpdateTimer, the one place that starts or stops it.
 */
#include "platform/vcl/ExtCtrls.h"

#include <QTimer>

#include <algorithm>

#include "platform/vcl/QtBridge.h"

// ---------------------------------------------------------------------------
// TCustomPanel

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csAcceptsControls << csCaptureMouse << csClickEvents << csSetCaption << csOpaque
               << csDoubleClicks << csReplicatable;
  SetBounds(0, 0, 185, 41);
  FColor = clBtnFace;
  UseDockManager = true;
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
  if (FBevelInner == v) return;
  FBevelInner = v;
  // The bevel counts in the inset of AdjustClientRect, so the children have to be aligned again,
  // not just the panel repainted.
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut v) {
  if (FBevelOuter == v) return;
  FBevelOuter = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int v) {
  if (FBevelWidth == v) return;
  FBevelWidth = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int v) {
  if (FPanelBorderWidth == v) return;
  FPanelBorderWidth = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  // The border is a window style that CreateParams hands over when the window is made, so a
  // repaint would not bring the change.
  RecreateWnd();
}

void TCustomPanel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  // With these bits Windows repaints the whole client area at each change of size; they are
  // cleared after the base has filled in the class.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// Takes off the widths Paint draws, so that aligned children do not cover the bevels. With a
// border of 4 and both bevels 2 wide, that is 4 + 2 + 2 = 8 pixels on each side.
void TCustomPanel::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  int size = FPanelBorderWidth;
  if (FBevelOuter != bvNone) size += FBevelWidth;
  if (FBevelInner != bvNone) size += FBevelWidth;
  InflateRect(&Rect, -size, -size);
}

void TCustomPanel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  auto bevel = [&](TBevelCut cut) {
    TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    Frame3D(c, r, top, bottom, FBevelWidth);
  };
  if (FBevelOuter != bvNone) bevel(FBevelOuter);
  // Drawn in the panel's own colour, the border shows as a plain gap between the two bevels.
  Frame3D(c, r, Color(), Color(), FPanelBorderWidth);
  if (FBevelInner != bvNone) bevel(FBevelInner);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  c->Brush()->SetStyle(bsClear);
  c->SetFont(Font());
  int h = c->TextHeight("W");
  TRect t = r;
  // Centres one line of text: with r from 1 to 40 and a height of 13, it runs from 14 to 27.
  t.top = (r.bottom + r.top - h) / 2;
  t.bottom = t.top + h;
  UINT align = FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
  c->DrawText(Caption(), t, DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | align);
}

// ---------------------------------------------------------------------------
// TShape

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  ControlStyle << csReplicatable;
  SetBounds(0, 0, 65, 65);
  // A change made directly to the pen or brush repaints the shape too, without a setter of the
  // shape.
  FPen->OnChange = [this](TObject*) { Invalidate(); };
  FBrush->OnChange = [this](TObject*) { Invalidate(); };
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType v) {
  if (FShape == v) return;
  FShape = v;
  Invalidate();
}

void TShape::Paint() {
  TCanvas* c = Canvas();
  c->SetPen(FPen.get());
  c->SetBrush(FBrush.get());
  int pw = FPen->Width();
  // Half the pen's width stays free at the edge, as the line is drawn around its coordinates: 65
  // pixels and a pen of 3 give x = 1 and w = 63.
  int x = pw / 2, y = x;
  int w = Width() - pw + 1, h = Height() - pw + 1;
  // For a pen of width 0 the sum above is one pixel more than the control has.
  if (pw == 0) {
    --w;
    --h;
  }
  // The equal-sided kinds take the shorter side and are centred along the longer one: w = 100 and
  // h = 60 move x by 20 and make w 60.
  if (w < h) {
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
      y += (h - w) / 2;
      h = w;
    }
  } else if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    x += (w - h) / 2;
    w = h;
  }
  switch (FShape) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: c->RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
  }
}

// ---------------------------------------------------------------------------
// TPaintBox

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle << csReplicatable;
  SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------------------
// TTimer

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

void TTimer::Loaded() {
  // The base goes first: as in the VCL, it ends the loading state that UpdateTimer tests.
  TComponent::Loaded();
  UpdateTimer();
}

TTimer::~TTimer() { delete FTimer; }

void TTimer::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned v) {
  if (FInterval == v) return;
  FInterval = v;
  UpdateTimer();
}

void TTimer::Timer() {
  if (OnTimer) OnTimer(this);
}

void TTimer::UpdateTimer() {
  // An interval of 0 means stopped here, whereas a QTimer of 0 would fire on each pass of the
  // event loop.
  if (!FEnabled || FInterval == 0 || IsLoading()) {
    if (FTimer) FTimer->stop();
    return;
  }
  EnsureQtApplication();
  if (!FTimer) {
    FTimer = new QTimer;
    // Connected once, when the QTimer is made; deleting the QTimer in the destructor ends the
    // connection and with it the use of this.
    QObject::connect(FTimer, &QTimer::timeout, [this] { RunGuarded([this] { Timer(); }); });
  }
  // Starting a running QTimer begins a full new period, so a changed interval counts from now.
  FTimer->start(static_cast<int>(FInterval));
}
