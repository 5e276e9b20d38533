// A flat tool-bar button of the main window: a 16 x 16 picture drawn by the
// program (see ShellIcons), a hint, enabled and visible states, a click.
#pragma once

#include "platform/vcl/Controls.h"

class TShellToolButton : public TCustomControl {
public:
    explicit TShellToolButton(TComponent* AOwner);
    // The picture's name in the program's icon set (ShellIcons).
    AnsiString IconName;
    bool Down() const { return FDown; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CreateParams(TCreateParams& Params) override;

private:
    bool FDown = false;
};
