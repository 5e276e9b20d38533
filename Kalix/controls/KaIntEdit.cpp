/*
 * Edits a whole number held in an item of a data object. ReadItem and WriteItem choose the
 * accessor by FIntType, and values travel between them as long long. GetData shows the stored
 * number; SetData evaluates the text as an expression, checks the result, writes it, shows it
 * again through GetData and tells the listeners. Each integer type gives up one number, its
 * Sentinel, to mean no value. Event handlers may destroy the control, so a weak token is tested
 * before members are used again.
 */
#include "Kalix/controls/KaIntEdit.h"

#include <climits>
#include <cmath>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "platform/vcl/NumberFormat.h"

namespace {

// A whole double as a 64-bit integer, held at the ends of its range.
long long ToInt64(double v)
{
    // The bound sits just under 2^63 (about 9.223e18), because converting a double outside the
    // target's range is undefined. NaN passes both tests, so callers sort it out first.
    if (v >= 9.2e18) return LLONG_MAX;
    if (v <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(v);
}

}  // namespace

TKaIntEdit::TKaIntEdit(TComponent* AOwner) : TKaMainEdit(AOwner) { FAlignment = almRight; }

long long TKaIntEdit::TypeMin(eIntType t)
{
    switch (t) {
        case itInt8: return -128;
        case itInt16: return -32768;
        case itInt32: return INT32_MIN;
        default: return 0;
    }
}

long long TKaIntEdit::TypeMax(eIntType t)
{
    switch (t) {
        case itByte: return 255;
        case itWord: return 65535;
        case itDWord: return 4294967295LL;
        case itInt8: return 127;
        case itInt16: return 32767;
        default: return INT32_MAX;
    }
}

// The number stored for no value: the largest of an unsigned type, the smallest of a signed one.
// It lies within TypeMin to TypeMax, so with allowedNaN a stored 255 in an itByte item shows as
// blank.
long long TKaIntEdit::Sentinel(eIntType t)
{
    switch (t) {
        case itByte: return 255;
        case itWord: return 0xFFFF;
        case itDWord: return 0xFFFFFFFFLL;
        case itInt8: return -128;
        case itInt16: return -32768;
        default: return INT32_MIN;
    }
}

void TKaIntEdit::CreateWindowHandle(const TCreateParams& Params)
{
    TKaMainEdit::CreateWindowHandle(Params);
    Tag = KIND_INTEGER_EDIT;
}

AnsiString TKaIntEdit::FormatValue(long long Value)
{
    std::string plain = std::to_string(Value);
    int n = static_cast<int>(plain.size());
    if (Globals && Globals->UseNrSeparator && UseNrSeparator) {
        AnsiString s = FormatInteger(Value, true);
        // A space goes in whenever the digits so far fill groups of three. Value 12 with
        // FixedDigits 4: n = 2 gives "012", n = 3 gives " 012" and then "0 012".
        for (; n < FixedDigits; ++n) {
            if (n % 3 == 0) s.Insert(" ", 1);
            s.Insert("0", 1);
        }
        return s;
    }
    while (static_cast<int>(plain.size()) < FixedDigits) plain.insert(0, 1, '0');
    return AnsiString(plain);
}

long long TKaIntEdit::ReadItem()
{
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return Sentinel(FIntType);
    const char* path = FReference.c_str();
    switch (FIntType) {
        case itByte: return data->GetByte(path);
        case itWord: return data->GetWord(path);
        case itDWord: return data->GetDword(path);
        case itInt8: return data->GetInt8(path);
        case itInt16: return data->GetInt16(path);
        default: return data->GetInt32(path);
    }
}

// The casts keep just the low bits (300 would enter an itByte item as 44), so the caller checks
// the range first, as SetData does.
void TKaIntEdit::WriteItem(long long Value)
{
    long long v = Value;
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return;
    const char* path = FReference.c_str();
    switch (FIntType) {
        case itByte: data->SetByte(path, static_cast<unsigned char>(v)); break;
        case itWord: data->SetWord(path, static_cast<unsigned short>(v)); break;
        case itDWord: data->SetDword(path, static_cast<std::uint32_t>(v)); break;
        case itInt8: data->SetInt8(path, static_cast<signed char>(v)); break;
        case itInt16: data->SetInt16(path, static_cast<short>(v)); break;
        default: data->SetInt32(path, static_cast<std::int32_t>(v)); break;
    }
}

AnsiString TKaIntEdit::StoredValueText()
{
    if (!IsBound()) return WindowText();
    long long v = ReadItem();
    return (v == Sentinel(FIntType) && allowedNaN) ? AnsiString() : FormatValue(v);
}

void TKaIntEdit::GetData()
{
    CreateUndo(uikSingle);
    if (!IsBound()) return;
    SetWindowText(StoredValueText());
}

// A non-null Value must point to an int; null means the window's text is evaluated. The result is
// true once the value is written, even if a handler then destroys the control, and false for a
// refused value or an unbound field.
bool TKaIntEdit::SetData(void* Value, eSetOperation Operation)
{
    std::weak_ptr<int> alive = AliveToken();
    bool hasValue = true;
    double number = 0;
    if (Value) {
        number = *static_cast<int*>(Value);
    } else {
        AnsiString text = WindowText();
        if (text.IsEmpty()) {
            hasValue = false;
        } else {
            const char* pos = nullptr;
            const char* error = nullptr;
            double result = Evaluate(text.c_str(), &pos, &error);
            if (error) {
                RefuseExpression(text, pos, error);
                return false;
            }
            // A NaN result counts as no value, like empty text. Otherwise halves round upwards:
            // 2.5 becomes 3, -2.5 becomes -2.
            if (std::isnan(result))
                hasValue = false;
            else
                number = std::floor(result + 0.5);
        }
    }
    // A value put back from the undo stack may be no value.
    if (!hasValue && !allowedNaN && Operation != sopRestore) {
        KaShowRefusal("Hodnota musí být zadána.");
        return false;
    }
    long long whole = ToInt64(number);
    if (hasValue && Operation != sopRestore) {
        // A handler replaces the FMinValue and FMaxValue test. Without one, limits of 0 and 0 mean
        // no limits, while 5 and 5 admit just 5.
        if (OnValidate) {
            TKaString message;
            bool ok = true;
            OnValidate(this, EventValue(whole), message, ok);
            if (alive.expired()) return false;
            if (!ok) {
                KaShowRefusal(AnsiString(message.c_str()));
                return false;
            }
        } else if (FMinValue < FMaxValue || FMinValue != 0) {
            if (number < FMinValue - 0.1 || number > FMaxValue + 0.1) {
                KaShowRefusal(AnsiString::Format(
                    "Zadaná hodnota je mimo povolené meze!\nSprávná hodnota musí být v rozsahu od %d do %d.\n",
                    FMinValue, FMaxValue));
                return false;
            }
        }
    }
    if (!IsBound()) {
        // Nothing to write: the field shows and announces the value, and
        // tells its caller that nothing was stored.
        SetWindowText(hasValue ? FormatValue(whole) : AnsiString());
        if (OnChangeData) OnChangeData(this, EventValue(hasValue ? whole : Sentinel(FIntType)), false);
        if (!alive.expired() && Globals) CallHook(Globals->OnControlDataChanged);
        return false;
    }
    // Tested for a restore too, and before WriteItem narrows the value: passing OnValidate or the
    // field's own limits does not prove that it fits the item's type.
    if (hasValue && (number < static_cast<double>(TypeMin(FIntType)) || number > static_cast<double>(TypeMax(FIntType)))) {
        bool isUnsigned = FIntType == itByte || FIntType == itWord || FIntType == itDWord;
        if (isUnsigned)
            KaShowRefusal(AnsiString::Format(
                "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od %u do %u.\n",
                static_cast<unsigned>(TypeMin(FIntType)), static_cast<unsigned>(TypeMax(FIntType))));
        else
            KaShowRefusal(AnsiString::Format(
                "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od %d do %d.\n",
                static_cast<int>(TypeMin(FIntType)), static_cast<int>(TypeMax(FIntType))));
        return false;
    }
    long long write = hasValue ? whole : Sentinel(FIntType);
    // Compared before WriteItem; afterwards the item would already hold the new value and no
    // change would be noticed.
    bool changed = ReadItem() != write;
    WriteItem(write);
    const bool edited = changed && Operation != sopRestore && FControlFunction == cfNormal;
    if (edited) {
        // The item is written before the handler runs and shown after it, so whatever the handler
        // stores there is displayed too.
        if (OnChangeData) OnChangeData(this, EventValue(write), false);
        if (alive.expired()) return true;
    }
    GetData();
    if (alive.expired()) return true;
    // A sheet's cell: the sheet handles the change before the edit is told.
    if (changed && FOwningSheet) FOwningSheet->DataChanged(this);
    if (edited && !alive.expired() && Globals) CallHook(Globals->OnControlDataChanged);
    return true;
}

// Announces what the text amounts to without storing or refusing it; a failed evaluation or NaN is
// passed as the Sentinel. While loading, the Globals hook stays silent.
void TKaIntEdit::ChangeData(bool FromLoaded)
{
    std::weak_ptr<int> alive = AliveToken();
    if (OnChangeData) {
        AnsiString text = WindowText();
        const char* error = nullptr;
        double r = Evaluate(text.c_str(), nullptr, &error);
        long long v = (error || std::isnan(r)) ? Sentinel(FIntType) : ToInt64(std::trunc(r));
        OnChangeData(this, EventValue(v), FromLoaded);
        if (alive.expired()) return;
    }
    if (!FromLoaded && Globals) CallHook(Globals->OnControlDataChanged);
}

void TKaIntEdit::CopyFromPattern(TKaWinControl* Pattern, int Index, bool Clear)
{
    TKaMainEdit::CopyFromPattern(Pattern, Index, Clear);
    if (auto* p = dynamic_cast<TKaIntEdit*>(Pattern)) {
        FMinValue = p->FMinValue;
        FMaxValue = p->FMaxValue;
        FIntType = p->FIntType;
        UseNrSeparator = p->UseNrSeparator;
        FixedDigits = p->FixedDigits;
        OnChangeData = p->OnChangeData;
    }
}

// Opens the undo group that SetInactive closes; Change adds its steps in between, while the status
// is msEdited.
void TKaIntEdit::SetEdited()
{
    TKaMainEdit::SetEdited();
    CreateUndo(uikGroupBegin);
}

void TKaIntEdit::SetInactive()
{
    TKaMainEdit::SetInactive();
    CreateUndo(uikGroupEnd);
}

void TKaIntEdit::Change()
{
    if (FStatus == msEdited) CreateUndo(uikStep);
    TKaMainEdit::Change();
}

void TKaIntEdit::RestoreEditUndo(const TKaUndoItem& Item, const TKaEditUndoValue& Value)
{
    std::weak_ptr<int> alive = AliveToken();
    // The value it leaves goes on the other list first.
    if (Item.Kind == uikSingle || Item.Kind == uikValue) RecordForRedo(uikSingle);
    SetWindowText(Value.Text);
    // sopRestore lets a value back in without OnValidate, the field's limits or OnChangeData;
    // empty text stores the Sentinel.
    SetData(nullptr, sopRestore);
    if (alive.expired()) return;
    if (CanFocus()) SetFocus();
}
