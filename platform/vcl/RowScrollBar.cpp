/*
 * Creates a Qt scroll bar on first use, then sets its range, value and place again at each call,
 * with the caller's flag silencing the signals this causes.
 */
#include "platform/vcl/RowScrollBar.h"

#include <QScrollBar>
#include <QWidget>

#include <algorithm>

#include "platform/vcl/QtBridge.h"

namespace rowscrollbar {

int Thickness() {
  static int thickness = 0;
  if (!thickness) {
    QScrollBar probe(Qt::Vertical);
    // Measured once from a throwaway bar and kept, with 12 pixels as the least.
    thickness = std::max(12, probe.sizeHint().width());
  }
  return thickness;
}

void Hide(QWidget* Bar) {
  if (Bar) Bar->hide();
}

void Show(QWidget*& Bar, bool& Updating, QWidget* Peer, const std::function<void(int)>& OnScroll, int Top,
          int MaxTop, int Page, int Inset, const TRect& Full) {
  if (!Peer) return;
  const bool was = Updating;
  Updating = true;
  if (!Bar) {
    auto* bar = new QScrollBar(Qt::Vertical, Peer);
    bar->setFocusPolicy(Qt::NoFocus);
    // The connection keeps the flag's address and the first call's OnScroll: the flag must outlive
    // the bar, and an OnScroll passed later is ignored.
    bool* updating = &Updating;
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [updating, OnScroll](int value) {
      if (*updating) return;
      RunGuarded([&] { OnScroll(value); });
    });
    Bar = bar;
  }
  auto* bar = static_cast<QScrollBar*>(Bar);
  bar->setRange(0, MaxTop);
  bar->setPageStep(std::max(1, Page));
  bar->setSingleStep(1);
  bar->setValue(std::min(Top, MaxTop));
  const int thickness = Thickness();
  bar->setGeometry(Inset + Full.right - thickness, Inset, thickness, Full.Height());
  bar->show();
  bar->raise();
  // Restores the earlier value, so a caller that had already set the flag stays silent.
  Updating = was;
}

}  // namespace rowscrollbar
