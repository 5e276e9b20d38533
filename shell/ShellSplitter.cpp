// The side bar's splitter.
#include "shell/ShellSplitter.h"

#include <algorithm>

// Turns a drag on a narrow strip into a new width for Target. A left press stores the pointer's
// screen x and the target's width, each move sets that width plus the distance travelled, and the
// release ends the drag; without a Target none begins.
TShellSplitter::TShellSplitter(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
}

void TShellSplitter::Paint()
{
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(ClientRect());
}

void TShellSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Target)
        return;
    FDragging = true;
    // Screen coordinates, since the strip may itself move as the target grows.
    FStartX = ClientToScreen(TPoint(X, Y)).x;
    FStartWidth = Target->Width();
}

void TShellSplitter::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FDragging || !Target || !Parent())
        return;
    const int x = ClientToScreen(TPoint(X, Y)).x;
    // The outer max keeps the upper bound from falling below MinSize, as std::clamp requires: with
    // MinSize 40, a parent 60 wide and a strip of 3, the limit is 40, not 17.
    const int limit = std::max(MinSize, Parent()->ClientWidth() - MinSize - Width());
    Target->SetWidth(std::clamp(FStartWidth + x - FStartX, MinSize, limit));
}

void TShellSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    FDragging = false;
}
