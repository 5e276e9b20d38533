/*
 * Shows a colour on an owner-drawn button and lets the user pick another from a colour dialog. A
 * picked or assigned colour goes through SetPickedColor, which writes it to the bound data and
 * then repaints; a colour read from the data goes straight to Show and is not written back. A
 * write or an event handler may destroy the control, so SetPickedColor and Click test a weak token
 * before they touch members again.
 */
#include "Kalix/richtext/KaColorPickButton.h"

#include <algorithm>

#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/ColorDialog.h"

TColorDialog* TKaColorPick::ColorDialog = nullptr;
int TKaColorPick::InstCnt = 0;

TKaColorPick::TKaColorPick(TComponent* AOwner) : TKaButton(AOwner)
{
    // All instances share one dialog: the first creates it, and the last to go deletes it and
    // clears the pointer, so a later instance can create it again.
    if (InstCnt++ == 0) ColorDialog = new TColorDialog(nullptr);
    SetBounds(Left(), Top(), 65, 20);
    SetCaption(" ");
    SetPickedColor(FPickedColor);
}

TKaColorPick::~TKaColorPick()
{
    if (--InstCnt == 0) {
        delete ColorDialog;
        ColorDialog = nullptr;
    }
}

void TKaColorPick::Show(TColor c)
{
    FPickedColor = c;
    SetColor(c);
    Invalidate();
}

void TKaColorPick::SetPickedColor(TColor c)
{
    TKaDataObject* data = BoundData();
    if (data && !FReference.IsEmpty()) {
        std::weak_ptr<int> alive = AliveToken();
        // While FWriting is set, CreateUndo passes a step of whatever kind to TKaWinControl, past
        // the button's own version.
        FWriting = true;
        WriteState(
            sopWrite,
            [c](TKaDataObject* d, const char* path) { d->SetDword(path, static_cast<std::uint32_t>(c)); },
            [] {});
        if (alive.expired()) return;
        FWriting = false;
    }
    Show(c);
}

void TKaColorPick::SetEditable(bool b)
{
    FEditable = b;
    Invalidate();
}

// FPicked is set from a successful pick to the end of the button's click, so a step of another
// kind asked for in that time is dropped and the pick is not followed by a second one.
void TKaColorPick::CreateUndo(eUndoItemKind Kind)
{
    if (FWriting || Kind == uikValue || Kind == uikSingle) TKaWinControl::CreateUndo(Kind);
    else if (!FPicked) TKaButton::CreateUndo(Kind);
}

void TKaColorPick::GetData()
{
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return;
    Show(static_cast<TColor>(data->GetDword(FReference.c_str())));
}

std::shared_ptr<TKaUndoValue> TKaColorPick::UndoValue()
{
    TKaDataObject* data = BoundData();
    // Bound data is asked rather than FPickedColor, as it may have changed since the last GetData.
    std::uint32_t v = data && !FReference.IsEmpty() ? data->GetDword(FReference.c_str())
                                                     : static_cast<std::uint32_t>(FPickedColor);
    return MakeUndoValue<std::uint32_t>(v);
}

void TKaColorPick::RestoreUndoValue(const TKaUndoItem& Item)
{
    // Goes through SetPickedColor, so undoing also puts the old colour back into the bound data.
    if (const std::uint32_t* v = Item.ValueAs<std::uint32_t>()) SetPickedColor(static_cast<TColor>(*v));
}

void TKaColorPick::Click()
{
    std::weak_ptr<int> alive = AliveToken();
    if (FEditable && ColorDialog) {
        ColorDialog->Color = FPickedColor;
        if (ColorDialog->Execute()) {
            SetPickedColor(ColorDialog->Color);
            if (alive.expired()) return;
            if (OnColorChanged) OnColorChanged(this);
            if (alive.expired()) return;
            FPicked = true;
        }
    }
    TKaButton::Click();
    if (!alive.expired()) FPicked = false;
}

void TKaColorPick::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_DRAWITEM) {
        if (Message.LParam) OnCN_DRAWITEM(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam));
        Message.Result = 1;
        return;
    }
    TKaButton::WndProc(Message);
}

void TKaColorPick::OnCN_DRAWITEM(const DRAWITEMSTRUCT& dis)
{
    if (!dis.hDC) return;
    const bool pushed = (dis.itemState & ODS_SELECTED) != 0;
    const bool focused = (dis.itemState & ODS_FOCUS) != 0;
    TRect r = dis.rcItem;
    const int h = r.bottom - r.top;
    DrawFrameControl(dis.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    TRect fill = dis.rcItem;
    InflateRect(&fill, -2, -2);
    // The picker glyph takes a square as wide as the button is high: at 65 by 20 the fill ends at
    // 65 - 20 - 2 = 43 and the glyph starts at 47. The max keeps a very narrow button from getting
    // a reversed rectangle.
    if (FEditable) fill.right = std::max(fill.left, dis.rcItem.right - h - 2);
    HBRUSH b = CreateSolidBrush(FPickedColor);
    ::FillRect(dis.hDC, &fill, b);
    DeleteObject(b);
    TRect focus = dis.rcItem;
    InflateRect(&focus, -4, -4);
    if (focused) DrawFocusRect(dis.hDC, &focus);
    if (FEditable) {
        // The picker glyph: a small palette of three colours with a frame.
        TCanvas c;
        c.SetHandle(dis.hDC);
        int x = dis.rcItem.right - h + 2, y = 2, s = std::max(4, h - 4);
        c.Brush()->SetColor(clWhite);
        c.FillRect(TRect(x, y, x + s, y + s));
        const TColor parts[3] = {clRed, clLime, clBlue};
        for (int i = 0; i < 3; ++i) {
            c.Brush()->SetColor(parts[i]);
            // Multiplying before dividing spreads the remainder: with s = 16 the bars start at
            // offsets 0, 4 and 9, not 0, 4 and 8.
            int px = x + 1 + i * (s - 2) / 3;
            c.FillRect(TRect(px, y + s / 2, px + (s - 2) / 3, y + s - 1));
        }
        c.Brush()->SetColor(clBlack);
        c.FrameRect(TRect(x, y, x + s, y + s));
        c.MoveTo(x + 2, y + s / 2 - 2);
        c.LineTo(x + s - 2, y + 2);
    }
}
