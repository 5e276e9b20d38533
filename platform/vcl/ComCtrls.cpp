/*
 * Implements a page control with its sheets, and a progress bar, on top of Qt widgets. The page
 * control keeps the list of sheets and the active one; the Qt tab row is only a picture of that
 * state, rebuilt by UpdateTabs after each change. Clicks and keys go through ChangeToTab, which
 * asks CanChange, switches and then calls Change, while setting the active page from code raises
 * neither event. Page indexes count all sheets and tab indexes only those with a visible tab, so
 * the two must not be mixed.
 */
#include "platform/vcl/ComCtrls.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QProgressBar>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/QtBridge.h"

namespace {

// The row of tabs. Input reaches the page control as messages; the tabs
// themselves change only through the control (so CanChange is asked), and
// owner-drawn tabs are drawn by the control.
class TTabRow : public QTabBar {
 public:
  TTabRow(TPageControl* control, QWidget* parent) : QTabBar(parent), FControl(control) {
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    // The row is the focus proxy of the control's window, so it must be able to take the focus.
    setFocusPolicy(Qt::StrongFocus);
  }
  bool OwnerDraw = false;

 protected:
  // An ignored key passes on to the parent widget, while the mouse events below end here. None of
  // them reaches QTabBar's own switching.
  void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
  void wheelEvent(QWheelEvent* e) override { e->accept(); }
  void paintEvent(QPaintEvent* e) override {
    if (!OwnerDraw) {
      QTabBar::paintEvent(e);
      return;
    }
    QPainter p(this);
    std::unique_ptr<TDeviceContext> dc(CreatePainterDC(&p));
    TPoint off(x(), y());
    TCanvas* canvas = FControl->Canvas();
    // The control's canvas borrows this painter's context. DrawTab works in the control's
    // coordinates, hence the shifted origin, and the handle is taken back before the context and
    // the painter end.
    canvas->SetHandle(dc->Handle());
    dc->Origin = TPoint(-off.x, -off.y);
    RunGuarded([&] {
      for (int i = 0; i < count(); ++i) FControl->DrawTab(i, FControl->TabRect(i), i == currentIndex());
    });
    canvas->SetHandle(nullptr);
  }

 private:
  TPageControl* FControl;
};

}  // namespace

void RegisterComCtrlsPeerClasses() {
  TPeerClass tabs;
  tabs.Native = false;
  // The name must match the one TPageControl::CreateParams sets.
  RegisterPeerClass("SysTabControl32", tabs);
}

// ---------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle << csAcceptsControls;
  // A sheet starts hidden; ShowActivePage shows it when it becomes the active one.
  FVisible = false;
  FColor = clBtnFace;
  FParentColor = true;
}

// Leaves the control's list, so no dead sheet stays in it. The control's own destructor relies on
// this.
TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}

// The order matters: leave the old control, change the parent, then join the new one, where
// InsertPage may show the sheet at once. Null only detaches it.
void TTabSheet::SetPageControl(TPageControl* v) {
  if (FPageControl == v) return;
  if (FPageControl) FPageControl->RemovePage(this);
  SetParent(v);
  if (v) v->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool v) {
  if (FTabVisible == v) return;
  // Set before the search below, so that FindNextPage cannot come back round to this sheet. If no
  // other tab is visible, no page stays active.
  FTabVisible = v;
  if (FPageControl) {
    if (!v && FPageControl->FActivePage == this)
      FPageControl->SetActivePage(FPageControl->FindNextPage(this, true, true));
    FPageControl->UpdateTabs();
  }
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  auto& v = FPageControl->FPages;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

// The index is clamped and means the final position, since the sheet is taken out first: moving A
// to 2 in A, B, C leaves B, C and then gives B, C, A. The active page does not change.
void TTabSheet::SetPageIndex(int v) {
  if (!FPageControl) return;
  auto& pages = FPageControl->FPages;
  int cur = PageIndex();
  if (cur < 0) return;
  if (v < 0) v = 0;
  if (v >= static_cast<int>(pages.size())) v = static_cast<int>(pages.size()) - 1;
  pages.erase(pages.begin() + cur);
  pages.insert(pages.begin() + v, this);
  FPageControl->UpdateTabs();
}

// Counts the visible tabs before this one. With A, a hidden B, and C, sheet C has page index 2 but
// tab index 1.
int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  int n = 0;
  for (TTabSheet* p : FPageControl->FPages) {
    if (p == this) return n;
    if (p->FTabVisible) ++n;
  }
  return -1;
}

void TTabSheet::SetImageIndex(int v) {
  if (FImageIndex == v) return;
  FImageIndex = v;
  if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::SetTextInternal(const AnsiString& v) {
  // The text must be stored first, because UpdateTabs reads it through Caption.
  TWinControl::SetTextInternal(v);
  if (FPageControl) FPageControl->UpdateTabs();
}

// ---------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  ControlStyle << csDoubleClicks;
  ControlStyle >> csClickEvents;
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
  FColor = clBtnFace;
}

TPageControl::~TPageControl() {
  // Expires the weak pointer held by the tab row's destroyed handler, so that the handler cannot
  // reach a control that is going away. Destroying then keeps RemovePage from choosing new active
  // pages.
  FSelf.reset();
  Destroying();
  // The sheets go first, while the control still knows them.
  while (!FPages.empty()) {
    TTabSheet* p = FPages.back();
    // The sheet's destructor calls RemovePage, which shortens FPages; the loop ends only because
    // of that.
    delete p;
  }
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw EListError("List index out of bounds (" + AnsiString(Index) + ")");
  return FPages[static_cast<size_t>(Index)];
}

// A sheet already in the list is ignored. The first one with a visible tab becomes active, without
// an event.
void TPageControl::InsertPage(TTabSheet* Page) {
  if (std::find(FPages.begin(), FPages.end(), Page) != FPages.end()) return;
  FPages.push_back(Page);
  Page->FPageControl = this;
  UpdateTabs();
  if (!FActivePage && Page->FTabVisible) SetActivePage(Page);
  Realign();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto it = std::find(FPages.begin(), FPages.end(), Page);
  if (it == FPages.end()) return;
  TTabSheet* next = nullptr;
  // Looked up before the erase, because the search starts from the sheet's position in the list.
  if (FActivePage == Page && !IsDestroying()) next = FindNextPage(Page, true, true);
  FPages.erase(it);
  Page->FPageControl = nullptr;
  if (FActivePage == Page) {
    // Cleared first, so SetActivePage does not look into the sheet that is leaving. The search
    // returns Page itself when it has the only visible tab; then no page becomes active.
    FActivePage = nullptr;
    if (next != Page) SetActivePage(next);
  }
  UpdateTabs();
}

int TPageControl::ActivePageIndex() const {
  if (!FActivePage) return -1;
  return FActivePage->PageIndex();
}

// An index out of range leaves no page active.
void TPageControl::SetActivePageIndex(int v) {
  if (v >= 0 && v < PageCount())
    SetActivePage(FPages[static_cast<size_t>(v)]);
  else
    SetActivePage(nullptr);
}

// Ignores a sheet of another control. It neither asks nor reports; callers acting for the user
// wrap it in CanChange and Change.
void TPageControl::SetActivePage(TTabSheet* Page) {
  if (Page && Page->FPageControl != this) return;
  if (FActivePage == Page) return;
  // A page that loses the focus hands it to the page control.
  TCustomForm* form = GetParentForm(this);
  if (form && FActivePage && FActivePage->ContainsControl(form->ActiveControl()) && Page) {
    // Has to happen before ShowActivePage hides the old page together with its focused control.
    if (CanFocus()) SetFocus();
  }
  FActivePage = Page;
  ShowActivePage();
  UpdateTabs();
}

void TPageControl::ShowActivePage() {
  for (TTabSheet* p : FPages) {
    if (p == FActivePage) {
      p->SetVisible(true);
      p->BringToFront();
    } else {
      p->SetVisible(false);
    }
  }
  Realign();
}

int TPageControl::TabIndex() const { return FActivePage ? FActivePage->TabIndex() : -1; }

// The inverse of TabIndex: finds the sheet by counting visible tabs. Without a match the active
// page stays.
void TPageControl::SetTabIndex(int v) {
  int n = 0;
  for (TTabSheet* p : FPages) {
    if (!p->FTabVisible) continue;
    if (n == v) {
      SetActivePage(p);
      return;
    }
    ++n;
  }
}

void TPageControl::SetImages(TCustomImageList* v) {
  if (FImages == v) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = v;
  if (v) v->FreeNotification(this);
  UpdateTabs();
}

void TPageControl::SetOwnerDraw(bool v) {
  if (FOwnerDraw == v) return;
  FOwnerDraw = v;
  if (FTabBar) static_cast<TTabRow*>(FTabBar)->OwnerDraw = v;
  // The owner-draw style is passed on in CreateParams, so the window has to be made again.
  RecreateWnd();
}

void TPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

// Walks round the list, wrapping at the ends, and tests CurPage last, so it can return CurPage
// itself. For a null or unknown sheet the start is chosen so that the first step lands on the
// first page going forward, or on the last going back. Null means that no page qualifies.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) {
  if (FPages.empty()) return nullptr;
  int n = static_cast<int>(FPages.size());
  auto it = std::find(FPages.begin(), FPages.end(), CurPage);
  int start = it == FPages.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - FPages.begin());
  int i = start;
  do {
    if (GoForward) {
      if (++i == n) i = 0;
    } else {
      if (i == 0) i = n;
      --i;
    }
    TTabSheet* p = FPages[static_cast<size_t>(i)];
    if (!CheckTabVisible || p->FTabVisible) return p;
  } while (i != start);
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* next = FindNextPage(FActivePage, GoForward, true);
  if (next && next != FActivePage && CanChange()) {
    SetActivePage(next);
    Change();
  }
}

bool TPageControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TPageControl::Change() {
  if (OnChange) OnChange(this);
}

// The way in for mouse and keys. A refusal from CanChange leaves everything unchanged; choosing
// the current tab raises no event.
void TPageControl::ChangeToTab(int TabIndexValue) {
  if (TabIndexValue < 0 || TabIndexValue == TabIndex()) return;
  if (!CanChange()) return;
  SetTabIndex(TabIndexValue);
  Change();
}

void TPageControl::DrawTab(int TabIndexValue, const TRect& Rect, bool Active) {
  if (OnDrawTab) {
    OnDrawTab(this, TabIndexValue, Rect, Active);
    return;
  }
  TCanvas* c = FCanvas.get();
  c->Brush()->SetColor(Active ? clWindow : clBtnFace);
  c->FillRect(Rect);
  int n = 0;
  for (TTabSheet* p : FPages) {
    if (!p->FTabVisible) continue;
    // The index counts visible tabs, so hidden sheets are skipped before the counter moves.
    if (n++ != TabIndexValue) continue;
    TRect r = Rect;
    c->Brush()->SetStyle(bsClear);
    c->SetFont(Font());
    c->DrawText(p->Caption(), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    break;
  }
}

void TPageControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.WinClassName = "SysTabControl32";
  Params.Style |= WS_CLIPCHILDREN;
  if (FOwnerDraw) Params.Style |= TCS_OWNERDRAWFIXED;
  if (HotTrack) Params.Style |= TCS_HOTTRACK;
}

void TPageControl::CreateWindowHandle(const TCreateParams& Params) {
  TWinControl::CreateWindowHandle(Params);
  QWidget* peer = Peer();
  if (!peer) return;
  auto* row = new TTabRow(this, peer);
  // The style bit is tested as well, as it may have been set in Params without FOwnerDraw.
  row->OwnerDraw = FOwnerDraw || (Params.Style & TCS_OWNERDRAWFIXED) != 0;
  FTabBar = row;
  AttachPeerChild(this, row);
  peer->setFocusPolicy(Qt::StrongFocus);
  peer->setFocusProxy(row);
  // Qt may destroy the row before or after this control. The weak pointer covers a control already
  // gone, and the comparison with row keeps a late signal from an old row from clearing the
  // pointer to a newer one.
  std::weak_ptr<TPageControl*> self = FSelf;
  QObject::connect(row, &QObject::destroyed, [self, row] {
    if (auto alive = self.lock())
      if ((*alive)->FTabBar == row) (*alive)->FTabBar = nullptr;
  });
}

void TPageControl::InitializePeer() {
  TWinControl::InitializePeer();
  // Sheets added before the window existed had no row to appear in; they get their tabs now.
  UpdateTabs();
  Realign();
}

int TPageControl::TabBarHeight() const {
  if (FTabBar) return static_cast<QTabBar*>(FTabBar)->sizeHint().height();
  // Stands in for the height until the row exists, so the layout can already be worked out.
  return 22;
}

void TPageControl::UpdateTabs() {
  auto* row = static_cast<QTabBar*>(FTabBar);
  if (!row) return;
  // Removing and adding tabs moves the row's current index; blocking keeps it from signalling
  // those steps.
  const QSignalBlocker block(row);
  while (row->count() > 0) row->removeTab(row->count() - 1);
  for (TTabSheet* p : FPages) {
    if (!p->FTabVisible) continue;
    QString text;
    std::string in = p->Caption().str(), out;
    for (size_t i = 0; i < in.size(); ++i) {
      // Drops the accelerator mark and keeps the character after it: "&File" becomes "File" and
      // "A&&B" becomes "A&B". An ampersand at the very end stays.
      if (in[i] == '&' && i + 1 < in.size()) {
        out += in[++i];
        continue;
      }
      out += in[i];
    }
    row->addTab(QStringFromAnsi(AnsiString(out)));
  }
  int ti = TabIndex();
  if (ti >= 0) row->setCurrentIndex(ti);
  int nc = NonClientInset();
  row->setGeometry(nc, nc, std::max(0, ClientRect().Width()), TabBarHeight());
  row->update();
}

// Gives the tab in the control's client coordinates, hence the inset taken off. QRect's right and
// bottom lie inside the rectangle and TRect's just outside, so 1 is added: a tab 60 wide at 0 has
// right() 59 and yields 60. Empty for a bad index.
TRect TPageControl::TabRect(int Index) {
  auto* row = static_cast<QTabBar*>(FTabBar);
  if (!row || Index < 0 || Index >= row->count()) return TRect();
  QRect r = row->tabRect(Index);
  return TRect(r.left() + row->x() - NonClientInset(), r.top() + row->y() - NonClientInset(),
               r.right() + 1 + row->x() - NonClientInset(), r.bottom() + 1 + row->y() - NonClientInset());
}

// The area for the sheets. A client area of 289 by 193 with tabs 22 high gives (4, 24) to (285,
// 189). The maxima keep a very small control from yielding a negative size.
TRect TPageControl::DisplayRect() {
  TRect r = ClientRect();
  int top = TabBarHeight();
  return TRect(r.left + 4, r.top + top + 2, std::max(r.left + 4, r.right - 4), std::max(r.top + top + 2, r.bottom - 4));
}

// The inverse shift of TabRect: client coordinates become the row's own. -1 where there is no tab.
int TPageControl::IndexOfTabAt(int X, int Y) {
  auto* row = static_cast<QTabBar*>(FTabBar);
  if (!row) return -1;
  return row->tabAt(QPoint(X + NonClientInset() - row->x(), Y + NonClientInset() - row->y()));
}

void TPageControl::AlignControls(TControl* AControl, TRect& Rect) {
  TRect d = DisplayRect();
  // Hidden sheets are sized too, so each has its final bounds before it is shown.
  for (TTabSheet* p : FPages) p->SetBounds(d.left, d.top, d.Width(), d.Height());
  TWinControl::AlignControls(AControl, Rect);
  if (FTabBar) FTabBar->setGeometry(NonClientInset(), NonClientInset(), std::max(0, ClientRect().Width()), TabBarHeight());
}

void TPageControl::PaintWindow(HDC DC) {
  TDeviceContext* dc = TDeviceContext::FromHandle(DC);
  TRect d = DisplayRect();
  // The frame lies 2 pixels outside the sheets, which puts its top edge directly under the tabs.
  InflateRect(&d, 2, 2);
  TBrushData face;
  face.Color = Color();
  dc->FillRect(ClientRect(), face);
  DrawEdge(DC, &d, EDGE_RAISED, BF_RECT);
}

void TPageControl::WMKeyDown(TWMKey& Message) {
  // The key handlers go first and can consume the key.
  if (DoKeyDown(Message)) return;
  // The tab control's own keys: Left and Right walk the tabs.
  bool alt = GetKeyState(VK_MENU) < 0;
  if (!alt && (Message.CharCode == VK_LEFT || Message.CharCode == VK_RIGHT)) {
    int ti = TabIndex();
    int count = 0;
    for (TTabSheet* p : FPages)
      if (p->FTabVisible) ++count;
    int next = Message.CharCode == VK_LEFT ? ti - 1 : ti + 1;
    // The arrows do not wrap: Left on the first tab gives -1 and changes nothing, though the key
    // still counts as used.
    if (next >= 0 && next < count) ChangeToTab(next);
    return;
  }
  if (!alt && (Message.CharCode == VK_HOME || Message.CharCode == VK_END)) {
    int count = 0;
    for (TTabSheet* p : FPages)
      if (p->FTabVisible) ++count;
    if (count > 0) ChangeToTab(Message.CharCode == VK_HOME ? 0 : count - 1);
    return;
  }
  DefaultHandler(&Message);
}

void TPageControl::WMLButtonDown(TWMMouse& Message) {
  // The inherited handling and SetFocus can run handlers that destroy this control. The token
  // expires with it, and the checks return before a member is touched.
  std::weak_ptr<int> alive = AliveToken();
  TWinControl::WMLButtonDown(Message);
  if (alive.expired()) return;
  int tab = IndexOfTabAt(Message.XPos(), Message.YPos());
  if (tab < 0) return;
  if (CanFocus() && !Focused()) SetFocus();
  if (alive.expired()) return;
  ChangeToTab(tab);
}

void TPageControl::CMDialogKey(TWMKey& Message) { TWinControl::CMDialogKey(Message); }

// A nonzero WParam goes forward, and a nonzero LParam allows wrapping. On the last of three tabs,
// forward gives 3: it becomes 0 with wrapping; otherwise Result stays 0 and the tab is kept.
void TPageControl::CMPageKey(TMessage& Message) {
  Message.Result = 0;
  int count = 0;
  for (TTabSheet* p : FPages)
    if (p->FTabVisible) ++count;
  const int ti = TabIndex();
  if (count < 2 || ti < 0) return;
  int next = Message.WParam != 0 ? ti + 1 : ti - 1;
  if (next < 0 || next >= count) {
    if (Message.LParam == 0) return;
    next = next < 0 ? count - 1 : 0;
  }
  // The focus in the page that goes: it goes on into the page that comes,
  // as in a tabbed dialog; on the tabs it stays there.
  TWinControl* focused = ControlOfWidget(QApplication::focusWidget());
  TTabSheet* before = FActivePage;
  // Must be worked out before the change, which moves the focus from the old page to the control.
  const bool inPage = before && focused && focused != before && before->ContainsControl(focused);
  // Set before the change, since the control may be gone afterwards. The key counts as handled
  // even if CanChange refuses.
  Message.Result = 1;
  std::weak_ptr<int> alive = AliveToken();
  ChangeToTab(next);
  if (alive.expired() || FActivePage == before || !inPage) return;
  FocusActivePage();
}

// Takes the first control of the page that can be tabbed to; if there is none or it cannot take
// the focus, the page control does.
void TPageControl::FocusActivePage() {
  TWinControl* first = FActivePage ? FActivePage->FindNextControl(nullptr, true, true, false) : nullptr;
  if (first && first->CanFocus())
    first->SetFocus();
  else if (CanFocus())
    SetFocus();
}

// Claims the arrow keys, which a form would otherwise use to move between controls, so that
// WMKeyDown can walk the tabs.
void TPageControl::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TPageControl::Dispatch(void* Message) {
  TMessage& m = *static_cast<TMessage*>(Message);
  if (m.Msg == WM_GETDLGCODE) {
    WMGetDlgCode(m);
    return;
  }
  if (m.Msg == CM_PAGEKEY) {
    CMPageKey(m);
    return;
  }
  TWinControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// TProgressBar

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 150, 16); }

void TProgressBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.WinClassName = "msctls_progress32";
}

void TProgressBar::InitializePeer() {
  TWinControl::InitializePeer();
  // Range and position set before the window existed reach the Qt bar here.
  Apply();
}

void TProgressBar::Apply() {
  // The cast gives null while there is no peer, so the setters may be called at any time.
  if (auto* p = qobject_cast<QProgressBar*>(Peer())) {
    p->setRange(FMin, FMax);
    p->setValue(FPosition);
  }
}

void TProgressBar::SetMin(int v) {
  FMin = v;
  // Keeps FMin at or below FMax, which std::clamp in SetPosition requires; the position is then
  // fitted into the new range.
  if (FMax < FMin) FMax = FMin;
  SetPosition(FPosition);
  Apply();
}

void TProgressBar::SetMax(int v) {
  FMax = v;
  if (FMin > FMax) FMin = FMax;
  SetPosition(FPosition);
  Apply();
}

void TProgressBar::SetPosition(int v) {
  FPosition = std::clamp(v, FMin, FMax);
  Apply();
}

void TProgressBar::StepIt() { StepBy(Step); }

// With a range of 0 to 100 and position 95, a step of 10 gives 105 and wraps to 5. It wraps only
// once: a step of 250 gives 345, then 245, which SetPosition limits to 100. A negative step stops
// at FMin.
void TProgressBar::StepBy(int Delta) {
  int v = FPosition + Delta;
  // Stepping past the end starts again at the beginning.
  if (v > FMax) v = FMin + (v - FMax);
  SetPosition(v);
}
