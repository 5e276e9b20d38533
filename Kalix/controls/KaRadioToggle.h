// TKaRadioButtonG: a radio-looking button that works as a toggle bound to
// its own item, a Byte (checked when it holds the button's Index, 1 for
// Index 0) or a Bool. It belongs to no group; grids use it as the pattern of
// columns with one round button per row.
#pragma once

#include <functional>

#include "Kalix/controls/KaWinControl.h"

typedef std::function<void(TObject* Sender, bool Value, bool FromLoaded)> TKaToggleChangeDataEvent;

class TKaRadioButtonG : public TKaWinControl {
public:
    enum eIntType { itByte, itBool };

    explicit TKaRadioButtonG(TComponent* AOwner);

    eIntType IntType = itByte;
    // The Byte written when checked (0 stands for 1).
    int Index() const { return FIndex; }
    void SetIndex(int v) { FIndex = v; }
    // A click on a checked button unchecks it; otherwise a click checks.
    bool AllowUncheck = false;
    TKaToggleChangeDataEvent OnChangeData;

    // The window's state (kept as the last known state).
    bool GetChecked();
    // The raw check state.
    int GetCheck();
    // Shows the state and writes it (SetData).
    void SetChecked(bool v);
    // Checks, writes and asks the grid to store its cell.
    void SetChecked();
    // Shows the state; when the write succeeds in a grid, asks the grid to
    // store its cell.
    void SetCheck(bool v);

    void CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag) override;
    void SetActive() override;
    void SetInactive() override;
    void GetData() override;
    // Value points to one byte (the Byte to store, or the Bool); none: the
    // window's state.
    bool SetData(void* Value, eSetOperation Operation) override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;

private:
    // The Byte a checked button stands for.
    Byte CheckedByte() const { return static_cast<Byte>(FIndex == 0 ? 1 : FIndex); }
    void ShowState(bool v);
    // The user's click: check (or toggle with AllowUncheck), then OnClick.
    void ClickOperation();
    void AskGridToStore();

    int FIndex = 0;
    bool FLast = false;
};
