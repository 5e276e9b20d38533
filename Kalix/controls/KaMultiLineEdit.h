// TKaMultiLineEdit: the edit field for long texts and long formulas in the
// cells of a sheet: a word-wrapping multi-line window that can grow with its
// text (AutoHeight). It edits a text item or an Expression item (by the
// item's type unless ContentType fixes it).
//
// For formulas it has a division mode (ExprAutoDivide): lines break after
// the operators + - * /, and an operator that ends a line is repeated at the
// start of the next line, as formulas are written on paper. The repeated
// operator is display only: the field marks it in its extra-character list
// and leaves it out of the content it stores. A result label (ResultLabel)
// can show the formula's value through a pattern (ResultText).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaMainEdit.h"
#include "platform/vcl/StringList.h"

class TKaLabel;

enum TMemoContentType : Byte { mctAuto = 0, mctString = 1, mctExpression = 2 };

typedef std::function<void(TObject* Sender, double Value, bool FromLoaded)> TKaMultiChangeDataEvent;

class TKaMultiLineEdit : public TKaMainEdit {
public:
    explicit TKaMultiLineEdit(TComponent* AOwner);
    ~TKaMultiLineEdit() override;

    // The visual lines of the window, in order. A change made by the
    // application sets the window text from them.
    TStringList* Lines() const { return FLines.get(); }
    // Copies the list (when given) and sets the window text from the lines.
    void SetLines(TStrings* List);
    TMemoContentType ContentType() const { return FContentType; }
    // A change empties the field.
    void SetContentType(TMemoContentType v);
    bool ExprAutoDivide() const { return FExprAutoDivide; }
    void SetExprAutoDivide(bool v);
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool v);
    TKaLabel* ResultLabel() const { return FResultLabel; }
    void SetResultLabel(TKaLabel* v);
    int ResultDecPlaces() const { return FResultDecPlaces; }
    void SetResultDecPlaces(int v);
    // The result pattern: its first "%" stands for the value.
    AnsiString ResultText;
    // After a formula was stored.
    TKaMultiChangeDataEvent OnChangeData;
    // Before a formula with a value is stored: false refuses it with the
    // message (a sheet routes it to its field validation).
    std::function<void(TObject* Sender, double Value, TKaString& Message, bool& Result)> OnValidateValue;

    int GetSelStart();
    void SetSelStart(int v);
    int GetSelLength();
    void SetSelLength(int v);
    AnsiString GetSelText();

    // ContentType, or for mctAuto the type of the bound item.
    TMemoContentType DetermineContentType();
    // In division mode the lines joined without their repeated operators;
    // otherwise the window text.
    AnsiString GetContent();
    // The line (from 0) and the index in it (from 1) of a text position;
    // -1 and -1 for a position outside the lines.
    void PosToIndexes(int Position, int& Line, int& Index);
    // The position of the Index-th character (from 1) of a line; -1 when the
    // line does not exist or is shorter.
    int IndexesToPos(int Line, int Index);
    // Empties the field.
    virtual void Clear();
    // Backspace in division mode (the window deletes).
    virtual bool OnVK_BACK();
    // Sets the window text directly.
    void MySetWindowText(const AnsiString& Text);
    // The marks of the window text: 1 for a repeated operator.
    const std::vector<Byte>& ExtraChars() const { return FExtra; }
    // The height the text needs (AutoHeight).
    int NeededHeight();

    // The formula rule of the division mode: a word starts after an operator
    // that does not follow another operator; no character is a delimiter.
    static int FormulaWordBreak(char* Text, int Current, int Length, int Code);

    void GetData() override;
    // Value: a NUL-ended text, or none for the content. True when stored;
    // false when a formula was refused or the field is not bound.
    bool SetData(void* Value, eSetOperation Operation) override;
    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnVK_DELETE() override;
    void SetEdited() override;
    void SetInactive() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void WndProc(TMessage& Message) override;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void EditUpdate() override;
    AnsiString UndoText() override;
    void RestoreEditUndo(const TKaUndoItem& Item, const TKaEditUndoValue& Value) override;

private:
    // The lines as the window wraps them.
    std::vector<std::string> WindowLines();
    void StoreLines(const std::vector<std::string>& lines);
    // Keeps the marks in step with the window text after any change.
    void SyncExtra();
    // Sets the window text from the lines (their marks already in step).
    void SetTextFromLines(const std::vector<std::string>& lines);
    void ChangeHandling();
    bool Divide(std::vector<std::string>& lines, unsigned& selStart, unsigned& selEnd);
    void ComputeHeight();
    void WriteResult();
    void LinesChanged();
    void ApplyDivideMode(bool on);
    // The window position of a content position.
    int WindowPosOfContent(int contentPos);

    std::unique_ptr<TStringList> FLines;
    std::vector<Byte> FExtra;
    std::string FSyncedText;
    TMemoContentType FContentType = mctAuto;
    bool FExprAutoDivide = false;
    bool FRememberedDivide = false;
    bool FAutoHeight = false;
    TKaLabel* FResultLabel = nullptr;
    int FResultDecPlaces = 2;
    // The window's word-break rule before the division mode replaced it.
    int (*FSavedWordBreak)(char*, int, int, int) = nullptr;
    bool FLinesUpdating = false;
    bool FTextSetting = false;
    bool FInChange = false;
};
