/*
 * Plays the user for tests of the forms: keys, typed text, mouse actions, hints and closing. Input
 * takes one of two routes. The direct functions find the target widget and send it a Qt event,
 * which is fully handled before they return. The Queue functions put input into Qt's window system
 * queue instead and return at once, so it is handled when an event loop next runs, for instance
 * that of a modal dialog opened afterwards. Handlers may move the focus or destroy controls, so
 * multi-step actions look up their target again or check that it still exists.
 */
#include "platform/vcl/Testing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <stdlib.h>

#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/WindowSystemInput.h"
#include "platform/win/Codepage.h"

namespace VclTest {

namespace {

// Only Shift, Ctrl and Alt are carried over; other members of the set are ignored.
Qt::KeyboardModifiers Mods(TShiftState s) {
  Qt::KeyboardModifiers m = Qt::NoModifier;
  if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
  if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
  if (s.Contains(ssAlt)) m |= Qt::AltModifier;
  return m;
}

// Translates a virtual key to Qt's key code. The letter, digit and function key ranges rely on
// both sides numbering them consecutively. Letters give the same code with or without Shift; the
// case shows only in the event's text.
int QtKeyOf(Word vk, TShiftState s) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    // Qt reports Shift+Tab as a key of its own, Backtab, and moves the focus backwards on it.
    case VK_TAB: return s.Contains(ssShift) ? Qt::Key_Backtab : Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_SHIFT: return Qt::Key_Shift;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_APPS: return Qt::Key_Menu;
    case VK_OEM_COMMA: return Qt::Key_Comma;
    case VK_OEM_PERIOD: return Qt::Key_Period;
    case VK_OEM_MINUS: return Qt::Key_Minus;
    case VK_OEM_PLUS: return Qt::Key_Plus;
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_DIVIDE: return Qt::Key_Slash;
    default: return Qt::Key_unknown;
  }
}

// Gives the text a key event carries beside its key code. Shift affects letters only, so Shift
// with a digit key still yields the digit.
QString TextOf(Word vk, TShiftState s) {
  bool ctrl = s.Contains(ssCtrl), shift = s.Contains(ssShift), alt = s.Contains(ssAlt);
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter produces the control character: Ctrl+C gives 'C' - 'A' + 1 = 3. With Alt
    // held as well, the plain letter is used.
    if (ctrl && !alt) return QString(QChar(vk - 'A' + 1));
    return QString(QChar(shift ? vk : vk - 'A' + 'a'));
  }
  if (ctrl || alt) return QString();
  if (vk >= '0' && vk <= '9') return QString(QChar(vk));
  switch (vk) {
    case VK_SPACE: return QStringLiteral(" ");
    case VK_RETURN: return QStringLiteral("\r");
    case VK_TAB: return QStringLiteral("\t");
    case VK_ESCAPE: return QString(QChar(0x1b));
    case VK_BACK: return QString(QChar(8));
    case VK_OEM_COMMA: return QStringLiteral(",");
    case VK_OEM_PERIOD: return QStringLiteral(".");
    case VK_OEM_MINUS: return QStringLiteral("-");
    case VK_OEM_PLUS: return QStringLiteral("+");
    case VK_MULTIPLY: return QStringLiteral("*");
    case VK_ADD: return QStringLiteral("+");
    case VK_SUBTRACT: return QStringLiteral("-");
    case VK_DIVIDE: return QStringLiteral("/");
    default: return QString();
  }
}

// Finds the widget that would get the keyboard now: an open pop-up, then the focused widget, then
// the active window. The result may be null and can change after every event, so callers ask
// again.
QWidget* KeyTarget() {
  // An open pop-up menu takes the keyboard, as it does for real input.
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  QWidget* w = QApplication::focusWidget();
  if (!w) w = QApplication::activeWindow();
  return w;
}

// The widget under a point of a control and the point in its coordinates.
QWidget* MouseTarget(TControl* c, int x, int y, QPoint& local, QPoint& global) {
  // The screen point is the common reference; each widget's own coordinates are derived from it.
  // The control must not be null.
  TPoint screen = c->ClientToScreen(TPoint(x, y));
  global = QPoint(screen.x, screen.y);
  TWinControl* host = dynamic_cast<TWinControl*>(c);
  // A control without a window of its own is drawn by its parent, so the parent's widget receives
  // its mouse events.
  if (!host) host = c->Parent();
  if (!host) return nullptr;
  // The peer widget may not have been created yet, so the handle is requested before Peer() is
  // read.
  host->HandleNeeded();
  QWidget* peer = host->Peer();
  if (!peer) return nullptr;
  QPoint inPeer = peer->mapFromGlobal(global);
  QWidget* w = peer->childAt(inPeer);
  // childAt returns null where no child lies, and a child that belongs to no control is passed
  // over; the peer takes the event in both cases.
  if (!w || !ControlOfWidget(w)) w = peer;
  // A child window of another control takes the point only when it is the
  // control asked for.
  if (ControlOfWidget(w) != host && ControlOfWidget(w) != nullptr && dynamic_cast<TWinControl*>(c)) {
    // This applies to windowed controls only. For a control without a window, a windowed control
    // lying over the point keeps the event.
    TWinControl* owner = ControlOfWidget(w);
    if (owner != c) w = peer;
  }
  // Computed last, because the chosen widget may be a child with an origin different from the
  // peer's.
  local = w->mapFromGlobal(global);
  return w;
}

void SendMouse(QEvent::Type type, TControl* c, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods) {
  QPoint local, global;
  QWidget* w = MouseTarget(c, x, y, local, global);
  if (!w) return;
  // Qt separates the button that changed from the buttons held after the event: a press names its
  // button in both, a release only in the first, a move only in the second.
  QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, mods);
  QApplication::sendEvent(w, &e);
}

Qt::MouseButton QtButton(TMouseButton b) {
  return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

}  // namespace

void ShowAndActivate(TCustomForm* Form) {
  if (!Form) return;
  Form->Show();
  // Peer is read after Show, and activation comes before the messages are processed, so that
  // KeyTarget can find this window once the call returns.
  if (QWidget* w = Form->Peer()) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
  }
  ProcessMessages();
}

// Runs several rounds, since handling one event may post others that only a later round picks up.
void ProcessMessages() {
  for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

void PressKey(Word Key, TShiftState Shift) {
  QWidget* w = KeyTarget();
  if (!w) return;
  QPointer<QWidget> guard(w);
  int qk = QtKeyOf(Key, Shift);
  QString text = TextOf(Key, Shift);
  QKeyEvent press(QEvent::KeyPress, qk, Mods(Shift), text);
  QApplication::sendEvent(w, &press);
  // The press may have moved the focus or closed the window, so the release goes to whichever
  // widget has the keyboard now. With Tab, that is the next control.
  QWidget* r = KeyTarget();
  if (!r) return;
  QKeyEvent release(QEvent::KeyRelease, qk, Mods(Shift), text);
  QApplication::sendEvent(r, &release);
}

// Sends each byte as a press and a release. The target is looked up for every character, so text
// follows the focus if a handler moves it, and the rest is dropped when no target is left.
void TypeText(const AnsiString& Text) {
  for (char ch : Text.str()) {
    QWidget* w = KeyTarget();
    if (!w) return;
    // One byte is one character in code page 1250, so converting bytes singly loses nothing.
    QString s = QStringFromAnsi(AnsiString(std::string(1, ch)));
    // Only letters, digits and the space get a key code; other characters, accented letters
    // included, arrive through the event's text alone.
    int qk = Qt::Key_unknown;
    if (ch >= 'a' && ch <= 'z') qk = Qt::Key_A + (ch - 'a');
    if (ch >= 'A' && ch <= 'Z') qk = Qt::Key_A + (ch - 'A');
    if (ch >= '0' && ch <= '9') qk = Qt::Key_0 + (ch - '0');
    if (ch == ' ') qk = Qt::Key_Space;
    Qt::KeyboardModifiers mods = (ch >= 'A' && ch <= 'Z') ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, qk, mods, s);
    QApplication::sendEvent(w, &press);
    if (QWidget* r = KeyTarget()) {
      QKeyEvent release(QEvent::KeyRelease, qk, mods, s);
      QApplication::sendEvent(r, &release);
    }
  }
}

namespace {

// Queues a press and a release for each character. The window is fixed here, at queueing time, so
// it must be the one meant to receive the text later. A null window queues nothing.
void QueueTypedTextTo(QWindow* window, const AnsiString& Text) {
  if (!window) return;
  for (char ch : Text.str()) {
    const QString s = QStringFromAnsi(AnsiString(std::string(1, ch)));
    int qk = Qt::Key_unknown;
    if (ch >= 'a' && ch <= 'z') qk = Qt::Key_A + (ch - 'a');
    if (ch >= 'A' && ch <= 'Z') qk = Qt::Key_A + (ch - 'A');
    if (ch >= '0' && ch <= '9') qk = Qt::Key_0 + (ch - '0');
    if (ch == ' ') qk = Qt::Key_Space;
    // Gives a carriage return its real key code, so that handlers which check the key rather than
    // the text see Return.
    if (ch == '\r') qk = Qt::Key_Return;
    const Qt::KeyboardModifiers mods = (ch >= 'A' && ch <= 'Z') ? Qt::ShiftModifier : Qt::NoModifier;
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, QEvent::KeyPress, qk, mods, s, false, 1);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, QEvent::KeyRelease, qk, mods, s, false, 1);
  }
}

}  // namespace

void QueueTypedText(TWinControl* Window, const AnsiString& Text) {
  QWidget* peer = Window ? Window->Peer() : nullptr;
  // The native window belongs to the top-level widget, hence window() before windowHandle(). The
  // handle is null until that window has been created, and then nothing is queued.
  QueueTypedTextTo(peer ? peer->window()->windowHandle() : nullptr, Text);
}

void QueueTypedTextToActiveWindow(const AnsiString& Text) {
  // A modal dialog is preferred to the active window, as it blocks input to the others.
  QWidget* active = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  QueueTypedTextTo(active ? active->windowHandle() : nullptr, Text);
}

// Counterpart of PressKey for the queue: press and release go to the same window, whatever the
// press does to the focus. Without a native window the call does nothing.
void QueueKey(TWinControl* Window, Word Key, TShiftState Shift) {
  QWidget* peer = Window ? Window->Peer() : nullptr;
  QWindow* window = peer ? peer->window()->windowHandle() : nullptr;
  if (!window) return;
  const int qk = QtKeyOf(Key, Shift);
  const QString text = TextOf(Key, Shift);
  QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window, QEvent::KeyPress, qk, Mods(Shift), text, false, 1);
  QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window, QEvent::KeyRelease, qk, Mods(Shift), text, false, 1);
}

namespace {

// A click of the left button at a point of the screen, queued to the
// window system's window that holds it.
void QueueClickAt(QWidget* inside, const QPoint& global) {
  QWidget* top = inside ? inside->window() : nullptr;
  QWindow* window = top ? top->windowHandle() : nullptr;
  if (!window) return;
  // The window system expects coordinates relative to the native window, not to the widget inside
  // it; Qt finds the widget under the point itself.
  const QPointF local = QPointF(window->mapFromGlobal(global));
  // The order matters: the pointer first moves to the point, then the button goes down and up.
  // Only the press has the left button in its held state; the release names it as the changed
  // button, and the move names none.
  for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons state = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, QPointF(global), state, button, type, Qt::NoModifier, Qt::MouseEventNotSynthesized);
  }
}

}  // namespace

void QueueClick(TControl* Control, int X, int Y) {
  QPoint local, global;
  // Only the screen point is used further on. A null control leaves the widget null, and then no
  // click is queued.
  QWidget* w = Control ? MouseTarget(Control, X, Y, local, global) : nullptr;
  QueueClickAt(w, global);
}

namespace {

// The middle of the close box of the child window's title bar, on the screen.
QPoint closeBoxOf(QMdiSubWindow* sub) { return sub->mapToGlobal(MDICloseBoxOf(sub).center()); }

}  // namespace

// Returns the point in screen coordinates, or (-1, -1) when the form is null, has no peer or is
// not framed as an MDI child.
TPoint MdiCloseBoxOnScreen(TCustomForm* Form) {
  QWidget* peer = Form ? Form->Peer() : nullptr;
  auto* sub = peer ? qobject_cast<QMdiSubWindow*>(MDIFrameOf(peer)) : nullptr;
  if (!sub) return TPoint(-1, -1);
  const QPoint p = closeBoxOf(sub);
  return TPoint(p.x(), p.y());
}

// Asks for closing the way a user would and returns before the form has reacted. A form with its
// own top-level window gets a close event from the window system instead of a click.
void QueueCloseWindow(TCustomForm* Form) {
  QWidget* peer = Form ? Form->Peer() : nullptr;
  if (!peer) return;
  // A child window inside the main window's client: a click on the close
  // box of its title bar.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(MDIFrameOf(peer))) {
    QueueClickAt(sub, closeBoxOf(sub));
    return;
  }
  if (QWindow* window = peer->window()->windowHandle())
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window);
}

// Must run before the application object is created, because Qt reads QT_NO_GLIB when it chooses
// its event dispatcher; afterwards the call changes nothing and returns false. With the variable
// set, Qt uses its own dispatcher in place of the GLib one.
bool ReadQueuedInput() {
  if (QCoreApplication::instance()) return false;
  ::setenv("QT_NO_GLIB", "1", 1);
  return true;
}

// Leaves the button down: a matching MouseUp has to follow, possibly with MouseMove calls in
// between.
void MouseDown(TControl* Control, int X, int Y, TMouseButton Button) {
  Qt::MouseButton b = QtButton(Button);
  SendMouse(QEvent::MouseButtonPress, Control, X, Y, b, b, Qt::NoModifier);
}

void MouseUp(TControl* Control, int X, int Y, TMouseButton Button) {
  SendMouse(QEvent::MouseButtonRelease, Control, X, Y, QtButton(Button), Qt::NoButton, Qt::NoModifier);
}

// LeftDown marks the left button as held during the move, as in a drag; it does not press the
// button itself.
void MouseMove(TControl* Control, int X, int Y, bool LeftDown) {
  SendMouse(QEvent::MouseMove, Control, X, Y, Qt::NoButton, LeftDown ? Qt::LeftButton : Qt::NoButton,
            Qt::NoModifier);
}

void Click(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
  Qt::MouseButton b = QtButton(Button);
  // A handler of the press may destroy the control. The token is checked before the control is
  // touched again, and once it has expired the release is not sent.
  std::weak_ptr<int> alive = Control->AliveToken();
  SendMouse(QEvent::MouseButtonPress, Control, X, Y, b, b, Mods(Shift));
  if (alive.expired()) return;
  SendMouse(QEvent::MouseButtonRelease, Control, X, Y, b, Qt::NoButton, Mods(Shift));
}

// Sends the sequence Qt delivers for a real double click: press, release, double-click, release.
// The second press is replaced by the double-click event, and the control's token is checked
// between the steps.
void DoubleClick(TControl* Control, int X, int Y) {
  std::weak_ptr<int> alive = Control->AliveToken();
  Click(Control, X, Y);
  if (alive.expired()) return;
  SendMouse(QEvent::MouseButtonDblClick, Control, X, Y, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  if (alive.expired()) return;
  SendMouse(QEvent::MouseButtonRelease, Control, X, Y, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

// Every event goes to the widget that took the press, even when the pointer ends over another
// control, just as Qt keeps the mouse with the pressed widget. The target control only supplies
// the end point.
void Drag(TControl* From, int X0, int Y0, TControl* To, int X1, int Y1, TMouseButton Button, TShiftState Shift) {
  QPoint local, global;
  QWidget* w = MouseTarget(From, X0, Y0, local, global);
  if (!w || !To) return;
  QPointer<QWidget> guard(w);
  Qt::MouseButton b = QtButton(Button);
  Qt::KeyboardModifiers mods = Mods(Shift);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), b, b, mods);
  QApplication::sendEvent(w, &press);
  // Taken after the press, so the end point reflects any layout change the press caused.
  TPoint end = To->ClientToScreen(TPoint(X1, Y1));
  QPoint endGlobal(end.x, end.y);
  for (int step = 1; step <= 2 && guard; ++step) {
    // The first step goes halfway, the second to the end: from (10,10) to (50,30) the moves are at
    // (30,20) and (50,30). The loop stops if a handler destroys the widget.
    QPoint g = global + (endGlobal - global) * step / 2;
    QMouseEvent move(QEvent::MouseMove, QPointF(w->mapFromGlobal(g)), QPointF(g), Qt::NoButton, b, mods);
    QApplication::sendEvent(w, &move);
  }
  if (!guard) return;
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(w->mapFromGlobal(endGlobal)), QPointF(endGlobal), b,
                      Qt::NoButton, mods);
  QApplication::sendEvent(w, &release);
}

void Wheel(TControl* Control, int X, int Y, int Delta) {
  QPoint local, global;
  QWidget* w = MouseTarget(Control, X, Y, local, global);
  if (!w) return;
  // Delta is passed as the vertical angle in Qt's units, eighths of a degree, where 120 is one
  // notch of a common wheel; positive turns away from the user.
  QWheelEvent e(QPointF(local), QPointF(global), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

// Sends the menu request alone, without a right-button press before it. Keyboard changes only the
// reason stored in the event; the position is passed either way.
void ContextMenu(TControl* Control, int X, int Y, bool Keyboard) {
  QPoint local, global;
  QWidget* w = MouseTarget(Control, X, Y, local, global);
  if (!w) return;
  QContextMenuEvent e(Keyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, local, global);
  QApplication::sendEvent(w, &e);
}

void Hover(TControl* Control, int X, int Y) {
  QPoint local, global;
  QWidget* w = MouseTarget(Control, X, Y, local, global);
  if (!w) return;
  // Sending the tooltip event directly skips the delay Qt waits for when the pointer rests.
  QHelpEvent e(QEvent::ToolTip, local, global);
  QApplication::sendEvent(w, &e);
}

namespace {

// The tooltip's own window while one is shown.
QWidget* ShownTip() {
  // QTipLabel is a private class of Qt, so its window can be recognised only by class name among
  // the top-level widgets.
  if (!QToolTip::isVisible()) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits("QTipLabel")) return w;
  return nullptr;
}

}  // namespace

AnsiString ShownHint() { return QToolTip::isVisible() ? AnsiFromQString(QToolTip::text()) : AnsiString(); }

// Saves the form as a PNG with any visible hint drawn over it. The hint is a separate top-level
// window, so grabbing the form alone would miss it. Returns false without a form or peer, for an
// empty image, or when saving fails.
bool SaveImageWithHint(TWinControl* Form, const AnsiString& FileName) {
  if (!Form || !Form->Peer()) return false;
  // Lets pending layout and painting finish before the picture is taken.
  ProcessMessages();
  QWidget* peer = Form->Peer();
  QImage image = peer->grab().toImage();
  if (image.isNull()) return false;
  if (QWidget* tip = ShownTip()) {
    QPainter painter(&image);
    // The hint's place relative to the form: a tip at (130,90) over a form at (100,50) is drawn at
    // (30,40). Parts outside the form's image are cut off.
    const QPoint at = tip->mapToGlobal(QPoint(0, 0)) - peer->mapToGlobal(QPoint(0, 0));
    painter.drawImage(at, tip->grab().toImage());
  }
  // QString::fromStdString expects UTF-8, so the name is converted from code page 1250 first.
  return image.save(QString::fromStdString(Cp1250ToUtf8(FileName.str())), "PNG");
}

// Delivers the close event at once, so the form's close handling has run on return, unlike with
// QueueCloseWindow. Being a bare event rather than a call of QWidget::close(), it leaves any
// hiding to the peer's handling.
void CloseWindow(TCustomForm* Form) {
  if (!Form || !Form->Peer()) return;
  QCloseEvent e;
  QApplication::sendEvent(Form->Peer(), &e);
}

// Returns null when no widget of the application has the focus.
TWinControl* FocusedControl() {
  QWidget* w = QApplication::focusWidget();
  return w ? ControlOfWidget(w) : nullptr;
}

}  // namespace VclTest
