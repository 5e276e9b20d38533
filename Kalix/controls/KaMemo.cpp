/*
 * Shows a list of text lines on an owner-drawn static window. A change made through the list runs
 * LinesChanged, which repaints at once, while a WM_SETTEXT replaces the whole list by one line
 * holding the new text. Paint draws straight from the list: either one row per line until the
 * bottom edge, or all lines joined without separators into one wrapped paragraph.
 */
#include "Kalix/controls/KaMemo.h"

#include "platform/vcl/Forms.h"

TKaMemo::TKaMemo(TComponent* AOwner) : TKaWinControl(AOwner), FLines(std::make_unique<TStringList>())
{
    Tag = KIND_MEMO;
    FLines->OnChange = [this](TObject*) { LinesChanged(); };
    // The height is 20 pixels at 96 dots per inch and follows the screen: at 120 it is 120 * 20 /
    // 96 = 25.
    SetBounds(0, 0, 120, Screen->PixelsPerInch() * 20 / 96);
    FParentColor = true;
}

TKaMemo::~TKaMemo() { FLines->OnChange = nullptr; }

void TKaMemo::CreateParams(TCreateParams& Params)
{
    TKaWinControl::CreateParams(Params);
    Params.WinClassName = "STATIC";
    Params.Style |= SS_OWNERDRAW;
    Params.ExStyle = 0;
    Tag = KIND_MEMO;
}

void TKaMemo::SetLines(TStrings* v)
{
    if (v) FLines->Assign(*v);
    Invalidate();
}

void TKaMemo::SetAutoWrap(bool v)
{
    if (FAutoWrap == v) return;
    FAutoWrap = v;
    Invalidate();
}

void TKaMemo::LinesChanged()
{
    // The whole client area is cleared and painted anew.
    Invalidate();
    Update();
}

void TKaMemo::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_SETTEXT) {
        TKaWinControl::WndProc(Message);
        AnsiString text = Message.LParam ? AnsiString(reinterpret_cast<const char*>(Message.LParam)) : AnsiString();
        // The handler is off while the list is rebuilt; otherwise Clear and Add would each repaint
        // through LinesChanged, first with an empty list. The single Invalidate afterwards is
        // enough.
        auto saved = FLines->OnChange;
        FLines->OnChange = nullptr;
        FLines->Clear();
        FLines->Add(text);
        FLines->OnChange = saved;
        Invalidate();
        return;
    }
    TKaWinControl::WndProc(Message);
}

void TKaMemo::PaintWindow(HDC DC)
{
    ControlState << csCustomPaint;
    Paint(DC);
    ControlState >> csCustomPaint;
}

void TKaMemo::Paint(HDC DC)
{
    TDeviceContext* dc = TDeviceContext::FromHandle(DC);
    TRect r(0, 0, Width() - 1, Height() - 1);
    dc->SaveState();
    dc->Font = Font()->Data();
    dc->TextColor = Font()->Color();
    dc->BkColor = Color();
    dc->BkMode = OPAQUE;
    // Lines that do not fit are cut at the bottom edge.
    TRect clip = r;
    if (dc->HasClip) IntersectRect(&clip, &clip, &dc->Clip);
    dc->Clip = clip;
    dc->HasClip = true;
    if (FAutoWrap) {
        AnsiString all;
        for (int i = 0; i < FLines->Count(); ++i) all += FLines->Get(i);
        TRect t = r;
        dc->DrawText(all, t, DT_WORDBREAK | DT_NOPREFIX);
    } else {
        int lineHeight = dc->TextMetrics().tmHeight;
        int y = r.top;
        for (int i = 0; i < FLines->Count() && y < r.bottom; ++i) {
            TRect t(r.left, y, r.right, y + lineHeight);
            dc->DrawText(FLines->Get(i), t, DT_SINGLELINE | DT_NOPREFIX);
            y += lineHeight;
        }
    }
    dc->RestoreState();
}
