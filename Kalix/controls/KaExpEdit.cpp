/*
 * Joins a formula field and a result label into one control for an Expression item. The outer
 * control owns the binding: the inner field sends its reading, storing and undo to it through its
 * parent, and the outer one evaluates, validates, writes and announces. Focus and typing take the
 * other direction, since the outer window passes them on to the inner field. The label is computed
 * from the inner field's current text, stored or not. Handlers may free the controls, so alive
 * tokens are tested after calls that can run them.
 */
#include "Kalix/controls/KaExpEdit.h"

#include <cmath>

#include "Kalix/controls/KaLabel.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NumberFormat.h"

TKaString FormatExprResult(const char* Formula, const char* Pattern, int Decimals)
{
    if (!Pattern) return TKaString();
    AnsiString pattern(Pattern);
    int at = pattern.Pos("%");
    if (!at) return TKaString();
    const char* error = nullptr;
    double value = Evaluate(Formula ? Formula : "", nullptr, &error);
    AnsiString shown = (error || std::isnan(value))
                           ? AnsiString("???")
                           : FormatNumber(value, Decimals < 0 ? 0 : (Decimals > 20 ? 20 : Decimals), 0, true);
    // Positions count from 1. In "= % m2" the sign is at 3, so the value goes between the first 2
    // characters and the 3 from position 4 on. Any later "%" stays as it is.
    AnsiString out = pattern.SubString(1, at - 1) + shown + pattern.SubString(at + 1, pattern.Length() - at);
    return TKaString(out.c_str());
}

// ---------------------------------------------------------------------------
// TKaStringEditExp

TKaStringEditExp::TKaStringEditExp(TComponent* AOwner) : TKaStringEdit(AOwner) {}

// Looks at the parent, not the owner. It is null when the field sits elsewhere; reading then does
// nothing and storing answers false.
TKaExpEdit* TKaStringEditExp::ExpParent() const { return dynamic_cast<TKaExpEdit*>(Parent()); }

void TKaStringEditExp::GetData()
{
    if (TKaExpEdit* p = ExpParent()) p->GetData();
}

bool TKaStringEditExp::SetData(void* Value, eSetOperation Operation)
{
    TKaExpEdit* p = ExpParent();
    return p ? p->SetData(Value, Operation) : false;
}

void TKaStringEditExp::Change()
{
    TKaStringEdit::Change();
    // The label follows every change of the formula.
    if (TKaExpEdit* p = ExpParent()) p->WriteLabelResult();
}

void TKaStringEditExp::WndProc(TMessage& Message)
{
    std::weak_ptr<int> alive = AliveToken();
    switch (Message.Msg) {
        case WM_CHAR:
            TKaStringEdit::WndProc(Message);
            if (alive.expired()) return;
            if (TKaExpEdit* p = ExpParent()) p->WriteLabelResult();
            return;
        case WM_PASTE: {
            // Decided before the message is handled: a read-only field or a grid pattern must not
            // store anything after a paste.
            bool paste = !FReadOnly && FControlFunction != cfGridPattern;
            TKaStringEdit::WndProc(Message);
            if (alive.expired() || !paste) return;
            // A pasted formula is stored at once.
            if (TKaExpEdit* p = ExpParent()) {
                p->WriteLabelResult();
                // With no value given, the expression edit takes the text the paste has just left
                // in this field.
                p->SetData(nullptr, sopWrite);
            }
            return;
        }
        default: TKaStringEdit::WndProc(Message); return;
    }
}

void TKaStringEditExp::RestoreEditUndo(const TKaUndoItem& Item, const TKaEditUndoValue& Value)
{
    std::weak_ptr<int> alive = AliveToken();
    // Recorded before the text changes, so that redo gets the formula now being replaced.
    if (Item.Kind == uikSingle || Item.Kind == uikValue) RecordForRedo(uikSingle);
    SetWindowText(Value.Text);
    if (TKaExpEdit* p = ExpParent()) {
        AnsiString text = Value.Text;
        // The parent skips validation and the change announcements for sopRestore, but a formula
        // that can't be evaluated is still refused.
        p->SetData(const_cast<char*>(text.c_str()), sopRestore);
        if (alive.expired()) return;
    }
    if (CanFocus()) SetFocus();
}

// ---------------------------------------------------------------------------
// TKaExpEdit

TKaExpEdit::TKaExpEdit(TComponent* AOwner) : TKaWinControl(AOwner)
{
    // 20 pixels at 96 per inch, scaled to the screen: 30 at 144.
    int h = (Screen ? Screen->PixelsPerInch() : 96) * 20 / 96;
    SetBounds(0, 0, 241, h);
    // Both children are owned by this control, which frees them; the two members only refer to
    // them.
    FEdit = new TKaStringEditExp(this);
    FEdit->SetParent(this);
    FEdit->SetBounds(0, 0, 120, h);
    FEdit->SetVisible(true);
    FLabel = new TKaLabel(this);
    FLabel->SetParent(this);
    FLabel->SetBounds(121, 0, 120, h);
    FLabel->SetVisible(true);
    FLabel->SetText(AnsiString());
}

TKaExpEdit::~TKaExpEdit() = default;

// Either child may be freed before this control. Clearing its pointer here is what the null tests
// in the other methods rely on.
void TKaExpEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FEdit) FEdit = nullptr;
    if (AComponent == FLabel) FLabel = nullptr;
}

int TKaExpEdit::GetEditWidth() const { return FEdit ? FEdit->Width() : 0; }

void TKaExpEdit::SetEditWidth(int v)
{
    if (FEdit) FEdit->SetWidth(v);
    if (FLabel) FLabel->SetBounds(v, 0, Width() - v, Height());
}

void TKaExpEdit::Resize()
{
    // The constructor sets the size before the children exist. A control narrower than its field
    // gives the label width 0: 100 wide with a field of 120 leaves nothing, not -20.
    if (FEdit && FLabel) {
        const int edit = FEdit->Width();
        FLabel->SetBounds(edit, 0, Width() > edit ? Width() - edit : 0, Height());
    }
    TKaWinControl::Resize();
}

void TKaExpEdit::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    SetWindowUserData(NAV_BOTH);
    Tag = KIND_EXPRESSION_EDIT;
    WriteLabelResult();
}

// The inner field gets its settings only now, once this control's own properties have been loaded.
void TKaExpEdit::Loaded()
{
    TKaWinControl::Loaded();
    if (FEdit) {
        FEdit->SetControlFunction(FControlFunction);
        FEdit->SetControlMaster(FControlMaster);
        FEdit->SetReference(FReference);
        FEdit->SetAlignment(almLeft);
        FEdit->SetFont(Font());
    }
    if (FLabel) FLabel->SetFont(Font());
}

void TKaExpEdit::WriteLabelResult()
{
    if (!FLabel || !FEdit) return;
    // Without a "%" in the pattern the label keeps whatever text it has.
    if (!FResultText.Pos("%")) return;
    FLabel->SetText(AnsiString(FormatExprResult(FEdit->Text().c_str(), FResultText.c_str(), FDecimalPlaces).c_str()));
}

void TKaExpEdit::OnEditExit(TObject*)
{
    if (FControlFunction == cfGridPattern || !FEdit) return;
    AnsiString text = FEdit->Text();
    SetData(const_cast<char*>(text.c_str()), sopWrite);
}

// An unbound control keeps the text of its field, but the label is still brought up to date. A
// grid pattern reads nothing.
void TKaExpEdit::GetData()
{
    if (FControlFunction == cfGridPattern) return;
    TKaDataObject* data = BoundData();
    if (data && !FReference.IsEmpty() && FEdit)
        FEdit->SetText(AnsiString(data->GetExpression(FReference.c_str()).c_str()));
    WriteLabelResult();
}

bool TKaExpEdit::SetData(void* Value, eSetOperation Operation)
{
    // A grid pattern has no item of its own to write; the call counts as done.
    if (FControlFunction == cfGridPattern) return true;
    AnsiString formula = Value ? AnsiString(static_cast<const char*>(Value)) : (FEdit ? FEdit->Text() : AnsiString());
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return false;
    std::weak_ptr<int> alive = AliveToken();
    const char* pos = nullptr;
    const char* error = nullptr;
    double value = Evaluate(formula.c_str(), &pos, &error);
    if (error) {
        int offset = 0;
        // The error position is used only when it lies within the formula; otherwise the start is
        // reported. An error at the third character gives offset 2, is told as position 3, and
        // puts the cursor at 3 or at the end of a shorter text.
        if (pos && pos >= formula.c_str() && pos <= formula.c_str() + formula.Length())
            offset = static_cast<int>(pos - formula.c_str());
        KaShowRefusal(KaNotNumberText(error, offset + 1));
        if (!alive.expired() && FEdit) FEdit->SetCursorPos(static_cast<unsigned>(std::min(offset + 1, formula.Length())));
        return false;
    }
    // The validator runs before anything is written, so a refusal leaves the item as it was. Undo
    // skips it.
    if (Operation != sopRestore && KaValueRefused(this, OnValidateValue, value, alive)) return false;
    // The stored expression keeps whatever it holds beside its formula.
    TKaExpression expression = data->GetExpression(FReference.c_str());
    expression = formula.c_str();
    // There is no comparison with the stored formula: each accepted call writes, and unless it
    // restores, announces.
    data->SetExpression(FReference.c_str(), expression);
    WriteLabelResult();
    // A value put back from the undo stack is announced to nobody.
    if (Operation != sopRestore) {
        if (OnChangeData) OnChangeData(this, value, false);
        // Still true after the control has gone, because the formula is already stored.
        if (alive.expired()) return true;
    }
    // A sheet's cell: the sheet handles the change before the edit is told.
    if (FOwningSheet) FOwningSheet->DataChanged(this);
    if (alive.expired()) return true;
    if (Operation != sopRestore && Globals) CallHook(Globals->OnControlDataChanged);
    return true;
}

void TKaExpEdit::CopyFromPattern(TKaWinControl* Pattern, int Index, bool Clear)
{
    TKaWinControl::CopyFromPattern(Pattern, Index, Clear);
    if (auto* p = dynamic_cast<TKaExpEdit*>(Pattern)) {
        FResultText = p->FResultText;
        FDecimalPlaces = p->FDecimalPlaces;
        OnValidateValue = p->OnValidateValue;
        SetEditWidth(p->GetEditWidth());
        if (FEdit) FEdit->SetControlMaster(p->ControlMaster());
    }
    // Done for a pattern of any class: the inner field must follow the control function this copy
    // has now, or it would act as the pattern does.
    if (FEdit) {
        FEdit->SetControlFunction(FControlFunction);
        FEdit->SetEditCommitMode(FEditCommitMode);
    }
}

void TKaExpEdit::WndProc(TMessage& Message)
{
    std::weak_ptr<int> alive = AliveToken();
    switch (Message.Msg) {
        case WM_SETFOCUS:
            TKaWinControl::WndProc(Message);
            if (alive.expired() || !FEdit) return;
            // The inner field takes the focus, ready for typing. On a grid's
            // trailing empty row it stays merely active: the first character
            // goes to the grid, which makes the row a real one and types the
            // character there (an edited pattern would keep it and store
            // nothing).
            if (FControlFunction != cfGridPattern) FEdit->SetEdited();
            // Tested again after each step, since entering the edited state or moving the focus
            // can run code that frees either control.
            if (alive.expired() || !FEdit) return;
            if (FEdit->CanFocus()) FEdit->SetFocus();
            if (alive.expired() || !FEdit) return;
            // The formula stands for a number: as in a number field, the
            // first character typed replaces it.
            if (FEdit->Status() == msEdited && Globals && Globals->ClearsOnType()) FEdit->SelectAll();
            return;
        case WM_KILLFOCUS: {
            HWND to = reinterpret_cast<HWND>(Message.WParam);
            // Passing the focus to the inner field also makes this window lose it. That case must
            // not end the editing SetEdited has just begun.
            bool toInner = FEdit && FEdit->HandleAllocated() && to == FEdit->Handle();
            if (!toInner && FEdit) FEdit->SetInactive();
            if (alive.expired()) return;
            TKaWinControl::WndProc(Message);
            return;
        }
        case WM_KEYDOWN:
            // The key goes to the inner field alone; the base class does not see it.
            if (FEdit) FEdit->Perform(Message.Msg, Message.WParam, Message.LParam);
            return;
        case WM_CHAR:
        case WM_PASTE:
            if (FEdit) FEdit->Perform(Message.Msg, Message.WParam, Message.LParam);
            if (!alive.expired()) WriteLabelResult();
            return;
        case WM_KEYUP:
            TKaWinControl::WndProc(Message);
            // Delete produces no WM_CHAR, so the label is refreshed when the key is released.
            if (!alive.expired() && Message.WParam == VK_DELETE) WriteLabelResult();
            return;
        default: TKaWinControl::WndProc(Message); return;
    }
}
