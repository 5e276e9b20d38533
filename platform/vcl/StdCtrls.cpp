/*
 * Draws text labels onto a canvas and describes the Qt widgets that stand behind the static and
 * progress-bar window classes. A change of caption, font or wrapping leads to AdjustSize, which
 * lets CanAutoSize measure with the same TextFlags that Paint draws with, so that measured and
 * drawn text agree. The window classes are sets of callbacks handed to RegisterPeerClass, and
 * RegisterStandardPeerClasses has to run before one of them is looked up.
 */
#include "platform/vcl/StdCtrls.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include "platform/vcl/QtBridge.h"

// ---------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle << csOpaque << csReplicatable;
  SetBounds(0, 0, 65, 17);
  FAutoSize = true;
}

void TCustomLabel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout v) {
  if (FLayout == v) return;
  FLayout = v;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  // Wrapping changes the measured extent, unlike alignment, layout and transparency, for which a
  // repaint is enough.
  AdjustSize();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  Invalidate();
}

UINT TCustomLabel::TextFlags() const {
  UINT f = DT_EXPANDTABS;
  if (FWordWrap) f |= DT_WORDBREAK;
  if (!ShowAccelChar) f |= DT_NOPREFIX;
  if (FAlignment == taCenter) f |= DT_CENTER;
  if (FAlignment == taRightJustify) f |= DT_RIGHT;
  return f;
}

bool TCustomLabel::CanAutoSize(int& NewWidth, int& NewHeight) {
  TCanvas* c = Canvas();
  c->SetFont(Font());
  // With wrapping the present width is the limit and the height alone is measured; otherwise the
  // zero width is replaced by the natural width of the text.
  TRect r(0, 0, FWordWrap ? FWidth : 0, 0);
  AnsiString text = Caption();
  // An empty caption is measured as one space, so the label keeps the height of a text line
  // instead of shrinking to nothing.
  if (text.IsEmpty()) text = " ";
  c->DrawText(text, r, TextFlags() | DT_CALCRECT);
  if (!FWordWrap) NewWidth = r.Width();
  NewHeight = r.Height();
  return true;
}

void TCustomLabel::AdjustSize() {
  if (!FAutoSize || IsLoading()) return;
  int w = FWidth, h = FHeight;
  if (!CanAutoSize(w, h)) return;
  // A right-aligned label keeps its right edge.
  int l = FLeft;
  // With FLeft 100, FWidth 60 and a new width of 40, the left edge moves to 120 and the right edge
  // stays at 160.
  if (FAlignment == taRightJustify) l = FLeft + FWidth - w;
  SetBounds(l, FTop, w, h);
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  if (!FTransparent) {
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
  }
  c->Brush()->SetStyle(bsClear);
  c->SetFont(Font());
  TRect r = ClientRect();
  UINT flags = TextFlags();
  // The flags hold no vertical alignment, so the text is measured on a copy of the rectangle and
  // the top is moved. For 16 high text in a label 40 high, the top becomes 24 with tlBottom and 12
  // with tlCenter.
  if (FLayout != tlTop) {
    TRect calc = r;
    c->DrawText(Caption(), calc, flags | DT_CALCRECT);
    int h = calc.Height();
    if (FLayout == tlBottom)
      r.top = r.bottom - h;
    else
      r.top = (r.top + r.bottom - h) / 2;
  }
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->DrawText(Caption(), r, flags);
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
  TGraphicControl::CMTextChanged(Message);
  AdjustSize();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  TGraphicControl::CMFontChanged(Message);
  AdjustSize();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FocusControl) FocusControl = nullptr;
}

// ---------------------------------------------------------------------------
// Window classes

namespace {

// Text of a static without its prefix characters.
QString StaticText(const AnsiString& text, bool noPrefix) {
  if (noPrefix) return QStringFromAnsi(text);
  std::string out;
  const std::string& in = text.str();
  for (size_t i = 0; i < in.size(); ++i) {
    // The character after "&" is copied as it is, so "Sa&ve && go" becomes "Save & go". A single
    // "&" at the very end is dropped.
    if (in[i] == '&' && i + 1 < in.size()) {
      out += in[++i];
      continue;
    }
    if (in[i] != '&') out += in[i];
  }
  return QStringFromAnsi(AnsiString(out));
}

void RegisterStatic() {
  TPeerClass cls;
  cls.Create = [](TWinControl*, const TCreateParams& p, QWidget* parent) -> QWidget* {
    if ((p.Style & SS_TYPEMASK) == SS_OWNERDRAW) {
      auto* w = new QWidget(parent);
      w->setFocusPolicy(Qt::NoFocus);
      return w;
    }
    auto* l = new QLabel(parent);
    l->setFocusPolicy(Qt::NoFocus);
    Qt::Alignment a = Qt::AlignTop;
    switch (p.Style & SS_TYPEMASK) {
      case SS_CENTER: a |= Qt::AlignHCenter; break;
      case SS_RIGHT: a |= Qt::AlignRight; break;
      default: a |= Qt::AlignLeft; break;
    }
    // SS_CENTERIMAGE lies outside the type mask, so it combines with each of the three alignments
    // above.
    if (p.Style & SS_CENTERIMAGE) a = (a & ~Qt::AlignTop) | Qt::AlignVCenter;
    l->setAlignment(a);
    l->setWordWrap(true);
    // SetText receives nothing but the widget and the text, so the style bit is kept on the widget
    // for it.
    l->setProperty("vclNoPrefix", (p.Style & SS_NOPREFIX) != 0);
    l->setText(StaticText(p.Caption, (p.Style & SS_NOPREFIX) != 0));
    return l;
  };
  cls.SetText = [](QWidget* w, const AnsiString& text) {
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(StaticText(text, l->property("vclNoPrefix").toBool()));
  };
  // Owner-drawn statics paint through the control; plain ones are labels.
  cls.Native = false;
  RegisterPeerClass("STATIC", cls);
  TPeerClass plain = cls;
  plain.Native = true;
  RegisterPeerClass("STATIC_TEXT", plain);
}

void RegisterProgress() {
  TPeerClass cls;
  cls.Native = true;
  cls.Create = [](TWinControl*, const TCreateParams&, QWidget* parent) -> QWidget* {
    auto* p = new QProgressBar(parent);
    p->setTextVisible(false);
    p->setRange(0, 100);
    p->setValue(0);
    p->setFocusPolicy(Qt::NoFocus);
    return p;
  };
  cls.DefaultProc = [](TWinControl*, QWidget* w, TMessage& m) -> bool {
    auto* p = qobject_cast<QProgressBar*>(w);
    if (!p) return false;
    switch (m.Msg) {
      case PBM_SETRANGE:
        // The answer is the previous range, so it is taken before the new one is set. Both travel
        // as minimum in the low word and maximum in the high word, which limits each to 16 bits.
        m.Result = MAKELONG(p->minimum(), p->maximum());
        p->setRange(LOWORD(m.LParam), HIWORD(m.LParam));
        return true;
      case PBM_SETPOS:
        m.Result = p->value();
        p->setValue(static_cast<int>(m.WParam));
        return true;
      case PBM_GETPOS:
        m.Result = p->value();
        return true;
      default:
        return false;
    }
  };
  RegisterPeerClass("msctls_progress32", cls);
}

}  // namespace

void RegisterComCtrlsPeerClasses();

void RegisterStandardPeerClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStatic();
  RegisterProgress();
  RegisterComCtrlsPeerClasses();
}
