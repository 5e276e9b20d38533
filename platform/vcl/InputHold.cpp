// The user's input while a command runs (vcl::TInputHeld, see Loops.h):
// taken as it comes, with where it was aimed, and given again once the last
// command has ended.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/WindowSystemInput.h"

namespace {

// How many commands hold the input now.
int g_held = 0;
// The input is being given again (it is not taken a second time).
bool g_giving = false;
// A round of the messages will give the input kept.
bool g_givingQueued = false;

enum class TKind { Key, Press, Release, Close };

// One piece of input kept.
struct TKept {
  TKind kind;
  QEvent::Type type;
  // Keys.
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
  bool autoRepeat = false;
  ushort count = 1;
  // Clicks: the button, the point on the screen, the window and the
  // control that were under the pointer; whether it was a child window's
  // close box.
  Qt::MouseButton button = Qt::NoButton;
  Qt::MouseButtons buttons;
  QPointF global;
  QPointer<QWidget> aimed;
  bool closeBox = false;
  // The window that had the keyboard, the one clicked, or the one whose
  // close box was clicked.
  QPointer<QWidget> window;
};
std::vector<TKept> g_kept;

// The windows as the valuer saw them when the command began: the program's
// windows shown, the child windows of each client area shown, the active
// child of each, the active window.
struct TCloseBox {
  QPointer<QMdiSubWindow> sub;
  QRect frame, box;  // on the screen
};
struct TWindows {
  // The child windows' frames and close boxes, the topmost last.
  std::vector<TCloseBox> boxes;
  std::vector<QPointer<QWidget>> shown;
  std::vector<QPointer<QWidget>> children;
  std::vector<QPointer<QWidget>> activeChildren;
  QPointer<QWidget> active;
};
TWindows g_before;

std::vector<std::function<void()>> g_atEnd;

// The control that had the keyboard focus when the outermost command began
// (none while the menu bar had it).
QPointer<QWidget> g_focusBefore;

bool ProgramWindow(const QWidget* w) {
  if (!w || !w->isWindow() || !w->isVisible()) return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

TWindows WindowsNow() {
  TWindows now;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!ProgramWindow(w)) continue;
    now.shown.emplace_back(w);
    for (QMdiArea* area : w->findChildren<QMdiArea*>()) {
      if (!area->isVisible()) continue;
      for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible()) now.children.emplace_back(sub);
      for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMaximized())
          now.boxes.push_back({sub, QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size()),
                               MDICloseBoxOf(sub).translated(sub->mapToGlobal(QPoint(0, 0)))});
      // (The current child stays while the main window itself is not
      // active; the active one goes then.)
      now.activeChildren.emplace_back(area->currentSubWindow());
    }
  }
  now.active = QApplication::activeWindow();
  return now;
}

bool Same(const std::vector<QPointer<QWidget>>& a, const std::vector<QPointer<QWidget>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].data() != b[i].data()) return false;
  return true;
}

// Whether the command opened, closed or brought forward a window.
bool WindowsChanged() {
  const TWindows now = WindowsNow();
  if (!Same(g_before.shown, now.shown) || !Same(g_before.children, now.children) ||
      !Same(g_before.activeChildren, now.activeChildren))
    return true;
  // The window manager gives the activation a moment after it was asked
  // for (and back after a box of the command went): only another window
  // active at both ends counts.
  return g_before.active && now.active && now.active->isVisible() && now.active != g_before.active.data();
}

// The close box of a child window clicked where it stands now.
void PressCloseBox(QMdiSubWindow* sub) {
  const QPointF at = QPointF(MDICloseBoxOf(sub).center());
  const QPointF global = QPointF(sub->mapToGlobal(at.toPoint()));
  QPointer<QMdiSubWindow> alive(sub);
  for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    if (!alive) return;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, at, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(sub, &e);
  }
}


// Takes the user's input while a command holds it.
class TInputKeeper : public QObject {
 public:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // A wait window shown while a command runs leaves the keyboard where
      // the valuer has it.
      auto* w = qobject_cast<QWidget*>(target);
      if (g_held > 0 && w && w->isWindow() && w->windowType() == Qt::Tool && w->windowModality() == Qt::NonModal)
        w->setAttribute(Qt::WA_ShowWithoutActivating);
      return false;
    }
    if ((g_held == 0 && !g_givingQueued) || g_giving) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
      // No shortcut acts now: the key comes with the rest.
      event->accept();
      return true;
    }
    if (!event->spontaneous()) return false;
    switch (type) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::Close:
        break;
      default:
        return false;
    }
    // A box, a dialog or a modal wait of the command takes its own input;
    // the modality keeps it from the windows under it. An open menu too.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    // Keys and the mouse are taken as the window system hands them to a
    // window, before the toolkit acts on them (a press gives the focus to
    // the control under it, a child window comes forward).
    if (auto* handle = qobject_cast<QWindow*>(target)) {
      QWidget* window = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == handle) window = w;
      if (!window) return false;
      switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
          auto* k = static_cast<QKeyEvent*>(event);
          TKept kept{TKind::Key, type};
          kept.key = k->key();
          kept.modifiers = k->modifiers();
          kept.text = k->text();
          kept.autoRepeat = k->isAutoRepeat();
          kept.count = static_cast<ushort>(k->count());
          kept.window = window;
          g_kept.push_back(kept);
          event->accept();
          return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
          auto* m = static_cast<QMouseEvent*>(event);
          TKept kept{type == QEvent::MouseButtonPress ? TKind::Press : TKind::Release, type};
          kept.button = m->button();
          kept.buttons = m->buttons();
          kept.modifiers = m->modifiers();
          kept.global = m->globalPosition();
          kept.window = window;
          const QPoint at = window->mapFromGlobal(m->globalPosition().toPoint());
          QWidget* under = window->childAt(at);
          kept.aimed = under ? under : window;
          // A child window's close box as it stood when the command began
          // (the command may have put another window there since).
          if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            const QPoint global = m->globalPosition().toPoint();
            for (auto it = g_before.boxes.rbegin(); it != g_before.boxes.rend(); ++it) {
              if (!it->frame.contains(global)) continue;
              if (it->sub && it->box.contains(global)) {
                kept.aimed = it->sub.data();
                kept.closeBox = true;
              }
              break;
            }
          }
          g_kept.push_back(kept);
          event->accept();
          return true;
        }
        case QEvent::MouseButtonDblClick:
          // The second press of a double click is kept as a press, and the
          // toolkit makes the double click of it again.
          event->accept();
          return true;
        case QEvent::Wheel:
          // A turn of the wheel comes of no press kept: dropped, with the
          // bell.
          QApplication::beep();
          event->accept();
          return true;
        default:
          return false;
      }
    }
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget) return false;
    switch (type) {
      case QEvent::Close:
        if (!widget->isWindow()) return false;
        {
          TKept kept{TKind::Close, type};
          kept.window = widget;
          g_kept.push_back(kept);
        }
        event->ignore();
        return true;
      default:
        return false;
    }
  }
};

void InstallKeeper() {
  static TInputKeeper* keeper = nullptr;
  if (keeper || !qApp) return;
  keeper = new TInputKeeper;
  keeper->setParent(qApp);
  qApp->installEventFilter(keeper);
}

// The window-system input that came before now is read: one exchange with
// the display (its answer comes after every event it sent before), then the
// toolkit's queue is handled while the hold still takes the input.
void ReadInputGivenSoFar() {
  if (vcl::DisplayLost() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (xcb_connection_t* c = ToolkitXConnection())
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  for (int i = 0; i < 2 && Application; ++i) Application->ProcessMessages();
}

QWindow* WindowOf(QWidget* w) { return w ? w->window()->windowHandle() : nullptr; }

// The window a click or keys kept were aimed at is the active one again
// before they are given. A wait window of the command that had the
// activation and went leaves none active (the window system may report the
// keyboard back late, or not at all when it never gave it away): a click
// given then puts no focus on its control, and keys went to the window the
// toolkit last took for the one with the keyboard, the gone wait window.
// When the valuer has gone to another program meanwhile, the keyboard stays
// there: the input is given to the window aimed at as it stands.
void ActivateAimedAt(QWidget* window) {
  if (!window || !window->isVisible() || QApplication::activeWindow() == window) return;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
  if (KeyboardAtAnotherProgram()) return;
  GiveKeyboardBack(window, nullptr);
}

// The input kept, given again in its order.
void GiveKept() {
  g_givingQueued = false;
  if (g_held > 0) return;  // Another command holds it now: its end gives it.
  std::vector<TKept> kept;
  kept.swap(g_kept);
  if (kept.empty()) return;
  const bool changed = WindowsChanged();
  bool dropped = false;
  // A press not given drops its release too.
  bool pressGiven = false;
  g_giving = true;
  for (TKept& k : kept) {
    switch (k.kind) {
      case TKind::Close:
        // A close box: carried out on its window, whatever else happened.
        if (k.window && k.window->isVisible())
          if (QWindow* w = WindowOf(k.window))
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w);
        break;
      case TKind::Key: {
        if (changed || !k.window || k.window->isHidden()) {
          dropped = true;
          break;
        }
        ActivateAimedAt(k.window);
        QWidget* focus = QApplication::focusWidget();
        QWindow* to = focus ? WindowOf(focus) : WindowOf(k.window);
        if (!to) {
          dropped = true;
          break;
        }
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            to, k.type, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
        break;
      }
      case TKind::Press: {
        pressGiven = false;
        QWindow* to = k.window && k.window->isVisible() ? WindowOf(k.window) : nullptr;
        if (k.closeBox && k.aimed) {
          // A child window's close box: carried out on its window.
          if (auto* sub = qobject_cast<QMdiSubWindow*>(k.aimed.data())) {
            // Its box where it stands now, or (the children maximized, with
            // no title bars of their own) the close the box asks for.
            if (changed || sub->isMaximized() || !sub->isVisible()) {
              if (QWidget* peer = sub->widget()) peer->close();
            } else {
              PressCloseBox(sub);
            }
          }
          break;
        }
        if (changed || !to || !k.aimed) {
          dropped = true;
          break;
        }
        // The control under the point is the one clicked.
        const QPoint inWindow = k.window->mapFromGlobal(k.global.toPoint());
        QWidget* under = k.window->childAt(inWindow);
        if (!under) under = k.window;
        if (under != k.aimed.data()) {
          dropped = true;
          break;
        }
        pressGiven = true;
        ActivateAimedAt(k.window);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            to, QPointF(to->mapFromGlobal(k.global.toPoint())), k.global, k.buttons, k.button, k.type, k.modifiers,
            Qt::MouseEventNotSynthesized);
        break;
      }
      case TKind::Release: {
        QWindow* to = k.window && k.window->isVisible() ? WindowOf(k.window) : nullptr;
        if (!pressGiven || !to) break;
        pressGiven = false;
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            to, QPointF(to->mapFromGlobal(k.global.toPoint())), k.global, k.buttons, k.button, k.type, k.modifiers,
            Qt::MouseEventNotSynthesized);
        break;
      }
    }
  }
  g_giving = false;
  if (dropped) QApplication::beep();
}

// The window or the child window a control belongs to: its MDI child
// window, else its top-level window.
QWidget* FormOf(QWidget* w) {
  for (QWidget* up = w; up; up = up->parentWidget()) {
    if (qobject_cast<QMdiSubWindow*>(up)) return up;
    if (up->isWindow()) return up;
  }
  return nullptr;
}

// Once the last command has ended (its boxes answered), the control that had
// the focus when it began has it again, in the active window, when the
// command left the keyboard nowhere: no window of the program active (its
// wait window or its last box had the activation and went), or the focus
// outside the control's own window (the menu bar it was chosen from, which
// the toolkit gives the focus when the window is activated again). A window
// the command opened or brought forward keeps the keyboard, and so does a
// control of the same window the command gave the focus to (a field its
// refusal named).
void GiveFocusBack(QWidget* before) {
  if (!before || !before->isVisible() || !before->isEnabled() || vcl::DisplayLost()) return;
  if (!Application || Application->Terminated()) return;
  QWidget* top = before->window();
  if (!top || !top->isVisible()) return;
  // A box or a dialog still up, or a menu open: they keep the keyboard.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
  QWidget* active = QApplication::activeWindow();
  if (active && active->isVisible() && active != top) return;
  QWidget* form = FormOf(before);
  // The child window of the control no longer the one in front.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form))
    if (sub->mdiArea() && sub->mdiArea()->currentSubWindow() != sub) return;
  QWidget* now = QApplication::focusWidget();
  if (active == top && now == before) return;
  if (active == top && now && now != before && form->isAncestorOf(now)) return;
  GiveKeyboardBack(top, before);
}

}  // namespace

namespace vcl {

TInputHeld::TInputHeld() {
  if (g_held++ > 0) return;
  if (!qApp) return;
  InstallKeeper();
  if (g_kept.empty()) g_before = WindowsNow();
  QWidget* focus = QApplication::focusWidget();
  g_focusBefore = focus && !qobject_cast<QMenuBar*>(focus) ? focus : nullptr;
}

TInputHeld::~TInputHeld() {
  if (g_held == 1 && qApp) ReadInputGivenSoFar();
  if (--g_held > 0) return;
  // Given from the next round of the messages: the command has returned
  // by then. What comes meanwhile is kept behind it.
  if (!g_kept.empty() && qApp && !g_givingQueued) {
    g_givingQueued = true;
    QTimer::singleShot(0, qApp, &GiveKept);
  }
  std::vector<std::function<void()>> actions;
  actions.swap(g_atEnd);
  for (std::function<void()>& action : actions) action();
  QPointer<QWidget> before = g_focusBefore;
  g_focusBefore = nullptr;
  // A click given meanwhile decides where the keyboard goes (the keys after
  // it were aimed where it put them), not the control the command began in.
  const bool clicked = std::any_of(g_kept.begin(), g_kept.end(),
                                   [](const TKept& k) { return k.kind == TKind::Press && !k.closeBox; });
  if (g_held == 0 && qApp && !clicked) GiveFocusBack(before.data());
}

bool AtHoldEnd(std::function<void()> action) {
  if (g_held == 0) return false;
  g_atEnd.push_back(std::move(action));
  return true;
}

}  // namespace vcl
