/*
 * Keeps the settings of a system track bar in fields, so its window can be rebuilt at any time. A
 * setter stores its value and sends it to the window if there is one; settings that are window
 * styles rebuild the window instead, and CreateParams and CreateWnd then apply the fields again. A
 * user's move arrives in WndProc, is read back from the window and goes through SetData into the
 * bound item. GetData goes the other way, from the item to the position.
 */
#include "Kalix/controls/KaTrackBar.h"

#include <algorithm>
#include <climits>

#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/ControlPeers.h"

TKaTrackBar::TKaTrackBar(TComponent* AOwner) : TKaWinControl(AOwner)
{
    SetBounds(0, 0, 100, 20);
    Tag = KIND_TRACK_BAR;
}

// Without a window the message is dropped and the answer is 0. Setters can therefore run before
// the window exists: their field waits for CreateWnd.
LRESULT TKaTrackBar::Send(UINT msg, WPARAM w, LPARAM l)
{
    return HandleAllocated() ? SendMessage(Handle(), msg, w, l) : 0;
}

void TKaTrackBar::CreateParams(TCreateParams& Params)
{
    RegisterControlPeerClasses();
    TKaWinControl::CreateParams(Params);
    Params.WinClassName = "msctls_trackbar32";
    // The control ignores TBM_SETTHUMBLENGTH without TBS_FIXEDLENGTH, and TBM_SETTICFREQ needs
    // TBS_AUTOTICKS.
    Params.Style |= WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS | TBS_FIXEDLENGTH;
    if (FSelEnabled) Params.Style |= TBS_ENABLESELRANGE;
    if (FOrientation == tboVertical) Params.Style |= TBS_VERT;
    if (!FSliderVisible) Params.Style |= TBS_NOTHUMB;
    if (FStyle == tbsBoth) Params.Style |= TBS_BOTH;
    // Left and top share one flag value in the system control; tbsBottom and tbsRight need none
    // because they are its default sides.
    if (FStyle == tbsTop || FStyle == tbsLeft) Params.Style |= TBS_TOP;
}

void TKaTrackBar::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    SetWindowUserData(NAV_BOTH);
    // Set again with each new window, so another Tag given in between does not last.
    Tag = KIND_TRACK_BAR;
}

void TKaTrackBar::CreateWnd()
{
    TKaWinControl::CreateWnd();
    // Without this check the read-back below would replace FThumbLength with Send's 0.
    if (!HandleAllocated()) return;
    // Every setting again, in this order, whenever the window is made.
    Send(TBM_SETTHUMBLENGTH, static_cast<WPARAM>(FThumbLength), 0);
    FThumbLength = static_cast<int>(Send(TBM_GETTHUMBLENGTH, 0, 0));
    Send(TBM_SETLINESIZE, 0, FLineSize);
    Send(TBM_SETPAGESIZE, 0, FPageSize);
    // The range must precede the position, because the control limits a position to its current
    // range: with a range of 0 to 500 and position 300, sending the position first would stop it
    // at the default maximum of 100.
    Send(TBM_SETRANGEMIN, 0, FRangeMin);
    Send(TBM_SETRANGEMAX, 0, FRangeMax);
    if (FSelStart != 0 || FSelEnd != 0)
        Send(TBM_SETSEL, 1, MAKELPARAM(FSelStart, FSelEnd));
    else
        Send(TBM_CLEARSEL, 1, 0);
    Send(TBM_SETPOS, 1, FPosition);
    Send(TBM_SETTICFREQ, static_cast<WPARAM>(FTickFreq), 0);
}

// ---------------------------------------------------------------------------
// Properties

void TKaTrackBar::SetOrientation(eTBOrientation v)
{
    if (FOrientation == v) return;
    FOrientation = v;
    // While loading, the style is kept as it was read; later the tick side is carried over to the
    // matching side of the new direction. tbsBoth suits either direction and stays.
    if (!IsLoading()) {
        SetBounds(Left(), Top(), Width(), Height());
        if (v == tboVertical) {
            if (FStyle == tbsBottom) FStyle = tbsRight;
            if (FStyle == tbsTop) FStyle = tbsLeft;
        } else {
            if (FStyle == tbsLeft) FStyle = tbsTop;
            if (FStyle == tbsRight) FStyle = tbsBottom;
        }
    }
    if (HandleAllocated()) RecreateWnd();
}

void TKaTrackBar::SetStyle(eTBStyle v)
{
    if (FStyle == v) return;
    FStyle = v;
    // A one-sided style implies its direction. FStyle already holds the new side here, so
    // SetOrientation finds nothing to translate.
    if (v == tbsBottom || v == tbsTop) SetOrientation(tboHorizontal);
    if (v == tbsRight || v == tbsLeft) SetOrientation(tboVertical);
    if (HandleAllocated()) RecreateWnd();
}

void TKaTrackBar::SetSelEnabled(bool v)
{
    if (FSelEnabled == v) return;
    FSelEnabled = v;
    // The selection range is a creation style, so it takes a new window; CreateWnd then sends the
    // selection again.
    if (HandleAllocated()) RecreateWnd();
}

void TKaTrackBar::SetSliderVisible(bool v)
{
    FSliderVisible = v;
    if (HandleAllocated()) RecreateWnd();
}

void TKaTrackBar::SetThumbLength(int v)
{
    FThumbLength = v;
    if (!HandleAllocated()) return;
    Send(TBM_SETTHUMBLENGTH, static_cast<WPARAM>(v), 0);
    // The control may adjust the length, so the field takes what it reports.
    FThumbLength = static_cast<int>(Send(TBM_GETTHUMBLENGTH, 0, 0));
}

void TKaTrackBar::SetRangeMax(int v)
{
    FRangeMax = v;
    Send(TBM_SETRANGEMAX, 1, v);
}

void TKaTrackBar::SetRangeMin(int v)
{
    FRangeMin = v;
    Send(TBM_SETRANGEMIN, 1, v);
}

void TKaTrackBar::SetPosition(int v)
{
    FPosition = v;
    // TBM_SETPOS sends no scroll notification, so setting the position in code neither writes the
    // item nor fires OnChangeData.
    Send(TBM_SETPOS, 1, v);
}

void TKaTrackBar::SetSelStart(int v)
{
    FSelStart = v;
    // The message carries both ends at once, so the unchanged end is sent along.
    Send(TBM_SETSEL, 1, MAKELPARAM(FSelStart, FSelEnd));
}

void TKaTrackBar::SetSelEnd(int v)
{
    FSelEnd = v;
    Send(TBM_SETSEL, 1, MAKELPARAM(FSelStart, FSelEnd));
}

void TKaTrackBar::SetTickFreq(int v)
{
    FTickFreq = v;
    Send(TBM_SETTICFREQ, static_cast<WPARAM>(v), 0);
}

void TKaTrackBar::SetLineSize(int v)
{
    FLineSize = v;
    Send(TBM_SETLINESIZE, 0, v);
}

void TKaTrackBar::SetPageSize(int v)
{
    FPageSize = v;
    Send(TBM_SETPAGESIZE, 0, v);
}

// ---------------------------------------------------------------------------
// Data

bool TKaTrackBar::ReadItem(TKaDataObject* data, std::int32_t& value)
{
    unsigned char type = 0;
    void* p = data->GetData(FReference.c_str(), type);
    if (!p) return false;
    // The item's type decides width and sign: the byte 200 reads as 200 from DT_BYTE but as -56
    // from DT_INT8.
    switch (type) {
        case DT_BYTE: value = *static_cast<std::uint8_t*>(p); return true;
        case DT_WORD: value = *static_cast<std::uint16_t*>(p); return true;
        case DT_INT8: value = *static_cast<std::int8_t*>(p); return true;
        case DT_INT16: value = *static_cast<std::int16_t*>(p); return true;
        case DT_DWORD:
        case DT_INT32: value = *static_cast<std::int32_t*>(p); return true;
        default: return false;
    }
}

std::int32_t TKaTrackBar::WriteItem(TKaDataObject* data, std::int32_t position, bool& written)
{
    written = false;
    unsigned char type = 0;
    void* p = data->GetData(FReference.c_str(), type);
    if (!p) return position;
    const char* path = FReference.c_str();
    // A position beyond the item's range stores the nearest value it holds.
    switch (type) {
        case DT_BYTE: {
            // For example, 300 is stored as 255 and -5 as 0; the returned value lets SetData move
            // the bar to match.
            const std::int32_t v = std::clamp(position, 0, 255);
            data->SetByte(path, static_cast<std::uint8_t>(v));
            written = true;
            return v;
        }
        case DT_WORD: {
            const std::int32_t v = std::clamp(position, 0, 65535);
            data->SetWord(path, static_cast<std::uint16_t>(v));
            written = true;
            return v;
        }
        case DT_INT8: {
            const std::int32_t v = std::clamp(position, -128, 127);
            data->SetInt8(path, static_cast<std::int8_t>(v));
            written = true;
            return v;
        }
        case DT_INT16: {
            const std::int32_t v = std::clamp(position, -32768, 32767);
            data->SetInt16(path, static_cast<std::int16_t>(v));
            written = true;
            return v;
        }
        case DT_DWORD: {
            // A signed position cannot exceed the upper end of a DWORD, so only negative values
            // need limiting.
            const std::int32_t v = std::max(position, 0);
            data->SetDword(path, static_cast<std::uint32_t>(v));
            written = true;
            return v;
        }
        case DT_INT32:
            data->SetInt32(path, position);
            written = true;
            return position;
        default:
            // written stays false, which keeps SetData from moving the bar.
            return position;
    }
}

void TKaTrackBar::GetData()
{
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return;
    std::int32_t v = 0;
    if (ReadItem(data, v)) SetPosition(v);
}

bool TKaTrackBar::SetData(void* Value, eSetOperation Operation)
{
    // Done before the binding check, so an unbound bar still takes the given value.
    if (Value) SetPosition(*static_cast<std::int32_t*>(Value));
    TKaDataObject* data = BoundData();
    // False tells WndProc that nothing was announced and that it must do so itself.
    if (!data || FReference.IsEmpty()) return false;
    bool written = false;
    const std::int32_t stored = WriteItem(data, FPosition, written);
    // The bar shows what the item took.
    if (written && stored != FPosition) SetPosition(stored);
    // A restore writes the item but is not announced.
    if (Operation == sopRestore) return true;
    // The handler may destroy this control; the token shows whether the object may still be used
    // afterwards.
    std::weak_ptr<int> alive = AliveToken();
    if (OnChangeData) OnChangeData(this, FPosition, false);
    if (!alive.expired() && Globals) CallHook(Globals->OnControlDataChanged);
    return true;
}

void TKaTrackBar::ChangeData(bool FromLoaded)
{
    if (!OnChangeData || FReference.IsEmpty()) return;
    TKaDataObject* data = BoundData();
    if (!data) return;
    std::int32_t v = 0;
    // Reports the item's value, not FPosition, and leaves the bar where it is.
    if (ReadItem(data, v)) OnChangeData(this, v, FromLoaded);
}

void TKaTrackBar::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_HSCROLL:
        case CN_VSCROLL: {
            std::weak_ptr<int> alive = AliveToken();
            TKaWinControl::WndProc(Message);
            if (alive.expired()) return;
            // The control has already moved its thumb, so the field is refreshed before SetData
            // stores it.
            FPosition = static_cast<int>(Send(TBM_GETPOS, 0, 0));
            // A bound bar is announced by its write; an unbound one here:
            // either way once per move.
            if (SetData(nullptr, sopWrite) || alive.expired()) return;
            if (OnChangeData) OnChangeData(this, FPosition, false);
            if (!alive.expired() && Globals) CallHook(Globals->OnControlDataChanged);
            return;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            std::weak_ptr<int> alive = AliveToken();
            const bool gained = Message.Msg == WM_SETFOCUS;
            TKaWinControl::WndProc(Message);
            // The base handling may destroy the control, so the focus state is updated only if it
            // survived.
            if (alive.expired()) return;
            if (gained)
                SetActive();
            else
                SetInactive();
            return;
        }
        default:
            break;
    }
    TKaWinControl::WndProc(Message);
}
