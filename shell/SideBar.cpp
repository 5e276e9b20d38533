// The review windows' side bar.
#include "shell/SideBar.h"

#include "platform/vcl/ImgList.h"
#include "shell/ShellIcons.h"

TSideBarItem* TSideBarGroup::Items(int index) const
{
    return index >= 0 && index < ItemCount() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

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
    FGroups.back()->FBar = this;
    Invalidate();
    return FGroups.back().get();
}

void TShellSideBar::SetSelectedItem(TSideBarItem* item)
{
    FSelected = item;
    Invalidate();
}

void TShellSideBar::ItemRemoved(TSideBarItem* item)
{
    if (FSelected == item)
        FSelected = nullptr;
}

TRect TShellSideBar::ItemRect(const TSideBarItem* item) const
{
    int y = 0;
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

TSideBarItem* TShellSideBar::ItemAt(int x, int y) const
{
    if (x < 0 || x >= Width())
        return nullptr;
    int top = 0;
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
    int y = 0;
    for (const auto& g : FGroups) {
        if (ShowGroups) {
            TRect r(0, y, client.right, y + GroupHeight);
            c->Brush()->SetColor(clBtnFace);
            c->FillRect(r);
            TRect e = r;
            DrawEdge(c->Handle(), &e, BDR_RAISEDINNER, BF_RECT);
            c->Font()->SetColor(clBtnText);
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
            }
            const int ix = (client.right - 32) / 2;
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
}

void TShellSideBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    std::weak_ptr<int> alive = AliveToken();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (alive.expired() || Button != mbLeft)
        return;
    TSideBarItem* item = ItemAt(X, Y);
    if (!item)
        return;
    if (CanSelected)
        SetSelectedItem(item);
    if (OnItemClick)
        OnItemClick(this, item);
}
