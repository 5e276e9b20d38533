// The main window's small pictures, drawn with the canvas primitives.
#include "shell/ShellIcons.h"

#include <map>
#include <string>

namespace {

// Leaves the pen in `pen` and the brush solid in `fill`; callers that draw an open outline or text
// next have to set bsClear themselves.
void box(TCanvas* c, int x1, int y1, int x2, int y2, TColor pen, TColor fill)
{
    c->Pen()->SetColor(pen);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(fill);
    c->Rectangle(x1, y1, x2, y2);
}

void line(TCanvas* c, int x1, int y1, int x2, int y2, TColor pen)
{
    c->Pen()->SetColor(pen);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

// A white sheet 10 wide and 14 high with three grey lines, at 4, 7 and 10 below y. It ends with
// the pen grey, which is why the pictures built on it set their colour again.
void page(TCanvas* c, int x, int y, TColor ink)
{
    box(c, x + 3, y + 1, x + 13, y + 15, ink, clWhite);
    for (int r = 4; r < 13; r += 3)
        line(c, x + 5, y + r, x + 11, y + r, clGray);
}

// Two crossing blades over two rings. The brush is cleared so that the rings stay open, and it is
// left clear.
void scissors(TCanvas* c, int x, int y, TColor ink)
{
    line(c, x + 4, y + 1, x + 10, y + 10, ink);
    line(c, x + 11, y + 1, x + 5, y + 10, ink);
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(ink);
    c->Ellipse(x + 2, y + 9, x + 7, y + 15);
    c->Ellipse(x + 9, y + 9, x + 14, y + 15);
}

// The head is a filled triangle with its tip at x + 2 or x + 14, followed by a bent tail. The
// undo, redo, external and update pictures share it.
void arrow(TCanvas* c, int x, int y, bool left, TColor ink)
{
    c->Pen()->SetColor(ink);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(ink);
    if (left)
        c->Polygon({TPoint(x + 2, y + 7), TPoint(x + 7, y + 2), TPoint(x + 7, y + 12)});
    else
        c->Polygon({TPoint(x + 14, y + 7), TPoint(x + 9, y + 2), TPoint(x + 9, y + 12)});
    // The shaft starts or ends at the base of the head: 7 to 13 for left, 3 to 9 for right. The
    // next line turns down from the end away from the head, at 13 or 3.
    line(c, x + (left ? 7 : 3), y + 7, x + (left ? 13 : 9), y + 7, ink);
    line(c, x + (left ? 13 : 3), y + 7, x + (left ? 13 : 3), y + 13, ink);
}

// Two slabs, the narrower standing on the wider; they meet at y + 9.
void stack(TCanvas* c, int x, int y, TColor ink)
{
    box(c, x + 2, y + 9, x + 14, y + 15, ink, clSilver);
    box(c, x + 3, y + 5, x + 13, y + 9, ink, clSilver);
}

}  // namespace

// Compares the name with each known text in turn, so letter case counts. Later shapes cover
// earlier ones, so the order of calls within a branch is part of the picture. The branches leave
// the canvas in different states, and the last lines put the font style and the brush back for all
// of them.
void DrawShellIcon(TCanvas* c, const AnsiString& name, int x, int y, bool enabled)
{
    const TColor ink = enabled ? clNavy : clGray;
    const TColor warm = enabled ? static_cast<TColor>(0x0080FF) : clSilver;
    const std::string n = name.c_str();
    if (n == "new") {
        page(c, x, y, ink);
        box(c, x + 10, y, x + 16, y + 6, warm, enabled ? clYellow : clSilver);
    } else if (n == "open") {
        box(c, x + 1, y + 4, x + 15, y + 14, ink, enabled ? static_cast<TColor>(0x4FC8F0) : clSilver);
        box(c, x + 1, y + 2, x + 7, y + 5, ink, enabled ? static_cast<TColor>(0x4FC8F0) : clSilver);
    } else if (n == "save") {
        box(c, x + 1, y + 1, x + 15, y + 15, ink, enabled ? clNavy : clGray);
        box(c, x + 4, y + 2, x + 12, y + 7, ink, clWhite);
        box(c, x + 5, y + 10, x + 11, y + 15, ink, clSilver);
    } else if (n == "print") {
        box(c, x + 4, y + 1, x + 12, y + 6, ink, clWhite);
        box(c, x + 1, y + 6, x + 15, y + 12, ink, clSilver);
        box(c, x + 4, y + 10, x + 12, y + 15, ink, clWhite);
    } else if (n == "preview") {
        page(c, x, y, ink);
        // Cleared so that the sheet still shows through the ring.
        c->Brush()->SetStyle(bsClear);
        c->Pen()->SetColor(warm);
        c->Ellipse(x + 6, y + 5, x + 13, y + 12);
        line(c, x + 12, y + 11, x + 15, y + 14, warm);
    } else if (n == "edit") {
        page(c, x, y, ink);
        line(c, x + 5, y + 13, x + 14, y + 4, warm);
        line(c, x + 6, y + 13, x + 15, y + 4, warm);
    } else if (n == "object") {
        c->Pen()->SetColor(ink);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(enabled ? clMaroon : clSilver);
        c->Polygon({TPoint(x + 1, y + 7), TPoint(x + 8, y + 1), TPoint(x + 15, y + 7)});
        // The wall begins at y + 7, where the roof ends, and the door is drawn over it last.
        box(c, x + 3, y + 7, x + 13, y + 15, ink, clWhite);
        box(c, x + 7, y + 10, x + 10, y + 15, ink, enabled ? clMaroon : clSilver);
    } else if (n == "external") {
        page(c, x, y, ink);
        arrow(c, x, y + 2, false, warm);
    } else if (n == "cut" || n == "cutz") {
        // In the cut, copy and paste branches a name ending in "z" shares the plain picture and
        // gets an extra mark in the warm colour.
        scissors(c, x, y, ink);
        if (n == "cutz") stack(c, x + 6, y + 4, warm);
    } else if (n == "copy" || n == "copyz") {
        box(c, x + 1, y + 1, x + 10, y + 11, ink, clWhite);
        box(c, x + 5, y + 5, x + 15, y + 15, ink, clWhite);
        if (n == "copyz") line(c, x + 7, y + 12, x + 13, y + 12, warm);
    } else if (n == "paste" || n == "pastez") {
        box(c, x + 2, y + 2, x + 12, y + 15, ink, enabled ? static_cast<TColor>(0x3070B0) : clSilver);
        box(c, x + 7, y + 6, x + 15, y + 15, ink, clWhite);
        if (n == "pastez") line(c, x + 9, y + 11, x + 13, y + 11, warm);
    } else if (n == "undo" || n == "redo") {
        // One branch serves both: "undo" passes true for left, "redo" false.
        arrow(c, x, y, n == "undo", ink);
    } else if (n == "mail") {
        box(c, x + 1, y + 3, x + 15, y + 13, ink, clWhite);
        line(c, x + 1, y + 3, x + 8, y + 9, ink);
        line(c, x + 8, y + 9, x + 15, y + 3, ink);
    } else if (n == "update") {
        arrow(c, x, y, false, clGreen);
    } else if (n == "help") {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(enabled ? clBlue : clSilver);
        c->Pen()->SetColor(ink);
        c->Ellipse(x + 1, y + 1, x + 15, y + 15);
        c->Font()->SetColor(clWhite);
        c->Font()->SetStyle(TFontStyles() << fsBold);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(x + 5, y + 1, "?");
    } else if (n == "text") {
        box(c, x + 2, y + 1, x + 14, y + 15, ink, clWhite);
        c->Font()->SetColor(ink);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(x + 4, y + 1, "§");
    } else if (n == "calc") {
        box(c, x + 2, y + 1, x + 14, y + 15, ink, clSilver);
        box(c, x + 4, y + 3, x + 12, y + 6, ink, clWhite);
        // Nine keys, 3 apart across and 2 apart down, each 2 wide and 1 high; the last row is at y
        // + 12.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                box(c, x + 4 + k * 3, y + 8 + r * 2, x + 6 + k * 3, y + 9 + r * 2, ink, ink);
    } else if (n == "calendar") {
        box(c, x + 1, y + 2, x + 15, y + 15, ink, clWhite);
        box(c, x + 1, y + 2, x + 15, y + 6, ink, enabled ? clRed : clGray);
    } else if (n == "lexicon") {
        box(c, x + 2, y + 1, x + 14, y + 15, ink, enabled ? clGreen : clSilver);
        line(c, x + 5, y + 1, x + 5, y + 15, clWhite);
    } else if (n == "equipment") {
        box(c, x + 1, y + 6, x + 15, y + 15, ink, clSilver);
        line(c, x + 4, y + 6, x + 8, y + 1, ink);
        line(c, x + 8, y + 1, x + 12, y + 6, ink);
    } else if (n == "diary") {
        box(c, x + 2, y + 1, x + 14, y + 15, ink, enabled ? clMaroon : clSilver);
        box(c, x + 5, y + 4, x + 11, y + 7, ink, clWhite);
    } else if (n == "textstore") {
        // Raised by 3, the slabs lie at y + 6 to y + 12 and y + 2 to y + 6; the white sheet then
        // covers part of the upper one.
        stack(c, x, y - 3, ink);
        box(c, x + 4, y + 1, x + 12, y + 5, ink, clWhite);
    } else if (n == "profiles") {
        box(c, x + 1, y + 1, x + 15, y + 15, ink, clWhite);
        for (int r = 4; r < 14; r += 4)
            line(c, x + 3, y + r, x + 13, y + r, ink);
    } else if (n == "outline" || n == "highlight" || n == "fontcolor" || n == "parcolor") {
        // The enabled test comes first, so a disabled button has a silver bar whatever its name;
        // "outline" falls through to the last case, black.
        const TColor bar = !enabled ? clSilver
                           : n == "highlight" ? clYellow
                           : n == "fontcolor" ? clRed
                           : n == "parcolor" ? static_cast<TColor>(0xFFC080)
                                             : clBlack;
        c->Font()->SetColor(ink);
        c->Font()->SetStyle(TFontStyles() << fsBold);
        c->Brush()->SetStyle(bsClear);
        if (n == "outline")
            box(c, x + 2, y + 1, x + 14, y + 11, ink, clWhite);
        else
            c->TextOut(x + 4, y - 1, n == "parcolor" ? "¶" : "A");
        box(c, x + 1, y + 12, x + 15, y + 16, bar, bar);
    } else {
        box(c, x + 2, y + 2, x + 14, y + 14, ink, clWhite);
    }
    // Some branches leave a bold font or a clear brush; both are reset so that the next drawing on
    // this canvas does not inherit them.
    c->Font()->SetStyle(TFontStyles());
    c->Brush()->SetStyle(bsSolid);
}

// The map owns the pictures and entries are never removed, so a returned pointer stays good until
// the program ends. Callers must not delete it.
const TBitmap* StatusPicture(const AnsiString& name)
{
    static std::map<std::string, std::unique_ptr<TBitmap>> made;
    const std::string key = name.c_str();
    auto it = made.find(key);
    if (it != made.end())
        return it->second.get();
    auto bmp = std::make_unique<TBitmap>();
    TCanvas* c = nullptr;
    // The prefix is 10 letters long, so key[10] is the digit and the length must be 11:
    // "PAGELAYOUT2" passes and gives mode 1, while "PAGELAYOUT4" and "PAGELAYOUT12" do not.
    if (key.rfind("PAGELAYOUT", 0) == 0 && key.size() == 11 && key[10] >= '1' && key[10] <= '3') {
        const int mode = key[10] - '1';
        bmp->SetSize(50, 16);
        c = bmp->Canvas();
        box(c, 0, 0, 50, 16, clBtnFace, clBtnFace);
        // Three buttons of 16 pixels, 1 pixel apart: normal, pages, full page.
        for (int b = 0; b < 3; ++b) {
            // The buttons start at 0, 17 and 34, and the last ends at 50, the picture's width.
            const int x = b * 17;
            const bool down = b == mode;
            box(c, x, 0, x + 16, 16, down ? clNavy : clGray, down ? static_cast<TColor>(0xF0D0B0) : clBtnFace);
            if (b == 0) {
                for (int r = 4; r < 13; r += 3)
                    line(c, x + 3, r, x + 13, r, clBlack);
            } else if (b == 1) {
                box(c, x + 4, 2, x + 12, 7, clBlack, clWhite);
                box(c, x + 4, 9, x + 12, 14, clBlack, clWhite);
            } else {
                box(c, x + 4, 2, x + 12, 14, clBlack, clWhite);
                line(c, x + 2, 2, x + 2, 14, clNavy);
            }
        }
    } else if (key == "FIELDSNAME" || key == "FIELDSMERGED") {
        bmp->SetSize(20, 16);
        c = bmp->Canvas();
        box(c, 0, 0, 20, 16, clBtnFace, clBtnFace);
        box(c, 2, 0, 18, 16, clGray, clWhite);
        c->Font()->SetColor(key == "FIELDSNAME" ? clNavy : clGreen);
        c->Font()->SetSize(7);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(4, 1, key == "FIELDSNAME" ? "{a}" : "12");
    } else {
        // Returns without storing, so an unknown name adds nothing to the map and the unused
        // bitmap is freed here.
        return nullptr;
    }
    bmp->FreeCanvas();
    return (made[key] = std::move(bmp)).get();
}

// The sheet is 24 wide from x + 4, so its middle is x + 16, the point the letter is centred on
// below the coloured band.
void DrawPagePicture(TCanvas* c, int x, int y, const AnsiString& caption, bool selected)
{
    box(c, x + 4, y + 1, x + 28, y + 31, selected ? clNavy : clGray, clWhite);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(selected ? static_cast<TColor>(0xC08040) : static_cast<TColor>(0xA0A0A0));
    c->Pen()->SetColor(c->Brush()->Color());
    c->Rectangle(x + 4, y + 1, x + 28, y + 9);
    c->Font()->SetColor(clNavy);
    c->Font()->SetStyle(TFontStyles() << fsBold);
    c->Font()->SetSize(11);
    c->Brush()->SetStyle(bsClear);
    // Only the first byte of the caption is used; an empty caption gives "?".
    AnsiString letter = caption.IsEmpty() ? AnsiString("?") : AnsiString(caption.c_str(), 1);
    const int w = c->TextWidth(letter);
    // A letter 9 wide starts at x + 12, since 9 / 2 is 4 in whole numbers.
    c->TextOut(x + 16 - w / 2, y + 11, letter);
    c->Font()->SetStyle(TFontStyles());
    c->Brush()->SetStyle(bsSolid);
}
