/*
 * WndProc is the way in: it sends key presses through KeyDown, typed characters to the rich text
 * of the active page, the wheel to the page's scroll box and undo requests to MakeUndo; the rest
 * goes to the base class. When CanChange allows a tab change, it first puts the page still shown
 * on the undo stack held by Globals, and MakeUndo later reads that index back. MarkSheets writes
 * the marks that the focus search between controls relies on.
 */
#include "Kalix/controls/KaPageControl.h"

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kacomdef.h"

TKaPageControl::TKaPageControl(TComponent* AOwner)
    : TPageControl(AOwner), FFocusedTabFont(std::make_unique<TFont>()), FTopControlsNames(std::make_unique<TStringList>())
{
    Tag = KIND_PAGE_CONTROL;
    SetOwnerDraw(true);
    FFocusedTabFont->OnChange = [this](TObject*) { Invalidate(); };
    // The tab sheets are inserted while the control loads: it needs a parent
    // window by then.
    if (!Parent())
        if (auto* owner = dynamic_cast<TWinControl*>(AOwner)) {
            // An owner that has no parent itself is first put into its own owner, so that the
            // chain of windows above this control exists before the control joins it.
            if (!owner->Parent())
                if (auto* ownersOwner = dynamic_cast<TWinControl*>(owner->Owner())) owner->SetParent(ownersOwner);
            SetParent(owner);
        }
}

TKaPageControl::~TKaPageControl() = default;

// Registers for the control's removal notice, so that Notification can clear the field before the
// pointer dangles. The control is not owned here; null just empties the field.
void TKaPageControl::SetRef(TWinControl*& field, TWinControl* v)
{
    if (field == v) return;
    field = v;
    if (v) v->FreeNotification(this);
}

void TKaPageControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TPageControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Separate tests without else, because one control may be set as the neighbour on several
    // sides.
    if (AComponent == FaaLeft) FaaLeft = nullptr;
    if (AComponent == FaaRight) FaaRight = nullptr;
    if (AComponent == FaaUp) FaaUp = nullptr;
    if (AComponent == FaaDown) FaaDown = nullptr;
}

void TKaPageControl::SetaFocusedTabFont(TFont* v)
{
    FFocusedTabFont->Assign(v);
    Invalidate();
}

void TKaPageControl::CreateParams(TCreateParams& Params)
{
    TPageControl::CreateParams(Params);
    Params.Style |= TCS_OWNERDRAWFIXED | TCS_HOTTRACK;
}

// Tags the pages and marks their windows as navigation containers. It covers the pages present at
// the time of the call, so it has to run again after pages were added.
void TKaPageControl::MarkSheets()
{
    for (int i = 0; i < PageCount(); ++i) {
        Pages(i)->Tag = KIND_TAB_SHEET;
        Pages(i)->SetWindowUserData(NAV_CONTAINER);
    }
}

void TKaPageControl::CreateWindowHandle(const TCreateParams& Params)
{
    TPageControl::CreateWindowHandle(Params);
    Tag = KIND_PAGE_CONTROL;
    // The mark belongs to the window, not to the object, so it is written after the inherited call
    // has made the window, and again for each new window.
    SetWindowUserData(NAV_BOTH);
    MarkSheets();
}

int TKaPageControl::GetAbsoluteIndex(int TabIndexValue) const
{
    // Hidden pages take no tab, so the two numberings drift apart: with pages 0, 1 and 2 and page
    // 1 hidden, tab 1 is page 2. The test for >= 0 keeps a request for -1 from matching a hidden
    // page.
    for (int i = 0; i < PageCount(); ++i)
        if (Pages(i)->TabIndex() == TabIndexValue && TabIndexValue >= 0) return i;
    return -1;
}

bool TKaPageControl::CanChange()
{
    // A change the base class refuses must leave no undo item, so the base is asked first.
    // ActivePageIndex is still the old page at this moment, which is the value undo needs.
    if (!TPageControl::CanChange()) return false;
    CreateUndo(uikValue);
    return true;
}

void TKaPageControl::CreateUndo(eUndoItemKind Kind)
{
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!stack) return;
    // A handler replaces the built-in item completely: it gets the stack and adds what it wants.
    if (OnCreateUndo) {
        OnCreateUndo(this, stack);
        return;
    }
    // The item is tied to the window handle, so without a window nothing is recorded. The index is
    // stored as a short, and MakeUndo must read it back as the same type.
    if (!HandleAllocated()) return;
    stack->AddItem(TKaUndoItem(Handle(), 10, Kind, MakeUndoValue<short>(static_cast<short>(ActivePageIndex())),
                               GetOwnerForm(this), "Změna aktivní záložky"));
}

void TKaPageControl::MakeUndo(TKaUndoItem* Item, bool Remove)
{
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!stack || !Item) return;
    if (OnMakeUndo) {
        OnMakeUndo(this, Item, stack);
        return;
    }
    // The current page is recorded before the old one is restored, so that the undo can itself be
    // undone. An item that holds no short changes no page but is still removed when Remove is set.
    CreateUndo(uikValue);
    if (const short* index = Item->ValueAs<short>()) SetActivePageIndex(*index);
    if (Remove) stack->RemoveItem(Item);
}

void TKaPageControl::DrawTab(int TabIndexValue, const TRect& Rect, bool Active)
{
    TCanvas* c = Canvas();
    if (Globals) {
        if (Active) {
            c->Brush()->SetColor(Focused() ? Globals->FocusedTabColor : Globals->SelectedTabColor);
            c->Font()->SetColor(Globals->SelectedTabFontColor);
        } else {
            c->Brush()->SetColor(Globals->TabColor);
            c->Font()->SetColor(Globals->TabFontColor);
        }
    } else {
        c->Brush()->SetColor(Active ? 0x00A0A0 : 0xA0A0A0);
        c->Font()->SetColor(Font()->Color());
    }
    // The readable colour is worked out before SetFont, which replaces the canvas font and with it
    // the colour chosen above; it is then put back on the new font.
    TColor textColor = ReadableTextColor(c->Brush()->Color(), c->Font()->Color());
    c->SetFont(Font());
    c->Font()->SetColor(textColor);
    TRect r = Rect;
    c->FillRect(r);
    if (Images() && Images()->Count() > 0) {
        // The active tab's image sits 2 pixels further in. With an image 16 wide the caption area
        // starts 22 pixels from the left edge on the active tab and 20 on the others.
        int offset = Active ? 4 : 2;
        int top = std::max(0, (r.Height() - Images()->Height()) / 2);
        Images()->Draw(c, r.left + offset, r.top + top, TabIndexValue, true);
        // The caption takes the room after the image.
        r.left += offset + Images()->Width() + 2;
    }
    int page = GetAbsoluteIndex(TabIndexValue);
    if (page < 0) return;
    c->Brush()->SetStyle(bsClear);
    c->DrawText(Pages(page)->Caption(), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// Looks among the page's direct controls first, then one level down inside its frames; deeper
// nesting is not searched. A rich text directly on the page therefore wins over one in a frame.
TWinControl* TKaPageControl::RichTextOfActivePage() const
{
    TTabSheet* page = ActivePage();
    if (!page) return nullptr;
    for (int i = 0; i < page->ControlCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(page->Controls(i));
        if (!c) continue;
        if (c->Tag == KIND_RICH_TEXT) return c;
    }
    for (int i = 0; i < page->ControlCount(); ++i) {
        auto* frame = dynamic_cast<TKaCustomFrame*>(page->Controls(i));
        if (!frame) continue;
        for (int j = 0; j < frame->ControlCount(); ++j) {
            auto* c = dynamic_cast<TWinControl*>(frame->Controls(j));
            if (c && c->Tag == KIND_RICH_TEXT) return c;
        }
    }
    return nullptr;
}

void TKaPageControl::FocusActivePage()
{
    if (FocusFirstControl(ActivePage())) return;
    if (CanFocus()) SetFocus();
}

bool TKaPageControl::KeyDown(Word key, bool alt)
{
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    int tabs = 0;
    // Counts visible tabs only, because TabIndex is compared with this count: with 3 visible tabs
    // the last one has index 2.
    for (int i = 0; i < PageCount(); ++i)
        if (Pages(i)->TabVisible()) ++tabs;
    int ti = TabIndex();
    // Alt with an arrow changes the page. The key is consumed at the first and last tab too, where
    // there is no page to go to.
    if (alt) {
        if (key == VK_LEFT) {
            if (ti > 0) SelectNextPage(false);
            return false;
        }
        if (key == VK_RIGHT) {
            if (ti >= 0 && ti < tabs - 1) SelectNextPage(true);
            return false;
        }
        return true;
    }
    switch (key) {
        case VK_RETURN:
            if (!ctrl) {
                // Enter acts as Tab. The message is posted, not sent, so the focus moves after the
                // handling of this key has ended.
                if (HandleAllocated()) PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
                return false;
            }
            // Ctrl+Enter joins Escape and asks the form to close. If the owner form is not a
            // TKaForm, the key goes on to the base class.
            [[fallthrough]];
        case VK_ESCAPE:
            if (auto* form = dynamic_cast<TKaForm*>(GetOwnerForm(this))) {
                form->QueryCloseForm();
                return false;
            }
            return true;
        case VK_LEFT:
            // The neighbour counts only at the first tab; elsewhere the arrow goes on and moves
            // between the tabs. At the edge the key is consumed even when the neighbour can't take
            // the focus.
            if (ti == 0 && FaaLeft) {
                if (FaaLeft->CanFocus()) FocusAndShowControl(FaaLeft);
                return false;
            }
            return true;
        case VK_RIGHT:
            if (ti == tabs - 1 && FaaRight) {
                if (FaaRight->CanFocus()) FocusAndShowControl(FaaRight);
                return false;
            }
            return true;
        case VK_UP:
            if (FaaUp) {
                if (FaaUp->CanFocus()) FocusAndShowControl(FaaUp);
                return false;
            }
            if (TWinControl* n = FindNeighbourControl(this, NAV_UP); n && n->CanFocus()) FocusAndShowControl(n);
            return true;
        case VK_DOWN:
            // Pages may have been added since the window was created, so they are marked again
            // before the search downwards.
            MarkSheets();
            if (TWinControl* n = FindNeighbourControl(this, NAV_DOWN); n && n->CanFocus()) FocusAndShowControl(n);
            return true;
        default:
            return true;
    }
}

void TKaPageControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            // A key can close the form and destroy this control while KeyDown runs. The token
            // shows this, and after it has expired no member may be touched, the inherited WndProc
            // included.
            std::weak_ptr<int> alive = AliveToken();
            bool alt = Message.Msg == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0;
            bool pass = KeyDown(static_cast<Word>(Message.WParam), alt);
            if (alive.expired() || !pass) return;
            break;
        }
        case WM_CHAR:
            if (TWinControl* rich = RichTextOfActivePage()) {
                if (rich->CanFocus()) rich->SetFocus();
                if (rich->HandleAllocated()) SendMessage(rich->Handle(), WM_CHAR, Message.WParam, Message.LParam);
                return;
            }
            break;
        case WM_MOUSEWHEEL: {
            // The page's box scrolls when it has something to scroll; else
            // the wheel goes on to the window around.
            TTabSheet* page = ActivePage();
            // Only a page whose single control is the scroll box qualifies. The message sent on
            // arrives in TKaScrollBox::Dispatch, which does the scrolling.
            if (page && page->ControlCount() == 1)
                if (auto* box = dynamic_cast<TKaScrollBox*>(page->Controls(0));
                    box && box->VertScrollBar()->IsScrollBarVisible()) {
                    if (box->HandleAllocated()) SendMessage(box->Handle(), WM_MOUSEWHEEL, Message.WParam, Message.LParam);
                    Message.Result = 1;
                    return;
                }
            break;
        }
        case WM_MAKEUNDO:
            // WParam carries the undo item, and a non-zero LParam asks for its removal from the
            // stack afterwards.
            MakeUndo(reinterpret_cast<TKaUndoItem*>(Message.WParam), Message.LParam != 0);
            return;
        case WM_GET_SHEET_PTR:
            Message.Result = 0;
            return;
        default:
            break;
    }
    TPageControl::WndProc(Message);
}
