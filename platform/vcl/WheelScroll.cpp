/*
 * Turns a wheel delta into a pixel offset and moves the bar within its range.
 */
#include "platform/vcl/WheelScroll.h"

#include <QApplication>

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/QtBridge.h"

void ScrollByWheel(TControlScrollBar* bar, int wheelDelta) {
  if (!bar || wheelDelta == 0 || !bar->IsScrollBarVisible()) return;
  EnsureQtApplication();
  const long long lines = std::max(1, QApplication::wheelScrollLines());
  const long long line = std::max(bar->Increment(), kWheelLine);
  // Multiplying before dividing keeps part of a notch: delta 40 with 3 lines of 20 pixels gives
  // 2400 / 120 = 20.
  const long long pixels = wheelDelta * lines * line / WHEEL_DELTA;
  const long long target = std::clamp<long long>(bar->Position() - pixels, 0, bar->MaxPosition());
  bar->SetPosition(static_cast<int>(target));
}
