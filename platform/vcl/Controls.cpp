/*
 * Runs VCL-style controls on top of Qt widgets. A control gets a widget and a made-up window
 * handle when its window is created; two maps lead from handles and widgets back to controls. One
 * event filter turns the Qt events of registered widgets into Win32-style messages, which go
 * through WndProc, Dispatch and the typed handlers to DefaultHandler, and DefaultHandler hands the
 * Qt event back to the widget unless a handler stopped it. Bounds, alignment, focus, keyboard
 * navigation, dragging and painting are built on these messages. Handlers may destroy their own
 * control, so code that goes on after a call often checks an alive token first.
 */
#include "platform/vcl/Controls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/StdCtrls.h"

// ---------------------------------------------------------------------------
// Handles, peers and the widget map

namespace {

// Filled when a window is created and cleared when it is destroyed, so a handle kept too long
// finds nothing instead of a dead control. The map is a local static so that it exists on first
// use, whatever the order in which other statics are built.
std::unordered_map<HWND, TWinControl*>& HandleMap() {
  static std::unordered_map<HWND, TWinControl*> m;
  return m;
}

// Several widgets may lead to the same control: its peer and the inner widgets added with
// AttachPeerChild. An entry goes when its widget is destroyed or when the control gives its window
// up.
std::unordered_map<const QObject*, TWinControl*>& WidgetMap() {
  static std::unordered_map<const QObject*, TWinControl*> m;
  return m;
}

// Handles are running numbers and not addresses: the first window gets 0x10000, the next 0x10001.
// As the counter only goes up, a handle of a destroyed window does not come to mean a newer one.
std::uintptr_t g_nextHandle = 0x10000;

// The key is the class name in upper case; RegisterPeerClass and FindPeerClass both convert it, so
// "Button" and "BUTTON" are the same class.
std::unordered_map<std::string, TPeerClass>& PeerClasses() {
  static std::unordered_map<std::string, TPeerClass> m;
  return m;
}

// The state of the modifier keys and mouse buttons as the last input event
// reported them.
Qt::KeyboardModifiers g_modifiers = Qt::NoModifier;
// Refreshed by mouse and wheel events only, while key events refresh the modifiers as well.
// GetKeyState and the shift states given to handlers answer from these two variables, so they tell
// the state at the last event and not at the moment of the call.
Qt::MouseButtons g_buttons = Qt::NoButton;

// The widget that lost the focus last, for the "other window" of
// WM_SETFOCUS.
QPointer<QWidget> g_lastFocusLost;

// Capture: the control that gets the mouse messages.
HWND g_capture = nullptr;

// The native event being translated into a message; DefaultHandler passes
// it on to the widget's own handling.
struct TNativeContext {
  // The control the message is sent to first. For the wheel this can be the focused control while
  // the target below is the widget under the pointer.
  TWinControl* control;
  // Turns null when a handler deletes the widget, and ForwardNative then does nothing. It is null
  // from the start for focus messages sent late, whose widget has had its event already.
  QPointer<QObject> target;
  QEvent* event;
  UINT msg;
  // Set for key events: DefaultHandler then only marks the message as defaulted, and the
  // translating function decides later whether the widget gets the event, because the character
  // messages have a say in it too.
  bool deferForward;
  bool defaulted = false;
  bool forwarded = false;
};
// A stack, because a handler may run an event loop of its own or send messages that start another
// translation. The last entry is the innermost event and the only one DefaultHandler looks at.
std::vector<TNativeContext*> g_native;

// Calls the widget's event() directly, which bypasses the event filter; sending the event the
// usual way would translate it a second time. The flag keeps the widget from handling one event
// twice, and the cast to QObject is needed because QWidget declares event() protected.
void ForwardNative(TNativeContext& ctx) {
  if (ctx.forwarded) return;
  ctx.forwarded = true;
  if (ctx.target) static_cast<QObject*>(ctx.target.data())->event(ctx.event);
}

// Dispatches a message made from a native event; answers whether the
// message reached DefaultHandler.
bool DispatchNative(TWinControl* c, QObject* target, QEvent* e, TMessage& m, bool deferForward) {
  // The context lives in this stack frame and only a pointer to it is put on the stack, so it has
  // to be taken off again before the function returns.
  TNativeContext ctx{c, target, e, m.Msg, deferForward};
  g_native.push_back(&ctx);
  std::weak_ptr<int> alive = c->AliveToken();
  RunGuarded([&] { c->WndProc(m); });
  // RunGuarded catches what the handler throws, so this line is reached on that path too and no
  // pointer to the finished frame stays behind. The entry is searched for by its address instead
  // of trusting that it is still the last.
  g_native.erase(std::find(g_native.begin(), g_native.end(), &ctx));
  (void)alive;
  return ctx.defaulted;
}

class TPeerFilter;
TPeerFilter* g_filter = nullptr;
// Stays 0 until the first widget is registered, which asks Qt for a free event type. PostMessage
// needs a control with a peer, so the type is known before the first posted event is made.
int g_postedEventType = 0;

// Carries a posted message through Qt's event queue. The parameters are kept as plain values, so
// whatever an LPARAM points to must still exist when the event loop delivers the message.
class TPostedMessage : public QEvent {
 public:
  TPostedMessage(UINT msg, WPARAM w, LPARAM l)
      : QEvent(static_cast<QEvent::Type>(g_postedEventType)), Msg(msg), W(w), L(l) {}
  UINT Msg;
  WPARAM W;
  LPARAM L;
};

TShiftState ShiftFrom(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s;
  if (mods & Qt::ShiftModifier) s << ssShift;
  if (mods & Qt::ControlModifier) s << ssCtrl;
  if (mods & Qt::AltModifier) s << ssAlt;
  if (buttons & Qt::LeftButton) s << ssLeft;
  if (buttons & Qt::RightButton) s << ssRight;
  if (buttons & Qt::MiddleButton) s << ssMiddle;
  return s;
}

// Alt is left out because the Win32 mouse key state has no flag for it; handlers learn of Alt
// through the shift state.
WPARAM MouseKeys(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  WPARAM k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

// The virtual key of a Qt key.
Word VirtualKeyOf(const QKeyEvent* k) {
  int key = k->key();
  bool keypad = k->modifiers() & Qt::KeypadModifier;
  // The keypad comes first because Qt reports the same key for both blocks: Key_7 with the keypad
  // modifier becomes VK_NUMPAD7, without it the character '7'. Keypad keys not listed here, such
  // as Home with Num Lock off, fall through to the general table.
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>(VK_NUMPAD0 + (key - Qt::Key_0));
    switch (key) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Slash: return VK_DIVIDE;
      case Qt::Key_Period:
      // The decimal key of the keypad types a comma in some keyboard layouts, yet its virtual key
      // stays the same.
      case Qt::Key_Comma: return VK_DECIMAL;
      default: break;
    }
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<Word>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. Both give VK_TAB, and the direction is read from
    // the Shift state later.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Semicolon: return VK_OEM_1;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    case Qt::Key_Period: return VK_OEM_PERIOD;
    case Qt::Key_Slash: return VK_OEM_2;
    case Qt::Key_QuoteLeft: return VK_OEM_3;
    case Qt::Key_BracketLeft: return VK_OEM_4;
    case Qt::Key_Backslash: return VK_OEM_5;
    case Qt::Key_BracketRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: return VK_OEM_7;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    // 0 means there is no virtual key. A press then skips the key messages but can still type its
    // characters, and a release is left to the widget.
    default: return 0;
  }
}

// Builds the LParam of a key message in the Win32 layout: repeat count 1, scan code in bits 16 to
// 23, Alt in bit 29, previously down in bit 30, release in bit 31. Scan code 0x1E gives 0x001E0001
// for a first press and 0xC01E0001 for the release. The sum is unsigned because bit 31 would
// overflow an int.
int KeyDataOf(const QKeyEvent* k, bool release) {
  unsigned data = 1;
  data |= (k->nativeScanCode() & 0xFF) << 16;
  if (k->modifiers() & Qt::AltModifier) data |= 1u << 29;
  if (k->isAutoRepeat() || release) data |= 1u << 30;
  if (release) data |= 1u << 31;
  return static_cast<int>(data);
}

// The characters a key press types, as Win32 would deliver them in
// WM_CHAR: code page 1250 bytes; Ctrl+Enter gives a line feed.
std::string CharsOf(const QKeyEvent* k) {
  // Enter, Escape, Backspace and Tab are decided by the key and not by Qt's text, so each gives
  // exactly one fixed character whatever text the event carries.
  int key = k->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter)
    return std::string(1, (k->modifiers() & Qt::ControlModifier) ? '\n' : '\r');
  if (key == Qt::Key_Escape) return std::string(1, '\x1b');
  if (key == Qt::Key_Backspace) return std::string(1, '\b');
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return std::string(1, '\t');
  QString text = k->text();
  // Ctrl+C without a text comes out as 'C' - 'A' + 1 = 3. With Alt held as well, or for a key
  // other than a letter, nothing is typed.
  if (text.isEmpty()) {
    // Ctrl+letter types the control character, as on Windows.
    if ((k->modifiers() & Qt::ControlModifier) && !(k->modifiers() & Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z)
      return std::string(1, static_cast<char>(key - Qt::Key_A + 1));
    return std::string();
  }
  std::string out;
  for (QChar ch : text) {
    char16_t u = ch.unicode();
    // The Delete key carries 0x7F as its text in Qt, while Win32 sends no WM_CHAR for it, so it
    // must not type anything here.
    if (u == 0x7F) continue;
    out += AnsiFromQString(QString(ch)).str();
  }
  return out;
}


// Takes the point through the peer and the screen, as the widget may be an inner one with its own
// origin. With a peer at screen position (100, 100) and an inset of 2, the peer's point (5, 7) is
// (105, 107) on the screen and, less the client origin (102, 102), the client point (3, 5).
TPoint PeerToClient(TWinControl* c, QWidget* w, const QPoint& p) {
  QPoint q = (w == c->Peer() || !c->Peer()) ? p : w->mapTo(c->Peer(), p);
  TPoint origin = c->ClientOrigin();
  QPoint g = c->Peer() ? c->Peer()->mapToGlobal(q) : q;
  return TPoint(g.x() - origin.x, g.y() - origin.y);
}

}  // namespace

// Access to the private parts of TWinControl from the translation code.
struct TPeerAccess {
  // Returned by reference so that the mouse translation can set and clear the control that keeps
  // the mouse while a button is held.
  static TControl*& MouseControl(TWinControl* c) { return c->FMouseControl; }
  static bool Custom(TWinControl* c) { return c->CustomPainted(); }
  static void PaintHandler(TWinControl* c, TWMPaint& m) { c->PaintHandler(m); }
  // The window system has moved the window already, so only the fields follow. SetBounds would
  // push the same position back to the widget.
  static void TopLevelMoved(TWinControl* c, int x, int y) { c->FLeft = x; c->FTop = y; }
  // Stores a size the window system has set, without going through SetBounds. The comparison ends
  // the echo of a size the control gave its widget itself; a real change is announced with
  // WM_SIZE, which realigns the children and calls Resize.
  static void TopLevelResized(TWinControl* c, int w, int h) {
    if (c->FWidth == w && c->FHeight == h) return;
    c->FWidth = w;
    c->FHeight = h;
    c->Perform(WM_SIZE, 0, MAKELPARAM(w, h));
  }
};

namespace {

// Picks the graphic child under a point for mouse messages.
TControl* MouseTarget(TWinControl* c, const TPoint& client, bool down) {
  TControl*& grab = TPeerAccess::MouseControl(c);
  // Only the release of a button comes here with down false, so the release goes to the graphic
  // control that got the press, even when the pointer has left it by then.
  if (!down && grab) return grab;
  TControl* g = c->ControlAtPos(client, false, false);
  if (g && dynamic_cast<TWinControl*>(g)) g = nullptr;
  return g;
}

// Turns a Qt mouse event into one message and picks its receiver in this order: the control
// holding the capture, a graphic child under the pointer or holding the button, and last the
// window itself. Only the last way lets DefaultHandler pass the event on to the widget.
bool TranslateMouse(TWinControl* c, QWidget* w, QMouseEvent* me) {
  g_modifiers = me->modifiers();
  g_buttons = me->buttons();
  QPoint local = me->position().toPoint();
  TPoint client = PeerToClient(c, w, local);
  UINT msg = 0;
  bool down = false;
  switch (me->type()) {
    case QEvent::MouseButtonPress:
      down = true;
      msg = me->button() == Qt::RightButton ? WM_RBUTTONDOWN
            : me->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                : WM_LBUTTONDOWN;
      break;
    case QEvent::MouseButtonRelease:
      msg = me->button() == Qt::RightButton ? WM_RBUTTONUP : me->button() == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
      break;
    case QEvent::MouseButtonDblClick:
      down = true;
      msg = me->button() == Qt::RightButton ? WM_RBUTTONDBLCLK
            : me->button() == Qt::MiddleButton ? WM_MBUTTONDBLCLK
                                                : WM_LBUTTONDBLCLK;
      break;
    default:
      msg = WM_MOUSEMOVE;
      break;
  }
  // Win32 keeps the released button out of the key state of its up message.
  WPARAM keys = MouseKeys(me->modifiers(), me->buttons());

  // Capture set by SetCapture takes every mouse message.
  if (g_capture) {
    TWinControl* cap = ControlOfHandle(g_capture);
    // A capture held by the control under the pointer needs no rerouting and takes the ordinary
    // way below. A handle whose window is gone is ignored in the same way.
    if (cap && cap != c) {
      // The two controls have different client origins, so the point goes through screen
      // coordinates. It may come out negative when the pointer is left of or above the capturing
      // control.
      TPoint g = c->ClientToScreen(client);
      TPoint cp = cap->ScreenToClient(g);
      TMessage m(msg, keys, MAKELPARAM(cp.x, cp.y));
      RunGuarded([&] { cap->WndProc(m); });
      return true;
    }
  }

  // Graphic controls get the messages over them (and keep them while a
  // button is held).
  TControl* g = (w == c->Peer() || w == ClientWidget(c)) ? MouseTarget(c, client, down || msg == WM_MOUSEMOVE) : nullptr;
  TControl*& grab = TPeerAccess::MouseControl(c);
  // While a button is held the moves stay with the control that got the press; with no button down
  // they go to whatever lies under the pointer.
  if (msg == WM_MOUSEMOVE && grab && (g_buttons != Qt::NoButton)) g = grab;
  if (g) {
    if (down) grab = g;
    // Graphic controls expect coordinates of their own: a click at (50, 30) on a child placed at
    // (40, 20) arrives as (10, 10).
    TPoint gp(client.x - g->Left(), client.y - g->Top());
    TMessage m(msg, keys, MAKELPARAM(gp.x, gp.y));
    // The reference grab points into the control. If the handler destroys the control, writing
    // through it would touch freed memory, so the token is tested before the grab is cleared.
    std::weak_ptr<int> alive = c->AliveToken();
    RunGuarded([&] { g->WndProc(m); });
    if (!alive.expired() && (msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP) &&
        g_buttons == Qt::NoButton)
      grab = nullptr;
    me->accept();
    return true;
  }
  // A release that reached the window itself ends any grab, so that a later release is not sent to
  // a graphic control that got no press.
  if (!down && msg != WM_MOUSEMOVE) grab = nullptr;
  TMessage m(msg, keys, MAKELPARAM(client.x, client.y));
  DispatchNative(c, w, me, m, false);
  // Mouse messages go to the window under the pointer only.
  me->accept();
  return true;
}

// Sends the wheel to the focused control or the one under the pointer. From there DefaultHandler
// climbs the parents, and the Qt event goes to the widget under the pointer only when the topmost
// of them has left the message unhandled.
bool TranslateWheel(TWinControl* c, QWidget* w, QWheelEvent* we) {
  g_modifiers = we->modifiers();
  g_buttons = we->buttons();
  // As on Windows, the wheel goes to the window with the focus when it is
  // in the same top-level window as the pointer.
  TWinControl* target = c;
  QWidget* fw = QApplication::focusWidget();
  if (fw && fw->window() == w->window()) {
    // A window inside the focused one (a scroll box of a focused page) is
    // the nearer one and gets it first; up its parents it reaches the
    // focused window all the same.
    if (TWinControl* fc = ControlOfWidget(fw); fc && fc != c && !fc->ContainsControl(c)) target = fc;
  }
  int delta = we->angleDelta().y();
  // A turn that is only horizontal is delivered as a vertical one, so a tilted wheel scrolls as
  // well.
  if (delta == 0) delta = we->angleDelta().x();
  QPoint g = we->globalPosition().toPoint();
  TMessage m(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeys(we->modifiers(), we->buttons())), delta),
             MAKELPARAM(g.x(), g.y()));
  // The native event belongs to the widget under the pointer; it gets it
  // when nobody up the chain handled the message.
  TNativeContext ctx{target, w, we, WM_MOUSEWHEEL, false};
  g_native.push_back(&ctx);
  RunGuarded([&] { target->WndProc(m); });
  g_native.erase(std::find(g_native.begin(), g_native.end(), &ctx));
  we->accept();
  return true;
}

// Runs a key press through the Win32 sequence: CN_KEYDOWN for dialog keys, WM_KEYDOWN, then
// CN_CHAR and WM_CHAR for each character. The widget gets the Qt event only at the end, if neither
// the key nor its characters were consumed. After each message the control and the widget may be
// gone, which ends the function at once.
bool TranslateKeyPress(TWinControl* c, QWidget* w, QKeyEvent* ke) {
  g_modifiers = ke->modifiers();
  Word vk = VirtualKeyOf(ke);
  int keyData = KeyDataOf(ke, false);
  bool alt = ke->modifiers() & Qt::AltModifier;
  std::weak_ptr<int> alive = c->AliveToken();
  QPointer<QWidget> guard(w);

  // True from the start, so that a key without a virtual key, for which no key message is sent,
  // can still reach the widget by its characters.
  bool keyDefaulted = true;
  bool handledByCn = false;
  if (vk != 0) {
    TMessage cn(alt ? CN_SYSKEYDOWN : CN_KEYDOWN, vk, keyData);
    RunGuarded([&] { c->WndProc(cn); });
    if (alive.expired() || !guard) {
      ke->accept();
      return true;
    }
    // A nonzero result means the key was used for navigation or by a default or cancel button.
    // Neither WM_KEYDOWN nor any character follows then.
    handledByCn = cn.Result != 0;
    if (!handledByCn) {
      TMessage m(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, keyData);
      // The widget must not get the event yet: an edit widget would insert the character before
      // WM_CHAR had its chance to refuse it.
      keyDefaulted = DispatchNative(c, w, ke, m, true);
      if (alive.expired() || !guard) {
        ke->accept();
        return true;
      }
    }
  }
  if (handledByCn) {
    ke->accept();
    return true;
  }
  // The typed characters.
  std::string chars = CharsOf(ke);
  bool charsDefaulted = true;
  for (char ch : chars) {
    // The cast to Byte keeps characters above 127 positive: code 0xE1 arrives as 225 and not as a
    // negative number.
    TMessage cn(CN_CHAR, static_cast<Byte>(ch), keyData);
    RunGuarded([&] { c->WndProc(cn); });
    if (alive.expired() || !guard) {
      ke->accept();
      return true;
    }
    if (cn.Result != 0) {
      charsDefaulted = false;
      continue;
    }
    TMessage m(alt ? WM_SYSCHAR : WM_CHAR, static_cast<Byte>(ch), keyData);
    // One consumed character keeps the whole event from the widget. When OnKeyPress sets its key
    // to 0, WM_CHAR never reaches DefaultHandler, the answer is false, and the letter does not
    // appear.
    if (!DispatchNative(c, w, ke, m, true)) charsDefaulted = false;
    if (alive.expired() || !guard) {
      ke->accept();
      return true;
    }
  }
  // The widget's own handling: Tab never (the layer does the dialog
  // navigation itself); otherwise what the messages let through.
  int key = ke->key();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    ke->accept();
    return true;
  }
  if (keyDefaulted && (chars.empty() || charsDefaulted)) {
    static_cast<QObject*>(w)->event(ke);
    // As on Windows, a key the window does not use goes nowhere else.
    ke->accept();
    return true;
  }
  if (!keyDefaulted && charsDefaulted && !chars.empty()) {
    // The key itself was consumed but its characters were not: they are
    // typed as plain text.
    int k2 = Qt::Key_unknown;
    // Backspace and Return act through their key in Qt widgets and not through a text, so they
    // need a real key code; other characters are typed through the text alone.
    if (chars == "\b") k2 = Qt::Key_Backspace;
    if (chars == "\r") k2 = Qt::Key_Return;
    // The replacement event carries no modifiers, so the widget takes it as plain typing and not
    // as a shortcut.
    QKeyEvent typed(QEvent::KeyPress, k2, Qt::NoModifier, k2 == Qt::Key_unknown ? ke->text() : QString());
    static_cast<QObject*>(w)->event(&typed);
  }
  ke->accept();
  return true;
}

bool TranslateKeyRelease(TWinControl* c, QWidget* w, QKeyEvent* ke) {
  g_modifiers = ke->modifiers();
  Word vk = VirtualKeyOf(ke);
  // Returning false leaves the event to Qt's normal handling, as there is no message to make from
  // it.
  if (vk == 0) return false;
  bool alt = ke->modifiers() & Qt::AltModifier;
  TMessage m(alt ? WM_SYSKEYUP : WM_KEYUP, vk, KeyDataOf(ke, true));
  // The dispatch was told not to forward, so the widget gets the release here, and only when the
  // message reached DefaultHandler.
  if (DispatchNative(c, w, ke, m, true)) static_cast<QObject*>(w)->event(ke);
  ke->accept();
  return true;
}

// Activates the window a hidden window belongs to (its owner, else the main
// form) once the current event is handled, unless something else became
// the active window meanwhile.
void ActivateInsteadOf(QWidget* hidden) {
  // The check runs later from the event queue, when the window may have been deleted; the guarded
  // pointer then reads null and nothing is activated.
  QPointer<QWidget> gone(hidden);
  QMetaObject::invokeMethod(
      qApp,
      [gone] {
        if (!gone || gone->isVisible() || QApplication::activeWindow() != gone.data()) return;
        // The parent widget of a top-level window is the one its owner gave it in
        // CreateWindowHandle. A window without a visible owner falls back to the main form.
        QWidget* next = gone->parentWidget() ? gone->parentWidget()->window() : nullptr;
        if (!next || !next->isVisible()) {
          TCustomForm* main = Application ? Application->MainForm() : nullptr;
          next = main ? main->Peer() : nullptr;
        }
        if (!next || !next->isVisible()) return;
        next->activateWindow();
        QApplication::setActiveWindow(next);
      },
      Qt::QueuedConnection);
}

// A control's focus lost to a menu or another pop-up that opens: its
// message waits until the toolkit's code that opens the pop-up has
// returned, so that what the control does on leaving (a refusal box with
// its own loop) never runs inside it.
QPointer<QWidget> g_popupFocusLost;

void KillFocusAfterPopupOpened(TWinControl* c, QWidget* w) {
  // One such loss waits at a time. The queued code sends WM_KILLFOCUS only if this widget is still
  // the one recorded; TranslateFocus clears the record when the focus comes back or when it has
  // sent the message itself.
  g_popupFocusLost = w;
  std::weak_ptr<int> alive = c->AliveToken();
  QPointer<QWidget> widget = w;
  QMetaObject::invokeMethod(
      qApp,
      [c, alive, widget] {
        // Back in the control before the message went: it never left.
        if (!widget || alive.expired() || g_popupFocusLost.data() != widget.data()) return;
        g_popupFocusLost = nullptr;
        QWidget* now = QApplication::focusWidget();
        // While a menu is open Qt may still name the same widget as focused. That would tell the
        // control it lost the focus to itself, so the other window is given as none.
        TMessage m(WM_KILLFOCUS, reinterpret_cast<WPARAM>(now && now != widget ? HandleOfWidget(now) : nullptr), 0);
        QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
        // No target is given because the widget got its own focus event when the pop-up opened;
        // forwarding this one would make it lose the focus twice.
        DispatchNative(c, nullptr, &out, m, false);
      },
      Qt::QueuedConnection);
}

// Turns Qt's focus changes into WM_KILLFOCUS and WM_SETFOCUS for whole controls. A move between
// two widgets of one control sends no message, and a loss to a pop-up is sent later, or not at all
// if the focus returns first.
bool TranslateFocus(TWinControl* c, QWidget* w, QFocusEvent* fe) {
  if (fe->type() == QEvent::FocusOut) {
    g_lastFocusLost = w;
    QWidget* now = QApplication::focusWidget();
    // The focus went from one widget of the control to another, for example from a frame to the
    // edit field in it. To the control nothing has changed, so only the widget hears of it.
    if (now && ControlOfWidget(now) == c && now != w) {
      static_cast<QObject*>(w)->event(fe);
      return true;
    }
    if (fe->reason() == Qt::PopupFocusReason) {
      static_cast<QObject*>(w)->event(fe);
      KillFocusAfterPopupOpened(c, w);
      return true;
    }
    TMessage m(WM_KILLFOCUS, reinterpret_cast<WPARAM>(now ? HandleOfWidget(now) : nullptr), 0);
    DispatchNative(c, w, fe, m, false);
    return true;
  }
  QWidget* before = g_lastFocusLost.data();
  // Used once: a focus that arrives later with no loss before it must not name an old widget as
  // the other window.
  g_lastFocusLost = nullptr;
  if (g_popupFocusLost && g_popupFocusLost.data() == w) {
    // The pop-up closed before the control heard it lost the focus.
    g_popupFocusLost = nullptr;
    static_cast<QObject*>(w)->event(fe);
    return true;
  }
  if (g_popupFocusLost) {
    // Another control takes the focus before the one the pop-up took it
    // from heard of it: that one first.
    QPointer<QWidget> lost = g_popupFocusLost;
    // Cleared before the message goes out, so the queued call finds nothing left to send and the
    // control hears of its loss once.
    g_popupFocusLost = nullptr;
    if (TWinControl* lostControl = ControlOfWidget(lost.data())) {
      TMessage kill(WM_KILLFOCUS, reinterpret_cast<WPARAM>(HandleOfWidget(w)), 0);
      QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
      DispatchNative(lostControl, nullptr, &out, kill, false);
    }
  }
  // The counterpart of the test on leaving: the focus came from another widget of the same
  // control, so there is no WM_SETFOCUS.
  if (before && before != w && ControlOfWidget(before) == c) {
    static_cast<QObject*>(w)->event(fe);
    return true;
  }
  TMessage m(WM_SETFOCUS, reinterpret_cast<WPARAM>(before ? HandleOfWidget(before) : nullptr), 0);
  DispatchNative(c, w, fe, m, false);
  return true;
}

// The area the paint event of a window's own widget asks for, in the
// widget's coordinates, while that event is handled: the window's paint
// clips to it, so a control may skip what lies outside.
struct TPaintArea {
  const QWidget* Widget = nullptr;
  QRect Rect;
};
TPaintArea g_paintArea;

bool TranslatePaint(TWinControl* c, QWidget* w, QPaintEvent* pe) {
  // Inner widgets added to a control paint themselves; only the window's own widget has a
  // WM_PAINT.
  if (w != c->Peer() && w != ClientWidget(c)) return false;
  TMessage m(WM_PAINT, 0, 0);
  // A handler may repaint another window at once, which paints inside this paint. The outer area
  // is put back by the destructor, so the rest of the outer paint clips to its own area again.
  const TPaintArea outer = g_paintArea;
  g_paintArea = TPaintArea{w, pe->region().boundingRect()};
  struct TRestore {
    TPaintArea value;
    ~TRestore() { g_paintArea = value; }
  } restore{outer};
  DispatchNative(c, w, pe, m, false);
  return true;
}

// Whether the control shows its hint: by its own ShowHint or, while its
// ParentShowHint holds, by its parent's, as the VCL hands ShowHint down; and
// only while the application shows hints at all.
bool ShowsHint(const TControl* c) {
  if (Application && !Application->ShowHint) return false;
  for (; c; c = c->Parent()) {
    if (c->ShowHint) return true;
    if (!c->ParentShowHint) return false;
  }
  return false;
}

// The hint's short part: the text before a "|" (the part after it is the
// status bar's).
AnsiString ShortHint(const AnsiString& hint) {
  // "Save|Saves the file" gives "Save", a hint without a bar is shown whole, and "|Saves the file"
  // gives an empty text, which shows no tooltip.
  const std::string& text = hint.str();
  const std::size_t bar = text.find('|');
  return bar == std::string::npos ? hint : AnsiString(text.substr(0, bar));
}

// The pointer resting over a control: the control (or the graphic control
// under the pointer inside it) that has a hint and shows it gets it as a
// tooltip, which goes when the pointer leaves that control. A control
// without one shows nothing (its parent's hint is not its own) and leaves a
// tip it shows by itself (a tree's cut-off text) alone.
bool TranslateHint(TWinControl* c, QWidget* w, QHelpEvent* he) {
  TControl* target = c;
  QRect area = w->rect();
  const TPoint client = PeerToClient(c, w, he->pos());
  // Disabled graphic controls are allowed here, so a greyed-out button can still show its hint.
  if (TControl* g = c->ControlAtPos(client, true, false)) {
    target = g;
    const TPoint corner = c->ClientToScreen(TPoint(g->Left(), g->Top()));
    // The rectangle is in the widget's coordinates, as QToolTip expects; the tip goes when the
    // pointer leaves it. For a graphic control it covers only that control, not the whole window.
    area = QRect(w->mapFromGlobal(QPoint(corner.x, corner.y)), QSize(g->Width(), g->Height()));
  }
  he->accept();
  // Remembers the text last shown from here. A visible tip with another text belongs to the widget
  // and is not hidden.
  static QString shownHint;
  const AnsiString text = ShowsHint(target) ? ShortHint(target->Hint) : AnsiString();
  if (text.IsEmpty()) {
    // Another control's hint still up goes, as the pointer left it.
    if (QToolTip::isVisible() && QToolTip::text() == shownHint) {
      QToolTip::hideText();
      // At once, not a moment later as the toolkit hides its tips.
      for (QWidget* tip : QApplication::topLevelWidgets())
        if (tip->isVisible() && tip->inherits("QTipLabel")) tip->hide();
    }
    return true;
  }
  shownHint = QStringFromAnsi(text);
  QToolTip::showText(he->globalPos(), shownHint, w, area);
  return true;
}

bool TranslateContextMenu(TWinControl* c, QWidget* w, QContextMenuEvent* ce) {
  QPoint g = ce->globalPos();
  // Win32 gives (-1, -1) as the position when the menu was asked for with the keyboard;
  // WMContextMenu tests for this pair.
  LPARAM pos = ce->reason() == QContextMenuEvent::Keyboard ? MAKELPARAM(-1, -1) : MAKELPARAM(g.x(), g.y());
  TMessage m(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c->HandleAllocated() ? c->Handle() : nullptr), pos);
  TNativeContext ctx{c, w, ce, WM_CONTEXTMENU, false};
  g_native.push_back(&ctx);
  RunGuarded([&] { c->WndProc(m); });
  g_native.erase(std::find(g_native.begin(), g_native.end(), &ctx));
  ce->accept();
  return true;
}

// The one filter shared by the registered widgets, which finds the control of the widget and calls
// the matching translation. An answer of true stops Qt's delivery: the widget then sees the event
// only if a translation or DefaultHandler passes it on.
class TPeerFilter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto it = WidgetMap().find(o);
    if (it == WidgetMap().end()) return false;
    TWinControl* c = it->second;
    QWidget* w = static_cast<QWidget*>(o);
    if (e->type() == g_postedEventType) {
      auto* pm = static_cast<TPostedMessage*>(e);
      TMessage m(pm->Msg, pm->W, pm->L);
      RunGuarded([&] {
        // Posted keys go through the dialog-key step as typed ones do.
        UINT cn = pm->Msg == WM_KEYDOWN      ? CN_KEYDOWN
                  : pm->Msg == WM_SYSKEYDOWN ? CN_SYSKEYDOWN
                  : pm->Msg == WM_CHAR       ? CN_CHAR
                                             : 0;
        // A nonzero answer means the key was taken as a dialog key. No characters are made from a
        // posted key press, so a caller that wants text has to post WM_CHAR.
        if (cn && c->Perform(cn, pm->W, pm->L) != 0) return;
        c->WndProc(m);
      });
      return true;
    }
    switch (e->type()) {
      case QEvent::KeyPress:
        return TranslateKeyPress(c, w, static_cast<QKeyEvent*>(e));
      case QEvent::KeyRelease:
        return TranslateKeyRelease(c, w, static_cast<QKeyEvent*>(e));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return TranslateMouse(c, w, static_cast<QMouseEvent*>(e));
      case QEvent::Wheel:
        return TranslateWheel(c, w, static_cast<QWheelEvent*>(e));
      case QEvent::ContextMenu:
        return TranslateContextMenu(c, w, static_cast<QContextMenuEvent*>(e));
      case QEvent::ToolTip:
        return TranslateHint(c, w, static_cast<QHelpEvent*>(e));
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        return TranslateFocus(c, w, static_cast<QFocusEvent*>(e));
      case QEvent::Paint:
        return TranslatePaint(c, w, static_cast<QPaintEvent*>(e));
      case QEvent::Enter:
        // Only the control's own widget counts. Inner widgets report entering too, and the control
        // would otherwise get the message for each of them.
        if (w == c->Peer()) RunGuarded([&] { c->Perform(CM_MOUSEENTER, 0, 0); });
        return false;
      case QEvent::Leave:
        if (w == c->Peer()) RunGuarded([&] { c->Perform(CM_MOUSELEAVE, 0, 0); });
        return false;
      case QEvent::Move:
        // The place of a child window is decided by its control, so only a top-level window, which
        // the user can move, reports its position back.
        if (w == c->Peer() && w->isWindow()) TPeerAccess::TopLevelMoved(c, w->geometry().x(), w->geometry().y());
        return false;
      case QEvent::Resize:
        if (w == c->Peer() && (w->isWindow() || MDIFrameOf(w)))
          RunGuarded([&] { TPeerAccess::TopLevelResized(c, w->width(), w->height()); });
        return false;
      case QEvent::Close:
        if (w == c->Peer() && (w->isWindow() || MDIFrameOf(w))) {
          // The Qt event is refused and replaced by WM_CLOSE, so Qt does not hide the window by
          // itself and the control decides what closing means.
          e->ignore();
          RunGuarded([&] { c->Perform(WM_CLOSE, 0, 0); });
          return true;
        }
        return false;
      case QEvent::WindowActivate:
        if (w == c->Peer() && w->isWindow() && !w->isVisible()) {
          // The window system's word of the activation of a window already
          // gone from the screen came late: the window is not activated,
          // the one it belongs to is.
          ActivateInsteadOf(w);
          return false;
        }
        [[fallthrough]];
      case QEvent::WindowDeactivate:
        if (w == c->Peer() && w->isWindow())
          RunGuarded([&] { c->Perform(WM_ACTIVATE, e->type() == QEvent::WindowActivate ? 1 : 0, 0); });
        return false;
      default:
        return false;
    }
  }
};

// Makes a widget's events count as the control's. The filter and the event type are made with the
// first widget. When Qt deletes the widget its entry goes too; the pointer is used there only as a
// key and not followed.
void RegisterWidget(QWidget* w, TWinControl* c) {
  if (!g_filter) {
    g_filter = new TPeerFilter;
    g_postedEventType = QEvent::registerEventType();
  }
  WidgetMap()[w] = c;
  w->installEventFilter(g_filter);
  QObject::connect(w, &QObject::destroyed, [w](QObject*) { WidgetMap().erase(w); });
}

}  // namespace

// ---------------------------------------------------------------------------
// Bridge functions

QWidget* PeerWidget(const TWinControl* control) { return control ? control->Peer() : nullptr; }

// The widget that holds the child windows and is painted as the client area. It is the peer
// itself, which is why children are shifted by the non-client inset when they are placed.
QWidget* ClientWidget(const TWinControl* control) {
  if (!control || !control->Peer()) return nullptr;
  return control->Peer();
}

// Walks up the parent widgets, so an unregistered widget deep inside a control, such as the
// viewport of a scroll area, is still found to belong to it.
TWinControl* ControlOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    auto it = WidgetMap().find(w);
    if (it != WidgetMap().end()) return it->second;
  }
  return nullptr;
}

HWND HandleOfWidget(const QWidget* widget) {
  TWinControl* c = ControlOfWidget(widget);
  // Handle() would create a missing window; the test keeps a mere question from doing that.
  return c && c->HandleAllocated() ? c->Handle() : nullptr;
}

TWinControl* ControlOfHandle(HWND wnd) {
  if (!wnd) return nullptr;
  auto it = HandleMap().find(wnd);
  return it == HandleMap().end() ? nullptr : it->second;
}

void RegisterPeerClass(const AnsiString& className, const TPeerClass& cls) {
  PeerClasses()[AnsiUpperCase(className).str()] = cls;
}

// The pointer stays valid while more classes are registered, because an unordered_map does not
// move its elements. Controls rely on this, as they keep it for the life of their window.
const TPeerClass* FindPeerClass(const AnsiString& className) {
  RegisterStandardPeerClasses();
  auto it = PeerClasses().find(AnsiUpperCase(className).str());
  return it == PeerClasses().end() ? nullptr : &it->second;
}

void AttachPeerChild(TWinControl* control, QWidget* child) {
  if (!control || !child) return;
  RegisterWidget(child, control);
}

// Qt does not support exceptions passing through its event delivery, so each entry from Qt into
// control code goes through here. Without an Application the exception is dropped.
void RunGuarded(const std::function<void()>& code) {
  try {
    code();
  } catch (...) {
    if (Application) Application->HandleException(nullptr);
  }
}

// Posting a message: a queued event for the window's peer.
BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c || !c->Peer()) return FALSE;
  // The queue owns the event and deletes it after delivery. Messages still waiting when the window
  // is destroyed are lost with its widget, also when the control then makes a new window.
  QCoreApplication::postEvent(c->Peer(), new TPostedMessage(msg, wParam, lParam));
  return TRUE;
}

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c) return 0;
  // Runs the handlers before it returns, unlike PostMessage, and works for a control whether or
  // not the message has a native event behind it.
  return c->Perform(msg, wParam, lParam);
}

TShiftState KeyboardStateToShiftState() { return ShiftFrom(g_modifiers, g_buttons); }

TShiftState KeyDataToShiftState(int KeyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s << ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s << ssCtrl;
  // Alt comes from bit 29 of the message itself; Shift and Ctrl are not in the key data and come
  // from the last input event.
  if (KeyData & (1 << 29)) s << ssAlt;
  return s;
}

// Callers test for a value below zero, as with Win32. The left and right variants of a key give
// the same answer, and keys other than the modifiers and mouse buttons are reported as up.
SHORT GetKeyState(int virtKey) {
  bool down = false;
  switch (virtKey) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: down = g_modifiers & Qt::ShiftModifier; break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: down = g_modifiers & Qt::ControlModifier; break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: down = g_modifiers & Qt::AltModifier; break;
    case VK_LBUTTON: down = g_buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = g_buttons & Qt::RightButton; break;
    case VK_MBUTTON: down = g_buttons & Qt::MiddleButton; break;
    default: break;
  }
  return down ? KEY_DOWN_MASK : 0;
}

SHORT GetAsyncKeyState(int virtKey) { return GetKeyState(virtKey); }

// A captured window that no longer exists counts as no capture.
HWND GetCapture() { return ControlOfHandle(g_capture) ? g_capture : nullptr; }

HWND SetCapture(HWND wnd) {
  HWND old = GetCapture();
  // Stored before the old holder is told, so a handler of WM_CAPTURECHANGED that asks for the
  // capture already sees the new holder.
  g_capture = wnd;
  if (old && old != wnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(wnd));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = GetCapture();
  // Cleared before the message for the same reason, and so that a handler that releases again
  // finds nothing and sends no second message.
  g_capture = nullptr;
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

// ---------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
    MinWidth = s->MinWidth;
    MinHeight = s->MinHeight;
    MaxWidth = s->MaxWidth;
    MaxHeight = s->MaxHeight;
    return;
  }
  TPersistent::Assign(Source);
}

// Zero or less means no limit. The minimum is applied last and wins over a smaller maximum: with
// maximum 100 and minimum 150, a width of 120 becomes 100 and then 150.
void TSizeConstraints::Apply(int& w, int& h) const {
  if (MaxWidth > 0 && w > MaxWidth) w = MaxWidth;
  if (MaxHeight > 0 && h > MaxHeight) h = MaxHeight;
  if (MinWidth > 0 && w < MinWidth) w = MinWidth;
  if (MinHeight > 0 && h < MinHeight) h = MinHeight;
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()), FConstraints(std::make_unique<TSizeConstraints>()) {
  ControlStyle << csCaptureMouse << csClickEvents << csSetCaption << csDoubleClicks;
  FFont->PixelsPerInch = Screen ? Screen->PixelsPerInch() : 96;
  // A font changed by the program stops following the parent's. A font copied from the parent
  // fires this as well, so CMParentFontChanged raises the flag around the copy.
  FFont->OnChange = [this](TObject*) {
    if (FFontChanging) return;
    FParentFont = false;
    FontChanged();
  };
}

TControl::~TControl() {
  *FAlive = 1;
  // From here the weak tokens held by running handlers report the control as gone. This happens
  // before it leaves its parent, so code reacting to the removal already sees it as dead.
  FAlive.reset();
  if (FParent) FParent->RemoveControl(this);
}

// A caption that still equals the name follows it: renaming Button1 with the caption "Button1"
// changes both, while a caption "Save" stays. It is worked out before the rename, since afterwards
// the two no longer match, and not while loading, when the caption is read on its own.
void TControl::SetName(const AnsiString& NewName) {
  bool follow = ControlStyle.Contains(csSetCaption) && !IsLoading() && Name() == GetText() &&
                !(Owner() && Owner()->IsLoading());
  TComponent::SetName(NewName);
  if (follow) SetText(NewName);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // The control leaves its old parent first: InsertControl does not look at a former parent and
  // would leave the control in two lists.
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

// Writes the fields only, with no constraints, messages, repainting or alignment.
void TControl::UpdateBoundsRect(const TRect& r) {
  FLeft = r.left;
  FTop = r.top;
  FWidth = r.Width();
  FHeight = r.Height();
}

// Puts the wanted bounds through automatic sizing, then the constraints, then CanResize, and
// stores them only if something changed. The constraints come after the automatic size, so a limit
// holds for that too.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  if (FAutoSize && !IsLoading()) {
    int w = AWidth, h = AHeight;
    if (CanAutoSize(w, h)) {
      AWidth = w;
      AHeight = h;
    }
  }
  FConstraints->Apply(AWidth, AHeight);
  // A refused size keeps the old width and height, but a new position is still taken.
  if ((AWidth != FWidth || AHeight != FHeight) && !CanResize(AWidth, AHeight)) {
    AWidth = FWidth;
    AHeight = FHeight;
  }
  bool moved = ALeft != FLeft || ATop != FTop;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  if (!moved && !sized) return;
  // The parent is repainted before the fields change and the control after, so both the place it
  // leaves and the one it takes are drawn anew.
  if (FParent && !FParent->IsLoading()) FParent->Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  if (sized) Perform(WM_SIZE, 0, MAKELPARAM(FWidth, FHeight));
  // A moved control that is aligned is put back to its side by the parent, and a new size may
  // shift its neighbours. A plain move of an unaligned control needs no alignment.
  if (FAlign != alNone || sized) {
    RequestAlign();
  } else if (auto* scrolling = dynamic_cast<TScrollingWinControl*>(FParent);
             scrolling && !scrolling->IsLoading() && !scrolling->IsDestroying()) {
    // A control moved in a scrolling control changes what its bars reach.
    scrolling->UpdateScrollBars();
  }
}

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
  bool r = true;
  // The handler gets the size by reference and may change it as well as refuse it.
  if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, r);
  return r;
}

bool TControl::CanAutoSize(int&, int&) { return false; }

void TControl::AdjustSize() {
  if (!FAutoSize || IsLoading()) return;
  // Passing the present bounds again is enough, as SetBounds asks CanAutoSize for the size and
  // ignores an unchanged result.
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  if (v) AdjustSize();
}

TRect TControl::ClientRect() { return TRect(0, 0, FWidth, FHeight); }

// The difference between the outer and the client width is kept: with 200 outside and 196 inside,
// a client width of 100 gives an outer width of 104.
void TControl::SetClientWidth(int v) { SetWidth(FWidth - ClientWidth() + v); }
void TControl::SetClientHeight(int v) { SetHeight(FHeight - ClientHeight() + v); }

void TControl::SetClientSize(int w, int h) {
  SetBounds(FLeft, FTop, FWidth - ClientWidth() + w, FHeight - ClientHeight() + h);
}

// A control without a window adds its position to the client origin of its parent; the sum ends at
// the first windowed control that knows its place on the screen.
TPoint TControl::ClientOrigin() {
  if (!FParent) return TPoint(FLeft, FTop);
  TPoint p = FParent->ClientOrigin();
  return TPoint(p.x + FLeft, p.y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& p) {
  TPoint o = ClientOrigin();
  return TPoint(p.x + o.x, p.y + o.y);
}

TPoint TControl::ScreenToClient(const TPoint& p) {
  TPoint o = ClientOrigin();
  return TPoint(p.x - o.x, p.y - o.y);
}

void TControl::SetAlign(TAlign v) {
  if (FAlign == v) return;
  FAlign = v;
  RequestAlign();
}

void TControl::RequestAlign() {
  if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool v) {
  if (FVisible == v) return;
  VisibleChanging();
  FVisible = v;
  Perform(CM_VISIBLECHANGED, v, 0);
  // Hidden controls take no part in the alignment, so the others fill the space or give it back.
  RequestAlign();
}

void TControl::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor v) {
  if (FColor == v) return;
  FColor = v;
  // A colour set directly ends following the parent's. CMParentColorChanged writes the field
  // itself to avoid this.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool v) {
  if (FParentColor == v) return;
  FParentColor = v;
  // Turning it on takes the parent's colour at once; turning it off keeps the present one.
  if (v && FParent) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool v) {
  if (FParentFont == v) return;
  FParentFont = v;
  if (v && FParent) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChanged() { Perform(CM_FONTCHANGED, 0, 0); }

void TControl::SetText(const AnsiString& v) {
  if (GetText() == v) return;
  // The text goes out as a message so that a control can intercept it in WndProc; DefaultHandler
  // stores it. CM_TEXTCHANGED follows once it is stored.
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(v.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

AnsiString TControl::GetText() const { return FText; }

void TControl::SetTextInternal(const AnsiString& v) { FText = v; }

void TControl::SetCursor(TCursor v) {
  if (FCursor == v) return;
  FCursor = v;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* v) {
  if (FPopupMenu == v) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = v;
  // The menu tells this control when it is freed, and Notification then clears the pointer, so a
  // menu may be deleted before the controls that use it.
  if (v) v->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::Loaded() {
  TComponent::Loaded();
  if (FParent) {
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
  }
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m(Msg, WParam, LParam);
  WndProc(m);
  return m.Result;
}

// Handles a drag before ordinary dispatch. A pending drag starts once the pointer has gone far
// enough; a running one consumes the moves and button releases of the control it began on and
// turns them into drag calls on the control under the pointer.
void TControl::WndProc(TMessage& Message) {
  // A drag waits for the pointer to move beyond the threshold.
  if (FDragPending) {
    if (Message.Msg == WM_MOUSEMOVE) {
      // The start was stored in screen coordinates, so the point is converted before it is
      // compared. With a threshold of 5 and a start at x 100, nothing happens at 104 and the drag
      // begins at 105. The same move is then handled below as the first of the drag.
      TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
      TPoint screen = ClientToScreen(p);
      if (std::abs(screen.x - FDragStart.x) >= FDragThreshold || std::abs(screen.y - FDragStart.y) >= FDragThreshold)
        BeginDrag(true);
    } else if (Message.Msg == WM_LBUTTONUP) {
      // The button went up before the threshold was reached, so it is an ordinary click and the
      // message goes on.
      FDragPending = false;
    }
  }
  // Dragging follows the mouse of the control it started on.
  if (FDragging) {
    // A drag started with either button ends when that button goes up.
    const bool up = Message.Msg == WM_LBUTTONUP || Message.Msg == WM_RBUTTONUP;
    if (Message.Msg == WM_MOUSEMOVE || up) {
      TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
      TPoint screen = ClientToScreen(p);
      TWinControl* target = FindVCLWindow(screen);
      TControl* over = target;
      if (target) {
        TPoint tp = target->ScreenToClient(screen);
        // The widget lookup finds only windows; a graphic control at that point is the more exact
        // target.
        if (TControl* g = target->ControlAtPos(tp, false, false)) over = g;
      }
      TPoint tp = over ? over->ScreenToClient(screen) : TPoint();
      bool accept = false;
      // Asked on each move and once more at the release. The answer at the release decides whether
      // there is a drop.
      if (over) over->DragOver(this, tp.x, tp.y, dsDragMove, accept);
      if (up) {
        // Ended before the drop handlers run: one that opens a box or calls EndDrag must not find
        // the drag still going on.
        FDragging = false;
        if (over && accept) over->DragDrop(this, tp.x, tp.y);
        // A null target tells OnEndDrag that nothing accepted the drop.
        DoEndDrag(over && accept ? over : nullptr, tp.x, tp.y);
        if (Screen) Screen->SetCursor(crDefault);
      } else if (Screen) {
        Screen->SetCursor(accept ? DragCursor : crNoDrop);
      }
      // The message goes no further, so there is neither OnMouseMove nor a click during a drag.
      return;
    }
  }
  Dispatch(&Message);
}

// The typed message structures lie over the same memory as TMessage, so a result a handler writes
// comes back to the caller of Perform.
void TControl::Dispatch(void* Message) {
  TMessage& m = *static_cast<TMessage*>(Message);
  switch (m.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(reinterpret_cast<TWMMouse&>(m)); break;
    case WM_LBUTTONUP: WMLButtonUp(reinterpret_cast<TWMMouse&>(m)); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(reinterpret_cast<TWMMouse&>(m)); break;
    case WM_RBUTTONDOWN: WMRButtonDown(reinterpret_cast<TWMMouse&>(m)); break;
    case WM_RBUTTONUP: WMRButtonUp(reinterpret_cast<TWMMouse&>(m)); break;
    case WM_MOUSEMOVE: WMMouseMove(reinterpret_cast<TWMMouse&>(m)); break;
    case WM_CONTEXTMENU: WMContextMenu(reinterpret_cast<TWMContextMenu&>(m)); break;
    case CM_TEXTCHANGED: CMTextChanged(m); break;
    case CM_COLORCHANGED: CMColorChanged(m); break;
    case CM_FONTCHANGED: CMFontChanged(m); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(m); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(m); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); break;
    default: DefaultHandler(Message); break;
  }
}

void TControl::DefaultHandler(void* Message) {
  TMessage& m = *static_cast<TMessage*>(Message);
  switch (m.Msg) {
    case WM_SETTEXT:
      SetTextInternal(m.LParam ? AnsiString(reinterpret_cast<const char*>(m.LParam)) : AnsiString());
      m.Result = TRUE;
      break;
    case WM_GETTEXTLENGTH:
      m.Result = GetText().Length();
      break;
    case WM_GETTEXT: {
      AnsiString t = GetText();
      int n = static_cast<int>(m.WParam);
      if (n > 0 && m.LParam) {
        // The buffer size counts the closing zero: with 5 bytes and the text "Hello", "Hell" is
        // copied, the zero follows, and the result is 4. A size of 0 writes nothing.
        int c = std::min(n - 1, t.Length());
        std::copy(t.c_str(), t.c_str() + c, reinterpret_cast<char*>(m.LParam));
        reinterpret_cast<char*>(m.LParam)[c] = 0;
        m.Result = c;
      }
      break;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Both messages climb from control to parent until one handles them.
      if (FParent) m.Result = FParent->Perform(m.Msg, m.WParam, m.LParam);
      break;
    default:
      break;
  }
}

void TControl::MouseMessage(TWMMouse& Message, TMouseButton Button, bool down, bool dbl) {
  TShiftState s = KeyboardStateToShiftState();
  if (dbl) s << ssDouble;
  if (down) {
    // Marks the start of a click, which WMLButtonUp completes. A double click comes through here
    // as well, so its second release makes a click of its own.
    if (ControlStyle.Contains(csClickEvents) && Button == mbLeft) ControlState << csClicked;
    if (Button == mbLeft) ControlState << csLButtonDown;
    MouseDown(Button, s, Message.XPos(), Message.YPos());
  } else {
    MouseUp(Button, s, Message.XPos(), Message.YPos());
  }
}

void TControl::WMLButtonDown(TWMMouse& Message) {
  // The order is the same in these mouse handlers: the widget handles the event first, then the
  // control's own events run. Either may destroy the control, so the token is tested before a
  // member is used again.
  std::weak_ptr<int> alive = FAlive;
  DefaultHandler(&Message);
  if (alive.expired()) return;
  // Only arms the drag: it begins once the pointer moves past the threshold, so a plain click
  // still works on a draggable control.
  if (DragMode == dmAutomatic) BeginDrag(false);
  MouseMessage(Message, mbLeft, true, false);
}

void TControl::WMLButtonUp(TWMMouse& Message) {
  std::weak_ptr<int> alive = FAlive;
  DefaultHandler(&Message);
  if (alive.expired()) return;
  ControlState >> csLButtonDown;
  bool clicked = ControlState.Contains(csClicked);
  // Cleared before Click, so a click handler that runs its own event loop does not leave a
  // half-finished click behind.
  ControlState >> csClicked;
  // A release outside the control cancels the click. OnClick comes before OnMouseUp.
  if (clicked && ClientRect().Contains(Message.Pos())) {
    Click();
    if (alive.expired()) return;
  }
  MouseMessage(Message, mbLeft, false, false);
}

void TControl::WMLButtonDblClk(TWMMouse& Message) {
  std::weak_ptr<int> alive = FAlive;
  DefaultHandler(&Message);
  if (alive.expired()) return;
  if (ControlStyle.Contains(csDoubleClicks)) {
    DblClick();
    if (alive.expired()) return;
  }
  MouseMessage(Message, mbLeft, true, true);
}

void TControl::WMRButtonDown(TWMMouse& Message) {
  std::weak_ptr<int> alive = FAlive;
  DefaultHandler(&Message);
  if (alive.expired()) return;
  MouseMessage(Message, mbRight, true, false);
}

void TControl::WMRButtonUp(TWMMouse& Message) {
  std::weak_ptr<int> alive = FAlive;
  DefaultHandler(&Message);
  if (alive.expired()) return;
  MouseMessage(Message, mbRight, false, false);
}

void TControl::WMMouseMove(TWMMouse& Message) {
  std::weak_ptr<int> alive = FAlive;
  DefaultHandler(&Message);
  if (alive.expired()) return;
  if (FDragging) return;
  MouseMove(KeyboardStateToShiftState(), Message.XPos(), Message.YPos());
}

// Offers the request to OnContextPopup first, then opens the control's own menu, and otherwise
// lets DefaultHandler pass it to the parent. A result of 1 stops the climb.
void TControl::WMContextMenu(TWMContextMenu& Message) {
  if (Message.Result != 0) return;
  TPoint screen(Message.XPos(), Message.YPos());
  bool keyboard = screen.x == -1 && screen.y == -1;
  TPoint local = keyboard ? TPoint(-1, -1) : ScreenToClient(screen);
  bool handled = false;
  DoContextPopup(local, handled);
  if (handled) {
    Message.Result = 1;
    return;
  }
  if (FPopupMenu && FPopupMenu->AutoPopup) {
    // There is no pointer position for a request from the keyboard, so the menu opens at the
    // control's top left corner.
    if (keyboard) screen = ClientToScreen(TPoint(0, 0));
    FPopupMenu->PopupComponent = this;
    FPopupMenu->Popup(screen.x, screen.y);
    Message.Result = 1;
    return;
  }
  DefaultHandler(&Message);
}

void TControl::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

void TControl::CMTextChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMParentColorChanged(TMessage&) {
  if (FParentColor && FParent) {
    // Writes the field and not the property, as SetColor would turn ParentColor off. It is set to
    // true again below because a handler of CM_COLORCHANGED may have set a colour itself.
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED, 0, 0);
    FParentColor = true;
  }
}

void TControl::CMParentFontChanged(TMessage&) {
  if (FParentFont && FParent) {
    // Copying fires the font's OnChange, which would end following the parent. The flag silences
    // it, and the change is then announced once by hand.
    FFontChanging = true;
    FFont->Assign(FParent->Font());
    FFontChanging = false;
    FontChanged();
  }
}

void TControl::CMVisibleChanged(TMessage&) { Invalidate(); }
void TControl::CMEnabledChanged(TMessage&) {
  // A window follows its control: one made while disabled takes input once
  // enabled again, and a disabled one takes none.
  if (auto* w = dynamic_cast<TWinControl*>(this))
    if (QWidget* peer = w->Peer(); peer && peer->isEnabled() != FEnabled) peer->setEnabled(FEnabled);
  Invalidate();
}

void TControl::Invalidate() {
  if (FParent && FVisible) {
    if (QWidget* w = ClientWidget(FParent)) {
      // A graphic control has no widget, so its area of the parent's widget is repainted. Left and
      // Top count from the client area, which begins behind the inset.
      int nc = FParent->NonClientInset();
      w->update(QRect(FLeft + nc, FTop + nc, FWidth, FHeight));
    }
  }
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

// The end of the parent's list is the front: PaintControls draws it last and ControlAtPos looks
// there first. A windowed control has its widget raised as well, because Qt keeps its own order.
void TControl::BringToFront() {
  if (!FParent) return;
  auto& v = FParent->FControls;
  auto it = std::find(v.begin(), v.end(), this);
  if (it != v.end()) {
    v.erase(it);
    v.push_back(this);
  }
  if (auto* w = dynamic_cast<TWinControl*>(this)) {
    if (w->Peer()) w->Peer()->raise();
  }
  Invalidate();
}

// The start of the list is the back, so the control is painted first and found last.
void TControl::SendToBack() {
  if (!FParent) return;
  auto& v = FParent->FControls;
  auto it = std::find(v.begin(), v.end(), this);
  if (it != v.end()) {
    v.erase(it);
    v.insert(v.begin(), this);
  }
  if (auto* w = dynamic_cast<TWinControl*>(this)) {
    if (w->Peer()) w->Peer()->lower();
  }
  Invalidate();
}

// Without Immediate the drag is only noted, and WndProc starts it when the pointer has moved by
// the threshold; a negative threshold means the one of the mouse object.
void TControl::BeginDrag(bool Immediate, int Threshold) {
  if (FDragging) return;
  if (!Immediate) {
    FDragPending = true;
    FDragStart = Mouse->CursorPos();
    FDragThreshold = Threshold < 0 ? Mouse->DragThreshold : Threshold;
    return;
  }
  FDragPending = false;
  TDragObject* obj = nullptr;
  DoStartDrag(obj);
  // The handler hands over any object it makes; it is deleted here, so the handler must not keep
  // or free it.
  delete obj;
  FDragging = true;
}

void TControl::EndDrag(bool Drop) {
  FDragPending = false;
  if (!FDragging) return;
  FDragging = false;
  (void)Drop;
  DoEndDrag(nullptr, 0, 0);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = false;
  if (OnDragOver) {
    // With a handler the drop is accepted unless the handler says no; without one it is refused.
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  // Both edges are scaled and the width is their difference, so neighbours that touch still touch.
  // At 4/3, a control at 2 with width 2 goes to 3 and its right edge from 4 to 5, so the width
  // stays 2; scaling the width alone would give 3 and overlap a neighbour that begins at 5.
  SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FLeft + FWidth, M, D) - MulDiv(FLeft, M, D),
            MulDiv(FTop + FHeight, M, D) - MulDiv(FTop, M, D));
  // A font taken from the parent arrives already scaled, and scaling it here too would do it
  // twice.
  if (!FParentFont) FFont->SetHeight(MulDiv(FFont->Height(), M, D));
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

bool TControl::IsShowing() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

// ---------------------------------------------------------------------------
// TWinControl

// The item kind of an owner-drawn window class, or 0.
static UINT OwnerDrawTypeOf(const TCreateParams& p) {
  // The owner-draw kinds are values within a masked part of the style and not single bits, so the
  // mask comes before the comparison.
  AnsiString cn = AnsiUpperCase(p.WinClassName);
  if (cn == "STATIC" && (p.Style & SS_TYPEMASK) == SS_OWNERDRAW) return ODT_STATIC;
  if (cn == "BUTTON" && (p.Style & BS_TYPEMASK) == BS_OWNERDRAW) return ODT_BUTTON;
  return 0;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FBrush(std::make_unique<TBrush>()) {
  FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
  Destroying();
  // Leave the parent while still a windowed control: its tab list and the
  // form's focus and active-control pointers must forget this one (from
  // ~TControl the control no longer counts as windowed).
  if (FParent) FParent->RemoveControl(this);
  // Child controls go with their parent, as in the VCL.
  while (!FControls.empty()) {
    TControl* c = FControls.back();
    // Taken out before it is deleted, so the list shrinks with each round and the child's
    // destructor finds no parent to call back into.
    RemoveControl(c);
    delete c;
  }
  DestroyHandle();
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount())
    throw EListError("List index out of bounds (" + AnsiString(index) + ")");
  return FControls[static_cast<size_t>(index)];
}

// Takes the control in at the front of the list, hands it the parent's colour and font, and sees
// to its window. It does not take the control out of a former parent; SetParent does that first.
void TWinControl::InsertControl(TControl* AControl) {
  if (!AControl || AControl->FParent == this) return;
  AControl->FParent = this;
  FControls.push_back(AControl);
  auto* wc = dynamic_cast<TWinControl*>(AControl);
  if (wc) FTabList.push_back(wc);
  if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
  if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
  if (wc && wc->FPeer) {
    // A window moves with its control.
    if (FPeer) {
      wc->FPeer->setParent(ClientWidget(this));
      wc->ApplyPeerGeometry();
      // Qt hides a widget when its parent changes, so the visibility has to be set again.
      wc->FPeer->setVisible(wc->FVisible);
    } else {
      // Without a window of its own this parent cannot hold the child's. The child's window is
      // dropped and made again together with the parent's.
      wc->DestroyHandle();
    }
  } else if (wc && FPeer && !IsLoading()) {
    wc->HandleNeeded();
  }
  AControl->Invalidate();
  Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (!AControl || AControl->FParent != this) return;
  // Done while the control still has its parent, because a graphic control is repainted through
  // the parent's widget.
  AControl->Invalidate();
  auto it = std::find(FControls.begin(), FControls.end(), AControl);
  if (it != FControls.end()) FControls.erase(it);
  if (auto* wc = dynamic_cast<TWinControl*>(AControl)) {
    auto t = std::find(FTabList.begin(), FTabList.end(), wc);
    if (t != FTabList.end()) FTabList.erase(t);
    // Must come while the control is still linked to this parent, so that the form can drop its
    // focus and active-control pointers before they go stale.
    if (TCustomForm* f = GetParentForm(this)) f->ControlRemoving(wc);
    // The widget lies inside this parent's widget and cannot stay there. A control being destroyed
    // takes its own window down.
    if (wc->FPeer && !wc->IsDestroying()) wc->DestroyHandle();
  }
  if (FMouseControl == AControl) FMouseControl = nullptr;
  AControl->FParent = nullptr;
  if (!IsDestroying()) Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const {
  for (const TControl* c = Control; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) {
  // Searched from the end, where the frontmost control is, so of two that overlap the visible one
  // is found.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (!c->FVisible) continue;
    if (!AllowDisabled && !c->FEnabled) continue;
    if (!AllowWinControls && dynamic_cast<TWinControl*>(c)) continue;
    if (c->BoundsRect().Contains(Pos)) return c;
  }
  return nullptr;
}

TControl* TWinControl::FindChildControl(const AnsiString& ControlName) const {
  AnsiString up = AnsiUpperCase(ControlName);
  for (TControl* c : FControls)
    if (AnsiUpperCase(c->Name()) == up) return c;
  return nullptr;
}

// Asking for the handle creates the window, and those of the parents, if there is none; use
// HandleAllocated to ask without this effect.
HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  // Creating the parent's window also creates those of its windowed children, this one among them.
  // That is why the handle is tested again before CreateHandle.
  if (FParent) FParent->HandleNeeded();
  if (!FHandle) CreateHandle();
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
}

// Describes the window from the control's properties; descendants change the result to choose
// another class or style. It is also called without creating a window, to find out how the window
// would look, so it should have no lasting effects.
void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams();
  Params.Caption = FText;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (ControlStyle.Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
  if (!FEnabled) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  if (FParent && FParent->FHandle)
    Params.WndParent = FParent->FHandle;
  else
    Params.WndParent = FParentWindow;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // A name with no registered peer class leads to a plain widget that the control paints itself.
  Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if (!params.WndParent && (params.Style & WS_CHILD) && !FParent)
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  ControlState << csCreating;
  try {
    CreateWindowHandle(params);
  } catch (...) {
    ControlState >> csCreating;
    throw;
  }
  ControlState >> csCreating;
  InitializePeer();
  // Every windowed child gets its window with the parent.
  std::vector<TControl*> children = FControls;
  // Works on a copy, as creating a window may change the list. A child that already has its window
  // is left as it is.
  for (TControl* c : children)
    if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->HandleNeeded();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  // Qt allows no widget before the application object exists.
  EnsureQtApplication();
  QWidget* parent = nullptr;
  if (FParent && FParent->FPeer)
    parent = ClientWidget(FParent);
  else if (TWinControl* pw = ControlOfHandle(Params.WndParent); pw && (Params.Style & WS_CHILD))
    parent = ClientWidget(pw);
  const TPeerClass* cls = FindPeerClass(Params.WinClassName);
  QWidget* w = nullptr;
  if (cls && cls->Create) w = cls->Create(this, Params, parent);
  // An unknown class, or one whose Create returned nothing, gets a plain widget. It takes no focus
  // by itself.
  if (!w) {
    w = new QWidget(parent);
    w->setFocusPolicy(Qt::NoFocus);
  }
  // Without a parent widget this becomes a top-level window. WndParent then names its owner and
  // not the window it lies in.
  if (!parent) {
    TWinControl* owner = ControlOfHandle(Params.WndParent);
    if (owner && !owner->FPeer) owner = nullptr;
    // A window with an owner window stays above it: the window system keeps
    // a window above the one it belongs to only for the kinds of a dialog
    // or a tool window, not for a plain window with a parent.
    Qt::WindowFlags flags = owner ? Qt::Dialog : Qt::Window;
    if (Params.ExStyle & WS_EX_TOOLWINDOW) flags = Qt::Tool;
    if (Params.ExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    w->setWindowFlags(flags);
    w->setWindowTitle(QStringFromAnsi(Params.Caption));
    // The flags are passed again because setParent without them would make the widget a child
    // inside the owner instead of a window.
    if (owner) w->setParent(owner->FPeer->window(), flags);
  }
  // Qt reports moves only while a button is held unless tracking is on, whereas WM_MOUSEMOVE comes
  // without a button too.
  w->setMouseTracking(true);
  FPeer = w;
  FPeerClass = cls;
  // A plain widget is painted by the control; any other is a native one.
  FNativePeer = std::strcmp(w->metaObject()->className(), "QWidget") != 0;
  FOwnerDrawType = OwnerDrawTypeOf(Params);
  FStyle = Params.Style;
  FExStyle = Params.ExStyle;
  FHandle = reinterpret_cast<HWND>(g_nextHandle++);
  HandleMap()[FHandle] = this;
  RegisterWidget(w, this);
  HWND h = FHandle;
  QObject::connect(w, &QObject::destroyed, [this, h](QObject*) {
    // Qt took the widget down (an outside parent went): the control has no
    // window any more.
    HandleMap().erase(h);
    // The control may have got a new window before the old widget is gone; the fields are cleared
    // only if they still belong to this one.
    if (FHandle == h) {
      FHandle = nullptr;
      FPeer = nullptr;
    }
  });
  // The non-client inset: BorderWidth, plus the border a custom-painted
  // window draws itself.
  FNCInset = FBorderWidth;
  // Example: a child with BorderWidth 3 and a client edge gets an inset of 5, with a plain border
  // 4. NonClientInset repeats this rule for a control without a window, so the two must stay
  // alike.
  if (CustomPainted() && (Params.Style & WS_CHILD)) {
    if (Params.ExStyle & WS_EX_CLIENTEDGE)
      FNCInset += 2;
    else if (Params.Style & WS_BORDER)
      FNCInset += 1;
  }
}

// Brings a new widget up to the control's present state, as property changes made without a window
// were kept only in fields. Recreating a window relies on this.
void TWinControl::InitializePeer() {
  if (!FPeer) return;
  FPeer->setEnabled(FEnabled);
  ApplyPeerFont();
  ApplyPeerColors();
  ApplyPeerGeometry();
  // Looks like setting the text to itself, but it passes the stored text on to the new widget.
  if (!FText.IsEmpty()) SetTextInternal(FText);
  // Windows are shown by their form; child windows follow Visible.
  if (!FPeer->isWindow()) FPeer->setVisible(FVisible);
}

void TWinControl::ApplyPeerGeometry() {
  if (!FPeer) return;
  if (QWidget* frame = MDIFrameOf(FPeer)) {
    // A child window of an MDI form: its frame takes the size, the client
    // area's layout the rest.
    QMargins m = frame->contentsMargins();
    frame->resize(std::max(0, FWidth) + m.left() + m.right(), std::max(0, FHeight) + m.top() + m.bottom());
    return;
  }
  if (FPeer->isWindow()) {
    // A window's Left and Top are those of its area inside the window
    // manager's frame.
    FPeer->setGeometry(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight));
    return;
  }
  int nc = FParent ? FParent->NonClientInset() : 0;
  // Left and Top count from the parent's client area while the widget is placed in its whole area:
  // Left 10 in a parent with an inset of 2 puts the widget at 12.
  FPeer->setGeometry(FLeft + nc, FTop + nc, std::max(0, FWidth), std::max(0, FHeight));
}

void TWinControl::ApplyPeerColors() {
  if (!FPeer) return;
  QPalette pal = FPeer->palette();
  QColor bg = QColorFromTColor(FColor);
  QColor fg = QColorFromTColor(Font()->Color());
  pal.setColor(QPalette::Window, bg);
  pal.setColor(QPalette::Base, bg);
  pal.setColor(QPalette::Button, bg);
  pal.setColor(QPalette::WindowText, fg);
  pal.setColor(QPalette::Text, fg);
  pal.setColor(QPalette::ButtonText, fg);
  FPeer->setPalette(pal);
  // A plain widget has its background filled by Qt before the control paints, unless it is to let
  // its parent show through.
  if (CustomPainted()) FPeer->setAutoFillBackground(!FPeerTransparent);
}

void TWinControl::SetPeerTransparent(bool v) {
  if (FPeerTransparent == v) return;
  FPeerTransparent = v;
  ApplyPeerColors();
  if (FParent) FParent->Invalidate();
}

void TWinControl::ApplyPeerFont() {
  if (!FPeer) return;
  FPeer->setFont(QFontFromData(Font()->Data()));
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  ControlState << csDestroyingHandle;
  // Children go first, so each can still read the text from its own widget before the widgets
  // around it are taken down.
  for (TControl* c : FControls)
    if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->DestroyHandle();
  DestroyWnd();
  ControlState >> csDestroyingHandle;
}

void TWinControl::DestroyWnd() {
  // Keep the window text the user may have changed.
  if (FPeer) FText = GetText();
  DestroyWindowHandle();
}

// Cuts the ties between control and widget at once but leaves deleting the widget to Qt. It may
// run inside an event of that very widget, which must still exist when the event returns.
void TWinControl::DestroyWindowHandle() {
  HWND h = FHandle;
  QWidget* w = FPeer;
  // Cleared before the widget is touched, so code that runs while it is hidden finds a control
  // without a window.
  FHandle = nullptr;
  FPeer = nullptr;
  FPeerClass = nullptr;
  FUserData = 0;
  if (h) HandleMap().erase(h);
  if (g_capture == h) g_capture = nullptr;
  if (w) {
    // The widget and the children attached to it stop translating now;
    // Qt deletes it once the current event is done with it.
    for (auto it = WidgetMap().begin(); it != WidgetMap().end();) {
      if (it->second == this) {
        const_cast<QObject*>(it->first)->removeEventFilter(g_filter);
        it = WidgetMap().erase(it);
      } else {
        ++it;
      }
    }
    // The handler connected at creation refers to this control, which may be gone when Qt deletes
    // the widget later. The map entries it would clear are removed already.
    QObject::disconnect(w, &QObject::destroyed, nullptr, nullptr);
    w->hide();
    // Detached so that it is not shown or deleted along with the former parent before its own turn
    // comes.
    w->setParent(nullptr);
    w->deleteLater();
  }
}

// Needed when a property is fixed at creation. The child windows are made anew too, and the handle
// changes, so a copy kept elsewhere no longer works.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  bool focused = Focused();
  DestroyHandle();
  HandleNeeded();
  if (focused && CanFocus()) SetFocus();
}

void TWinControl::SetParentWindow(HWND v) {
  if (FParentWindow == v) return;
  FParentWindow = v;
  if (FHandle && !FParent) RecreateWnd();
}

bool TWinControl::Showing() const {
  if (!FPeer) return false;
  return FPeer->isVisible();
}

int TWinControl::NonClientInset() {
  // Without a window the inset is worked out from CreateParams, so the client area has its later
  // size already and a layout made early still fits.
  if (FHandle) return FNCInset;
  int inset = FBorderWidth;
  if (CustomPainted()) {
    TCreateParams p;
    CreateParams(p);
    if (!(p.Style & WS_CHILD))
      ;
    else if (p.ExStyle & WS_EX_CLIENTEDGE)
      inset += 2;
    else if (p.Style & WS_BORDER)
      inset += 1;
  }
  return inset;
}

TRect TWinControl::ClientRect() {
  int nc = NonClientInset();
  // With a width of 200 and an inset of 2 on both sides the client width is 196; a window smaller
  // than its border gets 0 and not a negative size.
  return TRect(0, 0, std::max(0, FWidth - 2 * nc), std::max(0, FHeight - 2 * nc));
}

TPoint TWinControl::ClientOrigin() {
  int nc = NonClientInset();
  // A window, or a child window of an MDI form: where the window is.
  if (FPeer && (FPeer->isWindow() || MDIFrameOf(FPeer))) {
    QPoint g = FPeer->mapToGlobal(QPoint(nc, nc));
    return TPoint(g.x(), g.y());
  }
  if (!FParent) return TPoint(FLeft + nc, FTop + nc);
  TPoint p = FParent->ClientOrigin();
  return TPoint(p.x + FLeft + nc, p.y + FTop + nc);
}

void TWinControl::SetBorderWidth(int v) {
  if (v < 0) v = 0;
  if (FBorderWidth == v) return;
  FNCInset += v - FBorderWidth;
  FBorderWidth = v;
  // The children's Left and Top stay the same, but the widgets are placed with the inset and have
  // to move with it.
  for (TControl* c : FControls)
    if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->ApplyPeerGeometry();
  Realign();
  Invalidate();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  int ow = FWidth, oh = FHeight;
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  ApplyPeerGeometry();
  if (ow != FWidth || oh != FHeight) Realign();
}

void TWinControl::SetParent(TWinControl* AParent) { TControl::SetParent(AParent); }

void TWinControl::SetVisible(bool v) {
  if (FVisible == v) return;
  TControl::SetVisible(v);
  // A child window that exists already follows at once; windows are shown by
  // their form.
  if (FPeer && !FPeer->isWindow()) FPeer->setVisible(v);
}

namespace {

// The control that gave the focus up when it was disabled (a button that
// starts a long work disables itself meanwhile), and the widget that took
// the focus from it then.
struct TFocusGivenUp {
  TWinControl* control = nullptr;
  std::weak_ptr<int> alive;
  QPointer<QWidget> taker;
};
TFocusGivenUp g_focusGivenUp;

}  // namespace

void TWinControl::SetEnabled(bool v) {
  if (FEnabled == v) return;
  // The focus has to move on before the control is disabled, as Qt would otherwise choose the next
  // widget itself and not by the form's tab order.
  if (!v && Focused()) {
    if (TCustomForm* f = GetParentForm(this)) f->SelectNext(this, true, true);
    QWidget* taker = QApplication::focusWidget();
    // The taker is none when the focus could not move away; then nothing is given back later.
    g_focusGivenUp = {this, AliveToken(), taker != FPeer ? taker : nullptr};
  }
  TControl::SetEnabled(v);
  if (!v || g_focusGivenUp.control != this) return;
  // Enabled again while the focus is still where it went then (nothing
  // else has taken it meanwhile, in its window): the control has it back,
  // and the keys typed next go where they went before it was disabled.
  const TFocusGivenUp given = g_focusGivenUp;
  // Cleared before the tests, so one loss is made good at most once, whatever the tests answer.
  g_focusGivenUp = {};
  if (given.alive.expired() || !given.taker || !FPeer || !CanFocus()) return;
  QWidget* top = FPeer->window();
  // Another window has the keyboard now (a dialog, a box): it keeps it.
  QWidget* active = QApplication::activeWindow();
  QWidget* modal = QApplication::activeModalWidget();
  if ((active && active != top && active->isVisible()) || (modal && modal != top)) return;
  QWidget* now = QApplication::focusWidget();
  // When no widget of this window has the focus, the one that counts is the widget Qt would focus
  // once the window is active again.
  if (!now || now->window() != top) now = top ? top->focusWidget() : nullptr;
  if (now == given.taker.data()) SetFocus();
}

void TWinControl::SetColor(TColor v) {
  TControl::SetColor(v);
  FBrush->SetColor(FColor);
  // The window shows the new colour at once (a focus colour given back
  // stayed on the screen until the next change of font).
  ApplyPeerColors();
}

void TWinControl::Invalidate() {
  if (FPeer && !FPeer->isWindow())
    FPeer->update();
  else if (FPeer)
    FPeer->update();
}

void TWinControl::Update() {
  // Paints before it returns, unlike Invalidate, which only asks for a later paint.
  if (FPeer && FPeer->isVisible()) FPeer->repaint();
}

void TWinControl::RepaintRect(const TRect& r) {
  if (FPeer && FPeer->isVisible() && !r.IsEmpty()) FPeer->repaint(QRect(r.left, r.top, r.Width(), r.Height()));
}

void TWinControl::SetTabStop(bool v) {
  if (FTabStop == v) return;
  FTabStop = v;
}

int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  auto& v = FParent->FTabList;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

// The number is the place in the list after the control was taken out: with A, B, C, moving A to 1
// gives B, A, C. A negative or too large number puts it last.
void TWinControl::SetTabOrder(int v) {
  if (!FParent) return;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (v < 0 || v > static_cast<int>(list.size())) v = static_cast<int>(list.size());
  list.insert(list.begin() + v, this);
}

std::vector<TWinControl*> TWinControl::TabList() const { return FTabList; }

namespace {

// Controls whose tops lie this close are one row of a window.
constexpr int kRowSlack = 5;

// The children in the order a page is read: row after row from the top,
// each row from the left; a container goes as a whole where it begins.
std::vector<TWinControl*> InReadingOrder(std::vector<TWinControl*> list) {
  std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) { return a->Top() < b->Top(); });
  std::size_t rowStart = 0;
  // Runs one step past the end to sort the last row too. A row is measured from its first control:
  // with tops 10, 14 and 18, the first two are one row and 18 begins the next, though it is only 4
  // below the one before.
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i]->Top() < list[rowStart]->Top() + kRowSlack) continue;
    std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(rowStart), list.begin() + static_cast<std::ptrdiff_t>(i),
                     [](TWinControl* a, TWinControl* b) { return a->Left() < b->Left(); });
    rowStart = i;
  }
  return list;
}

}  // namespace

// The tab order of a window is its reading order, container after
// container (a panel's controls, then those of the panel beside or below
// it), the same for every key that walks it, so that Tab reaches every
// control once before it comes round and Shift+Tab walks it back.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  // A container is listed before its own controls, and these before the next sibling.
  for (TWinControl* c : InReadingOrder(FTabList)) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

bool TWinControl::CanFocus() {
  TCustomForm* f = GetParentForm(this);
  if (!f) return false;
  // A hidden or disabled parent rules the control out, up to and including the form.
  for (TControl* c = this; c; c = c->FParent) {
    if (!c->FVisible || !c->FEnabled) return false;
    if (c == f) break;
  }
  return true;
}

bool TWinControl::Focused() {
  if (!FPeer) return false;
  QWidget* fw = QApplication::focusWidget();
  return fw && ControlOfWidget(fw) == this;
}

void TWinControl::SetFocus() {
  // Inside a form the form moves the focus, so that it can keep track of its active control.
  if (TCustomForm* f = GetParentForm(this); f && f != this) {
    f->FocusControl(this);
    return;
  }
  TWinControl* top = this;
  while (top->FParent) top = top->FParent;
  // Without a form only a control hosted in an outside window, or a form itself, can take the
  // focus directly; any other control raises the error.
  if (top->FParentWindow || (top == this && dynamic_cast<TCustomForm*>(this))) {
    HandleNeeded();
    if (FPeer) FPeer->setFocus(Qt::OtherFocusReason);
    return;
  }
  throw EInvalidOperation("Control '" + Name() + "' has no parent window");
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  auto it = std::find(list.begin(), list.end(), CurControl);
  // A control not in the list starts where the first step leads to the right end: going forward
  // from n - 1 wraps to 0, going back from 0 wraps to n - 1.
  int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
  int i = start;
  // Goes round the list once and looks at the starting control last, so a control that is the only
  // candidate is returned itself.
  do {
    if (GoForward) {
      if (++i == n) i = 0;
    } else {
      if (i == 0) i = n;
      --i;
    }
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c->CanFocus() && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // With the tab stops ignored the search stays among the direct children, otherwise it covers the
  // whole tree.
  TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
  if (next) next->SetFocus();
}

// Calls nest: the alignment resumes with the EnableAlign that brings the count back to 0, and is
// then done once if anything asked for it.
void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() {
  // A request made while loading, or while the alignment is held, is only noted; Loaded or
  // EnableAlign makes up for it.
  if (FAlignLevel > 0 || IsLoading() || IsDestroying()) {
    FAlignPending = true;
    return;
  }
  FAlignPending = false;
  DoAlign();
}

void TWinControl::DoAlign() {
  // Placing a child calls SetBounds, which asks the parent to align again. Such a request is noted
  // and answered below with a single second pass, so controls that keep disagreeing cannot loop
  // for ever.
  if (FAligning) {
    FAlignPending = true;
    return;
  }
  FAligning = true;
  TRect r = ClientRect();
  AdjustClientRect(r);
  AlignControls(nullptr, r);
  FAligning = false;
  if (FAutoSize && !FInAutoSize) {
    // A new size realigns the children, which leads back here; the flag keeps the automatic size
    // from starting again.
    FInAutoSize = true;
    AdjustSize();
    FInAutoSize = false;
  }
  if (FAlignPending) {
    FAlignPending = false;
    FAligning = true;
    TRect r2 = ClientRect();
    AdjustClientRect(r2);
    AlignControls(nullptr, r2);
    FAligning = false;
  }
}

void TWinControl::AdjustClientRect(TRect&) {}

// Each placed control takes its strip from the rectangle and leaves the rest to the next, in the
// order top, bottom, left, right, client. In 200 by 100, a top control of height 20 and a left one
// of width 50 leave the client control 150 by 80 at (50, 20).
void TWinControl::AlignControls(TControl*, TRect& Rect) {
  auto placeAll = [&](TAlign align) {
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->FAlign == align && c->FVisible) list.push_back(c);
    // Controls on the same side are ordered by where they are now, so moving one past another
    // swaps them. The stable sort leaves equal ones in list order.
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
      switch (align) {
        case alTop: return a->FTop < b->FTop;
        case alBottom: return a->FTop + a->FHeight > b->FTop + b->FHeight;
        case alLeft: return a->FLeft < b->FLeft;
        case alRight: return a->FLeft + a->FWidth > b->FLeft + b->FWidth;
        default: return false;
      }
    });
    for (TControl* c : list) {
      int l = Rect.left, t = Rect.top, w = c->FWidth, h = c->FHeight;
      switch (align) {
        case alTop:
          w = Rect.Width();
          Rect.top += h;
          break;
        case alBottom:
          w = Rect.Width();
          t = Rect.bottom - h;
          Rect.bottom -= h;
          break;
        case alLeft:
          h = Rect.Height();
          Rect.left += w;
          break;
        case alRight:
          h = Rect.Height();
          l = Rect.right - w;
          Rect.right -= w;
          break;
        case alClient:
          // Takes nothing from the rectangle, so several client-aligned controls lie on top of
          // each other in the same space.
          w = Rect.Width();
          h = Rect.Height();
          break;
        default: break;
      }
      c->SetBounds(l, t, std::max(0, w), std::max(0, h));
      // A control that refused its size keeps its own; the space it takes
      // is what it has.
      if (align == alTop) Rect.top += c->FHeight - h;
      if (align == alBottom) Rect.bottom -= c->FHeight - h;
      if (align == alLeft) Rect.left += c->FWidth - w;
      if (align == alRight) Rect.right -= c->FWidth - w;
    }
  };
  placeAll(alTop);
  placeAll(alBottom);
  placeAll(alLeft);
  placeAll(alRight);
  placeAll(alClient);
}

// Works out the size that just holds the visible children. A side that no child decides, or that
// the control's own alignment leaves to its parent, stays as it was passed in.
bool TWinControl::CanAutoSize(int& NewWidth, int& NewHeight) {
  // Only children that are not stretched along a side decide that side:
  // top- and bottom-aligned ones take the width they are given.
  int sumTop = 0, sumBottom = 0, sumLeft = 0, sumRight = 0, maxRight = 0, maxBottom = 0;
  bool sizesW = false, sizesH = false;
  for (TControl* c : FControls) {
    if (!c->FVisible) continue;
    switch (c->FAlign) {
      case alTop: sumTop += c->FHeight; sizesH = true; break;
      case alBottom: sumBottom += c->FHeight; sizesH = true; break;
      case alLeft: sumLeft += c->FWidth; sizesW = true; break;
      case alRight: sumRight += c->FWidth; sizesW = true; break;
      case alClient: break;
      default:
        maxRight = std::max(maxRight, c->FLeft + c->FWidth);
        maxBottom = std::max(maxBottom, c->FTop + c->FHeight);
        sizesW = sizesH = true;
        break;
    }
  }
  TRect client = ClientRect();
  TRect adjusted = client;
  AdjustClientRect(adjusted);
  // What lies outside the usable area on this axis: with 100 outside, 96 in the client area and 90
  // after AdjustClientRect, that is 4 + 6 = 10. A free child ending at 60 and a right-aligned one
  // of 20 then make a width of 90.
  int extraW = (FWidth - client.Width()) + (client.Width() - adjusted.Width());
  int extraH = (FHeight - client.Height()) + (client.Height() - adjusted.Height());
  if (sizesW && (FAlign == alNone || FAlign == alLeft || FAlign == alRight))
    NewWidth = std::max(sumLeft, maxRight) + sumRight + extraW;
  if (sizesH && (FAlign == alNone || FAlign == alTop || FAlign == alBottom))
    NewHeight = std::max(sumTop, maxBottom) + sumBottom + extraH;
  return true;
}

void TWinControl::AdjustSize() {
  if (!FAutoSize || IsLoading()) return;
  int w = FWidth, h = FHeight;
  // Only a real difference leads to SetBounds, which ends the exchange between automatic size and
  // alignment.
  if (CanAutoSize(w, h) && (w != FWidth || h != FHeight)) SetBounds(FLeft, FTop, w, h);
}

void TWinControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  // Held while scaling, as an alignment in between would move children before their old bounds
  // were scaled.
  DisableAlign();
  for (TControl* c : std::vector<TControl*>(FControls)) c->ChangeScale(M, D);
  TControl::ChangeScale(M, D);
  EnableAlign();
}

void TWinControl::ScrollBy(int DeltaX, int DeltaY) {
  if (DeltaX == 0 && DeltaY == 0) return;
  DisableAlign();
  for (TControl* c : FControls) {
    // The fields are moved directly and the widgets follow; SetBounds would ask for an alignment
    // with each child.
    c->FLeft += DeltaX;
    c->FTop += DeltaY;
    if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->ApplyPeerGeometry();
  }
  // An alignment now would put aligned children back to the sides and undo the scrolling, so a
  // waiting request is dropped.
  FAlignPending = false;
  EnableAlign();
  Invalidate();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  if (FAlignPending || FAlign != alNone) Realign();
  Realign();
}

void TWinControl::SetTextInternal(const AnsiString& v) {
  FText = v;
  if (FPeer) {
    if (FPeerClass && FPeerClass->SetText)
      FPeerClass->SetText(FPeer, v);
    else if (FPeer->isWindow() || MDIFrameOf(FPeer))
      FPeer->setWindowTitle(QStringFromAnsi(v));
    FPeer->update();
  }
}

AnsiString TWinControl::GetText() const {
  if (FPeer && FPeerClass && FPeerClass->GetText) {
    AnsiString t;
    // The widget has the text the user typed; when it gives none, the stored text is used.
    if (FPeerClass->GetText(FPeer, t)) return t;
  }
  return FText;
}

void TWinControl::FontChanged() {
  ApplyPeerFont();
  // The palette takes its text colour from the font, so it has to follow a font change too.
  ApplyPeerColors();
  TControl::FontChanged();
  // Children that follow their parent's font follow this one.
  for (TControl* c : std::vector<TControl*>(FControls))
    if (c->ParentFont()) c->Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) {
  TControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMouseControl) FMouseControl = nullptr;
}

bool TWinControl::NativeWidgetPaints() const {
  return FPeer && FNativePeer && FPeerClass && FPeerClass->Native && !FOwnerDrawType;
}

bool TWinControl::CustomPainted() const {
  if (FPeer) return !FNativePeer;
  // Before there is a window the question is answered from the class the control would use.
  // CreateParams is not const, hence the cast.
  TCreateParams p;
  const_cast<TWinControl*>(this)->CreateParams(p);
  const TPeerClass* cls = FindPeerClass(p.WinClassName);
  return !(cls && cls->Native);
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS: {
      TCustomForm* f = GetParentForm(this);
      // The form may refuse the focus, and the message then ends here: neither the control nor its
      // widget handles it.
      if (f && f != this && !f->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS:
      // While this state is set a loss of focus is not passed on to the control.
      if (ControlState.Contains(csFocusing)) return;
      break;
    default:
      break;
  }
  TControl::WndProc(Message);
}

void TWinControl::Dispatch(void* Message) {
  TMessage& m = *static_cast<TMessage*>(Message);
  switch (m.Msg) {
    case WM_PAINT: WMPaint(reinterpret_cast<TWMPaint&>(m)); break;
    case WM_SIZE: WMSize(reinterpret_cast<TWMSize&>(m)); break;
    case WM_KEYDOWN: WMKeyDown(reinterpret_cast<TWMKey&>(m)); break;
    case WM_SYSKEYDOWN: WMSysKeyDown(reinterpret_cast<TWMKey&>(m)); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: WMKeyUp(reinterpret_cast<TWMKey&>(m)); break;
    case WM_CHAR: WMChar(reinterpret_cast<TWMKey&>(m)); break;
    case WM_SETFOCUS: WMSetFocus(reinterpret_cast<TWMSetFocus&>(m)); break;
    case WM_KILLFOCUS: WMKillFocus(reinterpret_cast<TWMKillFocus&>(m)); break;
    case WM_SETTEXT: WMSetText(reinterpret_cast<TWMSetText&>(m)); break;
    case WM_GETTEXT: WMGetText(m); break;
    case WM_MOUSEWHEEL: WMMouseWheel(reinterpret_cast<TWMMouseWheel&>(m)); break;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: CNKeyDown(reinterpret_cast<TWMKey&>(m)); break;
    case CN_CHAR: CNChar(reinterpret_cast<TWMKey&>(m)); break;
    case CM_ENTER: CMEnter(m); break;
    case CM_EXIT: CMExit(m); break;
    case CM_DIALOGKEY: CMDialogKey(reinterpret_cast<TWMKey&>(m)); break;
    case CM_DIALOGCHAR: CMDialogChar(reinterpret_cast<TWMKey&>(m)); break;
    default: TControl::Dispatch(Message); break;
  }
}

void TWinControl::DefaultHandler(void* Message) {
  TMessage& m = *static_cast<TMessage*>(Message);
  // The native event this message was made from goes on to the widget.
  if (!g_native.empty()) {
    TNativeContext* ctx = g_native.back();
    // Compares the message too: a handler may send others while the event is on the stack, and
    // these must not pass the Qt event on.
    if (ctx->msg == m.Msg) {
      if (m.Msg == WM_MOUSEWHEEL || m.Msg == WM_CONTEXTMENU) {
        // The default window procedure hands these to the parent; the
        // widget under the pointer handles them when nobody did.
        bool nativeOwn = m.Msg == WM_CONTEXTMENU && ctx->control == this && FNativePeer;
        if (!nativeOwn && FParent) {
          m.Result = FParent->Perform(m.Msg, m.WParam, m.LParam);
          return;
        }
        ctx->defaulted = true;
        ForwardNative(*ctx);
        return;
      }
      // Counts once: the same message performed again within the event goes to the class procedure
      // below and does not forward the event a second time.
      if (ctx->control == this && !ctx->defaulted) {
        ctx->defaulted = true;
        if (!ctx->deferForward) ForwardNative(*ctx);
        return;
      }
    }
  }
  // The window procedure of the class.
  if (FPeer && FPeerClass && FPeerClass->DefaultProc && FPeerClass->DefaultProc(this, FPeer, m)) return;
  switch (m.Msg) {
    case WM_GETDLGCODE:
      // By default a control asks for no keys, so Tab, the arrows, Enter and Escape are offered to
      // the form first.
      m.Result = 0;
      return;
    case WM_CLOSE:
      return;
    default:
      TControl::DefaultHandler(Message);
  }
}

void TWinControl::WMPaint(TWMPaint& Message) {
  // A message with a DC comes from PaintTo and must be drawn there, even by a control whose widget
  // normally paints itself.
  if (Message.DC || CustomPainted()) {
    PaintHandler(Message);
    return;
  }
  // The native widget paints; graphic children go on top.
  DefaultHandler(&Message);
  bool anyGraphic = false;
  for (TControl* c : FControls)
    if (!dynamic_cast<TWinControl*>(c) && c->FVisible) anyGraphic = true;
  if (anyGraphic && FPeer) {
    QPainter p(FPeer);
    std::unique_ptr<TDeviceContext> dc(CreatePainterDC(&p));
    int nc = NonClientInset();
    dc->Origin = TPoint(nc, nc);
    PaintControls(dc->Handle(), nullptr);
  }
}

// Paints into the given DC or, without one, into the widget during its paint event. Either way the
// origin is moved behind the inset first, so PaintWindow and the graphic children work in client
// coordinates.
void TWinControl::PaintHandler(TWMPaint& Message) {
  int nc = NonClientInset();
  if (Message.DC) {
    TDeviceContext* dc = TDeviceContext::FromHandle(Message.DC);
    dc->SaveState();
    dc->Origin = TPoint(dc->Origin.x + nc, dc->Origin.y + nc);
    ControlState << csCustomPaint;
    PaintWindow(Message.DC);
    PaintControls(Message.DC, nullptr);
    ControlState >> csCustomPaint;
    dc->RestoreState();
    return;
  }
  if (!FPeer) return;
  QPainter p(FPeer);
  std::unique_ptr<TDeviceContext> dc(CreatePainterDC(&p));
  // The border a custom window draws itself.
  if (nc > FBorderWidth) {
    // Drawn before the origin moves, as the border lies outside the client area. BorderWidth is
    // the empty margin around it.
    TRect r(FBorderWidth, FBorderWidth, FWidth - FBorderWidth, FHeight - FBorderWidth);
    if (FExStyle & WS_EX_CLIENTEDGE)
      DrawEdge(dc->Handle(), &r, EDGE_SUNKEN, BF_RECT);
    else {
      TBrushData b;
      b.Color = clWindowFrame;
      dc->FrameRect(r, b);
    }
  }
  dc->Origin = TPoint(nc, nc);
  dc->Clip = ClientRect();
  if (g_paintArea.Widget == FPeer && !g_paintArea.Rect.isEmpty()) {
    // Nothing outside the event's area reaches the screen anyway.
    const QRect& a = g_paintArea.Rect;
    dc->Clip.left = std::max(dc->Clip.left, a.left() - nc);
    dc->Clip.top = std::max(dc->Clip.top, a.top() - nc);
    // QRect's right edge is the last pixel inside, while TRect's is one past it: an area from 10
    // with width 20 has right() 29, which gives 30 and, with an inset of 2, a clip edge of 28.
    dc->Clip.right = std::min(dc->Clip.right, a.right() + 1 - nc);
    dc->Clip.bottom = std::min(dc->Clip.bottom, a.bottom() + 1 - nc);
  }
  dc->HasClip = true;
  ControlState << csCustomPaint;
  PaintWindow(dc->Handle());
  PaintControls(dc->Handle(), nullptr);
  ControlState >> csCustomPaint;
}

void TWinControl::PaintWindow(HDC DC) {
  // Owner-drawn windows ask their control to draw the item, as the parent
  // reflects WM_DRAWITEM back to it.
  UINT ownerDraw = FOwnerDrawType;
  // A control painted through PaintTo may have no window yet, so the kind is read from the
  // parameters it would be created with.
  if (!FPeer) {
    TCreateParams p;
    CreateParams(p);
    ownerDraw = OwnerDrawTypeOf(p);
  }
  if (ownerDraw) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ownerDraw;
    dis.itemAction = ODA_DRAWENTIRE;
    if (Focused()) dis.itemState |= ODS_FOCUS;
    if (!FEnabled) dis.itemState |= ODS_DISABLED;
    if (ControlState.Contains(csLButtonDown) && FOwnerDrawType == ODT_BUTTON) dis.itemState |= ODS_SELECTED;
    dis.hwndItem = FHandle;
    dis.hDC = DC;
    dis.rcItem = ClientRect();
    // Perform returns only when the item is drawn, so a pointer to the local structure is enough.
    Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  }
}

// Draws the graphic children from back to front. Windowed children are left out, as they have
// their own paint events. When First is given, drawing begins with the child after it.
void TWinControl::PaintControls(HDC DC, TControl* First) {
  TDeviceContext* dc = TDeviceContext::FromHandle(DC);
  bool started = First == nullptr;
  for (TControl* c : std::vector<TControl*>(FControls)) {
    if (!started) {
      if (c == First) started = true;
      continue;
    }
    if (dynamic_cast<TWinControl*>(c) || !c->FVisible) continue;
    dc->SaveState();
    dc->Origin = TPoint(dc->Origin.x + c->FLeft, dc->Origin.y + c->FTop);
    TRect clip(0, 0, c->FWidth, c->FHeight);
    if (dc->HasClip) {
      // The clip is moved into the child's coordinates: a clip that begins at 30 begins at 10 for
      // a child at Left 20. Cutting it with the child's area keeps a child from drawing over its
      // neighbours.
      TRect parentClip(dc->Clip.left - c->FLeft, dc->Clip.top - c->FTop, dc->Clip.right - c->FLeft,
                       dc->Clip.bottom - c->FTop);
      IntersectRect(&clip, &clip, &parentClip);
    }
    dc->Clip = clip;
    dc->HasClip = true;
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    dc->RestoreState();
  }
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
  TDeviceContext* dc = TDeviceContext::FromHandle(DC);
  if (!dc) return;
  dc->SaveState();
  dc->Origin = TPoint(dc->Origin.x + X, dc->Origin.y + Y);
  if (!FPeerTransparent) {
    TBrushData b;
    b.Color = FColor;
    dc->FillRect(TRect(0, 0, FWidth, FHeight), b);
  }
  // Paints the window and its graphic children; the loop after it adds the windowed ones, each
  // with its own children, so the whole tree comes out in order.
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  for (TControl* c : FControls) {
    auto* wc = dynamic_cast<TWinControl*>(c);
    if (!wc || !wc->FVisible) continue;
    int nc = NonClientInset();
    wc->PaintTo(DC, wc->FLeft + nc, wc->FTop + nc);
  }
  dc->RestoreState();
}

void TWinControl::WMSize(TWMSize& Message) {
  (void)Message;
  // The children are arranged before OnResize runs, so its handler sees their new places.
  Realign();
  Resize();
}

// The form sees the key first when it has KeyPreview. Each handler may change the key, and the new
// value is written back for the next; a key set to 0 is used up, and the answer true keeps it from
// DefaultHandler and so from the widget.
bool TWinControl::DoKeyDown(TWMKey& Message) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview && static_cast<TWinControl*>(f)->DoKeyDown(Message)) return true;
  Word key = Message.CharCode;
  TShiftState shift = KeyDataToShiftState(Message.KeyData);
  if (!ControlStyle.Contains(csNoStdEvents)) {
    KeyDown(key, shift);
    Message.CharCode = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview && static_cast<TWinControl*>(f)->DoKeyUp(Message)) return true;
  Word key = Message.CharCode;
  TShiftState shift = KeyDataToShiftState(Message.KeyData);
  if (!ControlStyle.Contains(csNoStdEvents)) {
    KeyUp(key, shift);
    Message.CharCode = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TWMKey& Message) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview && static_cast<TWinControl*>(f)->DoKeyPress(Message)) return true;
  if (!ControlStyle.Contains(csNoStdEvents)) {
    char ch = static_cast<char>(Message.CharCode);
    KeyPress(ch);
    // Through Byte, so that a character above 127 does not turn into a negative code.
    Message.CharCode = static_cast<Byte>(ch);
    if (ch == 0) return true;
  }
  return false;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::WMKeyDown(TWMKey& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(&Message);
}

void TWinControl::WMSysKeyDown(TWMKey& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(&Message);
}

void TWinControl::WMKeyUp(TWMKey& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(&Message);
}

void TWinControl::WMChar(TWMKey& Message) {
  if (!DoKeyPress(Message)) DefaultHandler(&Message);
}

void TWinControl::WMSetFocus(TWMSetFocus& Message) { DefaultHandler(&Message); }
void TWinControl::WMKillFocus(TWMKillFocus& Message) { DefaultHandler(&Message); }

void TWinControl::WMSetText(TWMSetText& Message) { DefaultHandler(&Message); }
void TWinControl::WMGetText(TMessage& Message) { DefaultHandler(&Message); }

void TWinControl::WMMouseWheel(TWMMouseWheel& Message) { DefaultHandler(&Message); }

namespace {

// The direction of a page key (1 forward, 0 back), or -1 for another key.
int PageKeyDirection(Word key) {
  // Only Ctrl without Alt makes a page key: Ctrl+Tab and Ctrl+PageDown go forward, Ctrl+Shift+Tab
  // and Ctrl+PageUp back. With Shift the Page keys are not page keys.
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return -1;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (key) {
    case VK_TAB: return shift ? 0 : 1;
    case VK_NEXT: return shift ? -1 : 1;
    case VK_PRIOR: return shift ? -1 : 0;
    default: return -1;
  }
}

// The first page control shown among the control's descendants (the
// outermost one first), or none.
TPageControl* FirstShownPages(TWinControl* parent) {
  // Looks through the whole level before going deeper, so a page control among the direct children
  // is found before one nested in an earlier child.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* c = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (!c || !c->IsShowing()) continue;
    if (auto* pages = dynamic_cast<TPageControl*>(c)) return pages;
  }
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* c = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (!c || !c->IsShowing()) continue;
    if (TPageControl* pages = FirstShownPages(c)) return pages;
  }
  return nullptr;
}

// Offers a page key to the control and its parents, innermost first: first
// as a step within their pages, then, when none could step, as a step that
// goes round. Then, should none of them take it (the focus on a form's
// buttons below its pages), to the form's first pages that are shown, as in
// any tabbed dialog; a child window of the MDI form that takes it nowhere
// leaves it to its client, which brings the next child window up.
bool OfferPageKey(TWinControl* control, int forward) {
  std::weak_ptr<int> alive = control->AliveToken();
  std::vector<TWinControl*> controls;
  // One token per control in the chain: a handler may destroy a parent and still answer that it
  // did not use the key.
  std::vector<std::weak_ptr<int>> chain;
  for (TWinControl* c = control; c; c = c->Parent()) {
    controls.push_back(c);
    chain.push_back(c->AliveToken());
  }
  auto offer = [&](TWinControl* c, LPARAM round) {
    // If the control that had the key is gone, the key counts as used, since there is nothing left
    // to send it to.
    return c->Perform(CM_PAGEKEY, static_cast<WPARAM>(forward), round) != 0 || alive.expired();
  };
  for (LPARAM round = 0; round <= 1; ++round)
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (chain[i].expired()) return true;
      if (offer(controls[i], round)) return true;
    }
  auto* form = dynamic_cast<TCustomForm*>(controls.back());
  if (!form || chain.back().expired()) return false;
  if (TPageControl* pages = FirstShownPages(form); pages && !pages->ContainsControl(control) && pages != control)
    for (LPARAM round = 0; round <= 1; ++round)
      if (offer(pages, round)) return true;
  if (form->FormStyle() == fsMDIChild)
    if (TMDIClient* client = TMDIClient::Current())
      if (offer(client, 1)) return true;
  return false;
}

}  // namespace

// Decides whether a key is used for navigation before the control sees it. The result 1 means used
// and is withdrawn at the end if nobody took the key, which then goes on as WM_KEYDOWN.
void TWinControl::CNKeyDown(TWMKey& Message) {
  Message.Result = 1;
  if (const int forward = PageKeyDirection(Message.CharCode); forward >= 0 && OfferPageKey(this, forward)) return;
  LRESULT mask = 0;
  switch (Message.CharCode) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
  }
  // Only keys with a mask can become dialog keys. A control that answers DLGC_WANTARROWS keeps the
  // arrows for itself, and one that answers DLGC_WANTALLKEYS keeps all of these.
  if (mask != 0 && (Perform(WM_GETDLGCODE, 0, 0) & (mask | DLGC_WANTALLKEYS)) == 0) {
    TCustomForm* f = GetParentForm(this);
    if (f && f->Perform(CM_DIALOGKEY, Message.CharCode, Message.KeyData) != 0) return;
  }
  Message.Result = 0;
}

void TWinControl::CNChar(TWMKey& Message) {
  Message.Result = 1;
  // A control that wants characters gets its typing directly; for others the form may use the
  // letter as a shortcut.
  if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
    TCustomForm* f = GetParentForm(this);
    if (f && f->Perform(CM_DIALOGCHAR, Message.CharCode, Message.KeyData) != 0) return;
  }
  Message.Result = 0;
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::CMDialogKey(TWMKey& Message) {
  // Every child may answer a dialog key (default and cancel buttons).
  for (TControl* c : std::vector<TControl*>(FControls)) {
    if (!c->Visible() || !c->Enabled()) continue;
    // The same message goes to each child, and a windowed child passes it on to its own children,
    // so the whole tree is asked until one sets a result. Hidden and disabled branches are
    // skipped.
    c->WndProc(reinterpret_cast<TMessage&>(Message));
    if (Message.Result != 0) return;
  }
}

void TWinControl::CMDialogChar(TWMKey& Message) {
  for (TControl* c : std::vector<TControl*>(FControls)) {
    if (!c->Visible() || !c->Enabled()) continue;
    c->WndProc(reinterpret_cast<TMessage&>(Message));
    if (Message.Result != 0) return;
  }
}

// ---------------------------------------------------------------------------
// TGraphicControl / TCustomControl

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

// Only WM_PAINT is added here; a graphic control has no window and gets this message from its
// parent's PaintControls.
void TGraphicControl::Dispatch(void* Message) {
  TMessage& m = *static_cast<TMessage*>(Message);
  if (m.Msg == WM_PAINT) {
    WMPaint(reinterpret_cast<TWMPaint&>(m));
    return;
  }
  TControl::Dispatch(Message);
}

void TGraphicControl::WMPaint(TWMPaint& Message) {
  // There is nothing to draw on without the parent's DC.
  if (!Message.DC) return;
  FCanvas->Lock();
  // The canvas has the DC only while Paint runs. The catch block takes it away as well, since the
  // DC does not outlive the parent's painting.
  FCanvas->SetHandle(Message.DC);
  try {
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

bool TCustomControl::CustomPainted() const {
  // A check box, radio button, group box, combo box or slider is drawn by
  // its widget, as the system draws those windows: its caption and mark.
  // Every other window of a custom control is painted by Paint.
  return !NativeWidgetPaints();
}

// Draws with the canvas on the window's DC, which is taken away again even when Paint throws, for
// the same reason as in a graphic control.
void TCustomControl::PaintWindow(HDC DC) {
  // An owner-drawn window has its item drawn first.
  TWinControl::PaintWindow(DC);
  FCanvas->Lock();
  FCanvas->SetHandle(DC);
  try {
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

// ---------------------------------------------------------------------------
// Free functions

static TMouse g_mouse;
TMouse* Mouse = &g_mouse;

TPoint TMouse::CursorPos() const {
  QPoint p = QCursor::pos();
  return TPoint(p.x(), p.y());
}

HWND TMouse::Capture() const { return GetCapture(); }
void TMouse::SetCapture(HWND wnd) {
  if (wnd)
    ::SetCapture(wnd);
  else
    ::ReleaseCapture();
}

// Climbs to the topmost parent and answers it only if it is a form. A form placed inside another
// one therefore gives the outer form, and a control without a form gives null.
TCustomForm* GetParentForm(TControl* Control) {
  TControl* c = Control;
  while (c && c->Parent()) c = c->Parent();
  return dynamic_cast<TCustomForm*>(c);
}

TWinControl* FindControl(HWND Handle) { return ControlOfHandle(Handle); }

TWinControl* FindVCLWindow(const TPoint& ScreenPos) {
  EnsureQtApplication();
  // Finds only widgets of this application; over a window of another program the answer is null.
  QWidget* w = QApplication::widgetAt(QPoint(ScreenPos.x, ScreenPos.y));
  return w ? ControlOfWidget(w) : nullptr;
}
