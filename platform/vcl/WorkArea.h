// The part of the screen that windows may take (without panels and docks),
// into which every window is fitted as it shows.
#pragma once

#include "platform/vcl/Windows.h"

// The screen's work area; an empty rectangle where the platform knows none
// (without a display, on the offscreen platform).
TRect ScreenWorkArea();
// For tests: the work area that windows are fitted into (none: the
// screen's own).
void SetWorkAreaOverride(const TRect* area);
