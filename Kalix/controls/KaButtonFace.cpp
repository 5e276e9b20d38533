/*
 * Paints a filled face with a bevel whose light and dark edges change places when the button is
 * down.
 */
#include "Kalix/controls/KaButtonFace.h"

void DrawFlatButtonFace(TCanvas* c, int w, int h, bool down)
{
    c->Brush()->SetColor(down ? TColor(0xE0C8A0) : clBtnFace);
    c->FillRect(TRect(0, 0, w, h));
    c->Pen()->SetColor(down ? clGray : clWhite);
    c->MoveTo(0, h - 1);
    c->LineTo(0, 0);
    c->LineTo(w - 1, 0);
    c->Pen()->SetColor(down ? clWhite : clGray);
    c->LineTo(w - 1, h - 1);
    c->LineTo(0, h - 1);
}
