// TKaUpDown: a pair of arrow buttons beside an integer or decimal field that
// step the field's value up or down. The buttons change the field's bound
// item directly (or its text when it is unbound), within the item's type
// range and the field's own minimum and maximum, and announce the change as
// the field would. Each step of a bound field is recorded in the undo stack
// as a value of the field, so that it can be undone like a typed change.
#pragma once

#include <functional>

#include "Kalix/controls/KaWinControl.h"

typedef std::function<void(TObject* Sender, Byte buton)> TKaUpDownEvent;

class TKaUpDown : public TKaWinControl {
public:
    explicit TKaUpDown(TComponent* AOwner);

    // The stepped field: only a TKaIntEdit or a TKaDoubleEdit is taken (the
    // buttons then move to its right edge); anything else is ignored.
    TWinControl* Associate() const { return FAssociate; }
    void SetAssociate(TWinControl* v);
    // The step: an integer field steps by its whole part (1 below 0.5 or
    // for no value), a decimal field by the step (1.0 below 0.005).
    double Step() const { return FStep; }
    void SetStep(double v) { FStep = v; }
    // Replaces the stepping: 1 for the upper button, 2 for the lower.
    TKaUpDownEvent OnUpDown;
    // 0 none, 1 the upper button, 2 the lower one is held down.
    Byte Pressed() const { return FPressed; }

    // One step in the direction of the button held down.
    void Klik();
    // Draws both buttons.
    void Paint() override;
    void WndProc(TMessage& Message) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void DrawButton(int top, int bottom, bool pressed, bool upper);
    void StepInteger();
    void StepDecimal();

    TWinControl* FAssociate = nullptr;
    double FStep = 0;
    Byte FPressed = 0;
};
