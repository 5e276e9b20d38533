// A splitter between the review window's side bar and its page side: a
// drag moves the edge of the control on its left (aligned alLeft), within
// MinSize and the parent's width less MinSize.
#pragma once

#include "platform/vcl/Controls.h"

class TShellSplitter : public TCustomControl {
public:
    explicit TShellSplitter(TComponent* AOwner);
    // The control whose width the drag changes.
    TControl* Target = nullptr;
    int MinSize = 40;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool FDragging = false;
    int FStartX = 0;
    int FStartWidth = 0;
};
