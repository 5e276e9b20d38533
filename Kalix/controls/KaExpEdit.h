// TKaExpEdit: the edit field of an Expression item (a formula with its
// value): an inner text field in which the valuer types a formula such as
// 12,5*4+3,2*2, and a label beside it that shows the evaluated result in a
// pattern such as "= % m2". The formula is stored as typed; the label
// follows every keystroke.
//
// TKaStringEditExp is the inner field: a text field that hands its reading
// and storing to the expression edit that contains it.
#pragma once

#include <functional>

#include "Kalix/controls/KaStringEdit.h"

class TKaLabel;
class TKaExpEdit;

// The text a result label shows: the pattern with its first "%" replaced by
// the formula's value printed like "%.*f" with the decimals (a point, no
// separators), or by "???" when the formula is invalid or empty; an empty
// text when the pattern has no "%" (or is none).
TKaString FormatExprResult(const char* Formula, const char* Pattern, int Decimals);

class TKaStringEditExp : public TKaStringEdit {
public:
    explicit TKaStringEditExp(TComponent* AOwner);

    // The expression edit's reading and storing (none outside one).
    void GetData() override;
    bool SetData(void* Value, eSetOperation Operation) override;
    void WndProc(TMessage& Message) override;

protected:
    void Change() override;
    // A recorded formula goes back through the expression edit.
    void RestoreEditUndo(const TKaUndoItem& Item, const TKaEditUndoValue& Value) override;
    // A formula stands for a number: a click selects it as in a number field.
    bool ClickSelectsAll() const override { return true; }
    TKaExpEdit* ExpParent() const;
};

typedef std::function<void(TObject* Sender, double Value, bool FromLoaded)> TKaExpChangeDataEvent;

class TKaExpEdit : public TKaWinControl {
public:
    explicit TKaExpEdit(TComponent* AOwner);
    ~TKaExpEdit() override;

    // Width of the inner field; the label takes the rest.
    int GetEditWidth() const;
    void SetEditWidth(int v);
    // The result pattern: its first "%" stands for the value.
    AnsiString ResultText() const { return FResultText; }
    void SetResultText(const AnsiString& v) { FResultText = v; }
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int v) { FDecimalPlaces = v; }
    // After every store.
    TKaExpChangeDataEvent OnChangeData;
    // Before a formula with a value is stored: false refuses it with the
    // message, and the item keeps its formula. Grid copies take it from
    // their pattern.
    std::function<void(TObject* Sender, double Value, TKaString& Message, bool& Result)> OnValidateValue;

    TKaStringEditExp* Edit() const { return FEdit; }
    TKaLabel* ResultLabel() const { return FLabel; }

    // Writes the result label from the inner field's text.
    void WriteLabelResult();
    // An exit handler an owner may attach to the inner field: stores its
    // text (not in a grid pattern).
    void OnEditExit(TObject* Sender);

    void GetData() override;
    // Value: a NUL-ended formula, or none for the inner field's text. True
    // when the formula was stored; false when it was refused (the user was
    // told) or the field is not bound.
    bool SetData(void* Value, eSetOperation Operation) override;
    void CopyFromPattern(TKaWinControl* Pattern, int Index, bool Clear) override;
    void WndProc(TMessage& Message) override;

protected:
    void Loaded() override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The result label keeps the width right of the field, whenever the
    // control's size is set.
    void Resize() override;

private:
    TKaStringEditExp* FEdit = nullptr;
    TKaLabel* FLabel = nullptr;
    AnsiString FResultText;
    int FDecimalPlaces = 0;
};
