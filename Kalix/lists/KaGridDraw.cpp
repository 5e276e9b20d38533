/*
 * Paints still pictures of controls straight onto a device context, so that a cell can look like a
 * field, drop-down, button, check box or radio button without a window. Each picture is laid down
 * from back to front: frame or background first, then glyph or icon, then text. Nothing is kept
 * between calls; text is measured and drawn in the font already selected into the context, which
 * the caller must set beforehand. The background mode is left transparent afterwards.
 */
#include "Kalix/lists/KaGridDraw.h"

#include <algorithm>

namespace {

constexpr int ComboArrowWidth = 16;

void Fill(HDC dc, const TRect& r, TColor colour)
{
    // The brush lives for this one fill; without the delete each painted cell would leak a GDI
    // handle.
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

TSize Extent(HDC dc, const AnsiString& text)
{
    TSize s{0, 0};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.Length()), &s);
    return s;
}

// The text once, greyed when not enabled; the text colour is put back.
void Text(HDC dc, int x, int y, const AnsiString& text, bool enabled)
{
    TColor old = enabled ? GetTextColor(dc) : SetTextColor(dc, clGrayText);
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.Length()));
    if (!enabled) SetTextColor(dc, old);
}

// A sunken field with the inside filled; answers the inside.
TRect SunkenField(HDC dc, TColor colour, const TRect& rect)
{
    TRect r = rect;
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    TRect inner = rect;
    InflateRect(&inner, -2, -2);
    Fill(dc, inner, colour);
    SetBkMode(dc, TRANSPARENT);
    return inner;
}

// The glyph box starts two pixels below the cell's top, while the text is centred on the full
// height. The text begins four pixels after the glyph: at left + 19 for size 15.
void DrawToggleCell(HDC dc, UINT glyph, int size, bool checked, const AnsiString& text, bool enabled,
                    TColor colour, const TRect& rect)
{
    Fill(dc, rect, colour);
    TRect box(rect.left, rect.top + 2, rect.left + size, rect.top + size);
    DrawFrameControl(dc, &box, DFC_BUTTON, glyph | (checked ? DFCS_CHECKED : 0) | (enabled ? 0 : DFCS_INACTIVE));
    SetBkMode(dc, TRANSPARENT);
    TSize s = Extent(dc, text);
    Text(dc, rect.left + size + 4, rect.top + (rect.Height() - s.cy) / 2, text, enabled);
}

}  // namespace

void DrawButtonCell(HDC dc, int flags, const AnsiString& text, TBitmap* icon, bool enabled, TColor colour,
                    int left, int top, int right, int bottom)
{
    TRect rect(left, top, right, bottom);
    TRect frame = rect;
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | ((flags & 1) ? DFCS_PUSHED : 0));
    TRect inner = rect;
    // The two-pixel border of the frame stays visible; only the face takes the cell's colour.
    InflateRect(&inner, -2, -2);
    Fill(dc, inner, colour);
    if (flags & 0x10) {
        TRect focus = inner;
        InflateRect(&focus, -2, -2);
        // DrawFocusRect works by XOR, so the face must be freshly filled: a second call on the
        // same pixels would erase the rectangle.
        DrawFocusRect(dc, &focus);
    }
    SetBkMode(dc, TRANSPARENT);
    TSize s = Extent(dc, text);
    int w = rect.Width(), h = rect.Height();
    int shift = 0;
    if (icon && icon->Width() > 0) {
        int iw = icon->Width(), ih = icon->Height();
        // Makes room for the icon by moving the caption right by half the height. With a 100 x 24
        // cell, 40 x 14 text and a 16 x 16 icon, the icon spans 22 to 38 and the caption starts at
        // 30 + 12 = 42.
        shift = h / 2;
        int x = left + std::max(2, (w - s.cx - iw) / 2);
        int y = top + std::max(2, (h - s.cy) / 2 - ih);
        // A disabled icon comes greyed from the caller.
        TDeviceContext::FromHandle(dc)->DrawBitmap(TRect(x, y, x + iw, y + ih), *icon, TRect(0, 0, iw, ih), true);
    }
    Text(dc, left + (w - s.cx) / 2 + shift, top + (h - s.cy) / 2, text, enabled);
}

void DrawCheckCell(HDC dc, bool checked, const AnsiString& text, bool enabled, TColor colour, int left, int top,
                   int right, int bottom)
{
    DrawToggleCell(dc, DFCS_BUTTONCHECK, 15, checked, text, enabled, colour, TRect(left, top, right, bottom));
}

void DrawRadioCell(HDC dc, bool checked, const AnsiString& text, bool enabled, TColor colour, int left, int top,
                   int right, int bottom)
{
    DrawToggleCell(dc, DFCS_BUTTONRADIO, 14, checked, text, enabled, colour, TRect(left, top, right, bottom));
}

void DrawEditCell(HDC dc, const AnsiString& text, TColor colour, eAlignment alignment, bool, int left, int top,
                  int right, int bottom)
{
    TRect rect(left, top, right, bottom);
    SunkenField(dc, colour, rect);
    TSize s = Extent(dc, text);
    int start = 3;
    // An 80 pixel cell with 30 pixel text starts at 46 and ends four short of the edge. Text too
    // wide falls back to 3, so its beginning stays readable and DrawText clips the end.
    if (alignment == almRight) start = std::max(3, rect.Width() - s.cx - 4);
    TRect r(left + start, top, right - 2, bottom);
    DrawText(dc, text.c_str(), static_cast<int>(text.Length()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void DrawComboCell(HDC dc, const AnsiString& text, TColor colour, bool, int left, int top, int right, int bottom)
{
    TRect rect(left, top, right, bottom);
    SunkenField(dc, colour, rect);
    TSize s = Extent(dc, text);
    Text(dc, left + 4, top + (rect.Height() - s.cy) / 2, text, true);
    // Drawn after the text, so the arrow covers a long text running under it. The max keeps the
    // height from going negative in cells under four pixels.
    TRect arrow(right - ComboArrowWidth - 2, top + 2, right - 2, top + 2 + std::max(0, rect.Height() - 4));
    DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
}

void DrawSelectionCell(HDC dc, const AnsiString& text, TColor colour, bool enabled, int left, int top, int right,
                       int bottom)
{
    DrawComboCell(dc, text, colour, enabled, left, top, right, bottom);
}
