// The face of the flat toggle buttons that the dialogs draw themselves.
#pragma once

#include "platform/vcl/Graphics.h"

// The face of a flat toggle button (w × h): raised, or pressed in and
// tinted when down.
void DrawFlatButtonFace(TCanvas* c, int w, int h, bool down);
