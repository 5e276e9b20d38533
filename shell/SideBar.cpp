// The review windows' side bar.
#include "shell/SideBar.h"

#include <algorithm>

#include "platform/vcl/ImgList.h"
#include "shell/ShellIcons.h"

// Keeps groups of captioned items in a vertical bar, draws them and turns mouse, wheel and key
// input into scrolling, selection and item events. The groups own their items and the bar owns its
// groups; the selection is a bare pointer into them, so a group reports an item to its bar before
// deleting it. Drawing and hit testing walk the groups in the same order with the same heights,
// shifted up by one shared scroll offset. Clicks and arrow keys both end in SetSelectedItem and
// OnItemClick, while Enter, Space and Right raise OnItemEnter.
TSideBarItem* TSideBarGroup::Items(int index) const
{
    return index >= 0 && index < ItemCount() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

// The group keeps ownership. The returned pointer stays valid while further items are added,
// because the vector moves only the unique_ptrs, and ends with Delete. The new item still has to
// be filled in by the caller.
TSideBarItem* TSideBarGroup::Add()
{
    FItems.push_back(std::make_unique<TSideBarItem>());
    if (FBar)
        FBar->Invalidate();
    return FItems.back().get();
}

void TSideBarGroup::Delete(int index)
{
    if (index < 0 || index >= ItemCount())
        return;
    TSideBarItem* item = FItems[static_cast<size_t>(index)].get();
    // Must come before the erase: afterwards the bar's selection could point to a destroyed item.
    if (FBar)
        FBar->ItemRemoved(item);
    FItems.erase(FItems.begin() + index);
    if (FBar)
        FBar->Invalidate();
}

TShellSideBar::TShellSideBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 120, 300);
    FColor = static_cast<TColor>(0x8C7B6B);
    SetTabStop(true);
}

TShellSideBar::~TShellSideBar() = default;

void TShellSideBar::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_TABSTOP;
}

TSideBarGroup* TShellSideBar::Groups(int index) const
{
    return index >= 0 && index < GroupCount() ? FGroups[static_cast<size_t>(index)].get() : nullptr;
}

TSideBarGroup* TShellSideBar::AddGroup(const AnsiString& caption)
{
    FGroups.push_back(std::make_unique<TSideBarGroup>());
    FGroups.back()->Caption = caption;
    // The link back lets the group repaint the bar and report removed items; a group without it
    // changes its list silently.
    FGroups.back()->FBar = this;
    Invalidate();
    return FGroups.back().get();
}

// Selects without raising OnItemClick; the callers that act for the user raise it themselves. Null
// clears the selection and leaves the scroll position alone.
void TShellSideBar::SetSelectedItem(TSideBarItem* item)
{
    FSelected = item;
    if (item)
        ScrollIntoView(item);
    Invalidate();
}

// Clears the selection rather than passing it to a neighbour, and raises no event.
void TShellSideBar::ItemRemoved(TSideBarItem* item)
{
    if (FSelected == item)
        FSelected = nullptr;
}

// Client coordinates of an item, partly or wholly outside the bar when scrolled. With group height
// 20, item height 60 and offset 30, the second item of the first group spans -30 + 20 + 60 = 50 to
// 110. An unknown item gives an empty rectangle, which ScrollIntoView relies on.
TRect TShellSideBar::ItemRect(const TSideBarItem* item) const
{
    int y = -FTopOffset;
    for (const auto& g : FGroups) {
        if (ShowGroups)
            y += GroupHeight;
        for (const auto& it : g->FItems) {
            if (it.get() == item)
                return TRect(0, y, Width(), y + ItemHeight);
            y += ItemHeight;
        }
    }
    return TRect(0, 0, 0, 0);
}

// The reverse of ItemRect; both and Paint must add up the same heights, or clicks would hit
// another item than the one drawn. A group header or the space below the last item gives null.
TSideBarItem* TShellSideBar::ItemAt(int x, int y) const
{
    if (x < 0 || x >= Width())
        return nullptr;
    int top = -FTopOffset;
    for (const auto& g : FGroups) {
        if (ShowGroups)
            top += GroupHeight;
        for (const auto& it : g->FItems) {
            if (y >= top && y < top + ItemHeight)
                return it.get();
            top += ItemHeight;
        }
    }
    return nullptr;
}

void TShellSideBar::Paint()
{
    TCanvas* c = Canvas();
    TRect client = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(client);
    // Items removed since the last scroll leave no space below the last one.
    FTopOffset = std::clamp(FTopOffset, 0, std::max(0, ContentHeight() - ClientHeight()));
    int y = -FTopOffset;
    for (const auto& g : FGroups) {
        if (ShowGroups) {
            TRect r(0, y, client.right, y + GroupHeight);
            c->Brush()->SetColor(clBtnFace);
            c->FillRect(r);
            TRect e = r;
            DrawEdge(c->Handle(), &e, BDR_RAISEDINNER, BF_RECT);
            c->Font()->SetColor(clBtnText);
            // The clear brush lets the text stand on the header already drawn; it is set back to
            // solid for the fills that follow.
            c->Brush()->SetStyle(bsClear);
            c->DrawText(g->Caption, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
            c->Brush()->SetStyle(bsSolid);
            y += GroupHeight;
        }
        for (const auto& it : g->FItems) {
            const bool selected = it.get() == FSelected;
            TRect r(0, y, client.right, y + ItemHeight);
            if (selected) {
                c->Brush()->SetColor(static_cast<TColor>(0xB39D87));
                c->FillRect(TRect(r.left + 2, r.top + 1, r.right - 2, r.bottom - 1));
                TRect e(r.left + 2, r.top + 1, r.right - 2, r.bottom - 1);
                DrawEdge(c->Handle(), &e, BDR_SUNKENOUTER, BF_RECT);
                // The keys choose from here while the bar has the focus.
                if (Focused()) {
                    TRect f(r.left + 5, r.top + 4, r.right - 5, r.bottom - 4);
                    c->Brush()->SetColor(clWhite);
                    c->FrameRect(f);
                }
            }
            const int ix = (client.right - 32) / 2;
            // Without an image list, or with an index outside it, a picture chosen by the caption
            // is drawn instead.
            if (LargeImages && it->LargeImage >= 0 && it->LargeImage < LargeImages->Count())
                LargeImages->Draw(c, ix, y + 4, it->LargeImage, Enabled());
            else
                DrawPagePicture(c, ix, y + 4, it->Caption, selected);
            TRect t(r.left + 2, y + 38, r.right - 2, r.bottom);
            c->Font()->SetColor(clWhite);
            c->Font()->SetStyle(selected ? TFontStyles() << fsBold : TFontStyles());
            c->Brush()->SetStyle(bsClear);
            c->DrawText(it->Caption, t, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
            c->Font()->SetStyle(TFontStyles());
            c->Brush()->SetStyle(bsSolid);
            y += ItemHeight;
        }
    }
    // The scroll buttons, while there is more above or below.
    auto arrow = [c](const TRect& r, bool up) {
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(r);
        TRect e = r;
        DrawEdge(c->Handle(), &e, BDR_RAISEDINNER | BDR_RAISEDOUTER, BF_RECT);
        c->Brush()->SetColor(clBtnText);
        c->Pen()->SetColor(clBtnText);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        // The sign flips the triangle: for up, the base lies at cy + 2 and the tip at cy - 2; for
        // down the other way round.
        const int d = up ? -1 : 1;
        c->Polygon({TPoint(cx - 4, cy - 2 * d), TPoint(cx + 4, cy - 2 * d), TPoint(cx, cy + 2 * d)});
    };
    // Drawn last so that the buttons lie over the items.
    if (CanScrollUp())
        arrow(ScrollUpRect(), true);
    if (CanScrollDown())
        arrow(ScrollDownRect(), false);
}

int TShellSideBar::ContentHeight() const
{
    int h = 0;
    for (const auto& g : FGroups)
        h += (ShowGroups ? GroupHeight : 0) + ItemHeight * static_cast<int>(g->FItems.size());
    return h;
}

// With content 500 high and a bar of 300, this holds up to offset 199; at 200 the last item ends
// at the bar's lower edge.
bool TShellSideBar::CanScrollDown() { return FTopOffset + ClientHeight() < ContentHeight(); }

TRect TShellSideBar::ScrollUpRect()
{
    const int w = ClientWidth();
    return TRect(w - ScrollButtonSize - 2, 2, w - 2, 2 + ScrollButtonSize);
}

TRect TShellSideBar::ScrollDownRect()
{
    const int w = ClientWidth(), h = ClientHeight();
    return TRect(w - ScrollButtonSize - 2, h - ScrollButtonSize - 2, w - 2, h - 2);
}

// Limits the offset to 0 up to the hidden height, which is 0 when everything fits, so callers may
// pass values beyond either end. An unchanged offset causes no repaint.
void TShellSideBar::SetTopOffset(int offset)
{
    const int most = std::max(0, ContentHeight() - ClientHeight());
    offset = std::clamp(offset, 0, most);
    if (offset == FTopOffset)
        return;
    FTopOffset = offset;
    Invalidate();
}

void TShellSideBar::ScrollBy(int items) { SetTopOffset(FTopOffset + items * ItemHeight); }

void TShellSideBar::ScrollIntoView(const TSideBarItem* item)
{
    const TRect r = ItemRect(item);
    if (r.bottom <= r.top)
        return;
    // Scrolls by the least needed: in a bar 300 high, an item from 280 to 350 raises the offset by
    // 50, and one starting at -20 lowers it by 20.
    if (r.top < 0)
        SetTopOffset(FTopOffset + r.top);
    else if (r.bottom > ClientHeight())
        SetTopOffset(FTopOffset + r.bottom - ClientHeight());
}

void TShellSideBar::WMMouseWheel(TWMMouseWheel& Message)
{
    const int notches = Message.WheelDelta() / 120;
    // Less than one full notch, or content that fits, is left to the base class.
    if (notches == 0 || ContentHeight() <= ClientHeight()) {
        TCustomControl::WMMouseWheel(Message);
        return;
    }
    // A positive delta means the wheel turned away from the user, which moves towards the top,
    // hence the minus.
    ScrollBy(-notches);
    Message.Result = 1;
}

void TShellSideBar::Resize()
{
    TCustomControl::Resize();
    // A taller bar shows more: the offset never leaves space below the last
    // item.
    SetTopOffset(FTopOffset);
}

void TShellSideBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A handler run by the base class may destroy the bar; the token tells so before any member is
    // touched.
    std::weak_ptr<int> alive = AliveToken();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (alive.expired() || Button != mbLeft)
        return;
    const TPoint at(X, Y);
    const TRect up = ScrollUpRect(), down = ScrollDownRect();
    // The buttons are tested before the items because they cover part of them; a hidden button
    // lets the click through to the item.
    if (CanScrollUp() && PtInRect(&up, at)) {
        ScrollBy(-1);
        return;
    }
    if (CanScrollDown() && PtInRect(&down, at)) {
        ScrollBy(1);
        return;
    }
    TSideBarItem* item = ItemAt(X, Y);
    if (!item)
        return;
    if (CanSelected)
        SetSelectedItem(item);
    // Raised also when CanSelected is off or the item was already selected. It stays the last
    // step, as the handler may destroy the bar.
    if (OnItemClick)
        OnItemClick(this, item);
}

std::vector<TSideBarItem*> TShellSideBar::AllItems() const
{
    std::vector<TSideBarItem*> items;
    for (const auto& g : FGroups)
        for (const auto& it : g->FItems)
            items.push_back(it.get());
    return items;
}

// Only finds the neighbour, across group borders, and changes nothing. With the last of three
// items selected, forward gives the first if round is set, otherwise null; a single selected item
// has no neighbour even then. With no selection it starts at the first or last item.
TSideBarItem* TShellSideBar::NextItem(bool forward, bool round) const
{
    const std::vector<TSideBarItem*> items = AllItems();
    if (items.empty())
        return nullptr;
    const auto here = std::find(items.begin(), items.end(), FSelected);
    if (here == items.end())
        return forward ? items.front() : items.back();
    const std::ptrdiff_t i = (here - items.begin()) + (forward ? 1 : -1);
    if (i >= 0 && i < static_cast<std::ptrdiff_t>(items.size()))
        return items[static_cast<std::size_t>(i)];
    if (!round || items.size() < 2)
        return nullptr;
    return forward ? items.front() : items.back();
}

// FByKey is set while the selection and the click handler run, so that they can tell a key from
// the mouse. The former value is put back, which keeps nested calls right, unless the handler
// destroyed the bar.
void TShellSideBar::ChooseByKey(TSideBarItem* item)
{
    if (!item)
        return;
    std::weak_ptr<int> alive = AliveToken();
    const bool before = FByKey;
    FByKey = true;
    if (CanSelected)
        SetSelectedItem(item);
    if (OnItemClick)
        OnItemClick(this, item);
    if (!alive.expired())
        FByKey = before;
}

void TShellSideBar::KeyDown(Word& Key, TShiftState Shift)
{
    std::weak_ptr<int> alive = AliveToken();
    TCustomControl::KeyDown(Key, Shift);
    // Key is 0 when a handler in the base class has already used it up.
    if (alive.expired() || Key == 0 || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl))
        return;
    const std::vector<TSideBarItem*> items = AllItems();
    if (items.empty())
        return;
    const auto here = std::find(items.begin(), items.end(), FSelected);
    const int count = static_cast<int>(items.size());
    const int at = here == items.end() ? -1 : static_cast<int>(here - items.begin());
    // Whole items the bar shows at once: Page Up and Page Down move by them.
    const int page = std::max(1, ClientHeight() / ItemHeight);
    int to = at;
    switch (Key) {
        case VK_UP: to = at - 1; break;
        case VK_DOWN: to = at + 1; break;
        case VK_PRIOR: to = at - page; break;
        case VK_NEXT: to = at + page; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = count - 1; break;
        case VK_RETURN:
        case VK_SPACE:
        case VK_RIGHT:
            // Cleared before the event, since the handler may destroy the bar; the key counts as
            // used even with nothing selected.
            Key = 0;
            if (FSelected && OnItemEnter)
                OnItemEnter(this, FSelected);
            return;
        default:
            return;
    }
    Key = 0;
    // With no selection, each of the moving keys, End included, chooses the first item.
    if (at < 0)
        to = 0;
    // Stops at the ends without going round: with 10 items, index 8 and a page of 3, 11 becomes 9.
    // At the end already, nothing is raised again.
    to = std::clamp(to, 0, count - 1);
    if (to != at)
        ChooseByKey(items[static_cast<std::size_t>(to)]);
}

void TShellSideBar::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // The arrows choose items; Tab leaves the bar as in any dialog.
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomControl::WndProc(Message);
}

// The repaint on entering and leaving shows or removes the focus frame that Paint draws on the
// selected item.
void TShellSideBar::DoEnter()
{
    TCustomControl::DoEnter();
    Invalidate();
}

void TShellSideBar::DoExit()
{
    TCustomControl::DoExit();
    Invalidate();
}
