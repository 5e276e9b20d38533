// The radio group: TKaGroupBox owns an integer item and checks the one
// TKaRadioButton among its children whose Index equals the item's value;
// the radio buttons carry no data, they only tell their group which Index
// was chosen (WM_SelectChange). TKaGroupBoxEx builds its buttons from a
// table at run time.
#pragma once

#include <functional>

#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kadefs.h"

// A radio button tells its group the Index chosen (wParam).
constexpr UINT WM_SelectChange = WM_USER + 106;

// A record of the tables of outdoor improvements as the group reads them: a
// kind byte (7 for the records it takes) and a text.
struct TUpravyItem {
    Byte Kind;
    const char* Text;
};

class TKaRadioButton : public TKaWinControl {
public:
    explicit TKaRadioButton(TComponent* AOwner);

    // The value this button stands for.
    int Index = 0;
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool v);
    // The height of the text wrapped in the button's width less 19.
    int computeAutoHeight();
    bool IsChecked();

    void SetActive() override;
    void SetInactive() override;
    void WndProc(TMessage& Message) override;
    void Click() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;

private:
    void TellGroup();

    bool FAutoHeight = false;
    // The state, also while the button has no window.
    bool FChecked = false;
};

typedef std::function<void(TObject* Sender, std::int32_t Value, bool FromLoaded)> TKaGroupChangeDataEvent;
typedef std::function<void(TObject* Sender, std::int32_t Value, bool& CanChange)> TKaGroupValidateEvent;

class TKaGroupBox : public TKaWinControl {
public:
    enum eIntType { itByte, itWord, itDWord, itInt8, itInt16, itInt32 };

    explicit TKaGroupBox(TComponent* AOwner);

    eIntType IntType = itByte;
    // Choosing the checked button again clears the group (value 0).
    bool AllowUncheck = false;
    bool HideBorder() const { return FHideBorder; }
    void SetHideBorder(bool v);
    // The Index checked when the group has no item.
    int NoDataDefault = 0;

    TKaGroupChangeDataEvent OnChangeData;
    TKaGroupValidateEvent OnValidate;

    // The Index of the first checked child radio button; 0 when none.
    int GetCurSel();
    // Checks the child radio buttons whose Index is the key and unchecks the
    // others; false without a window or when none matched.
    bool SetCurSel(int Key);
    std::int32_t CurrentValue() const { return FCurrent; }

    void GetData() override;
    // Value points to a 32-bit int; none: the current value.
    bool SetData(void* Value, eSetOperation Operation) override;
    void ChangeData(bool FromLoaded) override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    // Undo writes the recorded value back as a user's choice.
    void RestoreUndoValue(const TKaUndoItem& Item) override;

    std::shared_ptr<TKaUndoValue> UndoValue() override { return MakeUndoValue<std::int32_t>(FCurrent); }
    Byte UndoValueKind() const override { return 2; }
    const char* UndoDescription() const override { return "Změna zaškrtávacího políčka"; }

    std::int32_t FCurrent = 0;

private:
    std::int32_t ReadItem(TKaDataObject* data);
    void WriteItem(TKaDataObject* data, std::int32_t v);

    bool FHideBorder = false;
    bool FWindowMade = false;
};

typedef std::function<void(TObject* Sender, SelItem* Items)> TKaGroupEraseDataEvent;

class TKaGroupBoxEx : public TKaGroupBox {
public:
    explicit TKaGroupBoxEx(TComponent* AOwner);
    ~TKaGroupBoxEx() override;

    TKaGroupEraseDataEvent OnEraseData;
    bool AutoRadioHeight() const { return FAutoRadioHeight; }
    void SetAutoRadioHeight(bool v);
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool v);

    // Builds one radio button per entry of the table (group rows skipped).
    void SetItems(SelItem* Table);
    // Builds one radio button per record of kind 7; answers their number.
    int SetItems(TUpravyItem* Table);
    SelItem* Items() const { return FItems; }

private:
    void RemoveButtons();
    TKaRadioButton* NewButton(const char* text, int index);

    bool FAutoRadioHeight = false;
    bool FAutoHeight = true;
    SelItem* FItems = nullptr;
};
