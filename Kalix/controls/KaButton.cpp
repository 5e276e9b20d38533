/*
 * Turns the messages of an owner-drawn Win32 button into clicks, undo items, status colours and
 * data writes. Enter becomes BM_CLICK, and Click brackets the inherited click between a begin and
 * an end item from CreateUndo. Focus messages lead to SetActive and SetInactive, whose FStatus
 * later helps DrawButton pick the text colour. GetData and SetData move FImageIndex between the
 * button and its Byte item. Event handlers may free the button, so Click, WndProc and the status
 * methods test a token from AliveToken before they touch members again.
 */
#include "Kalix/controls/KaButton.h"

#include <algorithm>

#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/ControlPeers.h"

namespace {

const char* const kClickText = "Stisknutí tlačítka";

}  // namespace

TKaButton::TKaButton(TComponent* AOwner) : TKaWinControl(AOwner)
{
    Font()->SetSize(10);
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    Tag = KIND_BUTTON;
    FDesignFontHeight = Font()->Height();
}

void TKaButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaWinControl::Notification(AComponent, Operation);
    // The image list is not owned here and may be destroyed before the button; forgetting it keeps
    // DrawButton from using a dead pointer.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TKaButton::SetImages(TCustomImageList* v)
{
    if (FImages == v) return;
    FImages = v;
    // Asks the list to announce its destruction even when it has another owner; Notification then
    // clears FImages.
    if (v) v->FreeNotification(this);
    Invalidate();
}

void TKaButton::SetImageIndex(unsigned short v)
{
    if (FImageIndex == v) return;
    FImageIndex = v;
    Invalidate();
}

void TKaButton::CreateParams(TCreateParams& Params)
{
    RegisterControlPeerClasses();
    TKaWinControl::CreateParams(Params);
    // The system's button class with the owner-draw style: Windows handles mouse and push state,
    // and the painting comes back to WndProc as CN_DRAWITEM.
    Params.WinClassName = "BUTTON";
    Params.Style |= BS_OWNERDRAW | WS_TABSTOP;
}

void TKaButton::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    SetWindowUserData(NAV_BOTH);
    Tag = KIND_BUTTON;
}

// ---------------------------------------------------------------------------
// Click and undo

void TKaButton::CreateUndo(eUndoItemKind Kind)
{
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!stack) return;
    // A handler replaces the default entry: it gets the stack and adds what it wants, and nothing
    // more is recorded here. It is asked for the begin and for the end of a group alike.
    if (OnCreateUndo) {
        OnCreateUndo(this, stack);
        return;
    }
    // The default entry identifies the button by its window handle, so without a window none is
    // added.
    if (!HandleAllocated()) return;
    stack->AddItem(TKaUndoItem(Handle(), 0, Kind, nullptr, GetOwnerForm(this), kClickText));
}

void TKaButton::Click()
{
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!stack) {
        // With no undo stack there is no group to open, and the click runs plainly.
        TKaWinControl::Click();
        return;
    }
    std::weak_ptr<int> alive = AliveToken();
    // What closes the group must not need the button: its click may free it.
    const HWND window = HandleAllocated() ? Handle() : nullptr;
    TComponent* form = GetOwnerForm(this);
    CreateUndo(uikGroupBegin);
    // An OnCreateUndo handler may have freed the button; then the click is dropped before any
    // member is used.
    if (alive.expired()) return;
    // Closes the group from its destructor, so that a click that returns, throws or frees the
    // button still gets its end item. It holds copies of all it needs, since the button's members
    // may be gone by then.
    struct TClickGroup {
        TKaButton* self;
        std::weak_ptr<int> alive;
        TKaUndoStack* stack;
        Byte previous;
        HWND window;
        TComponent* form;
        ~TClickGroup()
        {
            // The stack may have gone with the main window the click closed.
            if (!Globals || Globals->UndoStack != stack) return;
            // Puts back the value found before this click. For a click started inside another one
            // that value is 1, so the outer group stays open.
            stack->GroupOpen = previous;
            // An exception that left this destructor while another was unwinding would end the
            // program, so it is swallowed.
            try {
                if (!alive.expired())
                    self->CreateUndo(uikGroupEnd);
                else if (window)
                    stack->AddItem(TKaUndoItem(window, 0, uikGroupEnd, nullptr, form, kClickText));
            } catch (...) {
            }
        }
    } group{this, alive, stack, stack->GroupOpen, window, form};
    // Set only after the guard has saved the old value; the other way round, the guard would put
    // back 1 and the group would stay open.
    stack->GroupOpen = 1;
    TKaWinControl::Click();
}

// ---------------------------------------------------------------------------
// Status

void TKaButton::SetActive()
{
    FStatus = msActive;
    if (Globals) {
        SetColor(Globals->ButtonActiveColor);
        Font()->SetColor(Globals->ButtonActiveFontColor);
    }
    std::weak_ptr<int> alive = AliveToken();
    if (OnActive) OnActive(this);
    // Both are tested again, because OnActive may have freed the button or shut down the globals.
    if (!alive.expired() && Globals) CallHook(Globals->OnControlActive);
}

void TKaButton::SetInactive()
{
    FStatus = msInactive;
    if (FInactiveColorUse)
        SetColor(FInactiveColor);
    else if (Globals)
        SetColor(Globals->ButtonColor);
    if (Globals) Font()->SetColor(Globals->ButtonFontColor);
    std::weak_ptr<int> alive = AliveToken();
    if (OnInactive) OnInactive(this);
    if (!alive.expired() && Globals) CallHook(Globals->OnControlInactive);
}

// ---------------------------------------------------------------------------
// Data button

void TKaButton::GetData()
{
    if (!DataButton || FReference.IsEmpty()) return;
    TKaDataObject* data = BoundData();
    if (!data) return;
    // One byte is read, so the index lies in 0 to 255 and the data can never give the "no icon"
    // value 0xFFFF.
    FImageIndex = data->GetByte(FReference.c_str());
    Invalidate();
}

bool TKaButton::SetData(void* Value, eSetOperation Operation)
{
    // A button with no Reference has nothing to write and reports success, whereas a missing data
    // object further down reports failure.
    if (FReference.IsEmpty()) return true;
    // The new index shows at the next paint.
    const Byte b = Value ? *static_cast<Byte*>(Value) : static_cast<Byte>(FImageIndex & 0xFF);
    // Only a passed value changes the index. Without one the low byte is written and the index
    // stays: 0xFFFF writes 255, 0x0102 writes 2.
    if (Value) FImageIndex = b;
    TKaDataObject* data = BoundData();
    if (!data) return false;
    data->SetByte(FReference.c_str(), b);
    std::weak_ptr<int> alive = AliveToken();
    // A sheet's cell: the sheet handles the change first, then the edit is
    // told (what follows from it is computed from the whole line).
    if (FOwningSheet) FOwningSheet->DataChanged(this);
    // Restoring an old value is not reported as an edit, and neither is a change after which the
    // sheet has freed the button.
    if (!alive.expired() && Operation != sopRestore && Globals) CallHook(Globals->OnControlDataChanged);
    return true;
}

void TKaButton::CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag)
{
    TKaWinControl::CopyFromPattern(Pattern, Arg, Flag);
    auto* p = dynamic_cast<TKaButton*>(Pattern);
    // A pattern of another class gives only what the base class copies.
    if (!p) return;
    OnClick = p->OnClick;
    SetText(p->Text());
    SetImages(p->FImages);
    SetImageIndex(p->FImageIndex);
    DataButton = p->DataButton;
}

// ---------------------------------------------------------------------------
// Drawing

void TKaButton::DrawButton(const DRAWITEMSTRUCT& dis)
{
    if (!dis.hDC) return;
    const bool pushed = (dis.itemState & ODS_SELECTED) != 0;
    const bool focused = (dis.itemState & ODS_FOCUS) != 0;
    const bool enabled = !(dis.itemState & ODS_DISABLED) && Enabled();
    const TRect item = dis.rcItem;
    TRect r = item;
    DrawFrameControl(dis.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    TColor face;
    // Pushed goes before focused, and focused before the button's own inactive colour, which a
    // disabled button does not use.
    if (pushed)
        face = Globals ? Globals->ButtonPushedColor : TColor(0x00FFFF);
    else if (focused)
        face = Globals ? Globals->ButtonActiveColor : TColor(0x00A0A0);
    else if (FInactiveColorUse && enabled)
        face = FInactiveColor;
    else
        face = Globals ? Globals->ButtonColor : TColor(0xA0A0A0);

    InflateRect(&r, -2, -2);
    if (!FUseFontColor) {
        HBRUSH b = CreateSolidBrush(face);
        ::FillRect(dis.hDC, &r, b);
        DeleteObject(b);
    }
    // With the inset above, r is now 4 pixels inside the item on each side; a button 25 high
    // leaves 17. The focus frame and the caption shift both use this smaller rectangle.
    InflateRect(&r, -2, -2);
    if (focused) DrawFocusRect(dis.hDC, &r);

    TCanvas c;
    c.SetHandle(dis.hDC);
    c.Font()->Assign(Font());
    TColor textColor = Font()->Color();
    if (FUseFontColor) {
        textColor = FUserColor;
    } else if (Globals) {
        // The last rule that holds wins.
        if (FStatus == msActive) textColor = Globals->ButtonActiveFontColor;
        if (FStatus == msInactive) textColor = Globals->ButtonFontColor;
        if (pushed) textColor = Globals->ButtonPushedFontColor;
        if (!enabled) textColor = Globals->ButtonDisabledFontColor;
    }
    c.Font()->SetColor(textColor);
    c.Brush()->SetStyle(bsClear);
    SetBkMode(dis.hDC, TRANSPARENT);

    const AnsiString caption = Text();
    const TSize ts = c.TextExtent(caption);
    const int w = item.Width(), h = item.Height();
    int shift = 0;
    // An index at or past the end of the list draws no icon, so a data value too large for the
    // list leaves just the caption.
    if (FImages && FImageIndex != 0xFFFF && FImageIndex < FImages->Count()) {
        TBitmap icon;
        FImages->GetBitmap(FImageIndex, &icon);
        // In a sheet, the sheet's owner may replace the icon of the cell.
        if (FOwningSheet) FOwningSheet->CellSetImage(this, &icon);
        if (!icon.Empty()) {
            // The caption moves right by half the inner height, whatever the icon's width: 17 / 2
            // = 8 on a button 25 high.
            shift = r.Height() / 2;
            // For a button 75 by 25, a caption 30 wide and an icon of 16 by 16, x is (75 - 30 -
            // 16) / 4 = 7 and y is (25 - 16) / 2 = 4. The caption then starts at 8 + 45 / 2 = 30.
            // The minimum of 2 keeps the icon off the edge when space runs out.
            const int x = std::max(2, (w - ts.cx - icon.Width()) / 4);
            const int y = std::max(2, (h - icon.Height()) / 2);
            DrawImageState(&c, item.left + x, item.top + y, &icon, enabled);
        }
    }
    const int tx = item.left + shift + (w - ts.cx) / 2;
    const int ty = item.top + (h - ts.cy) / 2;
    if (!enabled && !FUseFontColor) {
        // The system's disabled state: an embossed caption.
        c.Font()->SetColor(clBtnHighlight);
        // The light copy goes one pixel down and right and is drawn first, so that the real
        // caption lies on top of it.
        c.TextOut(tx + 1, ty + 1, caption);
        c.Font()->SetColor(textColor);
    }
    c.TextOut(tx, ty, caption);
    // The device context came with the message and is not the canvas's own, so it is detached
    // before the canvas is destroyed.
    c.SetHandle(nullptr);
}

// ---------------------------------------------------------------------------
// Messages

void TKaButton::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_DRAWITEM:
            if (Message.LParam) DrawButton(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam));
            Message.Result = 1;
            return;
        case WM_KEYDOWN: {
            const Word key = static_cast<Word>(Message.WParam);
            std::weak_ptr<int> alive = AliveToken();
            // GetKeyState is negative while a key is down, so this takes Enter without Ctrl;
            // Ctrl+Enter falls through to the base class.
            if (key == VK_RETURN && GetKeyState(VK_CONTROL) >= 0) {
                // As a mouse click, so the click runs in its undo group.
                if (HandleAllocated()) SendMessage(Handle(), BM_CLICK, 0, 0);
            } else if (key == VK_SPACE) {
                // A repeat of a held key is no new press.
                if (!(Message.LParam & (1 << 30))) FSpaceDown = true;
                if (OnClick) OnClick(this);
            }
            if (alive.expired()) return;
            break;
        }
        case WM_KEYUP:
            // The release of Space clicks the button for its parent, which
            // hears of every click of it (a grid's cell button).
            if (static_cast<Word>(Message.WParam) == VK_SPACE && FSpaceDown) {
                // Cleared before the parent is told, as the parent's handling may free the button.
                FSpaceDown = false;
                std::weak_ptr<int> alive = AliveToken();
                if (HandleAllocated() && Parent() && Parent()->HandleAllocated())
                    SendMessage(Parent()->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                                reinterpret_cast<LPARAM>(Handle()));
                if (alive.expired()) return;
            }
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            std::weak_ptr<int> alive = AliveToken();
            const bool gained = Message.Msg == WM_SETFOCUS;
            // A change of focus forgets a pressed Space, so a press made before it and a release
            // after it do not count as a click.
            FSpaceDown = false;
            // A cell's button tells its sheet first, which puts its line into
            // editing.
            if (gained && FOwningSheet) FOwningSheet->ButtonFocused(this);
            if (alive.expired()) return;
            TKaWinControl::WndProc(Message);
            if (alive.expired()) return;
            if (gained)
                SetActive();
            else
                SetInactive();
            Invalidate();
            return;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            std::weak_ptr<int> alive = AliveToken();
            TKaWinControl::WndProc(Message);
            // The inherited handling may run the click and with it free the button, hence the test
            // before repainting.
            if (!alive.expired()) Invalidate();
            return;
        }
        default:
            break;
    }
    TKaWinControl::WndProc(Message);
}
