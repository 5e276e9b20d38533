/*
 * Lets the user pick one number out of a group of radio buttons and keeps it in an integer item of
 * the data object. A button never checks itself on a click or key: it sends its Index to the
 * parent group, and the group's SetData validates the value, checks the matching button, writes
 * the item and tells the page. GetData goes the other way, from the item to the buttons. The
 * extended group builds its buttons from a table and reads the item afterwards, since a button
 * must exist before it can be checked. Page events may destroy a control, so an alive token is
 * tested after most of them.
 */
#include "Kalix/controls/KaRadioGroup.h"

#include <algorithm>

#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/ControlPeers.h"
#include "platform/vcl/Forms.h"

// ---------------------------------------------------------------------------
// TKaRadioButton

TKaRadioButton::TKaRadioButton(TComponent* AOwner) : TKaWinControl(AOwner)
{
    Font()->SetSize(10);
    // The height is 20 pixels at 96 dots per inch and grows with the screen: 25 at 120. Without a
    // screen object 96 is assumed.
    int ppi = Screen ? Screen->PixelsPerInch() : 96;
    SetBounds(0, 0, 120, ppi * 20 / 96);
    Tag = KIND_RADIO_BUTTON;
    FDesignFontHeight = Font()->Height();
}

void TKaRadioButton::CreateParams(TCreateParams& Params)
{
    RegisterControlPeerClasses();
    TKaWinControl::CreateParams(Params);
    Params.WinClassName = "BUTTON";
    // A plain radio button: only its group checks it.
    Params.Style |= BS_RADIOBUTTON | BS_MULTILINE;
    // This style puts the circle to the right of the text.
    if (FAlignment == almRight) Params.Style |= BS_LEFTTEXT;
}

void TKaRadioButton::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    Tag = KIND_RADIO_BUTTON;
    SetWindowUserData(NAV_BOTH);
    // The state lives in FChecked and survives the window, so a new window has to be told. The
    // message goes straight to the default handler, past WndProc.
    TMessage m(BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
    DefaultHandler(&m);
}

bool TKaRadioButton::IsChecked() { return FChecked; }

int TKaRadioButton::computeAutoHeight()
{
    TCanvas* c = Canvas();
    c->SetFont(Font());
    // 19 pixels are kept free for the circle and its gap, so a width of 120 wraps the text at 101.
    // The lower bound of 1 keeps a tiny button from passing a zero or negative width.
    TRect r(0, 0, std::max(1, Width() - 19), 0);
    c->DrawText(Text(), r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return r.Height();
}

// Switching on measures at once; later changes of the text or font are picked up at the next
// paint. Switching off keeps the present height.
void TKaRadioButton::SetAutoHeight(bool v)
{
    FAutoHeight = v;
    if (v) SetHeight(computeAutoHeight());
}

void TKaRadioButton::TellGroup()
{
    // Under any other parent the choice goes nowhere and the button's state stays as it is.
    auto* group = dynamic_cast<TKaGroupBox*>(Parent());
    if (!group) return;
    group->Perform(WM_SelectChange, static_cast<WPARAM>(Index), 0);
}

void TKaRadioButton::Click()
{
    // The base call may run a page handler that destroys the button, so the group is told only if
    // it still exists.
    std::weak_ptr<int> alive = AliveToken();
    TKaWinControl::Click();
    if (!alive.expired()) TellGroup();
}

void TKaRadioButton::SetActive()
{
    FStatus = msActive;
    if (Globals) {
        // Colours are set before the event, so the page's handler can replace them.
        SetColor(Globals->CheckActiveColor);
        Font()->SetColor(ReadableTextColor(Globals->CheckActiveColor, Globals->CheckActiveFontColor));
    }
    std::weak_ptr<int> alive = AliveToken();
    if (OnActive) OnActive(this);
    if (!alive.expired() && Globals) CallHook(Globals->OnControlActive);
}

void TKaRadioButton::SetInactive()
{
    FStatus = msInactive;
    TWinControl* p = Parent();
    if (p && (p->Tag == KIND_FORM || p->Tag == KIND_FRAME || dynamic_cast<TKaWinControl*>(p))) SetColor(p->Color());
    if (Globals) Font()->SetColor(Globals->CheckFontColor);
    std::weak_ptr<int> alive = AliveToken();
    if (OnInactive) OnInactive(this);
    if (!alive.expired() && Globals) CallHook(Globals->OnControlInactive);
}

void TKaRadioButton::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case BM_SETCHECK:
            // Mirrors the state and then lets the message go on, so that the window draws it.
            FChecked = Message.WParam == BST_CHECKED;
            break;
        case BM_GETCHECK:
            // Answered from the field, so it also works before the window exists.
            Message.Result = FChecked ? BST_CHECKED : BST_UNCHECKED;
            return;
        case WM_KEYDOWN: {
            const Word key = static_cast<Word>(Message.WParam);
            // The codes are virtual keys, so 'X' matches the letter with or without Shift.
            if (key == VK_RETURN || key == VK_SPACE || key == 'X') {
                std::weak_ptr<int> alive = AliveToken();
                TellGroup();
                if (alive.expired()) return;
            }
            break;
        }
        case WM_GETDLGCODE:
            // Claims the arrows, Tab and the other keys, which a dialog's own key handling would
            // otherwise take before they reach the control.
            Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            std::weak_ptr<int> alive = AliveToken();
            const bool gained = Message.Msg == WM_SETFOCUS;
            // The base handles the focus change first. The branch then returns instead of breaking
            // out, or the message would be handled twice.
            TKaWinControl::WndProc(Message);
            if (alive.expired()) return;
            if (gained)
                SetActive();
            else
                SetInactive();
            return;
        }
        case WM_PAINT:
            if (FAutoHeight) {
                int h = computeAutoHeight();
                // The height is set only when it differs, since setting it on each paint could ask
                // for another paint without end.
                if (h != Height()) SetHeight(h);
            }
            break;
        default:
            break;
    }
    TKaWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// TKaGroupBox

TKaGroupBox::TKaGroupBox(TComponent* AOwner) : TKaWinControl(AOwner)
{
    ControlStyle << csAcceptsControls << csSetCaption;
    SetBounds(0, 0, 180, 180);
    Tag = KIND_GROUP_BOX;
}

void TKaGroupBox::SetHideBorder(bool v)
{
    if (FHideBorder == v) return;
    FHideBorder = v;
    // The border is a window style read in CreateParams, so an existing window must be made again.
    // Without one the flag is used at creation.
    if (HandleAllocated()) RecreateWnd();
}

void TKaGroupBox::CreateParams(TCreateParams& Params)
{
    RegisterControlPeerClasses();
    TKaWinControl::CreateParams(Params);
    Params.WinClassName = "BUTTON";
    // Without its border the group draws nothing at all.
    Params.Style |= FHideBorder ? BS_OWNERDRAW : BS_GROUPBOX;
}

void TKaGroupBox::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    Tag = KIND_GROUP_BOX;
    SetWindowUserData(NAV_CONTAINER);
    // A window made again reads the item again.
    if (FWindowMade) GetData();
    // Set after the test above, so the first window does not read the item here.
    FWindowMade = true;
}

int TKaGroupBox::GetCurSel()
{
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* r = dynamic_cast<TKaRadioButton*>(Controls(i)); r && r->IsChecked()) return r->Index;
    // 0 also stands for "nothing checked", so it cannot be told from a checked button whose Index
    // is 0.
    return 0;
}

// Goes through all buttons, so an unknown key unchecks every one and buttons sharing an Index are
// checked together. The result is true only if a button matched and the window exists; the states
// are set either way.
bool TKaGroupBox::SetCurSel(int Key)
{
    // The buttons keep the state also before the window exists.
    bool matched = false;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* r = dynamic_cast<TKaRadioButton*>(Controls(i));
        if (!r) continue;
        const bool on = r->Index == Key;
        matched = matched || on;
        r->Perform(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        r->Update();
    }
    return HandleAllocated() && matched;
}

std::int32_t TKaGroupBox::ReadItem(TKaDataObject* data)
{
    const char* path = FReference.c_str();
    switch (IntType) {
        case itByte: return data->GetByte(path);
        case itWord: return data->GetWord(path);
        // Values above 2147483647 become negative here, 4294967295 being -1, and WriteItem turns
        // them back.
        case itDWord: return static_cast<std::int32_t>(data->GetDword(path));
        case itInt8: return data->GetInt8(path);
        case itInt16: return data->GetInt16(path);
        case itInt32: return data->GetInt32(path);
    }
    return 0;
}

void TKaGroupBox::WriteItem(TKaDataObject* data, std::int32_t v)
{
    const char* path = FReference.c_str();
    switch (IntType) {
        // A value outside the item's type is cut to its low bits: 300 is stored in a byte as 44.
        case itByte: data->SetByte(path, static_cast<std::uint8_t>(v)); break;
        case itWord: data->SetWord(path, static_cast<std::uint16_t>(v)); break;
        case itDWord: data->SetDword(path, static_cast<std::uint32_t>(v)); break;
        case itInt8: data->SetInt8(path, static_cast<std::int8_t>(v)); break;
        case itInt16: data->SetInt16(path, static_cast<std::int16_t>(v)); break;
        case itInt32: data->SetInt32(path, v); break;
    }
}

void TKaGroupBox::GetData()
{
    TKaDataObject* data = BoundData();
    if (data && !FReference.IsEmpty()) {
        CreateUndo(uikSingle);
        FCurrent = ReadItem(data);
        SetCurSel(FCurrent);
    } else {
        // Only the display takes the default; FCurrent is not changed.
        SetCurSel(NoDataDefault);
    }
}

bool TKaGroupBox::SetData(void* Value, eSetOperation Operation)
{
    std::weak_ptr<int> alive = AliveToken();
    // A null pointer means the current value, which is then validated and written again.
    const std::int32_t v = Value ? *static_cast<std::int32_t*>(Value) : FCurrent;
    // A refused value changes nothing and leaves no undo record.
    if (OnValidate) {
        bool can = true;
        OnValidate(this, v, can);
        if (!can || alive.expired()) return false;
    }
    TKaDataObject* data = BoundData();
    const bool bound = data && !FReference.IsEmpty();
    // Opened before FCurrent changes and kept to the end of the method, so the write and the
    // change event fall inside it.
    TStateUndoGroup group(this, bound, Operation);
    FCurrent = v;
    SetCurSel(v);
    if (!bound) {
        if (OnChangeData) OnChangeData(this, v, false);
        // False means that nothing was written to an item; the selection on screen has changed all
        // the same.
        return false;
    }
    WriteItem(data, v);
    if (OnChangeData) OnChangeData(this, v, false);
    if (alive.expired()) return true;
    if (Globals) CallHook(Globals->OnControlDataChanged);
    return true;
}

void TKaGroupBox::ChangeData(bool FromLoaded)
{
    std::weak_ptr<int> alive = AliveToken();
    if (OnChangeData) OnChangeData(this, GetCurSel(), FromLoaded);
    // Loading is no edit, so the hook is left out then.
    if (!FromLoaded && !alive.expired() && Globals) CallHook(Globals->OnControlDataChanged);
}

void TKaGroupBox::RestoreUndoValue(const TKaUndoItem& Item)
{
    if (const std::int32_t* v = Item.ValueAs<std::int32_t>()) {
        // The record is read-only while SetData takes a plain pointer, so a copy is passed. The
        // restored value goes through validation like any other.
        std::int32_t value = *v;
        SetData(&value, sopWrite);
    }
}

void TKaGroupBox::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_SelectChange) {
        if (ReadOnly()) return;
        const std::int32_t index = static_cast<std::int32_t>(Message.WParam);
        // Choosing the checked button again clears the choice by storing 0, if that is allowed;
        // otherwise nothing happens.
        if (index == FCurrent) {
            if (AllowUncheck) {
                std::int32_t zero = 0;
                SetData(&zero, sopWrite);
            }
        } else {
            std::int32_t v = index;
            SetData(&v, sopWrite);
        }
        return;
    }
    if (Message.Msg == CN_DRAWITEM) {
        // A group without its border draws nothing.
        Message.Result = 1;
        return;
    }
    TKaWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// TKaGroupBoxEx

TKaGroupBoxEx::TKaGroupBoxEx(TComponent* AOwner) : TKaGroupBox(AOwner) {}

TKaGroupBoxEx::~TKaGroupBoxEx()
{
    // The page gets its table back here, so that it can release what it allocated.
    if (OnEraseData) OnEraseData(this, FItems);
}

void TKaGroupBoxEx::RemoveButtons()
{
    // The buttons are collected first, because removing one shifts the indexes of those behind it.
    std::vector<TKaRadioButton*> buttons;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* r = dynamic_cast<TKaRadioButton*>(Controls(i))) buttons.push_back(r);
    for (TKaRadioButton* r : buttons) {
        r->Hide();
        RemoveControl(r);
        delete r;
    }
}

TKaRadioButton* TKaGroupBoxEx::NewButton(const char* text, int index)
{
    // The group's owner owns the button and the group is only its parent. With a group width of
    // 180 the button is 164 wide, 8 pixels in from each side.
    auto* b = new TKaRadioButton(Owner());
    b->SetBounds(8, b->Top(), Width() - 16, b->Height());
    b->SetText(text ? text : "");
    b->Index = index;
    b->SetParent(this);
    return b;
}

void TKaGroupBoxEx::SetItems(SelItem* Table)
{
    if (OnEraseData) OnEraseData(this, FItems);
    RemoveButtons();
    if (!Table) return;
    // The table is kept by pointer for OnEraseData, so it must live until the next call or the
    // group's end.
    FItems = Table;
    int y = 20, n = 0;
    for (const SelItem* e = Table; e->key != SEL_END; ++e) {
        // Group markers get no button and do not advance n, so they leave no gap in the layout.
        if (e->key == SEL_GROUP || e->key == SEL_GROUP_END) continue;
        TKaRadioButton* b = NewButton(e->text, static_cast<int>(e->key));
        if (FAutoRadioHeight) {
            b->SetAutoHeight(true);
            b->SetTop(y);
            y += b->Height() + 8;
        } else {
            b->SetAutoHeight(false);
            // With the fixed pitch the third button (n = 2) lies at 54, and three buttons give a
            // group height of 3 * 22 + 12 = 78.
            b->SetTop(n * 22 + 10);
        }
        ++n;
    }
    if (FAutoHeight) SetHeight(FAutoRadioHeight ? y : n * 22 + 12);
    GetData();
}

int TKaGroupBoxEx::SetItems(TUpravyItem* Table)
{
    RemoveButtons();
    if (!Table) return 0;
    int y = 20, n = 0;
    // Reads the leading run of entries of kind 7 and stops at the first other kind.
    for (const TUpravyItem* e = Table; e->Kind == 7; ++e) {
        // With unchecking allowed the numbers start at 1, because 0 then means that nothing is
        // chosen; otherwise they start at 0.
        TKaRadioButton* b = NewButton(e->Text, AllowUncheck ? n + 1 : n);
        if (FAutoRadioHeight) {
            b->SetAutoHeight(true);
            b->SetTop(y);
            y += b->Height() + 8;
        } else {
            b->SetAutoHeight(false);
            b->SetTop(n * 20 + 10);
        }
        ++n;
    }
    if (FAutoHeight) SetHeight(FAutoRadioHeight ? y : n * 20 + 12);
    GetData();
    return n;
}

// Switching on lays out the existing buttons again and sets the group's height, whatever
// FAutoHeight says. Two buttons 20 high get tops 20 and 48 and a group height of 76. Switching off
// moves nothing.
void TKaGroupBoxEx::SetAutoRadioHeight(bool v)
{
    FAutoRadioHeight = v;
    if (!v || ControlCount() == 0) return;
    int y = 20;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* r = dynamic_cast<TKaRadioButton*>(Controls(i));
        if (!r) continue;
        r->SetAutoHeight(true);
        r->SetTop(y);
        y += r->Height() + 8;
    }
    SetHeight(y);
}

void TKaGroupBoxEx::SetAutoHeight(bool v)
{
    FAutoHeight = v;
    if (!v || ControlCount() == 0) return;
    int bottom = 0;
    // Takes the lowest edge of all child controls, not of the radio buttons alone.
    for (int i = 0; i < ControlCount(); ++i) bottom = std::max(bottom, Controls(i)->Top() + Controls(i)->Height());
    SetHeight(bottom + 8);
}
