/*
 * TKaPanel paints its bevels, border and caption itself and keeps aligned children inside them; a
 * change of its size or visibility makes the auto-sized frames that own it fit again. TKaScrollBox
 * scrolls by the wheel and can host one page, set by SetPage, which it keeps at least as large as
 * its own client area. Both hook into AlignControls, so growing and fitting happen whenever
 * children are laid out. Both therefore have to end the recursion that their own size changes
 * start.
 */
#include "Kalix/controls/KaPanel.h"

#include <algorithm>
#include "platform/vcl/WheelScroll.h"

TKaPanel::TKaPanel(TComponent* AOwner) : TKaWinControl(AOwner)
{
    ControlStyle << csAcceptsControls << csCaptureMouse << csClickEvents << csSetCaption << csOpaque
                 << csDoubleClicks << csReplicatable;
    SetBounds(0, 0, 185, 41);
    FColor = clBtnFace;
    // Otherwise the parent's colour would take the place of the button-face colour set above.
    FParentColor = false;
    UseDockManager = true;
    // A panel holds fields; the Tab key goes to them, never to the panel.
    SetTabStop(false);
}

void TKaPanel::SetBevelInner(TBevelCut v)
{
    FBevelInner = v;
    // The bevel takes room from the children through AdjustClientRect, so they are laid out again
    // before the repaint. The outer bevel, the bevel width and the border width need the same.
    Realign();
    Invalidate();
}

void TKaPanel::SetBevelOuter(TBevelCut v)
{
    FBevelOuter = v;
    Realign();
    Invalidate();
}

void TKaPanel::SetBevelWidth(int v)
{
    FBevelWidth = v;
    Realign();
    Invalidate();
}

void TKaPanel::SetBorderWidth(int v)
{
    FPanelBorderWidth = v;
    Realign();
    Invalidate();
}

void TKaPanel::SetAlignment(TAlignment v)
{
    FCaptionAlignment = v;
    Invalidate();
}

void TKaPanel::SetBorderStyle(TBorderStyle v)
{
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    // The border is a window style that CreateParams sets, so it takes effect only in a newly
    // created window.
    RecreateWnd();
}

void TKaPanel::SetTransparent(bool v)
{
    if (FPanelTransparent == v) return;
    FPanelTransparent = v;
    SetPeerTransparent(v);
    Invalidate();
}

void TKaPanel::CreateParams(TCreateParams& Params)
{
    TKaWinControl::CreateParams(Params);
    // A three-dimensional single border is a client edge.
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
    // Without these class styles Windows does not repaint the whole client area at each size
    // change, which reduces flicker.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TKaPanel::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    Tag = KIND_PANEL;
    // The mark belongs to the window, so it is written here for each new one, also after
    // RecreateWnd.
    SetWindowUserData(NAV_CONTAINER);
}

void TKaPanel::AdjustClientRect(TRect& Rect)
{
    TKaWinControl::AdjustClientRect(Rect);
    // Must add up to the same frame as Paint draws, or aligned children would cover it or leave a
    // gap. A border width of 2 with both bevels 1 wide takes 2 + 1 + 1 = 4 pixels from each side.
    int size = FPanelBorderWidth;
    if (FBevelOuter != bvNone) size += FBevelWidth;
    if (FBevelInner != bvNone) size += FBevelWidth;
    InflateRect(&Rect, -size, -size);
}

bool TKaPanel::CanAutoSize(int& NewWidth, int& NewHeight)
{
    if (FDocking) return false;
    return TKaWinControl::CanAutoSize(NewWidth, NewHeight);
}

void TKaPanel::Loaded()
{
    TKaWinControl::Loaded();
    AdjustSize();
}

// Works from the outside in: each Frame3D call draws one ring and shrinks r by its width, so the
// order of outer bevel, border and inner bevel fixes the look, and the fill covers what is left. A
// transparent panel draws nothing, not even its caption.
void TKaPanel::Paint()
{
    if (FPanelTransparent) return;
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    auto bevel = [&](TBevelCut cut) {
        TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
        Frame3D(c, r, top, bottom, FBevelWidth);
    };
    if (FBevelOuter != bvNone) bevel(FBevelOuter);
    Frame3D(c, r, Color(), Color(), FPanelBorderWidth);
    if (FBevelInner != bvNone) bevel(FBevelInner);
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
    c->Brush()->SetStyle(bsClear);
    c->SetFont(Font());
    int h = c->TextHeight("W");
    TRect t = r;
    // Centres one text line in the area left: with r from 4 to 37 and a text height of 13, the
    // line runs from (37 + 4 - 13) / 2 = 14 to 27.
    t.top = (r.bottom + r.top - h) / 2;
    t.bottom = t.top + h;
    UINT align = FCaptionAlignment == taLeftJustify    ? DT_LEFT
                 : FCaptionAlignment == taRightJustify ? DT_RIGHT
                                                       : DT_CENTER;
    c->DrawText(Caption(), t, DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | align);
}

// Follows owners, not parents, and goes on to the top, so nested frames are refitted from the
// inner one outwards.
void TKaPanel::ResizeOwnerFrames()
{
    // One pass at a time: a frame's new height resizes its panels again.
    static bool busy = false;
    if (busy) return;
    busy = true;
    try {
        for (TComponent* c = Owner(); c; c = c->Owner()) {
            if (c->Tag != KIND_FRAME) continue;
            auto* frame = dynamic_cast<TWinControl*>(c);
            if (!frame || !frame->AutoSize()) continue;
            frame->Realign();
            // Only the height is given up: 0 is asked for so that the frame's auto-size sets the
            // height its contents need, while position and width stay.
            frame->SetBounds(frame->Left(), frame->Top(), frame->Width(), 0);
        }
    } catch (...) {
        // The flag is shared by the panels of the whole program; left set after an exception, it
        // would stop this resizing for good.
        busy = false;
        throw;
    }
    busy = false;
}

void TKaPanel::Dispatch(void* Message)
{
    TMessage& m = *static_cast<TMessage*>(Message);
    switch (m.Msg) {
        case WM_SIZE:
        case CM_VISIBLECHANGED:
            // The base class goes first, so that the panel has its new size or visibility before
            // the frames measure their contents.
            TKaWinControl::Dispatch(Message);
            ResizeOwnerFrames();
            return;
        case CM_TEXTCHANGED:
        case CM_BORDERCHANGED:
            TKaWinControl::Dispatch(Message);
            Invalidate();
            return;
        case CM_ISTOOLCONTROL:
            m.Result = Locked ? 0 : 1;
            return;
        default:
            TKaWinControl::Dispatch(Message);
    }
}

void TKaPanel::AlignControls(TControl* AControl, TRect& Rect)
{
    TKaWinControl::AlignControls(AControl, Rect);
    // Only an unaligned panel may set its own width; the width of an aligned one is in the hands
    // of its parent.
    if (!GrowToContent || Align() != alNone)
        return;
    int right = 0, inset = -1;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Aligned children take their size from the panel, so counting them would tie its width to
        // itself.
        if (!c->Visible() || c->Align() != alNone)
            continue;
        right = std::max(right, c->Left() + c->Width());
        inset = inset < 0 ? std::max(0, c->Left()) : std::min(inset, std::max(0, c->Left()));
    }
    if (inset < 0)
        return;
    // The right margin copies the smallest left one. With the leftmost child at 8, the furthest
    // right edge at 200 and no window border, 208 is needed. The panel only grows; the layout that
    // SetWidth starts finds 208 enough and stops there.
    const int needed = right + inset + (Width() - ClientWidth());
    if (needed > Width())
        SetWidth(needed);
}

// ---------------------------------------------------------------------------

TKaScrollBox::TKaScrollBox(TComponent* AOwner) : TScrollBox(AOwner)
{
    Tag = KIND_SCROLL_BOX;
    VertScrollBar()->SetMargin(24);
    HorzScrollBar()->SetMargin(12);
}

void TKaScrollBox::CreateWindowHandle(const TCreateParams& Params)
{
    TScrollBox::CreateWindowHandle(Params);
    Tag = KIND_SCROLL_BOX;
    SetWindowUserData(NAV_CONTAINER);
}

void TKaScrollBox::Dispatch(void* Message)
{
    TMessage& m = *static_cast<TMessage*>(Message);
    if (m.Msg == WM_MOUSEWHEEL && VertScrollBar()->IsScrollBarVisible()) {
        // The wheel scrolls the box as far as the desktop scrolls its views
        // (a few lines a notch, not one increment) and goes no further. A box
        // without its bar shown has nothing to scroll: the wheel goes on to
        // the box around it.
        auto& wheel = reinterpret_cast<TWMMouseWheel&>(m);
        ScrollByWheel(VertScrollBar(), wheel.WheelDelta());
        m.Result = 1;
        return;
    }
    TScrollBox::Dispatch(Message);
}

// Takes over a page whose parent is already this box; FitPage ignores any other. The page is not
// owned, only watched for its removal. Null lets go of the page and leaves margins and scroll
// positions as they are.
void TKaScrollBox::SetPage(TControl* Page)
{
    if (FPage && FPage != Page)
        FPage->RemoveFreeNotification(this);
    FPage = Page;
    // No real size equals -1, so the first FitPage takes the page's present size as the one it
    // asks for.
    FGivenWidth = FGivenHeight = -1;
    if (!FPage)
        return;
    FPage->FreeNotification(this);
    FPageWidth = FPage->Width();
    FPageHeight = FPage->Height();
    VertScrollBar()->SetMargin(0);
    HorzScrollBar()->SetMargin(0);
    HorzScrollBar()->SetPosition(0);
    VertScrollBar()->SetPosition(0);
    // The box sets the page's bounds itself, and an alignment would work against that.
    if (FPage->Align() != alNone)
        FPage->SetAlign(alNone);
    FitPage();
    Realign();
}

void TKaScrollBox::FitPage()
{
    // FFitting stops the nested call that arises when SetBounds below makes the box lay out its
    // children again.
    if (!FPage || FPage->Parent() != this || !FPage->Visible() || FFitting)
        return;
    FFitting = true;
    // A size the page set itself, not the one the box gave it, is the size
    // it asks for from now on.
    if (FPage->Width() != FGivenWidth)
        FPageWidth = FPage->Width();
    if (FPage->Height() != FGivenHeight)
        FPageHeight = FPage->Height();
    // Controls the page places past the size it asks for widen it too.
    int contentWidth = 0, contentHeight = 0;
    if (auto* page = dynamic_cast<TWinControl*>(FPage)) {
        for (int i = 0; i < page->ControlCount(); ++i) {
            TControl* c = page->Controls(i);
            if (!c->Visible() || c->Align() != alNone)
                continue;
            contentWidth = std::max(contentWidth, c->Left() + c->Width());
            contentHeight = std::max(contentHeight, c->Top() + c->Height());
        }
        // Its border; not its own scroll bars, which the wider page drops.
        const TRect inner = page->TWinControl::ClientRect();
        contentWidth += page->Width() - inner.Width();
        contentHeight += page->Height() - inner.Height();
    }
    const TRect client = ClientRect();
    // The largest of three sizes wins. A page asking for 600 with controls reaching to 700 gets
    // 700 in a box 500 wide and 900 in one 900 wide. The 900 is remembered as given, not asked
    // for, so the page returns to 700 when the box shrinks again.
    FGivenWidth = std::max({FPageWidth, contentWidth, client.Width()});
    FGivenHeight = std::max({FPageHeight, contentHeight, client.Height()});
    // The page is moved against the scroll position: at position 50 its left edge lies at -50.
    // Placing it at 0 would make the view jump back at each layout.
    FPage->SetBounds(-HorzScrollBar()->Position(), -VertScrollBar()->Position(), FGivenWidth, FGivenHeight);
    FFitting = false;
}

void TKaScrollBox::AlignControls(TControl* AControl, TRect& Rect)
{
    // The page is fitted first, so that the inherited layout already works with its new size.
    FitPage();
    TScrollBox::AlignControls(AControl, Rect);
}

void TKaScrollBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TScrollBox::Notification(AComponent, Operation);
    // After this FitPage does nothing until SetPage is given another page.
    if (Operation == opRemove && AComponent == FPage)
        FPage = nullptr;
}
