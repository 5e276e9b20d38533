// TKaIntEdit: the edit field of one integer item (byte, word, double word,
// signed 8, 16 or 32 bits, each with its no-value sentinel).
//
// The value is shown right-aligned with thousands separators and optional
// leading zeros. A typed text is an arithmetic expression, evaluated and
// rounded half up; the result is checked against the owner's validation
// handler or the field's own range and against the range of the item's type
// before it is written.
#pragma once

#include <cstdint>
#include <functional>

#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/core/Kastring.h"

enum eIntType : Byte { itByte = 0, itWord = 1, itDWord = 2, itInt8 = 3, itInt16 = 4, itInt32 = 5 };

typedef std::function<void(TObject* Sender, int Value, bool FromLoaded)> TKaIntChangeDataEvent;
typedef std::function<void(TObject* Sender, int Value, TKaString& MsgText, bool& Result)> TKaIntValidateEvent;

class TKaIntEdit : public TKaMainEdit {
public:
    explicit TKaIntEdit(TComponent* AOwner);

    eIntType IntType() const { return FIntType; }
    void SetIntType(eIntType v) { FIntType = v; }
    // The own range; none while both are 0.
    int MinValue() const { return FMinValue; }
    void SetMinValue(int v) { FMinValue = v; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int v) { FMaxValue = v; }
    // The shown number is padded with leading zeros to this many digits.
    int FixedDigits = 0;
    TKaIntChangeDataEvent OnChangeData;
    // Replaces the own range check.
    TKaIntValidateEvent OnValidate;

    // The bounds and the no-value sentinel of an item type.
    static long long TypeMin(eIntType t);
    static long long TypeMax(eIntType t);
    static long long Sentinel(eIntType t);

    // The display form of a value.
    AnsiString FormatValue(long long Value);
    // What GetData shows for the stored item (none without a binding).
    AnsiString StoredValueText();
    // The stored item as read with the getter of IntType (the sentinel
    // without a binding), and written with its setter.
    long long ReadItem();
    void WriteItem(long long Value);
    // The 32-bit value the events get for a value or a sentinel.
    static int EventValue(long long v) { return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v))); }

    void GetData() override;
    // Value: a 32-bit signed integer, or none for the window text. True when
    // the value was written; false when it was refused (the user was told)
    // or when the field is not bound (nothing was written; the field shows
    // the value and announces it).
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
    eIntType FIntType = itByte;
    int FMinValue = 0;
    int FMaxValue = 0;
};
