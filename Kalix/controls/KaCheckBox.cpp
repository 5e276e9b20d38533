/*
 * Keeps the shown state in FState and passes its changes through the BM_SETCHECK case of WndProc.
 * SetChecked sends that message; a change by the user then asks OnCanChange and writes through
 * SetData, while ShowFromData sets FFromData so that a state read from the item is not written
 * back. FLoading lets such a display pass a read-only box. ReadState and SetData must treat
 * IntType and BitNr alike, since one decodes what the other encodes. Handlers may free the box, so
 * a token from AliveToken is tested before work goes on after them.
 */
#include "Kalix/controls/KaCheckBox.h"

#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/ControlPeers.h"
#include "platform/vcl/Forms.h"

namespace {

// Sets a flag for the scope and puts back what it was.
struct TFlagScope {
    bool& flag;
    bool previous;
    TFlagScope(bool& f, bool v) : flag(f), previous(f) { flag = v; }
    ~TFlagScope() { flag = previous; }
};

}  // namespace

TKaCheckBox::TKaCheckBox(TComponent* AOwner) : TKaWinControl(AOwner)
{
    Font()->SetSize(10);
    int ppi = Screen ? Screen->PixelsPerInch() : 96;
    // The height is 20 pixels at 96 per inch and follows the screen: 120 per inch gives 25, 144
    // gives 30.
    SetBounds(0, 0, 120, ppi * 20 / 96);
    FTransparent = true;
    FParentColor = true;
    Tag = KIND_CHECK_BOX;
    FDesignFontHeight = Font()->Height();
}

void TKaCheckBox::SetTextAlignment(eTextAlignment v)
{
    if (FTextAlignment == v) return;
    FTextAlignment = v;
    // The alignment reaches the window only as style bits set in CreateParams, so an existing
    // window has to be made again to show it.
    if (HandleAllocated()) RecreateWnd();
}

void TKaCheckBox::SetCheckAlignment(eCheckAlignment v)
{
    if (FCheckAlignment == v) return;
    FCheckAlignment = v;
    if (HandleAllocated()) RecreateWnd();
}

void TKaCheckBox::CreateParams(TCreateParams& Params)
{
    RegisterControlPeerClasses();
    TKaWinControl::CreateParams(Params);
    Params.WinClassName = "BUTTON";
    Params.Style |= BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP;
    if (FTextAlignment == taLeft) Params.Style |= BS_LEFTTEXT;
    switch (FCheckAlignment) {
        case caTop: Params.Style |= BS_TOP; break;
        case caCenter: Params.Style |= BS_VCENTER; break;
        case caBottom: Params.Style |= BS_BOTTOM; break;
    }
}

void TKaCheckBox::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    Tag = KIND_CHECK_BOX;
    SetWindowUserData(NAV_BOTH);
    if (FTransparent && Parent()) SetColor(Parent()->Color());
    if (FWindowMade) {
        // A window made again shows the item as when loading; a grid's
        // pattern shows no item of the frame's object (the grid hands its
        // editors a row's), as when the form loads.
        if (FControlFunction != cfGridPattern)
            GetData();
    } else {
        FWindowMade = true;
    }
    // The new window shows the state the box holds.
    if (HandleAllocated()) {
        TFlagScope fromData(FFromData, true);
        TFlagScope loading(FLoading, true);
        TMessage m(BM_SETCHECK, FState ? BST_CHECKED : BST_UNCHECKED, 0);
        // Goes straight to the system's button and not through WndProc, so the mark is set without
        // a write to the item and without OnCheckChanged.
        DefaultHandler(&m);
    }
}

void TKaCheckBox::ShowFromData(bool state, bool loading)
{
    TFlagScope fromData(FFromData, true);
    // Inside an outer load the flag stays on even when this call passes false; otherwise a
    // read-only box would drop the message halfway through that load.
    TFlagScope load(FLoading, loading || FLoading);
    SetChecked(state);
}

void TKaCheckBox::SetChecked(bool v)
{
    // An equal state sends nothing, so it causes no write, no undo entry and no OnCheckChanged.
    if (FState == v) return;
    Perform(BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TKaCheckBox::ReadState(TKaDataObject* data, bool& state)
{
    const char* path = FReference.c_str();
    std::uint32_t v = 0;
    switch (IntType) {
        case itBool:
            state = data->GetBool(path);
            return true;
        case itByte: v = data->GetByte(path); break;
        case itWord: v = data->GetWord(path); break;
        case itDword: v = data->GetDword(path); break;
    }
    // A negative BitNr takes the item as a whole: 0 is unchecked, and 1 or 200 are both checked.
    if (BitNr < 0) {
        state = v != 0;
        return true;
    }
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined. With
    // BitNr 3 the mask is 8, so 12 reads as checked and 7 as unchecked. A bit past the item's
    // width reads as unchecked, since narrower items are widened with zeros.
    state = BitNr < 32 && (v & (std::uint32_t(1) << BitNr)) != 0;
    return true;
}

void TKaCheckBox::GetData()
{
    if (IsGridNewLinePattern()) return;
    CreateUndo(uikSingle);
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return;
    bool state = false;
    if (!ReadState(data, state)) return;
    // Shown without writing back; a read-only box still shows it.
    ShowFromData(state, true);
}

bool TKaCheckBox::SetData(void* Value, eSetOperation Operation)
{
    // The new-line pattern of a grid is bound to no row, so it neither reads nor writes an item.
    if (IsGridNewLinePattern()) return false;
    TKaDataObject* data = BoundData();
    const bool bound = data && !FReference.IsEmpty();
    std::weak_ptr<int> alive = AliveToken();

    // The edit group closes on every way out, a failing write included.
    TStateUndoGroup group(this, bound, Operation);

    // Without a Value the shown state is written as it stands.
    bool state = FState;
    if (Value) {
        state = *static_cast<Byte*>(Value) != 0;
        // What is written is shown, also by a read-only box.
        ShowFromData(state, true);
        if (alive.expired()) return false;
    }
    // An unbound box still tells OnChangeData its state, but returns false because nothing was
    // stored.
    if (!bound) {
        if (OnChangeData) OnChangeData(this, state, false);
        return false;
    }

    const char* path = FReference.c_str();
    bool boolChanged = false;
    switch (IntType) {
        case itBool:
            // The item is written only when it differs, and only then is an owning sheet told of a
            // change.
            if (data->GetBool(path) != state) {
                data->SetBool(path, state);
                boolChanged = true;
            }
            break;
        case itByte:
        case itWord:
        case itDword: {
            const int width = IntType == itByte ? 8 : IntType == itWord ? 16 : 32;
            std::uint32_t v = 0;
            if (BitNr < 0) {
                // The whole item becomes exactly 1 or 0, so checking a box over an item that held
                // 200 leaves 1.
                v = state ? 1 : 0;
            } else {
                // The item is read first so that its other bits survive, which lets several boxes
                // share one item.
                v = IntType == itByte ? data->GetByte(path) : IntType == itWord ? data->GetWord(path) : data->GetDword(path);
                // A bit beyond the item's width changes nothing.
                if (BitNr < width) {
                    const std::uint32_t mask = std::uint32_t(1) << BitNr;
                    // With an item of 5 and BitNr 1 the mask is 2: checking stores 7. With BitNr 2
                    // the mask is 4: unchecking stores 1.
                    v = state ? (v | mask) : (v & ~mask);
                }
            }
            if (IntType == itByte)
                data->SetByte(path, static_cast<std::uint8_t>(v));
            else if (IntType == itWord)
                data->SetWord(path, static_cast<std::uint16_t>(v));
            else
                data->SetDword(path, v);
            break;
        }
    }
    // Grid editors, patterns and restored values are left out: the write takes place, but
    // OnChangeData and the global hook stay silent.
    const bool edited = FControlFunction == cfNormal && Operation != sopRestore;
    if (edited) {
        if (OnChangeData) OnChangeData(this, state, false);
        if (alive.expired()) return true;
    }
    // A sheet's cell: the sheet handles the change before the edit is told.
    if (FOwningSheet && boolChanged) FOwningSheet->DataChanged(this);
    if (edited && !alive.expired() && Globals) CallHook(Globals->OnControlDataChanged);
    return true;
}

void TKaCheckBox::ChangeData(bool FromLoaded)
{
    std::weak_ptr<int> alive = AliveToken();
    if (OnChangeData) OnChangeData(this, GetChecked(), FromLoaded);
    // Loading is not an edit, so the global hook hears only of changes made later.
    if (!FromLoaded && !alive.expired() && Globals) CallHook(Globals->OnControlDataChanged);
}

std::shared_ptr<TKaUndoValue> TKaCheckBox::UndoValue() { return MakeUndoValue<Byte>(FState ? 1 : 0); }

void TKaCheckBox::RestoreUndoValue(const TKaUndoItem& Item)
{
    // Written back through the set-check handling, as a user's change.
    if (const Byte* v = Item.ValueAs<Byte>()) SetChecked(*v != 0);
}

void TKaCheckBox::CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag)
{
    TKaWinControl::CopyFromPattern(Pattern, Arg, Flag);
    auto* p = dynamic_cast<TKaCheckBox*>(Pattern);
    // A pattern of another class gives only the base class's part.
    if (!p) return;
    SetText(p->Text());
    OnChangeData = p->OnChangeData;
    OnCanChange = p->OnCanChange;
    SetTextAlignment(p->FTextAlignment);
    SetCheckAlignment(p->FCheckAlignment);
    IntType = p->IntType;
    BitNr = p->BitNr;
}

void TKaCheckBox::SetActive()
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

void TKaCheckBox::SetInactive()
{
    if (Globals) Font()->SetColor(Globals->CheckFontColor);
    TKaWinControl::SetInactive();
}

void TKaCheckBox::CMEnabledChanged(TMessage& Message)
{
    if (Globals) {
        if (Enabled()) {
            SetColor(FInactiveColorUse ? FInactiveColor : Globals->NormalColor);
            Font()->SetColor(Globals->NormalFontColor);
        } else {
            SetColor(Globals->DisabledColor);
            Font()->SetColor(Globals->DisabledFontColor);
        }
    }
    TKaWinControl::CMEnabledChanged(Message);
}

void TKaCheckBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case BM_SETCHECK: {
            // A read-only box keeps its state, except while it shows its item.
            if (ReadOnly() && !FLoading) return;
            std::weak_ptr<int> alive = AliveToken();
            const bool state = Message.WParam == BST_CHECKED;
            if (!FFromData) {
                // The user's change: the message always inverts the state.
                Byte opposite = FState ? 0 : 1;
                bool can = true;
                if (OnCanChange) OnCanChange(this, opposite != 0, can);
                // Leaving here, before the inherited handling, keeps the old mark on the screen
                // when the change is refused.
                if (!can || alive.expired()) return;
                // SetData shows the new state through a nested BM_SETCHECK. That one runs with
                // FFromData and FLoading set, so it skips this branch and does not write a second
                // time.
                SetData(&opposite, sopWrite);
                if (alive.expired()) return;
            }
            TKaWinControl::WndProc(Message);
            if (alive.expired()) return;
            FState = state;
            if (OnCheckChanged) OnCheckChanged(this);
            return;
        }
        case BM_GETCHECK:
            // Answered from FState, so a caller gets the box's own state and not the system
            // button's.
            Message.Result = FState ? BST_CHECKED : BST_UNCHECKED;
            return;
        case WM_KEYDOWN: {
            const Word key = static_cast<Word>(Message.WParam);
            const bool ctrl = GetKeyState(VK_CONTROL) < 0;
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            const bool alt = GetKeyState(VK_MENU) < 0;
            std::weak_ptr<int> alive = AliveToken();
            // Kept for the comparison below: a key that changes nothing, or whose change was
            // refused or dropped as read-only, sends the grid no message.
            const bool before = FState;
            if (key == VK_RETURN && !ctrl)
                SetChecked(!FState);
            else if (key == VK_DELETE && !ctrl && !shift && !alt)
                SetChecked(false);
            else if (key == 'X' && !ctrl && !alt)
                SetChecked(true);
            if (alive.expired()) return;
            // A grid's editor tells its grid of a change by key as a click
            // of the box does, so that the cell follows.
            if (FState != before && FControlFunction == cfGridControl && HandleAllocated() && Parent() &&
                Parent()->HandleAllocated()) {
                SendMessage(Parent()->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(Handle()));
                if (alive.expired()) return;
            }
            break;
        }
        case WM_GETDLGCODE:
            // Claims arrows, Tab and Enter for the box, so they arrive as WM_KEYDOWN and are not
            // used up by dialog navigation.
            Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
            return;
        case WM_SETFOCUS: {
            std::weak_ptr<int> alive = AliveToken();
            SetActive();
            if (alive.expired()) return;
            break;
        }
        case WM_KILLFOCUS: {
            std::weak_ptr<int> alive = AliveToken();
            SetInactive();
            if (alive.expired()) return;
            break;
        }
        default:
            break;
    }
    TKaWinControl::WndProc(Message);
}
