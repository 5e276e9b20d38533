/*
 * Carries out Win32-style calls on the program's controls and their Qt widgets. A call on a window
 * first turns the handle into a control through ControlOfHandle; if none is found it changes
 * nothing and, except for SetFocus, answers FALSE, 0 or null. The control holds the wanted state,
 * such as Enabled and Visible, while its Peer widget tells the state in effect. The calls without
 * a handle cover the focus, the cursor, ids, ticks, rounding and the reported system version.
 */
#include "platform/vcl/Windows.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QWidget>

#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>

#include "platform/vcl/Controls.h"
#include "platform/vcl/QtBridge.h"

BOOL IsWindow(HWND wnd) { return ControlOfHandle(wnd) != nullptr; }

// Qt counts a widget inside a hidden parent as not visible, so this can be FALSE while the
// control's own Visible is true.
BOOL IsWindowVisible(HWND wnd) {
  TWinControl* c = ControlOfHandle(wnd);
  return c && c->Peer() && c->Peer()->isVisible();
}

BOOL IsWindowEnabled(HWND wnd) {
  TWinControl* c = ControlOfHandle(wnd);
  return c && c->Peer() && c->Peer()->isEnabled();
}

BOOL EnableWindow(HWND wnd, BOOL enable) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c) return FALSE;
  // The answer is whether the window was disabled before, so it must be read ahead of the change.
  BOOL was = !c->Enabled();
  c->SetEnabled(enable != 0);
  return was;
}

BOOL ShowWindow(HWND wnd, int cmd) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c) return FALSE;
  BOOL was = c->Visible();
  // Every command but SW_HIDE just shows the window; minimizing and maximizing are not told apart.
  c->SetVisible(cmd != SW_HIDE);
  return was;
}

BOOL IsChild(HWND parent, HWND child) {
  TWinControl* p = ControlOfHandle(parent);
  TWinControl* c = ControlOfHandle(child);
  if (!p || !c || p == c) return FALSE;
  return p->ContainsControl(c);
}

HWND GetParent(HWND wnd) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c) return nullptr;
  if (c->Parent() && c->Parent()->HandleAllocated()) return c->Parent()->Handle();
  return c->ParentWindow();
}

HWND GetFocus() {
  QWidget* w = QApplication::focusWidget();
  return w ? HandleOfWidget(w) : nullptr;
}

HWND SetFocus(HWND wnd) {
  // Read before the focus moves, as this is the result even when wnd is invalid.
  HWND old = GetFocus();
  TWinControl* c = ControlOfHandle(wnd);
  if (c && c->Peer()) {
    // In Qt a widget gets the keyboard focus only once its window is active, so the window is
    // activated first.
    if (!c->Peer()->window()->isActiveWindow()) {
      c->Peer()->window()->activateWindow();
      QApplication::setActiveWindow(c->Peer()->window());
    }
    c->Peer()->setFocus(Qt::OtherFocusReason);
  }
  return old;
}

LONG_PTR GetWindowLong(HWND wnd, int index) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c) return 0;
  switch (index) {
    case GWL_USERDATA: return c->WindowUserData();
    case GWL_STYLE: {
      // The stored visible and disabled bits are dropped and rebuilt from the current state, so
      // they cannot be stale.
      DWORD s = c->WindowStyle() & ~(WS_VISIBLE | WS_DISABLED);
      if (c->Peer() && c->Peer()->isVisible()) s |= WS_VISIBLE;
      if (!c->Enabled()) s |= WS_DISABLED;
      return static_cast<LONG_PTR>(s);
    }
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(c->WindowExStyle());
    default: return 0;
  }
}

LONG_PTR SetWindowLong(HWND wnd, int index, LONG_PTR value) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c) return 0;
  // Only the user data can be written; another index changes nothing and gives 0.
  if (index == GWL_USERDATA) {
    LONG_PTR old = c->WindowUserData();
    c->SetWindowUserData(value);
    return old;
  }
  return 0;
}

BOOL GetWindowRect(HWND wnd, TRect* rect) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c || !rect) return FALSE;
  TPoint tl = c->Parent() ? c->Parent()->ClientToScreen(TPoint(c->Left(), c->Top())) : TPoint(c->Left(), c->Top());
  // A top-level widget is placed by the window system, so its position is asked of Qt instead.
  if (c->Peer() && c->Peer()->isWindow()) {
    QPoint g = c->Peer()->mapToGlobal(QPoint(0, 0));
    tl = TPoint(g.x(), g.y());
  }
  *rect = TRect(tl.x, tl.y, tl.x + c->Width(), tl.y + c->Height());
  return TRUE;
}

BOOL GetClientRect(HWND wnd, TRect* rect) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c || !rect) return FALSE;
  *rect = c->ClientRect();
  return TRUE;
}

BOOL ScreenToClient(HWND wnd, TPoint* point) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c || !point) return FALSE;
  *point = c->ScreenToClient(*point);
  return TRUE;
}

BOOL ClientToScreen(HWND wnd, TPoint* point) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c || !point) return FALSE;
  *point = c->ClientToScreen(*point);
  return TRUE;
}

BOOL GetCursorPos(TPoint* point) {
  if (!point) return FALSE;
  EnsureQtApplication();
  QPoint p = QCursor::pos();
  *point = TPoint(p.x(), p.y());
  return TRUE;
}

BOOL InvalidateRect(HWND wnd, const TRect* rect, BOOL) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c) return FALSE;
  if (rect && c->Peer())
    c->Peer()->update(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
  else
    c->Invalidate();
  return TRUE;
}

BOOL UpdateWindow(HWND wnd) {
  TWinControl* c = ControlOfHandle(wnd);
  if (!c) return FALSE;
  c->Update();
  return TRUE;
}

// Set on first use to the process id, which on Linux is also the main thread's id, so it equals
// GetCurrentThreadId there.
static DWORD g_guiThread = 0;

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

DWORD GetWindowThreadProcessId(HWND wnd, DWORD* processId) {
  if (!IsWindow(wnd)) return 0;
  if (processId) *processId = GetCurrentProcessId();
  // Every window of the program belongs to its one GUI thread.
  if (!g_guiThread) g_guiThread = static_cast<DWORD>(::getpid());
  return g_guiThread;
}

// Milliseconds since the first call, not since system start; only the difference of two answers
// has a meaning.
DWORD GetTickCount() {
  static QElapsedTimer timer;
  if (!timer.isValid()) timer.start();
  return static_cast<DWORD>(timer.elapsed());
}

BOOL MessageBeep(UINT) {
  EnsureQtApplication();
  QApplication::beep();
  return TRUE;
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product is formed in 64 bits, so it cannot overflow. For -5 * 1 / 2 the next steps give (5
  // + 1) / 2 = 3, then -3.
  long long v = static_cast<long long>(number) * numerator;
  long long d = denominator;
  // Rounded half away from zero, as Windows does.
  long long q = (std::llabs(v) + std::llabs(d) / 2) / std::llabs(d);
  return static_cast<int>(((v < 0) != (d < 0)) ? -q : q);
}

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (!info) return FALSE;
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 7601;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = 0;
  return TRUE;
}

// Packs the same numbers as GetVersionEx: 6, 1 and 7601 give 0x1DB10106.
DWORD GetVersion() {
  // Low byte major, next byte minor; bit 31 clear for the NT platform.
  return 6u | (1u << 8) | (7601u << 16);
}
