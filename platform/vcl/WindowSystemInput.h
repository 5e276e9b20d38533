// The toolkit's entry for the input the window system reads (a key or a
// click as the display reports it, addressed to a window of the toolkit;
// the toolkit finds the widget it reaches: the window's focus, the widget
// under the point). Its header is not installed; the library exports it for
// its platform plug-ins and test library. Asynchronous delivery queues the
// input behind the other window-system events; synchronous delivery hands
// it over at once.
#pragma once

#include <QEvent>
#include <QPointF>
#include <QString>
#include <Qt>

class QWindow;

class QWindowSystemInterface {
 public:
  struct SynchronousDelivery {};
  struct AsynchronousDelivery {};
  template <typename Delivery>
  static bool handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                             const QString& text, bool autorep, ushort count);
  template <typename Delivery>
  static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                               Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
                               Qt::MouseEventSource source);
  template <typename Delivery>
  static bool handleCloseEvent(QWindow* window);
};
