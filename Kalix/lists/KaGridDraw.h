// The pictures of the grid's cells: fields, drop-down fields, buttons, check
// boxes and radio buttons drawn on a device context, as the grid paints
// every cell that has no live editor on it.
#pragma once

#include "Kalix/controls/KaWinControl.h"
#include "platform/vcl/Graphics.h"

class TBitmap;

// flags: bit 0 pushed, bit 4 (0x10) focus rectangle. A disabled cell's icon
// is passed already greyed.
void DrawButtonCell(HDC dc, int flags, const AnsiString& text, TBitmap* icon, bool enabled, TColor colour,
                    int left, int top, int right, int bottom);
void DrawCheckCell(HDC dc, bool checked, const AnsiString& text, bool enabled, TColor colour, int left, int top,
                   int right, int bottom);
void DrawRadioCell(HDC dc, bool checked, const AnsiString& text, bool enabled, TColor colour, int left, int top,
                   int right, int bottom);
void DrawEditCell(HDC dc, const AnsiString& text, TColor colour, eAlignment alignment, bool enabled, int left,
                  int top, int right, int bottom);
void DrawComboCell(HDC dc, const AnsiString& text, TColor colour, bool enabled, int left, int top, int right,
                   int bottom);
void DrawSelectionCell(HDC dc, const AnsiString& text, TColor colour, bool enabled, int left, int top, int right,
                       int bottom);
