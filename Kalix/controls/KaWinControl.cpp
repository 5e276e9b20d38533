/*
 * Gives the library's controls their shared behaviour: keys, focus moves, colours by state, the
 * sheet context menu, and bound writes with undo. WndProc routes a key through KeyDownTable to a
 * handler, which posts a command to the grid master or the owning sheet when there is one, and
 * otherwise moves the focus. A handler's false means the key is used up; true lets it go on to
 * TCustomControl. Writes go through WriteState, which brackets them with CreateUndo records, and
 * WM_MAKEUNDO brings such a record back to MakeUndo. Code that may destroy the control is followed
 * by a test of an alive token.
 */
#include "Kalix/controls/KaWinControl.h"

#include <algorithm>
#include <cmath>

#include <set>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"

UINT ObjectClipboardFormat()
{
    // Registering the same name gives the same number in every process of the session, so programs
    // can exchange these objects; the static asks for it once.
    static UINT format = RegisterClipboardFormat("TarnelDObject");
    return format;
}

namespace {

// Tags of the sheet context menu's items.
enum : int {
    // Tags start at 1 because ShowSheetMenu gives entries tagged 0, the separators, no click
    // handler.
    MI_UNDO = 1, MI_CUT, MI_COPY, MI_PASTE, MI_CLEAR, MI_LINE_UP, MI_LINE_DOWN, MI_OBJ_CUT, MI_OBJ_COPY,
    MI_OBJ_PASTE, MI_OBJ_CLEAR
};

}  // namespace

TKaWinControl::TKaWinControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(true);
    ShowHint = false;
    FParentFont = false;
    FColor = clWindow;
    // The base from which ResizeControl scales the font.
    FDesignFontHeight = Font()->Height();
}

TKaWinControl::~TKaWinControl()
{
    FaaLeft = FaaRight = FaaUp = FaaDown = nullptr;
}

// Sets one of the control's references and asks to be told when its target is destroyed, so that
// Notification can clear it. The request to the previous target is left standing; its later
// removal then matches no field and changes nothing.
void TKaWinControl::SetRef(TWinControl*& field, TWinControl* v)
{
    if (field == v) return;
    field = v;
    if (v) v->FreeNotification(this);
}

void TKaWinControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Each reference is tested on its own, as one control may be the neighbour on several sides.
    // Clearing the master also makes GridServed false, so keys stop going to the grid.
    if (AComponent == FaaLeft) FaaLeft = nullptr;
    if (AComponent == FaaRight) FaaRight = nullptr;
    if (AComponent == FaaUp) FaaUp = nullptr;
    if (AComponent == FaaDown) FaaDown = nullptr;
    if (AComponent == FControlMaster) FControlMaster = nullptr;
}

void TKaWinControl::CreateWindowHandle(const TCreateParams& Params)
{
    // The bounds at the moment the window is created become the 100 percent base of ResizeControl.
    FDesignLeft = Left();
    FDesignTop = Top();
    FDesignWidth = Width();
    FDesignHeight = Height();
    TCustomControl::CreateWindowHandle(Params);
}

void TKaWinControl::SetTextInternal(const AnsiString& v)
{
    TCustomControl::SetTextInternal(v);
    Invalidate();
}

void TKaWinControl::Loaded()
{
    TCustomControl::Loaded();
    // Controls that serve a grid skip this first load.
    if (FControlFunction == cfNormal) {
        GetData();
        ChangeData(true);
    }
}

void TKaWinControl::SetTransparent(bool v)
{
    if (FTransparent == v) return;
    FTransparent = v;
    // Set before the window is recreated, so that the new one starts with the new setting.
    SetPeerTransparent(v);
    RecreateWnd();
}

void TKaWinControl::SetAlignment(eAlignment v)
{
    if (FAlignment == v) return;
    FAlignment = v;
    RecreateWnd();
    Invalidate();
}

void TKaWinControl::SetInactiveColorUse(bool v)
{
    if (FInactiveColorUse == v) return;
    FInactiveColorUse = v;
    // Only an enabled, opaque control that is inactive is recoloured at once. An active or edited
    // one keeps its colour until SetInactive chooses again by the new flag.
    if (FStatus == msInactive && !FTransparent && Enabled()) {
        if (v)
            SetColor(FInactiveColor);
        else if (Globals)
            SetColor(Globals->InactiveColor);
    }
}

void TKaWinControl::SetInactiveColor(TColor v)
{
    if (FInactiveColor == v) return;
    FInactiveColor = v;
    if (FStatus == msInactive && !FTransparent && FInactiveColorUse && Enabled()) SetColor(v);
}

namespace {

// Gives the brightness of a colour from 0 for black to 1 for white. System colours are resolved to
// real ones first, and each channel is made linear before weighting, since equal steps of the
// stored byte are not equal steps of light.
double RelativeLuminance(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(rgb)) + 0.7152 * channel(GetGValue(rgb)) + 0.0722 * channel(GetBValue(rgb));
}

// The order of the arguments does not matter. Equal brightness gives 1, black against white 1.05 /
// 0.05 = 21; the added 0.05 also keeps the divisor above zero.
double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

TColor ReadableTextColor(TColor background, TColor wanted)
{
    const double bg = RelativeLuminance(background);
    if (Contrast(bg, RelativeLuminance(wanted)) >= 3.0)
        return wanted;
    return Contrast(bg, 0.0) >= Contrast(bg, 1.0) ? clBlack : clWhite;
}

void TKaWinControl::CallHook(TKaControlHook hook)
{
    if (hook) hook(this);
}

void TKaWinControl::SetEdited()
{
    // The status changes before the handlers run, so they already see the new one; the control's
    // own handler comes before the global one.
    FStatus = msEdited;
    if (OnEdited) OnEdited(this);
    if (Globals) CallHook(Globals->OnControlEdited);
}

void TKaWinControl::SetActive()
{
    FStatus = msActive;
    if (OnActive) OnActive(this);
    if (Globals) CallHook(Globals->OnControlActive);
}

void TKaWinControl::SetInactive()
{
    FStatus = msInactive;
    // The first matching case decides: a disabled control gets the disabled colour even if it is
    // transparent, and a transparent one ignores its own inactive colour. Where Globals is needed
    // but absent, the present colour stays.
    if (!Enabled()) {
        if (Globals) SetColor(Globals->DisabledColor);
    } else if (FTransparent) {
        // Back to the colour of whatever it stands on (a panel, a group box
        // or a sheet as well as a form or a frame): the focus colour never
        // stays behind.
        if (TWinControl* p = Parent()) SetColor(p->Color());
    } else if (FInactiveColorUse) {
        SetColor(FInactiveColor);
    } else if (Globals) {
        SetColor(Globals->InactiveColor);
    }
    if (OnInactive) OnInactive(this);
    if (Globals) CallHook(Globals->OnControlInactive);
}

// The plain control has no data: Duplicate gives null, loading does nothing, and SetData reports
// success without looking at its arguments.
TKaWinControl* TKaWinControl::Duplicate() { return nullptr; }
void TKaWinControl::GetData() {}
bool TKaWinControl::SetData(void*, eSetOperation) { return true; }
void TKaWinControl::ChangeData(bool) {}

// Takes over place, look and design sizes from the pattern; null changes nothing. Neighbours,
// master, sheet and data reference are not copied here, so the caller has to set those the copy
// needs.
void TKaWinControl::CopyFromPattern(TKaWinControl* Pattern, int, bool)
{
    if (!Pattern) return;
    SetBounds(Pattern->Left(), Pattern->Top(), Pattern->Width(), Pattern->Height());
    Tag = Pattern->Tag;
    // Copied rather than derived from the current bounds, so that a copy of an already scaled
    // pattern scales from the same base.
    FDesignLeft = Pattern->FDesignLeft;
    FDesignTop = Pattern->FDesignTop;
    FDesignWidth = Pattern->FDesignWidth;
    FDesignHeight = Pattern->FDesignHeight;
    FDesignFontHeight = Pattern->FDesignFontHeight;
    SetFont(Pattern->Font());
    SetParentFont(Pattern->ParentFont());
    SetColor(Pattern->Color());
    FSkipOrder = Pattern->FSkipOrder;
    FAlignment = Pattern->FAlignment;
}

// Scales from the design sizes and not from the current ones, so repeated calls do not add up
// rounding errors and 100 percent restores the design. Division cuts the fraction: 150 percent of
// 33 is 49.
bool TKaWinControl::ResizeControl(int XPercent, int YPercent)
{
    SetBounds(XPercent * FDesignLeft / 100, YPercent * FDesignTop / 100, XPercent * FDesignWidth / 100,
              YPercent * FDesignHeight / 100);
    // The smaller percentage decides, so the text fits in both directions: 150 by 120 percent
    // turns a font height of -11 into -13.
    Font()->SetHeight(std::min(XPercent, YPercent) * FDesignFontHeight / 100);
    return true;
}

// True only while the control both has a grid role and still has its master; otherwise the key
// handlers go on to the sheet or to a focus move.
bool TKaWinControl::GridServed() const
{
    return (FControlFunction == cfGridPattern || FControlFunction == cfGridControl) && FControlMaster;
}

void TKaWinControl::PostToMaster(UINT msg, WPARAM w, LPARAM l)
{
    // Posted, not sent: the master acts after the current message has been dealt with, so it may
    // move or hide this control without disturbing the handler that is still running.
    if (FControlMaster && FControlMaster->HandleAllocated()) PostMessage(FControlMaster->Handle(), msg, w, l);
}

void TKaWinControl::PostToSheet(WPARAM command)
{
    if (!FOwningSheet) return;
    TWinControl* sheet = FOwningSheet->SheetControl();
    if (sheet && sheet->HandleAllocated()) PostMessage(sheet->Handle(), WM_SHEET_COMMAND, command, 0);
}

// ---------------------------------------------------------------------------
// Key handlers

bool TKaWinControl::OnVK_LEFT()
{
    // The grid is asked before the sheet, and the focus moves by itself only when neither applies.
    // The comma posts the command and then yields false, so the key stops here; after a focus move
    // the result is true and the key still reaches the base class. The other movement keys follow
    // the same pattern.
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_LEFT, 0), false;
    if (FOwningSheet) return PostToSheet(SC_LEFT), false;
    MoveFocusLeft(this, FaaLeft, FSkipOrder);
    return true;
}

bool TKaWinControl::OnVK_RIGHT()
{
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_RIGHT, 0), false;
    if (FOwningSheet) return PostToSheet(SC_RIGHT), false;
    MoveFocusRight(this, FaaRight, FSkipOrder);
    return true;
}

bool TKaWinControl::OnVK_UP()
{
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_UP, 0), false;
    if (FOwningSheet) return PostToSheet(SC_UP), false;
    MoveFocusUp(this, FaaUp, FSkipOrder);
    return true;
}

bool TKaWinControl::OnVK_DOWN()
{
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_DOWN, 0), false;
    if (FOwningSheet) return PostToSheet(SC_DOWN), false;
    MoveFocusDown(this, FaaDown, FSkipOrder);
    return true;
}

bool TKaWinControl::OnCtrlUp()
{
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_CTRL_UP, 0), false;
    // In a sheet this moves the line instead of the focus; the context menu's line-up entry comes
    // here as well.
    if (FOwningSheet) return PostToSheet(SC_MOVE_UP), false;
    MoveFocusUp(this, FaaUp, FSkipOrder);
    return true;
}

bool TKaWinControl::OnCtrlDown()
{
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_CTRL_DOWN, 0), false;
    if (FOwningSheet) return PostToSheet(SC_MOVE_DOWN), false;
    MoveFocusDown(this, FaaDown, FSkipOrder);
    return true;
}

namespace {

// 1 while a forward tab walk is giving a control the focus, -1 for a backward one, 0 otherwise.
// Code that runs on receiving the focus can read it through TabWalkEntering to learn which side it
// was entered from.
int g_tabWalkEntering = 0;

// A control the Tab key may give the focus to: a library control that is a
// focus target of the arrow keys, or any other control with a tab stop (the
// editor of a formatted text, a standard button).
bool TabTarget(TWinControl* c)
{
    if (!c->TabStop() || !c->CanFocus()) return false;
    // For the library's own controls a tab stop alone is not enough: the window must also carry
    // the navigation mark.
    if (dynamic_cast<TKaWinControl*>(c)) return (c->WindowUserData() & NAV_TARGET) != 0;
    return true;
}

}  // namespace

bool FocusFirstControl(TWinControl* container)
{
    // False means there is no container or nothing in it can take the focus; the focus then stays
    // where it is.
    if (!container) return false;
    std::vector<TWinControl*> list;
    container->GetTabOrderList(list);
    for (TWinControl* c : list)
        if (TabTarget(c)) {
            FocusAndShowControl(c);
            return true;
        }
    return false;
}

bool FocusNextInTabOrder(TWinControl* from, bool Forward)
{
    TCustomForm* form = GetParentForm(from);
    if (!form) return false;
    std::vector<TWinControl*> list;
    form->GetTabOrderList(list);
    const auto here = std::find(list.begin(), list.end(), from);
    if (here == list.end()) return false;
    const std::size_t n = list.size();
    std::size_t i = static_cast<std::size_t>(here - list.begin());
    // Visits every other control once, going round the ends of the list. Adding n before
    // subtracting keeps the unsigned index from wrapping: with 5 controls, going back from index 0
    // gives (0 + 5 - 1) % 5 = 4.
    for (std::size_t step = 1; step < n; ++step) {
        TWinControl* c = list[Forward ? (i + step) % n : (i + n - step) % n];
        // Not into the control's own parts.
        if (from->ContainsControl(c)) continue;
        if (!TabTarget(c)) continue;
        // Saved and put back instead of reset to 0, because taking the focus may start another
        // walk inside this one.
        const int outer = g_tabWalkEntering;
        g_tabWalkEntering = Forward ? 1 : -1;
        FocusAndShowControl(c);
        g_tabWalkEntering = outer;
        return true;
    }
    return false;
}

int TabWalkEntering() { return g_tabWalkEntering; }

bool TKaWinControl::TabOrderWalk(bool Forward) { return FocusNextInTabOrder(this, Forward); }

// Tab and Shift+Tab walk the window in its reading order, panel after
// panel (see GetTabOrderList), round from the last control to the first:
// every field is reached, and Shift+Tab walks back the way Tab came. A
// field given a manual target for the move is sent there first.
bool TKaWinControl::TabWalk(bool Forward)
{
    // The right neighbour serves Tab and the left one Shift+Tab. If MoveFocusWithin returns false,
    // the walk falls back to the tab order, so an unusable target does not hold the focus here.
    TWinControl* target = Forward ? FaaRight : FaaLeft;
    if (target && (FSkipOrder == soAlwaysManual || FSkipOrder == soFirstManual) &&
        MoveFocusWithin(this, target, soAlwaysManual, Forward ? NAV_RIGHT : NAV_LEFT))
        return true;
    return TabOrderWalk(Forward);
}

bool TKaWinControl::OnVK_TAB()
{
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_TAB, 0), false;
    if (FOwningSheet) return PostToSheet(SC_TAB), false;
    return TabWalk(true);
}

bool TKaWinControl::OnShiftVK_TAB()
{
    // The grid gets the same command for both directions; lParam 1 marks the backward one.
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_TAB, 1), false;
    if (FOwningSheet) return PostToSheet(SC_BACKTAB), false;
    return TabWalk(false);
}

bool TKaWinControl::OnPageUp()
{
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_PAGE_UP, 0), false;
    if (FOwningSheet) return PostToSheet(SC_PAGE), false;
    FocusPageUp(this);
    return true;
}

bool TKaWinControl::OnPageDown()
{
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_PAGE_DOWN, 0), false;
    if (FOwningSheet) return PostToSheet(SC_PAGE), false;
    FocusPageDown(this);
    return true;
}

bool TKaWinControl::OnHome()
{
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_HOME, 0), false;
    if (FOwningSheet) return PostToSheet(SC_HOME), false;
    FocusHome(this);
    return true;
}

bool TKaWinControl::OnEnd()
{
    if (GridServed()) return PostToMaster(WM_GRID_COMMAND, GC_END, 0), false;
    if (FOwningSheet) return PostToSheet(SC_END), false;
    FocusEnd(this);
    return true;
}

bool TKaWinControl::OnEscape()
{
    // Escape asks the form to close only while the control is active. In an edited control it
    // passes on to the base class, so the form is not asked to close over an unfinished edit.
    // Ctrl+Enter has no such condition.
    if (FStatus == msActive) {
        if (auto* form = dynamic_cast<TKaForm*>(GetOwnerForm(this))) {
            form->QueryCloseForm();
            return false;
        }
    }
    return true;
}

bool TKaWinControl::OnCtrlEnter()
{
    if (auto* form = dynamic_cast<TKaForm*>(GetOwnerForm(this))) {
        form->QueryCloseForm();
        return false;
    }
    return true;
}

bool TKaWinControl::OnTextKey(TMessage& Message)
{
    // A grid pattern does not take typed characters itself: they are forwarded to the master. For
    // a button pattern they are swallowed without being forwarded. True tells WndProc that the
    // character is used up.
    if (FControlFunction == cfGridPattern && FControlMaster) {
        if (Tag != KIND_BUTTON) PostToMaster(WM_GRID_INC, Message.WParam, Message.LParam);
        return true;
    }
    return false;
}

bool TKaWinControl::OnVK_INSERT()
{
    // Narrower than GridServed: a pattern does not send this. The window handle goes along so that
    // the master can tell which of its controls asked.
    if (FControlFunction == cfGridControl && FControlMaster) {
        PostToMaster(WM_GRID_COMMAND, GC_INSERT, reinterpret_cast<LPARAM>(HandleAllocated() ? Handle() : nullptr));
        return false;
    }
    if (FOwningSheet) return PostToSheet(SC_INSERT_COPY), false;
    return true;
}

// False for a read-only control stops the key before the base class could delete text.
bool TKaWinControl::OnVK_DELETE() { return !FReadOnly; }

bool TKaWinControl::OnCtrlDelete()
{
    if (FControlFunction == cfGridControl && FControlMaster) {
        PostToMaster(WM_GRID_COMMAND, GC_CTRL_DELETE, reinterpret_cast<LPARAM>(HandleAllocated() ? Handle() : nullptr));
        return false;
    }
    if (FOwningSheet) return PostToSheet(SC_DELETE), false;
    return !FReadOnly;
}

bool TKaWinControl::OnObjCut()
{
    // Outside a sheet the object commands do nothing.
    if (FOwningSheet) PostToSheet(SC_CUT_OBJECT);
    return true;
}

bool TKaWinControl::OnObjCopy()
{
    if (FOwningSheet) PostToSheet(SC_COPY_OBJECT);
    return true;
}

bool TKaWinControl::OnObjPaste()
{
    if (FOwningSheet) PostToSheet(SC_PASTE_OBJECT);
    return true;
}

bool TKaWinControl::OnObjClear()
{
    if (FOwningSheet) PostToSheet(SC_DELETE);
    return true;
}

bool TKaWinControl::KeyDownTable(Word key)
{
    // A negative result means the key was down when the current message was queued.
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool alt = GetKeyState(VK_MENU) < 0;
    switch (key) {
        case VK_TAB:
            if (shift)
                OnShiftVK_TAB();
            else
                OnVK_TAB();
            // Tab goes on to the base class whatever the handlers answer; the tab character that
            // follows it is dropped in WndProc.
            return true;
        case VK_RETURN: return ctrl ? OnCtrlEnter() : true;
        case VK_ESCAPE: return OnEscape();
        case VK_PRIOR: return OnPageUp();
        case VK_NEXT: return OnPageDown();
        case VK_END: return OnEnd();
        case VK_HOME: return OnHome();
        case VK_LEFT: return OnVK_LEFT();
        case VK_RIGHT: return OnVK_RIGHT();
        case VK_UP: return ctrl ? OnCtrlUp() : OnVK_UP();
        case VK_DOWN: return ctrl ? OnCtrlDown() : OnVK_DOWN();
        // With a modifier the key passes on, since Ctrl+Insert and Shift+Insert are the usual copy
        // and paste keys. Shift+Delete, the usual cut key, passes for the same reason.
        case VK_INSERT: return (!ctrl && !shift && !alt) ? OnVK_INSERT() : true;
        case VK_DELETE:
            if (ctrl && !shift && !alt) return OnCtrlDelete();
            if (!ctrl && !shift && !alt) return OnVK_DELETE();
            return true;
        default: return true;
    }
}

// ---------------------------------------------------------------------------
// Messages

void TKaWinControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_KEYDOWN: {
            // A key may close the form and destroy this control, so the token is tested before the
            // base class sees the message.
            std::weak_ptr<int> alive = AliveToken();
            bool pass = KeyDownTable(static_cast<Word>(Message.WParam));
            if (alive.expired() || !pass) return;
            break;
        }
        case WM_CHAR: {
            char ch = static_cast<char>(Message.WParam);
            // Tab and Escape were dealt with as key presses, and Windows sends their characters
            // separately; the same holds for the line feed that Ctrl+Enter produces. Passed on,
            // they could end up in the text.
            if (ch == '\t' || ch == '\x1b') return;
            if (ch == '\n' && GetKeyState(VK_CONTROL) < 0) return;
            std::weak_ptr<int> alive = AliveToken();
            if (OnTextKey(Message) || alive.expired()) return;
            break;
        }
        case WM_GETDLGCODE:
            // Claims arrows, Tab and characters for the control; dialog keyboard handling would
            // otherwise use them for its own navigation and KeyDownTable would not see them.
            Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
            return;
        case WM_PASTE:
            if (FControlFunction == cfGridPattern && FControlMaster) {
                if (Tag != KIND_BUTTON) PostToMaster(WM_GRID_COMMAND, GC_PASTE, 0);
                return;
            }
            // The sheet is told to edit its current line before the base class inserts the text.
            if (FOwningSheet) FOwningSheet->EditCurrentLine();
            break;
        case WM_MOUSEWHEEL:
            if (GridServed()) {
                PostToMaster(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
                return;
            }
            break;
        case WM_SETFOCUS:
            // A control inside a sheet reports its focus to that sheet. Any other control asks the
            // window that lost the focus for its sheet and, unless this control is that very
            // sheet, tells it to leave editing. This is sent, not posted, so editing has ended
            // before the base class handles the new focus.
            if (FOwningSheet) {
                FOwningSheet->SubComponentFocused(this);
            } else if (Message.WParam) {
                HWND lost = reinterpret_cast<HWND>(Message.WParam);
                auto* sheet = reinterpret_cast<TKaSheetLink*>(SendMessage(lost, WM_GET_SHEET_PTR, 0, 0));
                if (sheet && sheet->SheetControl() != this) {
                    TWinControl* sc = sheet->SheetControl();
                    if (sc && sc->HandleAllocated()) SendMessage(sc->Handle(), WM_SHEET_COMMAND, SC_LEAVE_EDITING, 0);
                }
            }
            break;
        case WM_CONTEXTMENU:
            if (FOwningSheet) {
                TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
                // Both coordinates are -1 when the menu was called from the keyboard; it then
                // opens at the control's top left corner.
                if (p.x == -1 && p.y == -1) p = ClientToScreen(TPoint(0, 0));
                ShowSheetMenu(p);
                Message.Result = 1;
                return;
            }
            break;
        case WM_GET_SHEET_PTR:
            Message.Result = reinterpret_cast<LRESULT>(FOwningSheet);
            return;
        case WM_MAKEUNDO:
            // lParam is the remove flag: nonzero lets MakeUndo drop the item once it is applied.
            MakeUndo(reinterpret_cast<TKaUndoItem*>(Message.WParam), Message.LParam != 0);
            return;
        default:
            break;
    }
    TCustomControl::WndProc(Message);
}

void TKaWinControl::ShowSheetMenu(const TPoint& screen)
{
    // The control owns the menu, so destroying the control while the menu is open frees the menu
    // too. That is why it is deleted below only while the control is alive; otherwise it would be
    // freed twice.
    auto* menu = new TPopupMenu(this);
    std::weak_ptr<int> alive = AliveToken();
    try {
        DWORD start = 0, end = 0;
        bool canUndo = false;
        if (HandleAllocated()) {
            canUndo = SendMessage(Handle(), EM_CANUNDO, 0, 0) != 0;
            SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        }
        // Equal ends mean nothing is selected. Without a window both stay 0, which disables cut,
        // copy and delete.
        bool selection = start != end;
        // Needs an owning sheet; WndProc checks for one before calling.
        int lines = FOwningSheet->LineCount();
        int current = FOwningSheet->CurrentLineIndex();
        bool extraShown = FOwningSheet->ExtraLineShown();
        int lastData = extraShown ? lines - 2 : lines - 1;
        int extraLine = extraShown ? lines - 1 : lines;
        struct TEntry {
            const char* caption;
            int tag;
            bool enabled;
        } entries[] = {
            {"Zpět", MI_UNDO, canUndo},
            {"-", 0, true},
            {"Vyjmout", MI_CUT, selection},
            {"Kopírovat", MI_COPY, selection},
            {"Vložit", MI_PASTE, Clipboard()->HasFormat(CF_TEXT)},
            {"Odstranit", MI_CLEAR, selection},
            {"-", 0, true},
            {"Posunout řádek nahoru", MI_LINE_UP, current != 0},
            {"Posunout řádek dolů", MI_LINE_DOWN, current != lastData},
            {"Vyjmout objekt", MI_OBJ_CUT, current != extraLine},
            {"Kopírovat objekt", MI_OBJ_COPY, current != extraLine},
            {"Vložit objekt", MI_OBJ_PASTE, Clipboard()->HasFormat(ObjectClipboardFormat())},
            {"Odstranit objekt", MI_OBJ_CLEAR, current != extraLine},
        };
        for (const TEntry& e : entries) {
            auto* item = new TMenuItem(menu);
            item->Caption = e.caption;
            item->Tag = e.tag;
            item->Enabled = e.enabled;
            // The sheet menu's own tags: a text field's menu of its own
            // (with other tags) does not take them.
            if (e.tag) item->OnClick = [this](TObject* Sender) { TKaWinControl::PopupMenuItemOnClick(Sender); };
            menu->Items()->Add(item);
        }
        menu->Popup(screen.x, screen.y);
    } catch (...) {
        if (!alive.expired()) delete menu;
        throw;
    }
    // The menu is discarded once it has done its work.
    if (!alive.expired()) delete menu;
}

void TKaWinControl::PopupMenuItemOnClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    // Text commands are posted to the control's own window, so a paste takes the same way through
    // WndProc as one from the keyboard. The line and object entries call the key handlers
    // directly.
    HWND h = HandleAllocated() ? Handle() : nullptr;
    switch (item->Tag) {
        case MI_UNDO: PostMessage(h, EM_UNDO, 0, 0); break;
        case MI_CUT: PostMessage(h, WM_CUT, 0, 0); break;
        case MI_COPY: PostMessage(h, WM_COPY, 0, 0); break;
        case MI_PASTE: PostMessage(h, WM_PASTE, 0, 0); break;
        case MI_CLEAR: PostMessage(h, WM_CLEAR, 0, 0); break;
        case MI_LINE_UP: OnCtrlUp(); break;
        case MI_LINE_DOWN: OnCtrlDown(); break;
        case MI_OBJ_CUT: OnObjCut(); break;
        case MI_OBJ_COPY: OnObjCopy(); break;
        case MI_OBJ_PASTE: OnObjPaste(); break;
        case MI_OBJ_CLEAR: OnObjClear(); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Data and undo

TKaDataObject* TKaWinControl::BoundData() const { return ::GetDataObject(Owner()); }

// Adds the control's present value to the undo stack, so when it is called decides what is
// recorded: before a write it is the old value, after it the new one. A handler in OnCreateUndo
// replaces all of this, including the checks below.
void TKaWinControl::CreateUndo(eUndoItemKind Kind)
{
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!stack) return;
    if (OnCreateUndo) {
        OnCreateUndo(this, stack);
        return;
    }
    // A restored value is recorded only inside a group someone opened.
    if (Kind == uikSingle && !stack->GroupOpen) return;
    if (!HandleAllocated()) return;
    std::shared_ptr<TKaUndoValue> value = UndoValue();
    // No value copy means there is nothing that could be restored later, so no item is added.
    if (!value) return;
    stack->AddItem(TKaUndoItem(Handle(), UndoValueKind(), Kind, value, GetOwnerForm(this), UndoDescription()));
}

// Applies a recorded item to the control, then gives it the focus and the active state so that the
// user sees what changed. A handler in OnMakeUndo replaces all this; it is not passed the remove
// flag, and nothing is removed here on its behalf.
void TKaWinControl::MakeUndo(TKaUndoItem* Item, bool Remove)
{
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!stack || !Item) return;
    if (OnMakeUndo) {
        OnMakeUndo(this, Item, stack);
        return;
    }
    std::weak_ptr<int> alive = AliveToken();
    RestoreUndoValue(*Item);
    if (alive.expired()) return;
    if (CanFocus()) SetFocus();
    SetActive();
    // Last, because the restore above still reads the item; it must not be used after this.
    if (Remove) stack->RemoveItem(Item);
}

TKaWinControl::TStateUndoGroup::TStateUndoGroup(TKaWinControl* control, bool open, eSetOperation operation)
{
    // Without open, FControl stays null and the destructor does nothing either.
    if (!open || !control) return;
    control->CreateUndo(uikGroupBegin);
    // Opened: from here on the group closes, whatever follows.
    FControl = control;
    FAlive = control->AliveToken();
    // CreateUndo refuses uikSingle unless a group is open, so the group's beginning has to be
    // recorded first.
    control->CreateUndo(operation == sopRestore ? uikSingle : uikValue);
}

TKaWinControl::TStateUndoGroup::~TStateUndoGroup()
{
    // A control destroyed during the write can no longer give its value, so no end is recorded
    // through it.
    if (!FControl || FAlive.expired()) return;
    // An exception leaving a destructor would end the program, above all while a failed write is
    // already unwinding.
    try {
        FControl->CreateUndo(uikGroupEnd);
    } catch (...) {
    }
}

// Runs the write on the bound item inside an undo group and returns true once it is done. A grid
// pattern returns false at once without any announcement; a control without data object or
// reference returns false too, but still announces.
bool TKaWinControl::WriteState(eSetOperation Operation,
                               const std::function<void(TKaDataObject* Data, const char* Path)>& write,
                               const std::function<void()>& announce)
{
    if (FControlFunction == cfGridPattern && FControlMaster) return false;
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) {
        if (announce) announce();
        return false;
    }
    {
        // The inner scope closes the group before the sheet and the handlers hear of the change,
        // so values they record do not fall into this group. The end is recorded even if the write
        // throws.
        TStateUndoGroup group(this, true, Operation);
        write(data, FReference.c_str());
    }
    if (FOwningSheet) FOwningSheet->DataChanged(this);
    // Only a direct write by a normal control is announced here. A value restored by undo, or one
    // written by a control serving a grid, still returns true but calls neither handler.
    if (Operation == sopWrite && FControlFunction == cfNormal) {
        if (announce) announce();
        if (Globals) CallHook(Globals->OnControlDataChanged);
    }
    return true;
}
