/*
 * Shows a text in a static window, set by code or read from the bound item, whose stored type
 * picks the formatting. Once SetTextInternal has stored a text, it refits the width. Unless the
 * label is simple the window is owner-drawn: the paint request comes back as CN_DRAWITEM and
 * Dispatch hands it to DrawLabel. Colours and alignment are read there at paint time, so
 * SetEnabled and SetTransparent store their flag and invalidate.
 */
#include "Kalix/controls/KaLabel.h"

#include <cmath>

#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Rounds half up to n decimals: floor(x · 10ⁿ + 0.5) / 10ⁿ, the scale built
// by n multiplications (the program's rounding rule for decimals).
double RoundDecimalsHalfUp(double x, int n)
{
    // With x = 1.25 and n = 1 the scaled value is 12.5, the floor of 13.0 is 13 and the result
    // 1.3; -1.25 gives -1.2, since halves go towards the larger number.
    double scale = 1.0;
    for (int i = 0; i < n && !std::isinf(scale); ++i) scale *= 10.0;
    return std::floor(x * scale + 0.5) / scale;
}

}  // namespace

TKaLabel::TKaLabel(TComponent* AOwner) : TKaWinControl(AOwner)
{
    Font()->SetSize(10);
    FDesignFontHeight = Font()->Height();
    FText = Name();
    // The height is 20 pixels at 96 dpi and grows with the screen, for example 25 at 120 dpi.
    SetBounds(0, 0, 120, Screen->PixelsPerInch() * 20 / 96);
    SetTabStop(true);
    FParentColor = true;
    FColor = clWindow;
}

void TKaLabel::CreateParams(TCreateParams& Params)
{
    TKaWinControl::CreateParams(Params);
    Params.WinClassName = "STATIC";
    Params.ExStyle = 0;
    // A simple label knows only three alignments, so almTop and almBottom come out as left here.
    if (FSimple) {
        switch (FAlignment) {
            case almCenter: Params.Style |= SS_CENTER; break;
            case almRight: Params.Style |= SS_RIGHT; break;
            default: Params.Style |= SS_LEFT; break;
        }
    } else {
        // SS_OWNERDRAW is a static type of its own and cannot be combined with SS_LEFT, SS_CENTER
        // or SS_RIGHT; DrawLabel does the aligning.
        Params.Style |= SS_OWNERDRAW;
    }
    Tag = KIND_LABEL;
}

void TKaLabel::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    SetPeerTransparent(FLabelTransparent);
}

void TKaLabel::GetData()
{
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return;
    // The item's type decides how it is shown.
    unsigned char type = 0;
    // A failed type query leaves the present text standing, as does a type without a case below.
    if (!data->GetData(FReference.c_str(), type)) return;
    const char* path = FReference.c_str();
    AnsiString text;
    switch (type) {
        case DT_BYTE: text = AnsiString(static_cast<unsigned>(data->GetByte(path))); break;
        case DT_WORD: text = AnsiString(static_cast<unsigned>(data->GetWord(path))); break;
        case DT_DWORD: text = AnsiString(static_cast<unsigned>(data->GetDword(path))); break;
        case DT_DOUBLE:
            text = FormatNumber(RoundDecimalsHalfUp(data->GetDouble(path), RefDoubleDecPlaces), 2, 0, false);
            break;
        case DT_STRING: text = AnsiString(data->GetString(path).c_str()); break;
        default: return;
    }
    SetText(text);
}

void TKaLabel::SetEnabled(bool v)
{
    FDrawEnabled = v;
    TKaWinControl::SetEnabled(v);
    Invalidate();
}

void TKaLabel::SetTransparent(bool v)
{
    FLabelTransparent = v;
    SetPeerTransparent(v);
    Invalidate();
}

void TKaLabel::CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag)
{
    TKaWinControl::CopyFromPattern(Pattern, Arg, Flag);
    auto* p = dynamic_cast<TKaLabel*>(Pattern);
    if (!p) return;
    SetText(p->Text());
    SetTransparent(p->FLabelTransparent);
    FDrawEnabled = p->FDrawEnabled;
    FSimple = p->FSimple;
}

void TKaLabel::SetTextInternal(const AnsiString& v)
{
    TKaWinControl::SetTextInternal(v);
    FitWidth();
}

void TKaLabel::FitWidth()
{
    if (!FAutoWidth) return;
    Canvas()->SetFont(Font());
    // The 6 pixels are the 3-pixel side margin of DrawLabel taken twice.
    int w = Canvas()->TextWidth(FText) + 6;
    // DrawLabel calls this at each paint, so an unchanged width must end here, without a resize or
    // an event.
    if (w == Width()) return;
    SetWidth(w);
    if (OnAutoWidth) OnAutoWidth(this, static_cast<DWORD>(w));
}

void TKaLabel::DrawLabel(HDC DC, const TRect& Rect)
{
    TDeviceContext* dc = TDeviceContext::FromHandle(DC);
    dc->Font = Font()->Data();
    dc->TextColor = FDrawEnabled ? Font()->Color() : clGrayText;
    FitWidth();
    dc->BkColor = Color();
    dc->BkMode = FLabelTransparent ? TRANSPARENT : OPAQUE;
    if (!FLabelTransparent) {
        TBrushData b;
        b.Color = Color();
        dc->FillRect(Rect, b);
    }
    TRect r = Rect;
    // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE.
    UINT flags = DT_SINGLELINE | DT_NOPREFIX;
    switch (FAlignment) {
        case almCenter: flags |= DT_CENTER | DT_VCENTER; break;
        case almRight:
            r.right -= 3;
            r.top += 3;
            flags |= DT_RIGHT;
            break;
        case almTop:
            r.top += 3;
            flags |= DT_CENTER;
            break;
        case almBottom:
            r.bottom -= 3;
            flags |= DT_CENTER | DT_BOTTOM;
            break;
        default:
            r.left += 3;
            r.top += 3;
            break;
    }
    dc->DrawText(FText, r, flags);
}

void TKaLabel::Dispatch(void* Message)
{
    TMessage& m = *static_cast<TMessage*>(Message);
    if (m.Msg == CN_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
        if (dis && dis->hDC) DrawLabel(dis->hDC, dis->rcItem);
        m.Result = 1;
        return;
    }
    if (m.Msg == CM_FONTCHANGED) {
        // The base class handles the new font first, and the text is measured after that.
        TKaWinControl::Dispatch(Message);
        FitWidth();
        return;
    }
    TKaWinControl::Dispatch(Message);
}
