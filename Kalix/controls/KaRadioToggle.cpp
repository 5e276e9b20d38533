/*
 * Turns a round button into a standalone toggle over a bound Byte or Bool item. A mouse press or
 * key reaches ClickOperation through WndProc, which shows the new state, stores it with SetData
 * and then asks the grid to store its cell. GetData runs the other way, from the item to the
 * button. FLast links both paths: it is set when BM_SETCHECK passes through WndProc, so a state
 * has to be shown before SetData is called without a value. Event handlers may destroy the button,
 * hence the AliveToken checks after calls that can run them.
 */
#include "Kalix/controls/KaRadioToggle.h"

#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/ControlPeers.h"
#include "platform/vcl/Forms.h"

TKaRadioButtonG::TKaRadioButtonG(TComponent* AOwner) : TKaWinControl(AOwner)
{
    // The height is 20 pixels at 96 dpi and grows with the screen: at 144 dpi it is 144 * 20 / 96
    // = 30.
    int ppi = Screen ? Screen->PixelsPerInch() : 96;
    SetBounds(0, 0, 120, ppi * 20 / 96);
    Tag = KIND_RADIO_TOGGLE;
}

void TKaRadioButtonG::CreateParams(TCreateParams& Params)
{
    RegisterControlPeerClasses();
    TKaWinControl::CreateParams(Params);
    Params.WinClassName = "BUTTON";
    Params.Style |= BS_AUTORADIOBUTTON;
}

void TKaRadioButtonG::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    Tag = KIND_RADIO_TOGGLE;
    SetWindowUserData(NAV_BOTH);
    // A new window starts unchecked, so the state known in FLast is put back into it.
    // DefaultHandler takes the message past WndProc, and FLast is not touched.
    TMessage m(BM_SETCHECK, FLast ? BST_CHECKED : BST_UNCHECKED, 0);
    DefaultHandler(&m);
}

bool TKaRadioButtonG::GetChecked() { return FLast; }
int TKaRadioButtonG::GetCheck() { return FLast ? BST_CHECKED : BST_UNCHECKED; }

// Perform runs the message through WndProc, which records the state in FLast before this returns.
void TKaRadioButtonG::ShowState(bool v) { Perform(BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0); }

void TKaRadioButtonG::AskGridToStore()
{
    if (FControlMaster && FControlMaster->HandleAllocated())
        SendMessage(FControlMaster->Handle(), WM_GRID_COMMAND, 7, 0);
}

void TKaRadioButtonG::SetChecked(bool v)
{
    ShowState(v);
    SetData(nullptr, sopWrite);
}

void TKaRadioButtonG::SetChecked()
{
    std::weak_ptr<int> alive = AliveToken();
    ShowState(true);
    SetData(nullptr, sopWrite);
    if (!alive.expired()) AskGridToStore();
}

void TKaRadioButtonG::SetCheck(bool v)
{
    std::weak_ptr<int> alive = AliveToken();
    ShowState(v);
    // An unbound button still shows the new state, but SetData answers false and the grid is not
    // asked.
    if (SetData(nullptr, sopWrite) && !alive.expired()) AskGridToStore();
}

void TKaRadioButtonG::ClickOperation()
{
    std::weak_ptr<int> alive = AliveToken();
    // Without AllowUncheck a click on a checked button writes the same value again and
    // OnChangeData can fire again.
    SetCheck(AllowUncheck ? !GetChecked() : true);
    if (!alive.expired()) TKaWinControl::Click();
}

bool TKaRadioButtonG::SetData(void* Value, eSetOperation Operation)
{
    (void)Operation;
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return false;
    std::weak_ptr<int> alive = AliveToken();
    const char* path = FReference.c_str();
    bool checked = false;
    if (IntType == itByte) {
        // Without a value the byte comes from FLast: with Index 3 a checked button stores 3 and an
        // unchecked one 0; with Index 0 the checked byte is 1, so it differs from unchecked.
        const Byte b = Value ? *static_cast<Byte*>(Value) : (FLast ? CheckedByte() : 0);
        data->SetByte(path, b);
        checked = b == CheckedByte();
    } else {
        checked = Value ? *static_cast<Byte*>(Value) != 0 : FLast;
        data->SetBool(path, checked);
    }
    if (FControlFunction == cfNormal) {
        if (OnChangeData) OnChangeData(this, checked, false);
        if (!alive.expired() && Globals) CallHook(Globals->OnControlDataChanged);
    }
    return true;
}

void TKaRadioButtonG::GetData()
{
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return;
    const char* path = FReference.c_str();
    // Showing the item writes nothing back.
    const bool state = IntType == itByte ? data->GetByte(path) == CheckedByte() : data->GetBool(path);
    // A Byte item counts as checked on an exact match: with Index 2 a stored 5 shows unchecked and
    // stays 5.
    ShowState(state);
}

void TKaRadioButtonG::CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag)
{
    TKaWinControl::CopyFromPattern(Pattern, Arg, Flag);
    auto* p = dynamic_cast<TKaRadioButtonG*>(Pattern);
    if (!p) return;
    IntType = p->IntType;
    FIndex = p->FIndex;
    AllowUncheck = p->AllowUncheck;
}

void TKaRadioButtonG::SetActive()
{
    FStatus = msActive;
    if (Globals) {
        SetColor(Globals->CheckActiveColor);
        Font()->SetColor(ReadableTextColor(Globals->CheckActiveColor, Globals->CheckActiveFontColor));
    }
    std::weak_ptr<int> alive = AliveToken();
    if (OnActive) OnActive(this);
    if (!alive.expired() && Globals) CallHook(Globals->OnControlActive);
}

void TKaRadioButtonG::SetInactive()
{
    TComponent* o = Owner();
    if (auto* oc = dynamic_cast<TControl*>(o);
        oc && (o->Tag == KIND_FORM || o->Tag == KIND_FRAME || dynamic_cast<TKaPanel*>(o)))
        SetColor(oc->Color());
    FStatus = msInactive;
    if (Globals) Font()->SetColor(Globals->CheckFontColor);
    std::weak_ptr<int> alive = AliveToken();
    if (OnInactive) OnInactive(this);
    if (!alive.expired() && Globals) CallHook(Globals->OnControlInactive);
}

void TKaRadioButtonG::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case BM_SETCHECK:
            // The message still goes on to the base, so that the native button redraws itself.
            FLast = Message.WParam == BST_CHECKED;
            break;
        case BM_GETCHECK:
            Message.Result = GetCheck();
            return;
        case WM_LBUTTONDOWN: {
            // The press takes the focus and clicks; the button's own click
            // handling does not run.
            std::weak_ptr<int> alive = AliveToken();
            if (!Focused() && CanFocus()) SetFocus();
            if (alive.expired()) return;
            ClickOperation();
            return;
        }
        case WM_KEYDOWN: {
            const Word key = static_cast<Word>(Message.WParam);
            if (key == VK_RETURN || key == VK_SPACE || key == 'X') {
                std::weak_ptr<int> alive = AliveToken();
                ClickOperation();
                if (alive.expired()) return;
                // Space is the button's own click key: it must not toggle again.
                if (key == VK_SPACE) return;
            }
            break;
        }
        case WM_GETDLGCODE:
            // Asking for all keys keeps dialog navigation from taking Enter, Tab and the arrows
            // before WM_KEYDOWN arrives here.
            Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            std::weak_ptr<int> alive = AliveToken();
            if (Message.Msg == WM_SETFOCUS)
                SetActive();
            else
                SetInactive();
            if (alive.expired()) return;
            TCustomControl::WndProc(Message);
            return;
        }
        default:
            break;
    }
    TKaWinControl::WndProc(Message);
}
