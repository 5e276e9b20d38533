/*
 * Keeps the range, page and position in the control and mirrors them in a Qt scroll bar. A user's
 * move travels from the Qt widget as a scroll message to the control's WndProc, which works out
 * the new position, offers it to OnScroll and stores it through SetParams. SetParams writes the
 * result back to the widget quietly, so that the write does not come round again as a user's move.
 */
#include "platform/vcl/ScrollBar.h"

#include <QScrollBar>

#include <algorithm>

#include "platform/vcl/QtBridge.h"

namespace {

// The "SCROLLBAR" window: a Qt scroll bar that reports every move by the
// user to its control as CN_HSCROLL / CN_VSCROLL with the Windows code.
class TVclScrollBar : public QScrollBar {
 public:
  TVclScrollBar(TWinControl* control, bool vertical, QWidget* parent)
      : QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent), FControl(control), FVertical(vertical) {
    setFocusPolicy(Qt::NoFocus);
    // Qt emits this before the value changes, so sliderChange finds the action that caused the
    // move.
    QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { FAction = action; });
    QObject::connect(this, &QAbstractSlider::sliderReleased, this, [this] { Report(SB_ENDSCROLL); });
  }

  // FQuiet covers all three setters, since a new range alone can already move the value.
  void SetQuietly(int min, int max, int page, int value) {
    FQuiet = true;
    setRange(min, max);
    setPageStep(std::max(1, page));
    setValue(value);
    FQuiet = false;
  }

 protected:
  void sliderChange(SliderChange change) override {
    QScrollBar::sliderChange(change);
    if (change != SliderValueChange || FQuiet) return;
    Word code = ScrollCodeOfSliderAction(FAction);
    // Cleared so that a later change without an action is not reported under this one.
    FAction = SliderNoAction;
    Report(code);
  }

 private:
  void Report(Word code) {
    if (!FControl || !FControl->HandleAllocated()) return;
    HWND h = FControl->Handle();
    int v = value();
    // The full position travels in the last parameter: the high word of the
    // first holds only 16 bits of it.
    RunGuarded([&] { SendMessage(h, FVertical ? CN_VSCROLL : CN_HSCROLL, MAKEWPARAM(code, v & 0xFFFF), v); });
  }

  TWinControl* FControl;
  bool FVertical;
  bool FQuiet = false;
  int FAction = SliderNoAction;
};

// The flag makes registration happen once, however many bars are created.
void RegisterScrollBarClass() {
  static bool done = false;
  if (done) return;
  done = true;
  TPeerClass cls;
  cls.Native = true;
  cls.Create = [](TWinControl* control, const TCreateParams& p, QWidget* parent) -> QWidget* {
    return new TVclScrollBar(control, (p.Style & SBS_VERT) != 0, parent);
  };
  RegisterPeerClass("SCROLLBAR", cls);
}

}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 17);
  SetTabStop(false);
}

void TScrollBar::CreateParams(TCreateParams& Params) {
  RegisterScrollBarClass();
  TWinControl::CreateParams(Params);
  Params.WinClassName = "SCROLLBAR";
  if (FKind == sbVertical) Params.Style |= SBS_VERT;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  UpdatePeer();
}

void TScrollBar::SetKind(TScrollBarKind v) {
  if (v == FKind) return;
  FKind = v;
  // Turning the bar swaps its sides, 121 × 17 becoming 17 × 121; while loading, the bounds are
  // left as they are.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  // The peer gets its direction only when it is created, from the SBS_VERT style.
  if (HandleAllocated()) RecreateWnd();
}

int TScrollBar::MaxPosition() const {
  // For 0 to 100 with a page of 11, the last position is 90; a page larger than the range gives
  // FMin.
  return FPageSize > 0 ? std::max(FMin, FMax - FPageSize + 1) : FMax;
}

// All setters of range and position end here. OnChange comes last, when the fields and the peer
// already agree, and only if clamping left a different position.
void TScrollBar::SetParams(int position, int min, int max) {
  if (max < min) max = min;
  FMin = min;
  FMax = max;
  position = std::clamp(position, FMin, MaxPosition());
  bool changed = position != FPosition;
  FPosition = position;
  UpdatePeer();
  if (changed && OnChange) OnChange(this);
}

void TScrollBar::SetPageSize(int v) {
  // The page may cover at most the whole range, 101 for 0 to 100; 0 means no page.
  FPageSize = std::clamp(v, 0, std::max(0, FMax - FMin + 1));
  SetParams(FPosition, FMin, FMax);
}

void TScrollBar::UpdatePeer() {
  // Without a peer the cast gives null and the fields alone hold the state; CreateWnd passes it on
  // later.
  if (auto* bar = dynamic_cast<TVclScrollBar*>(PeerWidget(this))) {
    bar->setSingleStep(std::max(1, SmallChange));
    bar->SetQuietly(FMin, MaxPosition(), FPageSize > 0 ? FPageSize : std::max(1, LargeChange), FPosition);
  }
}

// Line and page steps start from FPosition, which still holds the old position although the widget
// has moved; thumb moves take the full value from LParam. Other codes, such as the end of a drag,
// keep the position.
void TScrollBar::WndProc(TMessage& Message) {
  if (Message.Msg == CN_VSCROLL || Message.Msg == CN_HSCROLL) {
    int pos = FPosition;
    TScrollCode code = scEndScroll;
    const int page = FPageSize > 0 ? FPageSize : LargeChange;
    switch (LOWORD(Message.WParam)) {
      case SB_LINEUP: code = scLineUp; pos -= SmallChange; break;
      case SB_LINEDOWN: code = scLineDown; pos += SmallChange; break;
      case SB_PAGEUP: code = scPageUp; pos -= page; break;
      case SB_PAGEDOWN: code = scPageDown; pos += page; break;
      case SB_THUMBPOSITION: code = scPosition; pos = static_cast<int>(Message.LParam); break;
      case SB_THUMBTRACK: code = scTrack; pos = static_cast<int>(Message.LParam); break;
      case SB_TOP: code = scTop; pos = FMin; break;
      case SB_BOTTOM: code = scBottom; pos = MaxPosition(); break;
      default: break;
    }
    pos = std::clamp(pos, FMin, MaxPosition());
    std::weak_ptr<int> alive = AliveToken();
    if (OnScroll) OnScroll(this, code, pos);
    // The handler may have destroyed the control, after which no member may be touched.
    if (alive.expired()) return;
    // Clamps whatever OnScroll left in pos and sets the widget to it, so a handler that restores
    // the old position moves the bar back.
    SetPosition(pos);
    Message.Result = 0;
    return;
  }
  TWinControl::WndProc(Message);
}
