// Painting and layout of the sheet: its size, header, grid lines, lines,
// cells in view mode, the placing of the borrowed editors and the hit test.
#include <algorithm>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaSheet.h"
#include "platform/vcl/ImgList.h"

namespace {

const char* const DEFAULT_EXTRA_LINE_TEXT = "Poklepáním přidáte další položky...";

UINT AlignFlags(TAlignment a) { return a == taRightJustify ? DT_RIGHT : a == taCenter ? DT_CENTER : DT_LEFT; }

// The kind a cell is drawn as.
enum TCellKind { ckStatic, ckCheck, ckSelection, ckEdit, ckExpression, ckMemo, ckButton, ckExprResult, ckImage };

// An explicit column type decides alone; gctAuto falls through to the data type. The caller picks
// which one: the prototype row passes the column's data type, a cell passes its own, so cells of
// one automatic column can be drawn as different kinds.
TCellKind KindOf(TGridColumnType ct, unsigned char dataType)
{
    switch (ct) {
        case gctStatic: return ckStatic;
        case gctCheck: return ckCheck;
        case gctSelection: return ckSelection;
        case gctEdit: return ckEdit;
        case gctExprResult: return ckExprResult;
        case gctExpression: return ckExpression;
        case gctImage: return ckImage;
        case gctButton: return ckButton;
        case gctMemo: return ckMemo;
        case gctAuto: break;
    }
    if (dataType == 0) return ckStatic;
    if (dataType == DT_BOOL) return ckCheck;
    // The range test needs the values from DT_BYTE to DT_STRING to stay contiguous. DT_BOOL is
    // tested before it, so a boolean becomes a check box wherever its value lies.
    if (dataType >= DT_BYTE && dataType <= DT_STRING) return ckEdit;
    if (dataType == DT_EXPRESSION) return ckExpression;
    return ckStatic;
}

// The fill comes first because the edge is drawn inside the same rectangle and would be painted
// over. The canvas keeps fill as its brush colour afterwards, so callers set the brush again
// before drawing text on another background.
void SunkenBox(TCanvas* c, const TRect& r, TColor fill)
{
    c->Brush()->SetColor(fill);
    c->FillRect(r);
    TRect e = r;
    DrawEdge(c->Handle(), &e, EDGE_SUNKEN, BF_RECT);
}

void PushButton(TCanvas* c, const TRect& r, TColor fill, bool pushed)
{
    c->Brush()->SetColor(fill);
    c->FillRect(r);
    TRect e = r;
    DrawEdge(c->Handle(), &e, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

// The face of a push button drawn in place of a cell's button: the icon at a
// quarter of the space that caption and icon leave free (at least 2 pixels
// from the left) and vertically centred (at least 2 pixels from the top),
// the caption centred in the space right of the icon; both greyed when
// disabled.
void ButtonFace(TCanvas* c, TFont* font, const TRect& b, const AnsiString& caption, const TBitmap* icon, TColor fill,
                TColor text, bool enabled)
{
    c->SetFont(font);
    // The colour follows the font, which carries a colour of its own. The font must also be in
    // place before the caption is measured below.
    c->Font()->SetColor(text);
    TRect textRect = b;
    if (icon && !icon->Empty()) {
        const int iw = icon->Width(), ih = icon->Height();
        const int tw = caption.IsEmpty() ? 0 : c->TextWidth(caption);
        // With a button 80 wide, an icon of 16 and a caption of 40, the free space is 24 and the
        // icon starts 6 pixels in. A caption too wide for the button makes the quotient negative,
        // and the minimum of 2 applies.
        const int ix = b.left + std::max(2, (b.Width() - iw - tw) / 4);
        const int iy = b.top + std::max(2, (b.Height() - ih) / 2);
        DrawImageState(c, ix, iy, icon, enabled);
        textRect.left = ix + iw;
    }
    if (caption.IsEmpty()) return;
    c->Brush()->SetColor(fill);
    c->DrawText(caption, textRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

// The icon of a button from the image list, which the sheet's owner may
// replace; empty without one.
void ButtonIcon(TKaSheet* s, TObject* Sender, int Row, int Col, const AnsiString& Name, int Index, TBitmap& Icon)
{
    // Without a list or with an index outside it, Icon stays as the caller passed it and the owner
    // is not asked. Callers therefore pass a fresh bitmap, which ButtonFace recognises as empty
    // and leaves out.
    if (!s->Images || Index < 0 || Index >= s->Images->Count()) return;
    s->Images->GetBitmap(Index, &Icon);
    if (s->OnCellSetImage) s->OnCellSetImage(Sender, Row, Col, Name, &Icon);
}

}  // namespace

// The canvas is bound (and locked) to a window's context only while the
// window paints; otherwise it merely measures.
bool TKaSheet::InWindowPaint() const { return Canvas()->Locked() && Canvas()->HandleAllocated(); }

// The three colours fall back to system colours while Globals is null, so the painting code can
// use them without a check.
TColor TKaSheet::InactiveItemColor() const { return Globals ? Globals->InactiveColor : clWindow; }
TColor TKaSheet::DisabledItemColor() const { return Globals ? Globals->DisabledColor : clBtnFace; }
TColor TKaSheet::ButtonItemColor() const { return Globals ? Globals->ButtonColor : clBtnFace; }

// Fits the sheet to its columns and lines where the automatic sizes are on. The line heights must
// be up to date before the call, which is why Paint measures the cells first.
void TKaSheet::RecalcSize()
{
    int w = Width(), h = Height();
    if (FAutoWidth) {
        int sum = 0;
        for (int i = 0; i < FColumns->Count(); ++i)
            if (FColumns->GetItem(i)->Visible()) sum += FColumns->GetItem(i)->Width() + 1;
        // Columns of 100 and 60 give 101 + 61 + 3 = 165. That is the smallest width at which
        // EachShownCell still accepts the last column, since it stops once a cell's end plus 2
        // reaches the sheet's width.
        w = std::max(50, sum + 3);
    }
    if (FAutoHeight) {
        int sum = 0;
        for (int i = 0; i < GetLineCnt(); ++i) sum += FLines[static_cast<size_t>(i)]->Height() + 1;
        // The lines start at FHeaderHeight + 4, so the second term just holds them: a header of 17
        // and three lines of 20 give 17 + 63 + 4 = 84. With no lines the first term wins, 38 here,
        // and leaves room for one more header height.
        h = FShowHeader ? std::max(FHeaderHeight * 2 + 4, FHeaderHeight + sum + 4) : sum + 3;
    }
    if (w != Width() || h != Height()) SetBounds(Left(), Top(), w, h);
    // Raised on every call with automatic height, even when the bounds did not change.
    if (FAutoHeight && OnResize) OnResize(this);
}

// Settles column visibility, line heights and the sheet's size in that order, then draws the
// background, border, header and lines. Each step uses the results of those before it. FInPaint
// turns away a nested call, which the resizing or an event handler could otherwise cause.
void TKaSheet::Paint()
{
    if (!PaintAllowed() || FInPaint) return;
    FInPaint = true;
    // Clears the flag on leaving the method by whatever way, an exception from a handler included;
    // a flag left set would block later painting.
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{FInPaint};
    const bool realPaint = InWindowPaint();
    TypeColumns();
    for (int i = 0; i < FColumns->Count(); ++i) {
        TGridColumn* c = FColumns->GetItem(i);
        bool visible = c->Visible();
        // The handler may overrule the visibility, and its answer is stored in the column. This
        // has to happen before the measuring, because hidden columns count neither for the line
        // heights nor for the automatic width.
        if (OnColumnShow) OnColumnShow(this, i, c->Name, visible);
        c->SetVisible(visible);
    }
    // Line heights come from the cells; the size follows them.
    for (int i = 0; i < GetLineCnt(); ++i) {
        TGridLine* l = FLines[static_cast<size_t>(i)].get();
        // The extra line finds its height in its own Paint, so it is not measured here.
        if (l->IsExtraLine()) continue;
        // A line is at least one control high and grows to its tallest visible cell.
        int h = ControlHeight();
        for (auto& cell : l->FCells)
            if (cell->Column()->Visible()) h = std::max(h, cell->SetTextComputeMinHeight(l->Mode()));
        l->FHeight = h;
    }
    // The lines painted below keep these texts and heights.
    FLinesMeasured = true;
    // The measurements hold for this one painting. Once the flag is cleared, a line painted on its
    // own measures its cells again.
    struct TMeasured {
        bool& flag;
        ~TMeasured() { flag = false; }
    } measured{FLinesMeasured};
    // Must come before client is built, since it may change Width() and Height().
    RecalcSize();
    TCanvas* c = Canvas();
    const TRect client(0, 0, Width(), Height());
    c->Brush()->SetColor(Color());
    c->FillRect(client);
    if (FShowBorder) {
        TRect r = client;
        // Frame3D shrinks r by the frame's width, so the second call draws just inside the first.
        // Together they form the 2-pixel border that the header and lines stay clear of.
        Frame3D(c, r, clBtnShadow, clWindow, 1);
        Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
    }
    if (FShowHeader) {
        int x = 0;
        bool painted = false;
        for (int i = 0; i < FColumns->Count(); ++i) {
            TGridColumn* col = FColumns->GetItem(i);
            if (!col->Visible()) continue;
            int w = col->Width();
            int span = col->HeaderColSpan;
            int j = i;
            // The span counts the further columns covered, so 1 joins two columns. Widths 50 and
            // 40 give 50 + 41 = 91, the 1 being the gap between them. Setting i to j afterwards
            // keeps the covered columns from getting headers of their own.
            while (span-- > 0 && j + 1 < FColumns->Count()) {
                ++j;
                w += FColumns->GetItem(j)->Width() + 1;
            }
            PaintHeaderCell(col, x + 1, w);
            painted = true;
            x += w + 1;
            i = j;
        }
        // A blank header face covers the full width when no column is shown; otherwise one fills
        // what remains right of the last column, if there is room.
        if (!painted) PushButton(c, TRect(2, 2, Width() - 2, FHeaderHeight + 2), clBtnFace, false);
        else if (x + 4 < Width()) PushButton(c, TRect(x + 2, 2, Width() - 2, FHeaderHeight + 2), clBtnFace, false);
    }
    PaintClientArea();
    // Outside a window's paint the canvas merely measured, so the window is asked to paint itself.
    // In that paint realPaint is true, which ends the cycle.
    if (!realPaint) Invalidate();
}

void TKaSheet::PaintHeaderCell(TGridColumn* Column, int X, int W)
{
    if (X + 2 >= Width()) return;
    TCanvas* c = Canvas();
    // The caller's W matters only for a header that spans columns; otherwise the column's own
    // width is used.
    const int w = Column->HeaderColSpan > 0 ? W : Column->Width();
    TRect r(X + 1, 2, X + 1 + w, FHeaderHeight + 2);
    // A header reaching past the right edge is cut off inside the border, and its caption is then
    // shortened with an ellipsis.
    if (r.right + 1 > Width() - 2) r.right = Width() - 2;
    PushButton(c, r, clBtnFace, false);
    TRect t(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    c->SetFont(FHeaderFont.get());
    c->Brush()->SetColor(clBtnFace);
    c->DrawText(Column->Caption(), t,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | AlignFlags(Column->CaptionAlignment()));
}

// Draws the vertical grid lines first and then walks the lines downwards, giving each its top.
// Those tops are what the hit test later compares with.
void TKaSheet::PaintClientArea()
{
    TCanvas* c = Canvas();
    if (FShowGridLines && FColumns->Count() > 0) {
        c->Pen()->SetColor(InactiveItemColor());
        c->Pen()->SetStyle(psSolid);
        std::vector<TGridColumn*> visible;
        for (int i = 0; i < FColumns->Count(); ++i)
            if (FColumns->GetItem(i)->Visible()) visible.push_back(FColumns->GetItem(i));
        int x = visible.empty() ? 0 : FColumns->GetItem(0)->Left() + visible.front()->Width() + 2;
        for (size_t j = 0; j < visible.size(); ++j) {
            const bool last = j + 1 == visible.size();
            // With automatic width the sheet ends right after the last column, so the border takes
            // the place of its grid line. Columns of 100 and 60 starting at 0 put the grid lines
            // at 102 and 163.
            if ((!last || !FAutoWidth) && x < Width() - 2) {
                c->MoveTo(x, FHeaderHeight + 3);
                c->LineTo(x, Height() - 2);
            }
            if (!last) x += visible[j + 1]->Width() + 1;
        }
    }
    // Within a window's paint only the lines crossing the area to be painted
    // are drawn (the rest of the window keeps its pixels); the others are
    // only placed. The line in edit mode is always painted: its editors are
    // placed by its paint.
    const bool clipped = FLinesMeasured && InWindowPaint();
    const TRect area = clipped ? c->ClipRect() : TRect();
    int y = FShowHeader ? FHeaderHeight + 4 : 2;
    for (int i = 0; i < GetLineCnt(); ++i) {
        TGridLine* l = FLines[static_cast<size_t>(i)].get();
        // The first line that does not fit whole ends the walk; it and those after it are neither
        // painted nor placed.
        if (y + l->Height() >= Height()) break;
        // The extra line is exempt from skipping because Place does not work out a height, and its
        // height is needed below.
        if (clipped && l->Mode() == glmView && !l->IsExtraLine() && (y + l->Height() < area.top || y > area.bottom))
            l->Place(y);
        else
            l->Paint(y);
        // Height() is read after the painting, which may have changed it. Under the last line the
        // grid line is left out with automatic height, as the border follows directly.
        if (FShowGridLines && !(i + 1 == GetLineCnt() && FAutoHeight)) {
            c->Pen()->SetColor(InactiveItemColor());
            c->MoveTo(2, y + l->Height());
            c->LineTo(Width() - 2, y + l->Height());
        }
        y += l->Height() + 1;
    }
}

// Finds column and row independently; either stays -1 when nothing is hit, so a point in the
// header can have a column but no row. Rows are found by the tops set in the last painting. Col is
// an index among all columns, hidden ones included.
void TKaSheet::xyToColRow(int X, int Y, int& Col, int& Row) const
{
    Col = -1;
    Row = -1;
    int c = 2;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TGridColumn* col = FColumns->GetItem(i);
        if (!col->Visible()) continue;
        // The grid line right of a column belongs to it: widths of 100 and 60 cover X from 2 to
        // 102 and from 103 to 163.
        if (c <= X && X < c + col->Width() + 1) {
            Col = i;
            break;
        }
        c += col->Width() + 1;
    }
    for (int i = 0; i < GetLineCnt(); ++i) {
        const TGridLine* l = FLines[static_cast<size_t>(i)].get();
        // The grid line below a line belongs to no row, as the range ends at the line's height.
        if (l->Top() <= Y && Y < l->Top() + l->Height()) {
            Row = i;
            break;
        }
    }
}

template <class F>
void TGridLine::EachShownCell(F&& Visit)
{
    int x = 0;
    for (auto& cell : FCells) {
        TGridColumn* col = cell->Column();
        if (!col->Visible()) continue;
        const int w = col->Width() + 1;
        // Ends the walk at the first cell that does not fit whole; the columns from there on keep
        // their former Left.
        if (x + w + 2 >= FSheet->Width()) break;
        Visit(cell.get(), x);
        col->SetLeft(x);
        x += w;
    }
}

// Does what the hit test and the grid need from a line outside the painted area: it sets the top
// and the column offsets, draws nothing and leaves the height alone.
void TGridLine::Place(int Top)
{
    FTop = Top;
    EachShownCell([](TGridCell*, int) {});
}

// An ordinary line paints its cells and returns; the extra line is drawn as one wide button or as
// a row of empty sample cells, depending on the style.
void TGridLine::Paint(int Top)
{
    TKaSheet* s = FSheet;
    TCanvas* c = s->Canvas();
    // Keeps the height measured by the sheet, because FHeight is reset to the minimum just below.
    const int Height0 = FHeight;
    FTop = Top;
    FHeight = s->ControlHeight();
    TSheetExtraLineStyle style = s->ExtraLineStyle();
    // Automatic takes the configuration's style; the table when that is
    // automatic too (or not a style at all).
    if (style == elsAutomatic && Globals && Globals->GridLineMode >= elsTable && Globals->GridLineMode <= elsAutomatic)
        style = static_cast<TSheetExtraLineStyle>(Globals->GridLineMode);
    if (style == elsAutomatic) style = elsTable;
    // The count includes the extra line: while it stands alone the sample row is shown, and with a
    // further line the wide button.
    if (style == elsFirstGrid) style = s->GetLineCnt() < 2 ? elsGrid : elsTable;
    if (!IsExtraLine()) {
        // Within the sheet's paint the cells were measured a moment ago.
        if (s->FLinesMeasured) FHeight = Height0;
        else
            for (auto& cell : FCells)
                if (cell->Column()->Visible()) FHeight = std::max(FHeight, cell->SetTextComputeMinHeight(FMode));
        // Held while the cells move, enable and show their editors, and released before the focus
        // is set deliberately below.
        s->FFocusTrackingLock = true;
        EachShownCell([&](TGridCell* cell, int x) {
            const int answer = s->AskEnable(s, FIndex, cell->Index());
            // An answer of 2 leaves the cell undrawn, 0 draws it enabled and other values draw it
            // disabled.
            if (answer != 2) cell->Paint(x, Top, FMode, cell->Index(), answer == 0);
        });
        s->FFocusTrackingLock = false;
        TKaWinControl* e = s->FFocusedEditor;
        // Comes after the cells, because their painting decides where the editor lies and whether
        // it is enabled. An editor that already has the focus is left alone.
        if (e && FMode == glmEdit && e->Enabled() && !e->Focused() && s->FAutoFocus && e->CanFocus()) e->SetFocus();
        return;
    }
    if (style == elsTable) {
        TRect r(2, Top, s->Width() - 1, Top + FHeight);
        c->SetFont(s->ExtraLineFont());
        const AnsiString text = s->ExtraLineText.IsEmpty() ? AnsiString(DEFAULT_EXTRA_LINE_TEXT) : s->ExtraLineText;
        const int th = c->TextHeight(text);
        // The extra line's font may be taller than a control. The line then grows, and
        // PaintClientArea reads the new height when it places the grid line below.
        if (th > FHeight) FHeight = th;
        r.bottom = Top + FHeight;
        PushButton(c, r, s->Color(), FMode == glmEdit);
        TRect t(r.left + 2, Top, r.right - 2, Top + FHeight);
        c->Brush()->SetColor(s->Color());
        c->DrawText(text, t, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The focus on the sheet itself rests on this line: it shows.
        if (FMode == glmEdit && s->Focused()) c->DrawFocusRect(TRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
        return;
    }
    PaintPrototypeRow(Top);
    if (FMode == glmEdit && s->Focused()) c->DrawFocusRect(TRect(1, Top + 1, s->Width() - 2, Top + FHeight));
}

// Draws an empty sample of each column's control from the column's settings alone, without the
// cells' contents. In edit mode the fill changes to the active line's colour if that is in use.
void TGridLine::PaintPrototypeRow(int Top)
{
    TKaSheet* s = FSheet;
    TCanvas* c = s->Canvas();
    FHeight = s->ControlHeight();
    const TColor fill = FMode == glmEdit && s->InactiveColorUse() ? s->InactiveColor() : s->InactiveItemColor();
    int x = 0;
    for (auto& cell : FCells) {
        TGridColumn* col = cell->Column();
        if (!col->Visible() || !col->VisibleInExtraLine) continue;
        const int w = col->Width() + 1;
        if (x + w + 2 >= s->Width()) break;
        TRect r(x + 3, Top + 2, x + 3 + col->Width() - 2, Top + FHeight);
        const TCellKind kind = KindOf(col->ColumnType(), col->DataType());
        switch (kind) {
            case ckEdit:
            case ckExpression:
            case ckMemo:
            case ckSelection: {
                SunkenBox(c, TRect(r.left, r.top, r.right, r.top + s->ControlHeight()), fill);
                if (kind == ckSelection) {
                    const int side = s->ControlHeight() - 4;
                    // The arrow is a square inset by 2 pixels: with controls 21 high it is 17 wide
                    // and runs from 19 to 2 pixels before the right edge.
                    TRect a(r.right - 2 - side, r.top + 2, r.right - 2, r.top + 2 + side);
                    DrawFrameControl(c->Handle(), &a, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
                }
                break;
            }
            case ckCheck: {
                TRect b(r.left + (r.Width() - 13) / 2, r.top + (r.Height() - 13) / 2, 0, 0);
                b.right = b.left + 13;
                b.bottom = b.top + 13;
                DrawFrameControl(c->Handle(), &b, DFC_BUTTON, DFCS_BUTTONCHECK);
                break;
            }
            case ckButton: {
                // A new bitmap for each cell, so that a button without an icon does not show the
                // one before it.
                TBitmap icon;
                ButtonIcon(s, this, FIndex, cell->Index(), col->Name, col->ImageIndex, icon);
                PushButton(c, r, s->ButtonItemColor(), false);
                ButtonFace(c, s->Font(), r, col->StaticText, &icon, s->ButtonItemColor(), clBtnText, true);
                break;
            }
            case ckImage:
                if (s->Images && col->ImageIndex >= 0 && col->ImageIndex < s->Images->Count())
                    s->Images->Draw(c, r.left, r.top, col->ImageIndex, true);
                break;
            default:
                break;
        }
        // A button's caption is on its face already.
        if (kind != ckExprResult && kind != ckButton && !col->StaticText.IsEmpty()) {
            c->SetFont(s->Font());
            c->Brush()->SetColor(kind == ckStatic || kind == ckImage ? s->Color() : fill);
            TRect t = r;
            c->DrawText(col->StaticText, t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | AlignFlags(col->ContentAlignment()));
        }
        x += w;
    }
}

// In view mode draws the control's frame first and then the text and picture that most kinds
// share; in edit mode it places the borrowed editor instead of a frame. The switch steers the
// shared part through B, T, align and textRect. FText and FTextHeight must have been set by the
// measuring beforehand.
void TGridCell::Paint(int X, int Y, TGridLineMode LineMode, int Col, bool Enabled)
{
    TKaSheet* s = Sheet();
    TCanvas* c = s->Canvas();
    const int h0 = s->ControlHeight();
    TRect R(X + 3, Y + 1, X + 3 + FColumn->Width() - 2, Y + 1 + FLine->Height() - 2);
    TColor B = s->Color();
    TColor T = s->Font()->Color();
    const TCellKind kind = KindOf(FColumn->ColumnType(), FDataType);
    TAlignment align = FColumn->ContentAlignment();
    TRect textRect = R;
    bool selection = false;
    if (LineMode == glmView) {
        const bool highlighted = !s->HideActiveLine && s->InactiveColorUse() && FLine->Index() == s->CurrentLineIndex();
        // Disabled outranks the highlight of the current line, and that outranks the normal
        // colour.
        const TColor F = !Enabled ? s->DisabledItemColor() : highlighted ? s->InactiveColor() : s->InactiveItemColor();
        // Centres a box of the given height in the cell. It also sets B to the fill, so that the
        // text drawn later gets the box's background rather than the sheet's.
        auto box = [&](int height) {
            const int top = R.top + (R.Height() - height) / 2;
            TRect b(R.left, top, R.right, top + height);
            SunkenBox(c, b, F);
            B = F;
            return b;
        };
        switch (kind) {
            case ckCheck: {
                TRect b(R.left + (R.Width() - 13) / 2, R.top + (R.Height() - h0) / 2, 0, 0);
                // With a text the box moves to the right edge and the text takes the cell from the
                // left; without one the box is centred.
                if (!FText.IsEmpty()) b.left = R.right - 13;
                b.right = b.left + 13;
                b.bottom = b.top + h0;
                TRect frame(b.left, b.top + (h0 - 13) / 2, b.right, b.top + (h0 - 13) / 2 + 13);
                DrawFrameControl(c->Handle(), &frame, DFC_BUTTON,
                                 DFCS_BUTTONCHECK | (FCheckValue ? DFCS_CHECKED : 0) | (Enabled ? 0 : DFCS_INACTIVE));
                if (!FText.IsEmpty()) {
                    TRect t(R.left + 2, R.top, R.right, R.bottom);
                    c->SetFont(s->Font());
                    c->Font()->SetColor(T);
                    c->Brush()->SetColor(B);
                    c->DrawText(FText, t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | AlignFlags(align));
                    // Emptied so that the shared text step below does not draw it a second time.
                    // The cell must be measured again before its next painting.
                    FText = AnsiString();
                }
                break;
            }
            case ckSelection: {
                TRect b = box(h0);
                const int side = b.Height() - 4;
                TRect a(b.right - 2 - side, b.top + 2, b.right - 2, b.top + 2 + side);
                DrawFrameControl(c->Handle(), &a, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
                // The text ends before the arrow button, and the selection flag makes it left
                // aligned whatever the column's alignment.
                textRect = TRect(b.left + 1, b.top, b.right - h0 - 1 - 1, b.bottom);
                selection = true;
                break;
            }
            case ckEdit: {
                TRect b = box(h0);
                if (!Enabled) T = clGrayText;
                const int dx = align == taRightJustify ? 4 : 3;
                textRect = TRect(b.left + dx, b.top + 2, b.right - dx, b.bottom - 2);
                break;
            }
            case ckExpression:
            case ckMemo: {
                // A text of several lines gets a box 6 pixels taller than itself. A text 39 high
                // has a box of 45, of which 41 remain after the inset of 2 at top and bottom.
                TRect b = box(FSingleLine || FTextHeight == 0 ? h0 : FTextHeight + 6);
                const int dx = align == taRightJustify ? 4 : 3;
                textRect = TRect(b.left + dx, b.top + 2, b.right - dx, b.bottom - 2);
                break;
            }
            case ckButton: {
                const int h1 = s->ButtonHeight();
                const int top = R.top + (R.Height() - h1) / 2;
                TRect b(R.left, top, R.right, top + h1);
                align = taCenter;
                // The highlight colours a button only while it is enabled.
                B = !Enabled || !highlighted ? s->ButtonItemColor() : s->InactiveColor();
                T = !Enabled ? clGrayText : clBtnText;
                PushButton(c, b, B, false);
                AnsiString caption = FText;
                if (s->OnButtonTextChanged) s->OnButtonTextChanged(this, Col, FLine->Index(), caption);
                TBitmap icon;
                ButtonIcon(s, this, FLine->Index(), Col, FColumn->Name, FImageIndex, icon);
                ButtonFace(c, s->Font(), b, caption, &icon, B, T, Enabled);
                // ButtonFace has drawn the caption, so the shared text step must find nothing.
                FText = AnsiString();
                break;
            }
            default:
                break;
        }
    }
    if (!FText.IsEmpty()) {
        c->SetFont(s->Font());
        c->Font()->SetColor(T);
        c->Brush()->SetColor(B);
        const UINT alignFlags = selection ? DT_LEFT : AlignFlags(align);
        // A text measured to need more than one line is wrapped (a long
        // static text, a memo, an expression), every other one is a line.
        if (FSingleLine || FTextHeight <= 0) {
            c->DrawText(FText, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EDITCONTROL | alignFlags);
        } else {
            // DT_VCENTER works for single lines only, so a wrapped text is centred by hand: 39 in
            // a space of 41 starts 1 pixel down. A text taller than its space starts at the top.
            const int top = textRect.top + std::max(0, (textRect.Height() - FTextHeight) / 2);
            TRect t(textRect.left, top, textRect.right, top + FTextHeight);
            c->DrawText(FText, t, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | alignFlags);
        }
    }
    if (FPicture && !FPicture->Empty()) {
        const int pw = FPicture->Width(), ph = FPicture->Height();
        int px = R.left;
        // A picture as wide as the cell or wider starts at the left edge, whatever the alignment.
        if (pw < R.Width()) {
            if (align == taRightJustify) px = R.right - pw;
            else if (align == taCenter) px = R.left + (R.Width() - pw) / 2;
        }
        const int py = R.top + (R.Height() - ph) / 2;
        // The picture's pixels of the window colour take the cell's colour.
        TBitmap shown;
        // A copy takes the transparency settings, so the cell's own picture stays unchanged.
        shown.Assign(FPicture.get());
        shown.Transparent = true;
        shown.TransparentColor = clWindow;
        c->Brush()->SetColor(B);
        // The area is filled before drawing, since the transparent pixels show what lies beneath
        // them.
        c->FillRect(TRect(px, py, px + pw, py + ph));
        c->Draw(px, py, &shown);
    }
    if (LineMode == glmEdit && FEditor) {
        TKaWinControl* e = FEditor;
        int left = R.left;
        int width = FColumn->Width() - 2;
        if (auto* cb = dynamic_cast<TKaCheckBox*>(e)) {
            if (!FColumn->StaticText.IsEmpty()) {
                cb->SetText(FColumn->StaticText);
                FText = FColumn->StaticText;
            } else if (FColumn->ContentAlignment() == taCenter) {
                // A check box without text is narrowed to its 13-pixel square and centred: a
                // column of 62 gives a width of 60 and an offset of 24.
                left = R.left + width / 2 - 6;
                width = 13;
            }
        }
        if (auto* b = dynamic_cast<TKaButton*>(e)) {
            AnsiString caption = FColumn->StaticText;
            if (s->OnButtonTextChanged) s->OnButtonTextChanged(s, Col, FLine->Index(), caption);
            b->SetImageIndex(static_cast<unsigned short>(FImageIndex));
            b->SetText(caption);
        }
        const int top = R.top + (R.Height() - e->Height()) / 2;
        // The editor keeps its own height and is centred in the line. Bounds that already fit are
        // not set again, which spares needless moves on repeated painting.
        if (e->Left() != left || e->Top() != top || e->Width() != width) e->SetBounds(left, top, width, e->Height());
        // Set before the editor is shown, and relied on by TGridLine::Paint, which gives the focus
        // to an enabled editor only.
        e->SetEnabled(Enabled);
        s->ShowEditor(e, true);
        e->Invalidate();
    }
}
