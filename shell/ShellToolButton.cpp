// Flat tool-bar buttons of the main window.
#include "shell/ShellToolButton.h"

#include "shell/ShellIcons.h"

TShellToolButton::TShellToolButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 23, 22);
    ShowHint = true;
    // The button clicks itself when the mouse is released over it (MouseUp),
    // drawn up again before its command runs; the control's own click on the
    // release would run the command a second time.
    ControlStyle >> csClickEvents;
}

void TShellToolButton::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style &= ~WS_TABSTOP;
}

void TShellToolButton::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(r);
    if (FDown && Enabled()) {
        TRect e = r;
        DrawEdge(c->Handle(), &e, BDR_SUNKENOUTER, BF_RECT);
    }
    const int off = FDown ? 1 : 0;
    DrawShellIcon(c, IconName, (r.Width() - 16) / 2 + off, (r.Height() - 16) / 2 + off, Enabled());
}

void TShellToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && Enabled()) {
        FDown = true;
        Invalidate();
    }
}

void TShellToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const bool wasDown = FDown;
    FDown = false;
    Invalidate();
    std::weak_ptr<int> alive = AliveToken();
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (alive.expired())
        return;
    if (wasDown && Button == mbLeft && Enabled() && X >= 0 && Y >= 0 && X < Width() && Y < Height())
        Click();
}
