// The mouse wheel over a scrolling control: as far as the desktop scrolls
// its views, not one increment of the bar a notch.
#pragma once

class TControlScrollBar;

// Scrolls the bar for a turn of the wheel (WHEEL_DELTA a notch, positive
// away from the user): the desktop's wheel lines a notch (three unless the
// desktop sets another number), a line being the bar's increment but never
// less than a line of text (kWheelLine). Part of a notch (a touchpad's)
// scrolls its part. Nothing while the bar is hidden.
void ScrollByWheel(TControlScrollBar* bar, int wheelDelta);

// The pixels of one wheel line at the least.
constexpr int kWheelLine = 20;
