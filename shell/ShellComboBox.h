// A drop-down list of the main window's tool bars (zoom, paragraph style):
// shows the chosen row; a click opens the rows as a pop-up menu.
#pragma once

#include <vector>

#include "platform/vcl/Controls.h"

class TShellComboBox : public TCustomControl {
public:
    explicit TShellComboBox(TComponent* AOwner);
    std::vector<AnsiString> Items;
    // Keeps Items sorted (byte order of the texts) when they are set.
    bool Sorted = false;
    int ItemIndex() const { return FItemIndex; }
    // -1 or an index of Items; fires nothing.
    void SetItemIndex(int v);
    AnsiString Text() const;
    void SetItems(std::vector<AnsiString> items);
    // Chooses a row as the user does: sets the index and fires OnChange.
    void Choose(int index);
    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    int FItemIndex = -1;
};
