// The small pictures of the main window, drawn by the program itself: the
// tool-bar buttons, the status-bar pictures ("PAGELAYOUT1" .. "PAGELAYOUT3",
// "FIELDSNAME", "FIELDSMERGED") and the fall-back page icon of the side bar.
#pragma once

#include <memory>

#include "platform/vcl/Graphics.h"

// Draws the named 16 x 16 tool-bar picture at (x, y); a disabled one in
// grey. An unknown name draws a plain framed square.
void DrawShellIcon(TCanvas* canvas, const AnsiString& name, int x, int y, bool enabled);

// The status-bar pictures: "PAGELAYOUT1" to "PAGELAYOUT3" (50 x 16) and
// "FIELDSNAME", "FIELDSMERGED" (20 x 16); none for another name. Made once
// and kept.
const TBitmap* StatusPicture(const AnsiString& name);

// A 32 x 32 page picture for a side-bar item whose icon could not be read;
// the caption's first letter is drawn on it.
void DrawPagePicture(TCanvas* canvas, int x, int y, const AnsiString& caption, bool selected);
