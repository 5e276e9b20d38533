/*
 * Shows one Double item as text and stores what is typed back into it. GetData reads the item and
 * puts its display form in the window. SetData takes a given number or evaluates the window text,
 * rounds and checks it, writes it when it differs from the stored one, announces the change and
 * then shows the item again through GetData. Undo comes back through SetData with sopRestore,
 * which skips the checks on the value. Handlers called on the way may free the field, so an alive
 * token is tested before its members are touched again.
 */
#include "Kalix/controls/KaDoubleEdit.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "platform/vcl/NumberFormat.h"

namespace {

// Compared with the length of the fixed text, sign and point included: with 2 decimals,
// 123456789012.34 has 15 characters and just passes.
constexpr int kMaxDigits = 15;

// The fixed form with a point and no separators.
std::string Fixed(double v, int decimals)
{
    if (decimals < 0) decimals = 0;
    if (decimals > 20) decimals = 20;
    // The first call only measures; the buffer needs one more place for the closing NUL, which the
    // resize drops again.
    int n = std::snprintf(nullptr, 0, "%.*f", decimals, v);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%.*f", decimals, v);
    s.resize(static_cast<size_t>(n));
    return s;
}

}  // namespace

TKaDoubleEdit::TKaDoubleEdit(TComponent* AOwner) : TKaMainEdit(AOwner) { FAlignment = almRight; }

void TKaDoubleEdit::CreateWindowHandle(const TCreateParams& Params)
{
    TKaMainEdit::CreateWindowHandle(Params);
    Tag = KIND_DECIMAL_EDIT;
}

bool TKaDoubleEdit::IsAllowedChar(char) { return true; }

// RoundTo(2.125, 2) takes 212.5 + 0.5 = 213 and gives 2.13; halves go upwards for negatives too,
// so -2.125 gives -2.12. NaN stays NaN, and n of 0 or less rounds to a whole number.
double TKaDoubleEdit::RoundTo(double x, int n)
{
    double p = 1.0;
    for (int i = 0; i < n; ++i) p *= 10.0;
    return std::floor(x * p + 0.5) / p;
}

AnsiString TKaDoubleEdit::FormatValue(double Value)
{
    if (std::isnan(Value)) return AnsiString();
    // Beyond 9e15, of either sign, the number is shown in the plain fixed form, whatever the
    // separator settings say.
    if (std::fabs(Value) > 9e15) return AnsiString(Fixed(Value, FDecimalPlaces));
    bool thousands = Globals && Globals->UseNrSeparator && UseNrSeparator;
    return FormatNumber(Value, FDecimalPlaces, kMaxDigits, thousands);
}

// NaN stands for "no value" throughout this class, so an unbound field reads the same as an empty
// item.
double TKaDoubleEdit::ReadItem()
{
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return std::numeric_limits<double>::quiet_NaN();
    return data->GetDouble(FReference.c_str());
}

AnsiString TKaDoubleEdit::StoredValueText()
{
    if (!IsBound()) return WindowText();
    return FormatValue(ReadItem());
}

void TKaDoubleEdit::GetData()
{
    // Called before the text is replaced, and for an unbound field too.
    CreateUndo(uikSingle);
    if (!IsBound()) return;
    SetWindowText(StoredValueText());
}

bool TKaDoubleEdit::SetData(void* Value, eSetOperation Operation)
{
    std::weak_ptr<int> alive = AliveToken();
    double number = std::numeric_limits<double>::quiet_NaN();
    if (Value) {
        // A number handed over is rounded like a typed one but skips the length test below.
        number = RoundTo(*static_cast<double*>(Value), FDecimalPlaces);
    } else {
        AnsiString text = WindowText();
        const char* pos = nullptr;
        const char* error = nullptr;
        double result = Evaluate(text.c_str(), &pos, &error);
        if (error) {
            RefuseExpression(text, pos, error);
            return false;
        }
        if (!std::isnan(result)) {
            if (static_cast<int>(Fixed(result, FDecimalPlaces).size()) > kMaxDigits) {
                KaShowRefusal(AnsiString::Format(
                    "Zapsaný údaj je příliš velký. Číslo může mít nejvýše %d platných číslic.", kMaxDigits));
                return false;
            }
            number = RoundTo(result, FDecimalPlaces);
        }
    }
    bool hasValue = !std::isnan(number);
    // A value put back from the undo stack may be no value.
    if (!hasValue && !allowedNaN && Operation != sopRestore) {
        KaShowRefusal("Hodnota musí být zadána.");
        return false;
    }
    if (hasValue && Operation != sopRestore) {
        // A handler takes the place of the field's own range: with OnValidate set, FMinValue and
        // FMaxValue are not tested.
        if (OnValidate) {
            TKaString message;
            bool ok = true;
            OnValidate(this, number, message, ok);
            if (alive.expired()) return false;
            if (!ok) {
                KaShowRefusal(AnsiString(message.c_str()));
                return false;
            }
        } else if (FMinValue < FMaxValue || std::fabs(FMinValue) > 0.0001) {
            // Both bounds are allowed, and the number is already rounded: with 0 to 100 and 2
            // decimals, 100.004 has become 100 and passes, while 100.01 is refused.
            if (number < FMinValue || number > FMaxValue) {
                KaShowRefusal(AnsiString("Hodnota je mimo povolené meze !") +
                              "\nSprávná hodnota musí být v rozsahu\n" +
                              FormatNumber(FMinValue, FDecimalPlaces, kMaxDigits, true) + " - " +
                              FormatNumber(FMaxValue, FDecimalPlaces, kMaxDigits, true));
                return false;
            }
        }
    }
    if (!IsBound()) {
        // Nothing to write: the field shows and announces the value, and
        // tells its caller that nothing was stored.
        SetWindowText(FormatValue(number));
        if (OnChangeData) OnChangeData(this, number, false);
        if (alive.expired()) return false;
        GetData();
        return false;
    }
    double stored = ReadItem();
    // NaN never equals itself, so two missing values need their own test. An equal value is
    // neither written nor announced.
    bool same = (std::isnan(stored) && !hasValue) || stored == number;
    if (!same) {
        BoundData()->SetDouble(FReference.c_str(), number);
        const bool edited = Operation != sopRestore && FControlFunction == cfNormal;
        if (edited) {
            if (OnChangeData) OnChangeData(this, number, false);
            // True even though the field is gone: the item was written before the handler ran.
            if (alive.expired()) return true;
        }
        // A sheet's cell: the sheet handles the change before the edit is told.
        if (FOwningSheet) FOwningSheet->DataChanged(this);
        if (alive.expired()) return true;
        if (edited && Globals) CallHook(Globals->OnControlDataChanged);
        if (alive.expired()) return true;
    }
    // Runs for an unchanged value as well, so that a typed 2*3 is replaced by its formatted
    // result.
    GetData();
    return true;
}

// Announces the window text's value without storing or rounding it; a text that can't be evaluated
// is announced as NaN. The program-wide hook is left out while loading.
void TKaDoubleEdit::ChangeData(bool FromLoaded)
{
    std::weak_ptr<int> alive = AliveToken();
    if (OnChangeData) {
        AnsiString text = WindowText();
        const char* error = nullptr;
        double v = Evaluate(text.c_str(), nullptr, &error);
        if (error) v = std::numeric_limits<double>::quiet_NaN();
        OnChangeData(this, v, FromLoaded);
        if (alive.expired()) return;
    }
    if (!FromLoaded && Globals) CallHook(Globals->OnControlDataChanged);
}

void TKaDoubleEdit::CopyFromPattern(TKaWinControl* Pattern, int Index, bool Clear)
{
    TKaMainEdit::CopyFromPattern(Pattern, Index, Clear);
    if (auto* p = dynamic_cast<TKaDoubleEdit*>(Pattern)) {
        FMinValue = p->FMinValue;
        FMaxValue = p->FMaxValue;
        FDecimalPlaces = p->FDecimalPlaces;
        OnChangeData = p->OnChangeData;
        OnValidate = p->OnValidate;
    }
}

// SetEdited opens an undo group, Change adds a step for each change while the field is being
// edited, and SetInactive closes the group.
void TKaDoubleEdit::SetEdited()
{
    TKaMainEdit::SetEdited();
    CreateUndo(uikGroupBegin);
}

void TKaDoubleEdit::SetInactive()
{
    TKaMainEdit::SetInactive();
    CreateUndo(uikGroupEnd);
}

void TKaDoubleEdit::Change()
{
    if (FStatus == msEdited) CreateUndo(uikStep);
    TKaMainEdit::Change();
}

void TKaDoubleEdit::RestoreEditUndo(const TKaUndoItem& Item, const TKaEditUndoValue& Value)
{
    std::weak_ptr<int> alive = AliveToken();
    // The redo record must come before the text is replaced, while the field still holds what is
    // being undone.
    if (Item.Kind == uikSingle || Item.Kind == uikValue) RecordForRedo(uikSingle);
    SetWindowText(Value.Text);
    // With no value given, SetData evaluates the text just put in the window.
    SetData(nullptr, sopRestore);
    if (alive.expired()) return;
    // A value restored inside another control's group leaves the focus
    // where it is.
    if (Item.Kind != uikSingle && CanFocus()) SetFocus();
}
