/*
 * Paints a ruler strip for a rich-text editor and turns mouse actions on it into indent and tab
 * changes of the caret's paragraph. Both directions of measure go through TwipsToClient and its
 * inverse ClientToTwips, which ask the editor for the page position and scale, so the marks follow
 * its scrolling and zoom. A press in MouseDown either changes a tab stop at once or starts a
 * marker drag in drag_, which MouseUp finishes with SetIndent. The ruler keeps no copy of the
 * paragraph format: Paint reads it afresh from the editor each time.
 */
#include "platform/richedit/WPRuler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/richedit/WPRichText.h"

namespace richedit {

TWPRuler::TWPRuler(TComponent* AOwner, bool vertical) : TCustomControl(AOwner), vertical_(vertical) {
  FWidth = vertical ? 24 : 400;
  FHeight = vertical ? 300 : 24;
  SetColor(clBtnFace);
}

TWPRuler::~TWPRuler() {
  if (editor_) {
    // editor_ is cleared first, so a call back into this ruler during the detach finds no editor.
    // Comparing with this leaves another ruler attached in the same place alone.
    TWPRichText* e = editor_;
    editor_ = nullptr;
    if (vertical_ && e->WPVertRuler() == this) e->SetVRuler(nullptr);
    if (!vertical_ && e->WPRuler() == this) e->SetRuler(nullptr);
  }
}

void TWPRuler::SetEditor(TWPRichText* e, bool vertical) {
  editor_ = e;
  // The destructor chooses which of the editor's two ruler slots to release by this flag, so it
  // must match the slot in use.
  vertical_ = vertical;
  Invalidate();
}

void TWPRuler::EditorChanged() { Invalidate(); }

int TWPRuler::TwipsToClient(double twips) const {
  if (!editor_) return 0;
  int cx = 0, cy = 0;
  // The same distance goes in for x and y, and the return picks the axis. The origin is the page
  // holding the caret.
  editor_->PageToClient(editor_->GetPageNumber(), twips, twips, cx, cy);
  // The ruler lies over the editor: the same client x.
  return vertical_ ? cy : cx;
}

double TWPRuler::ClientToTwips(int x) const {
  if (!editor_) return 0;
  // Mapping 0 gives the pixel of the page's edge, scrolling included. With 0.1 pixels per twip, a
  // point 50 pixels past it is 500 twips.
  int c0 = TwipsToClient(0);
  double s = editor_->ViewScale();
  return s > 0 ? (x - c0) / s : 0;
}

void TWPRuler::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(r);
  if (!editor_) return;
  const TRichDocument& doc = editor_->Document();
  const TTextHeader& h = doc.Header();
  if (vertical_) {
    TWPLayoutMode m = editor_->LayoutMode();
    if (m != wplayFullLayout && m != wplayLayout) return;
    int top = TwipsToClient(0), bottom = TwipsToClient(h.pageHeight);
    int mt = TwipsToClient(h.marginTop), mb = TwipsToClient(h.pageHeight - h.marginBottom);
    c->Brush()->SetColor(clGray);
    c->FillRect(TRect(3, top, r.right - 3, mt));
    c->FillRect(TRect(3, mb, r.right - 3, bottom));
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(3, mt, r.right - 3, mb));
    c->Pen()->SetColor(clBlack);
    // 567 twips are about one centimetre (1440 to the inch).
    for (int cm = 0; cm * 567 <= h.pageHeight; ++cm) {
      int y = TwipsToClient(cm * 567.0);
      c->MoveTo(r.right - 8, y);
      c->LineTo(r.right - 3, y);
    }
    return;
  }
  int left = TwipsToClient(0), right = TwipsToClient(h.pageWidth);
  int ml = TwipsToClient(h.marginLeft), mr = TwipsToClient(h.pageWidth - h.marginRight);
  c->Brush()->SetColor(clGray);
  c->FillRect(TRect(left, 3, ml, r.bottom - 3));
  c->FillRect(TRect(mr, 3, right, r.bottom - 3));
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect(ml, 3, mr, r.bottom - 3));
  // Centimetre marks from the left margin.
  c->Pen()->SetColor(clBlack);
  c->Font()->SetSize(7);
  c->Brush()->SetStyle(bsClear);
  // Starts at the last whole centimetre still on the page left of the margin: a margin of 1440
  // twips gives cm = -2, at 306 twips. Labels count up in both directions from the margin, whose
  // own 0 is not drawn.
  for (int cm = -static_cast<int>(h.marginLeft / 567); h.marginLeft + cm * 567 <= h.pageWidth; ++cm) {
    int x = TwipsToClient(h.marginLeft + cm * 567.0);
    if (cm != 0 && x > 0 && x < r.right) {
      std::string t = std::to_string(std::abs(cm));
      c->TextOut(x - c->TextWidth(AnsiString(t)) / 2, 5, AnsiString(t));
    }
    // Half a centimetre further, a short tick.
    int xh = TwipsToClient(h.marginLeft + cm * 567.0 + 283.5);
    c->MoveTo(xh, r.bottom - 8);
    c->LineTo(xh, r.bottom - 5);
  }
  // Indents and tab stops of the caret's paragraph.
  int par = editor_->GetCPPar();
  const TParFormat& f = doc.Par(static_cast<size_t>(par)).fmt;
  int base = h.marginLeft;
  // indentFirst is relative to indentLeft, so a hanging indent is negative and puts this marker
  // left of the lower one.
  int xf = TwipsToClient(base + f.indentLeft + f.indentFirst);
  int xl = TwipsToClient(base + f.indentLeft);
  int xr = TwipsToClient(h.pageWidth - h.marginRight - f.indentRight);
  // The labels needed a clear brush; the markers need a solid one to be filled.
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clBlack);
  c->Polygon({TPoint(xf - 4, 3), TPoint(xf + 4, 3), TPoint(xf, 8)});
  c->Polygon({TPoint(xl - 4, r.bottom - 3), TPoint(xl + 4, r.bottom - 3), TPoint(xl, r.bottom - 8)});
  c->Polygon({TPoint(xr - 4, r.bottom - 3), TPoint(xr + 4, r.bottom - 3), TPoint(xr, r.bottom - 8)});
  for (const TTabStop& t : doc.ParTabs(static_cast<size_t>(par))) {
    int x = TwipsToClient(base + t.pos);
    c->MoveTo(x, r.bottom - 10);
    c->LineTo(x, r.bottom - 3);
    // The foot of the mark points to the side where the text runs; a decimal stop adds a dot to
    // the centred foot.
    switch (t.kind) {
      case tkRight: c->MoveTo(x, r.bottom - 4); c->LineTo(x - 5, r.bottom - 4); break;
      case tkCenter: c->MoveTo(x - 3, r.bottom - 4); c->LineTo(x + 4, r.bottom - 4); break;
      case tkDecimal: c->MoveTo(x - 3, r.bottom - 4); c->LineTo(x + 4, r.bottom - 4);
        c->Rectangle(x + 2, r.bottom - 8, x + 4, r.bottom - 6); break;
      default: c->MoveTo(x, r.bottom - 4); c->LineTo(x + 5, r.bottom - 4); break;
    }
  }
}

void TWPRuler::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!editor_ || vertical_ || Button != mbLeft || editor_->ReadOnly()) return;
  const TRichDocument& doc = editor_->Document();
  {
    // An indent marker: first line at the top, left and right at the bottom.
    const TTextHeader& h = doc.Header();
    const TParFormat& f = editor_->CurrParFormat();
    int xf = TwipsToClient(h.marginLeft + f.indentLeft + f.indentFirst);
    int xl = TwipsToClient(h.marginLeft + f.indentLeft);
    int xr = TwipsToClient(h.pageWidth - h.marginRight - f.indentRight);
    bool top = Y < Height() / 2;
    if (top && std::abs(X - xf) <= 5) drag_ = 1;
    else if (!top && std::abs(X - xl) <= 5) drag_ = 2;
    else if (!top && std::abs(X - xr) <= 5) drag_ = 3;
    if (drag_) {
      dragX_ = X;
      return;
    }
  }
  double tw = ClientToTwips(X) - doc.Header().marginLeft;
  if (tw <= 0) return;
  int par = editor_->GetCPPar();
  // Four pixels expressed in twips, so the catch range looks the same at every zoom; the lower
  // bound keeps the division from hitting zero.
  double tol = 4 / std::max(0.001, editor_->ViewScale());
  for (const TTabStop& t : doc.ParTabs(static_cast<size_t>(par))) {
    if (std::fabs(t.pos - tw) <= tol) {
      // Passes the stop's own position, not the clicked one, so that the exact stop is named.
      editor_->SetTabPos(t.pos, t.kind, true);
      return;
    }
  }
  // Tab stops fall on the next 1/8 cm.
  int32_t pos = static_cast<int32_t>(std::lround(tw / 70.875) * 70.875);
  // Rounded to the nearest step: 1000 twips becomes 14 steps, 992.
  editor_->SetTabPos(pos, tkLeft, false);
}

}  // namespace richedit

namespace richedit {

// The paragraph stays unchanged during a drag; MouseUp sets the indents once.
void TWPRuler::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (drag_) {
    dragX_ = X;
    Invalidate();
  }
}

void TWPRuler::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!drag_ || !editor_) {
    drag_ = 0;
    return;
  }
  int kind = drag_;
  drag_ = 0;
  const TTextHeader& h = editor_->Document().Header();
  TParFormat f = editor_->CurrParFormat();
  double tw = ClientToTwips(X);
  // Rounds to whole twips and limits the value to what int16_t can hold.
  auto clamp16 = [](double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -31680L, 31680L)); };
  int16_t first = f.indentFirst, left = f.indentLeft, right = f.indentRight;
  if (kind == 1) first = clamp16(tw - h.marginLeft - f.indentLeft);
  else if (kind == 2) {
    // The left marker keeps the first line where it was.
    int16_t newLeft = clamp16(std::max(0.0, tw - h.marginLeft));
    // With left 720 and first -360 the first line starts at 360; moving left to 1000 makes first
    // -640, still 360.
    first = clamp16(f.indentFirst + f.indentLeft - newLeft);
    left = newLeft;
  } else {
    // Measured inwards from the right margin; a drop beyond the margin gives 0.
    right = clamp16(std::max(0.0, h.pageWidth - h.marginRight - tw));
  }
  editor_->SetIndent(first, left, right);
  Invalidate();
}

}  // namespace richedit
