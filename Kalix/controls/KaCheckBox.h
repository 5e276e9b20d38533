// TKaCheckBox: the data-bound check box. It shows and edits a Bool item, or
// one bit (or the whole non-zero state) of a Byte, Word or Dword item.
//
// Every change of the shown state, by the user or by SetChecked, arrives as
// the button's BM_SETCHECK and is handled in one place: a read-only box
// drops it; a change that does not come from the data writes the new state
// (SetData); then the state is shown and OnCheckChanged fires.
#pragma once

#include <functional>

#include "Kalix/controls/KaWinControl.h"

enum eTextAlignment { taLeft, taRight };
enum eCheckAlignment { caTop, caCenter, caBottom };

typedef std::function<void(TObject* Sender, bool Value, bool FromLoaded)> TKaBoolChangeDataEvent;
// Asked before the user's change to Value is written; Can false keeps the
// box and its item as they are.
typedef std::function<void(TObject* Sender, bool Value, bool& Can)> TKaBoolCanChangeEvent;

class TKaCheckBox : public TKaWinControl {
public:
    enum eIntType { itBool, itByte, itWord, itDword };

    explicit TKaCheckBox(TComponent* AOwner);

    eIntType IntType = itBool;
    // The bit of an integer item the box shows; -1: the whole item.
    int BitNr = -1;
    eTextAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(eTextAlignment v);
    eCheckAlignment CheckAlignment() const { return FCheckAlignment; }
    void SetCheckAlignment(eCheckAlignment v);

    TKaBoolChangeDataEvent OnChangeData;
    TKaBoolCanChangeEvent OnCanChange;
    TNotifyEvent OnCheckChanged;

    bool GetChecked() const { return FState; }
    // Changes the state (when it differs) through BM_SETCHECK.
    void SetChecked(bool v);

    // TKaWinControl
    void CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag) override;
    void SetActive() override;
    void SetInactive() override;
    void GetData() override;
    // Value points to one byte, the new state; none: the shown state.
    bool SetData(void* Value, eSetOperation Operation) override;
    void ChangeData(bool FromLoaded) override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void CMEnabledChanged(TMessage& Message) override;

    std::shared_ptr<TKaUndoValue> UndoValue() override;
    Byte UndoValueKind() const override { return 2; }
    const char* UndoDescription() const override { return "Změna zaškrtávacího políčka"; }
    void RestoreUndoValue(const TKaUndoItem& Item) override;

private:
    // The state in the item, or none when unbound.
    bool ReadState(TKaDataObject* data, bool& state);
    // Shows a state without writing it back.
    void ShowFromData(bool state, bool loading);
    bool IsGridNewLinePattern() const { return FControlFunction == cfGridPattern && FControlMaster; }

    eTextAlignment FTextAlignment = taLeft;
    eCheckAlignment FCheckAlignment = caCenter;
    bool FState = false;
    bool FFromData = false;
    bool FLoading = false;
    bool FWindowMade = false;
};
