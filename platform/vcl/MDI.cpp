// Multiple-document windows over QMdiArea.
#include "platform/vcl/MDI.h"


#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>
#include <map>

#include "platform/vcl/Menus.h"
#include "platform/vcl/QtBridge.h"

namespace {

std::vector<TMDIClient*>& clients() {
  static std::vector<TMDIClient*> list;
  return list;
}

// Frame of each child's peer.
std::map<const QWidget*, QMdiSubWindow*>& frames() {
  static std::map<const QWidget*, QMdiSubWindow*> map;
  return map;
}

QMdiArea* areaOf(const TMDIClient* client) {
  return client ? qobject_cast<QMdiArea*>(PeerWidget(client)) : nullptr;
}

TCustomForm* formOfFrame(QMdiSubWindow* sub) {
  if (!sub) return nullptr;
  return dynamic_cast<TCustomForm*>(ControlOfWidget(sub->widget()));
}

TMDIClient* clientOfArea(const QMdiArea* area) {
  if (!area) return nullptr;
  for (TMDIClient* c : clients())
    if (areaOf(c) == area) return c;
  return nullptr;
}

// Watches a child form's window inside its frame. The control takes its
// window out of the frame when it destroys or recreates the window (the
// window itself goes later, with Qt's deferred deletion): the frame goes at
// once then, so no empty frame stays in the client and the client's list of
// windows holds only live children, whether or not an event loop runs.
class FrameKeeper : public QObject {
 public:
  FrameKeeper(QWidget* peer, QMdiSubWindow* sub) : QObject(sub), peer_(peer), sub_(sub) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != peer_ || event->type() != QEvent::ParentChange) return false;
    if (!sub_ || peer_->parent() == sub_) return false;
    QMdiSubWindow* sub = sub_;
    QWidget* peer = peer_;
    peer->removeEventFilter(this);
    frames().erase(peer);
    TMDIClient* client = clientOfArea(sub->mdiArea());
    const bool maximized = sub->isVisible() && sub->isMaximized();
    // This keeper is the frame's child and goes with it: nothing of it is
    // used after this line.
    delete sub;
    if (client) MDIChildGone(client, maximized);
    return false;
  }

 private:
  QWidget* peer_;
  QPointer<QMdiSubWindow> sub_;
};

// The clicks of a child's title bar. The frame acts on a press by the part
// of the title bar it last saw the pointer over, and it learns that only
// from a movement: a frame that came up under a resting pointer (the one
// left when the window above it closed) took its first click on the close
// box for nothing. Before each press the frame sees the pointer where the
// press is. The second press of a double click acts on no button of the
// title bar, as on Windows: a quick second click after closing a window
// does not close the one that came up under it.
class TitleBarClicks : public QObject {
 public:
  explicit TitleBarClicks(QMdiSubWindow* sub) : QObject(sub), sub_(sub) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != sub_ || resending_) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton) return false;
        releaseOff_ = false;
        // Twice: a frame that thought itself in a move or resize takes the
        // first only to leave it.
        for (int i = 0; i < 2 && sub_; ++i) resend(QEvent::MouseMove, me->position(), me->globalPosition(), Qt::NoButton, Qt::NoButton, me->modifiers());
        return false;
      }
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) releaseOff_ = true;
        return false;
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (!releaseOff_ || me->button() != Qt::LeftButton) return false;
        releaseOff_ = false;
        // The frame sees the button go up away from its buttons.
        resend(QEvent::MouseButtonRelease, QPointF(-1, -1), me->globalPosition(), Qt::LeftButton, me->buttons(), me->modifiers());
        return true;
      }
      default: return false;
    }
  }

 private:
  void resend(QEvent::Type type, const QPointF& local, const QPointF& global, Qt::MouseButton button,
              Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    if (!sub_) return;
    QMouseEvent e(type, local, global, button, buttons, mods);
    resending_ = true;
    QPointer<TitleBarClicks> self(this);
    QApplication::sendEvent(sub_, &e);
    if (self) resending_ = false;
  }

  QPointer<QMdiSubWindow> sub_;
  bool resending_ = false;
  bool releaseOff_ = false;
};

// The client's area. The toolkit's own area takes Ctrl+Tab and
// Ctrl+Shift+Tab for itself from whatever widget has the focus, to switch
// the child windows; the layer's page keys (CM_PAGEKEY) come first here:
// a window with pages changes its page, and the client switches its child
// windows only for a window that has none.
class TMdiArea : public QMdiArea {
 public:
  explicit TMdiArea(QWidget* parent) : QMdiArea(parent) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
      return QAbstractScrollArea::eventFilter(object, event);
    return QMdiArea::eventFilter(object, event);
  }
};

bool registered = false;
void registerClass() {
  if (registered) return;
  registered = true;
  TPeerClass cls;
  cls.Native = true;
  cls.Create = [](TWinControl* control, const TCreateParams&, QWidget* parent) -> QWidget* {
    auto* area = new TMdiArea(parent);
    area->setBackground(QBrush(QColor(0xAB, 0xAB, 0xAB)));
    area->setActivationOrder(QMdiArea::CreationOrder);
    auto* client = static_cast<TMDIClient*>(control);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [client](QMdiSubWindow* sub) {
      // A client being destroyed hides its children: nothing to tell then.
      const auto& live = clients();
      if (std::find(live.begin(), live.end(), client) == live.end()) return;
      RunGuarded([&] { MDIChildActivated(client, formOfFrame(sub)); });
    });
    return area;
  };
  RegisterPeerClass("MDICLIENT", cls);
}

}  // namespace

void MDIChildActivated(TMDIClient* client, TCustomForm* child) {
  if (!client || client->FActive == child) return;
  TCustomForm* previous = client->FActive;
  client->FActive = child;
  if (previous) {
    std::weak_ptr<int> alive = previous->AliveToken();
    previous->Perform(WM_MDIACTIVATE, 0, 0);
    if (!alive.expired()) previous->Perform(WM_ACTIVATE, 0, 0);
  }
  if (child && client->FActive == child) {
    child->Perform(WM_MDIACTIVATE, 1, 0);
    if (client->FActive == child) child->Perform(WM_ACTIVATE, 1, 0);
  }
}

void MDIChildDestroying(TCustomForm* child) {
  for (TMDIClient* c : clients())
    if (c->FActive == child) c->FActive = nullptr;
}

void MDIChildGone(TMDIClient* client, bool wasMaximized) {
  const auto& live = clients();
  if (std::find(live.begin(), live.end(), client) == live.end()) return;
  QMdiArea* area = areaOf(client);
  if (!area) return;
  // The child that follows: the one the client made active, else the top
  // one of those still shown.
  QMdiSubWindow* next = area->activeSubWindow();
  if (!next || !next->isVisible() || !formOfFrame(next)) {
    next = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
      if (sub->isVisible() && formOfFrame(sub)) next = sub;
  }
  if (!next) {
    MDIChildActivated(client, nullptr);
    return;
  }
  // The child windows stay maximised when the maximised one goes.
  if (wasMaximized && !next->isMaximized() && !next->isMinimized()) next->showMaximized();
  client->ActivateChild(formOfFrame(next));
}

TMDIClient::TMDIClient(TComponent* AOwner) : TWinControl(AOwner) {
  registerClass();
  SetAlign(alClient);
  clients().push_back(this);
}

TMDIClient::~TMDIClient() {
  auto& list = clients();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (QMdiArea* area = areaOf(this)) QObject::disconnect(area, &QMdiArea::subWindowActivated, nullptr, nullptr);
  FActive = nullptr;
}

void TMDIClient::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.WinClassName = "MDICLIENT";
  Params.Style &= ~WS_TABSTOP;
}

void TMDIClient::CreateWindowHandle(const TCreateParams& Params) { TWinControl::CreateWindowHandle(Params); }

void TMDIClient::WndProc(TMessage& Message) {
  if (Message.Msg == CM_PAGEKEY) {
    // Asked last, once no window took the key: the next (previous) child
    // window comes to the front, as the system's MDI does with Ctrl+Tab.
    Message.Result = 0;
    QMdiArea* area = areaOf(this);
    if (!area || Message.LParam == 0 || area->subWindowList().size() < 2) return;
    if (Message.WParam != 0)
      area->activateNextSubWindow();
    else
      area->activatePreviousSubWindow();
    Message.Result = 1;
    return;
  }
  TWinControl::WndProc(Message);
}

TMDIClient* TMDIClient::Current() {
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  if (main)
    if (TMDIClient* c = MDIClientOf(main)) return c;
  return clients().empty() ? nullptr : clients().back();
}

TMDIClient* MDIClientOf(const TCustomForm* form) {
  for (TMDIClient* c : clients())
    if (GetParentForm(c) == form) return c;
  return nullptr;
}

int TMDIClient::ChildCount() const {
  QMdiArea* area = areaOf(this);
  if (!area) return 0;
  int n = 0;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
    if (formOfFrame(sub)) ++n;
  return n;
}

TCustomForm* TMDIClient::Children(int index) const {
  QMdiArea* area = areaOf(this);
  if (!area || index < 0) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
    TCustomForm* f = formOfFrame(sub);
    if (f && index-- == 0) return f;
  }
  return nullptr;
}

TCustomForm* TMDIClient::ActiveChild() const {
  // A child being destroyed is no longer reported.
  for (int i = 0; i < ChildCount(); ++i)
    if (Children(i) == FActive) return FActive;
  return nullptr;
}

namespace {

// The children's frames that take part in an arrangement: shown, not
// minimised, bottom of the pile first.
std::vector<QMdiSubWindow*> arranged(QMdiArea* area) {
  std::vector<QMdiSubWindow*> out;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
    if (sub->isVisible() && !sub->isMinimized() && formOfFrame(sub)) out.push_back(sub);
  return out;
}

// Gives a frame the place within the client's visible area: a child laid
// out larger than that (its least size) scrolls over its content instead of
// standing out of the client.
void placeInside(QMdiSubWindow* sub, QRect place, const QRect& domain) {
  place.setWidth(std::min(place.width(), domain.width()));
  place.setHeight(std::min(place.height(), domain.height()));
  if (TCustomForm* form = formOfFrame(sub))
    if (sub->width() > place.width() || sub->height() > place.height()) form->KeepContentSize();
  place.moveLeft(std::clamp(place.left(), 0, std::max(0, domain.width() - place.width())));
  place.moveTop(std::clamp(place.top(), 0, std::max(0, domain.height() - place.height())));
  sub->setGeometry(place);
  // What the frame would not give up is moved in at least by its corner.
  QRect g = sub->geometry();
  if (g.right() > domain.right() || g.bottom() > domain.bottom()) {
    g.moveLeft(std::max(0, std::min(g.left(), domain.right() + 1 - g.width())));
    g.moveTop(std::max(0, std::min(g.top(), domain.bottom() + 1 - g.height())));
    sub->move(g.topLeft());
  }
}

// The height of a frame's title bar.
int titleBarHeight(QMdiSubWindow* sub) {
  QStyleOptionTitleBar options;
  options.initFrom(sub);
  return std::max(16, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &options, sub));
}

}  // namespace

void TMDIClient::Cascade() {
  QMdiArea* area = areaOf(this);
  if (!area) return;
  std::vector<QMdiSubWindow*> subs = arranged(area);
  if (subs.empty()) return;
  for (QMdiSubWindow* sub : subs)
    if (sub->isMaximized()) sub->showNormal();
  // As the system arranges MDI children: every window the same size, the
  // client less a number of steps of one title bar, each window a step
  // lower and further right than the one below it, starting again at the
  // corner after that number of steps; the active window on top. (The
  // toolkit's own cascade sizes a window by its size hint, which for a
  // window laid out by hand is its title bar alone.)
  const QRect domain = area->viewport()->rect();
  const int step = titleBarHeight(subs.front()) + 4;
  const int steps = std::max(0, domain.height() / (3 * step));
  const QSize size(std::max(1, domain.width() - steps * step), std::max(1, domain.height() - steps * step));
  QMdiSubWindow* active = area->activeSubWindow();
  int i = 0;
  for (QMdiSubWindow* sub : subs) {
    const int offset = step * (i++ % (steps + 1));
    placeInside(sub, QRect(QPoint(offset, offset), size), domain);
    sub->raise();
  }
  if (active) {
    active->raise();
    area->setActiveSubWindow(active);
  }
  // A child that lays itself out again after the arrangement (and grows)
  // is kept inside all the same.
  QPointer<QMdiArea> guard(area);
  TMDIClient* self = this;
  QMetaObject::invokeMethod(
      area,
      [guard, self] {
        const auto& live = clients();
        if (!guard || std::find(live.begin(), live.end(), self) == live.end()) return;
        for (QMdiSubWindow* sub : arranged(guard.data()))
          if (TCustomForm* f = formOfFrame(sub)) RunGuarded([&] { self->FitChild(f); });
      },
      Qt::QueuedConnection);
}

void TMDIClient::Tile() {
  if (QMdiArea* area = areaOf(this)) {
    for (QMdiSubWindow* sub : area->subWindowList())
      if (sub->isMaximized()) sub->showNormal();
    area->tileSubWindows();
  }
}

void TMDIClient::FitChild(TCustomForm* child) {
  QMdiArea* area = areaOf(this);
  QWidget* frame = child ? MDIFrameOf(PeerWidget(child)) : nullptr;
  if (!area || !frame || frame->isMaximized() || frame->isMinimized()) return;
  const QRect domain = area->viewport()->rect();
  if (domain.width() <= 0 || domain.height() <= 0) return;
  QRect g = frame->geometry();
  // Shrunk, the child scrolls over the size it was laid out for: its
  // panels keep their size and every control stays in reach.
  if (g.width() > domain.width() || g.height() > domain.height()) child->KeepContentSize();
  g.setWidth(std::min(g.width(), domain.width()));
  g.setHeight(std::min(g.height(), domain.height()));
  g.moveLeft(std::clamp(g.left(), 0, domain.width() - g.width()));
  g.moveTop(std::clamp(g.top(), 0, domain.height() - g.height()));
  if (g != frame->geometry()) frame->setGeometry(g);
}

TRect TMDIClient::ChildFrameRect(TCustomForm* child) const {
  QWidget* frame = child ? MDIFrameOf(PeerWidget(child)) : nullptr;
  if (!frame) return TRect(0, 0, 0, 0);
  const QRect g = frame->geometry();
  return TRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

TRect TMDIClient::ChildArea() const {
  QMdiArea* area = areaOf(this);
  if (!area) return TRect(0, 0, 0, 0);
  const QRect r = area->viewport()->rect();
  return TRect(0, 0, r.width(), r.height());
}

TCustomForm* TMDIClient::TopChild() const {
  QMdiArea* area = areaOf(this);
  if (!area) return nullptr;
  TCustomForm* top = nullptr;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
    if (sub->isVisible())
      if (TCustomForm* f = formOfFrame(sub)) top = f;
  return top;
}

void TMDIClient::ArrangeIcons() {
  QMdiArea* area = areaOf(this);
  if (!area) return;
  int x = 0;
  const int bottom = area->viewport()->height();
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isMinimized()) continue;
    sub->move(x, bottom - sub->height());
    x += sub->width();
  }
}

void TMDIClient::ActivateChild(TCustomForm* child) {
  QMdiArea* area = areaOf(this);
  if (!area || !child) return;
  if (QWidget* frame = MDIFrameOf(PeerWidget(child))) {
    auto* sub = static_cast<QMdiSubWindow*>(frame);
    if (area->activeSubWindow() == sub)
      MDIChildActivated(this, child);
    else
      area->setActiveSubWindow(sub);
    // The MDI form's keyboard focus goes into the child as well, also while
    // another window (a wait window) is the active one: the focus the form
    // gets back when it is active again lies in this child, and a focus left
    // in the child below would bring that one up in front again.
    QWidget* form = area->window();
    QWidget* focus = form ? form->focusWidget() : nullptr;
    if (sub->isVisible() && (!focus || !sub->isAncestorOf(focus))) {
      TWinControl* control = child->ActiveControl();
      QWidget* target = control && control->Peer() && sub->isAncestorOf(control->Peer()) ? control->Peer() : sub->widget();
      if (target) target->setFocus(Qt::OtherFocusReason);
    }
  }
}

QWidget* MDIFrameOf(const QWidget* peer) {
  if (!peer) return nullptr;
  auto it = frames().find(peer);
  return it == frames().end() ? nullptr : it->second;
}

QRect MDICloseBoxOf(QMdiSubWindow* frame) {
  QStyleOptionTitleBar option;
  option.initFrom(frame);
  option.subControls = QStyle::SC_All;
  option.titleBarFlags = frame->windowFlags();
  option.titleBarState = frame->windowState();
  option.text = frame->windowTitle();
  const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
  option.rect = QRect(0, 0, frame->width(), height);
  return frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, frame);
}

void MDIAttachChild(TCustomForm* child) {
  TMDIClient* client = TMDIClient::Current();
  if (!client || GetParentForm(client) == child) return;
  client->HandleNeeded();
  QMdiArea* area = areaOf(client);
  QWidget* peer = PeerWidget(child);
  if (!area || !peer || MDIFrameOf(peer)) return;
  QMdiSubWindow* sub = area->addSubWindow(peer, Qt::SubWindow);
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->setWindowTitle(QStringFromAnsi(child->Caption()));
  sub->resize(std::max(100, child->Width()), std::max(60, child->Height()));
  frames()[peer] = sub;
  // The frame follows the child's window: it goes when the window leaves it
  // or is destroyed; a frame that goes first (with the client) takes its
  // entry along.
  peer->installEventFilter(new FrameKeeper(peer, sub));
  sub->installEventFilter(new TitleBarClicks(sub));
  QPointer<QMdiSubWindow> guard(sub);
  QObject::connect(peer, &QObject::destroyed, [guard, peer](QObject*) {
    frames().erase(peer);
    if (guard) guard->deleteLater();
  });
  QObject::connect(sub, &QObject::destroyed, [peer](QObject*) { frames().erase(peer); });
  QObject::connect(peer, &QWidget::windowTitleChanged, sub, [sub](const QString& t) { sub->setWindowTitle(t); });
  // A child restored from maximised (by the user, or by the toolkit when
  // another child is maximised in its place) comes back inside the client,
  // its title bar and close box in reach.
  QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                   [guard](Qt::WindowStates before, Qt::WindowStates now) {
                     if (!(before & Qt::WindowMaximized) || (now & (Qt::WindowMaximized | Qt::WindowMinimized))) return;
                     QMetaObject::invokeMethod(
                         guard.data(),
                         [guard] {
                           if (!guard || guard->isMaximized() || guard->isMinimized()) return;
                           TMDIClient* c = clientOfArea(guard->mdiArea());
                           if (TCustomForm* f = formOfFrame(guard.data()); c && f) RunGuarded([&] { c->FitChild(f); });
                         },
                         Qt::QueuedConnection);
                   });
}

void UpdateWindowMenu(TCustomForm* mdiForm, TMenuItem* windowMenu) {
  if (!windowMenu) return;
  for (int i = windowMenu->Count() - 1; i >= 0; --i) {
    TMenuItem* item = windowMenu->Items(i);
    if (item->Tag == WINDOW_LIST_TAG) {
      windowMenu->Delete(i);
      delete item;
    }
  }
  TMDIClient* client = MDIClientOf(mdiForm);
  if (!client || client->ChildCount() == 0) return;
  auto* line = new TMenuItem(windowMenu);
  line->Caption = "-";
  line->Tag = WINDOW_LIST_TAG;
  windowMenu->Add(line);
  TCustomForm* active = client->ActiveChild();
  for (int i = 0; i < client->ChildCount(); ++i) {
    TCustomForm* child = client->Children(i);
    auto* item = new TMenuItem(windowMenu);
    item->Caption = AnsiString(std::to_string(i + 1).c_str()) + " " + child->Caption();
    item->Tag = WINDOW_LIST_TAG;
    item->Checked = child == active;
    std::weak_ptr<int> alive = child->AliveToken();
    item->OnClick = [client, child, alive](TObject*) {
      if (!alive.expired()) client->ActivateChild(child);
    };
    windowMenu->Add(item);
  }
}

// ---------------------------------------------------------------------------
// The MDI form's side

int TCustomForm::MDIChildCount() const {
  TMDIClient* c = MDIClientOf(this);
  return c ? c->ChildCount() : 0;
}

TCustomForm* TCustomForm::MDIChildren(int index) const {
  TMDIClient* c = MDIClientOf(this);
  return c ? c->Children(index) : nullptr;
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
  TMDIClient* c = MDIClientOf(this);
  return c ? c->ActiveChild() : nullptr;
}

void TCustomForm::Cascade() {
  if (TMDIClient* c = MDIClientOf(this)) c->Cascade();
}

void TCustomForm::Tile() {
  if (TMDIClient* c = MDIClientOf(this)) c->Tile();
}

void TCustomForm::ArrangeIcons() {
  if (TMDIClient* c = MDIClientOf(this)) c->ArrangeIcons();
}
