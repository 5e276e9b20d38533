// TKaDoubleEdit: the edit field of one Double item (areas, unit prices,
// quantities, coefficients, percentages).
//
// The value is shown right-aligned with a fixed number of decimal places in
// the user's number format; an item without a value is an empty field. A
// typed text is an arithmetic expression, rounded half up to the decimal
// places; numbers too long to show are refused, and the owner's validation
// handler or the field's own range is checked before the item is written.
#pragma once

#include <functional>

#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/core/Kastring.h"

typedef std::function<void(TObject* Sender, double Value, bool FromLoaded)> TKaDoubleChangeDataEvent;
typedef std::function<void(TObject* Sender, double Value, TKaString& MsgText, bool& Result)> TKaDoubleValidateEvent;

class TKaDoubleEdit : public TKaMainEdit {
public:
    explicit TKaDoubleEdit(TComponent* AOwner);

    // Decimals shown and kept: typed values are rounded to them.
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int v) { FDecimalPlaces = v; }
    // Kept for the form files: the display always shows DecimalPlaces
    // decimals.
    bool DecimalPlacesFixed = false;
    // The own range; tested while MinValue < MaxValue or MinValue is not 0.
    double MinValue() const { return FMinValue; }
    void SetMinValue(double v) { FMinValue = v; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double v) { FMaxValue = v; }
    TKaDoubleChangeDataEvent OnChangeData;
    TKaDoubleValidateEvent OnValidate;

    // Whether a typed character is allowed (every one is).
    virtual bool IsAllowedChar(char ch);

    // x rounded half up to n decimals: floor(x · 10ⁿ + 0.5) / 10ⁿ.
    static double RoundTo(double x, int n);
    // The display form of a value.
    AnsiString FormatValue(double Value);
    // What GetData shows for the stored item.
    AnsiString StoredValueText();
    // The stored item; NaN without a binding.
    double ReadItem();

    void GetData() override;
    // Value: a double, or none for the window text. True when the value was
    // taken and stored; false when it was refused (the user was told) or the
    // field is not bound (nothing was written; the field shows the value and
    // announces it).
    bool SetData(void* Value, eSetOperation Operation) override;
    void ChangeData(bool FromLoaded) override;
    void CopyFromPattern(TKaWinControl* Pattern, int Index, bool Clear) override;
    void SetEdited() override;
    void SetInactive() override;

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Change() override;
    void RestoreEditUndo(const TKaUndoItem& Item, const TKaEditUndoValue& Value) override;
    bool ClickSelectsAll() const override { return true; }

private:
    int FDecimalPlaces = 0;
    double FMinValue = 0;
    double FMaxValue = 0;
};
