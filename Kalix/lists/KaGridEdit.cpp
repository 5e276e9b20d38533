// The grid's live editor: a copy of the column's pattern laid over the
// current cell, storing back into the data object and the cell text, and the
// commands the editor posts to the grid.
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaRadioToggle.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaGrid.h"

namespace {

TKaWinControl* NewEditor(int kind, TComponent* owner)
{
    switch (kind) {
    case KIND_TEXT_EDIT: return new TKaStringEdit(owner);
    case KIND_INTEGER_EDIT: return new TKaIntEdit(owner);
    case KIND_DECIMAL_EDIT: return new TKaDoubleEdit(owner);
    case KIND_EXPRESSION_EDIT: return new TKaExpEdit(owner);
    case KIND_BUTTON: return new TKaButton(owner);
    case KIND_CHECK_BOX: return new TKaCheckBox(owner);
    case KIND_RADIO_TOGGLE: return new TKaRadioButtonG(owner);
    case KIND_SELECTION: return new TKaSelection(owner);
    case KIND_COMBO_BOX: return new TKaComboBox(owner);
    default: return nullptr;
    }
}

}  // namespace

void TKaGrid::DestroyEditor()
{
    FBusy = 1;
    delete FEditor;
    FEditor = nullptr;
    delete FRetired;
    FRetired = nullptr;
    FBusy = 0;
}

bool TKaGrid::NewSelection(int col, int row)
{
    if (col != Col() || row != Row()) {
        if (FEditor && !ExecuteOldSelection(Col(), Row())) return false;
        FEditorCol = Col();
        FEditorRow = Row();
        SetCurrent(col, row);
    }
    auto* pattern = dynamic_cast<TKaWinControl*>(ColumnObject(Col()));
    if (!pattern) return false;
    FEditorCol = Col();
    FEditorRow = Row();
    FBusy = 1;
    if (FEditor) {
        delete FRetired;
        FRetired = FEditor;
        FEditor = nullptr;
        FRetired->SetVisible(false);
    }
    int kind = GridPatternKind(pattern);
    TKaWinControl* e = NewEditor(kind, Owner());
    if (!e) {
        FBusy = 0;
        return false;
    }
    e->SetEditCommitMode(0);
    e->CopyFromPattern(pattern, 0, true);
    if (kind == KIND_BUTTON || kind == KIND_CHECK_BOX || kind == KIND_RADIO_TOGGLE) e->SetCaption(pattern->Caption());
    TRect r = CellRect(Col(), Row());
    e->SetaaDown(pattern->aaDown());
    bool trailing = IsTrailingRow(Row());
    e->SetControlFunction(trailing ? cfGridPattern : cfGridControl);
    if (!trailing && kind == KIND_DECIMAL_EDIT && OnGetDecimalPlaces) {
        Byte places = 0;
        OnGetDecimalPlaces(this, Col(), Row(), places);
        static_cast<TKaDoubleEdit*>(e)->SetDecimalPlaces(places);
    }
    e->SetControlMaster(this);
    if (kind == KIND_EXPRESSION_EDIT) {
        auto* x = static_cast<TKaExpEdit*>(e);
        x->Edit()->SetControlFunction(e->ControlFunction());
        x->Edit()->SetControlMaster(this);
        const char* label = nullptr;
        if (OnGetExprLabelText) OnGetExprLabelText(this, Col(), Row(), label);
        if (label) x->SetResultText(label);
    }
    e->SetParent(this);
    e->SetBounds(r.left + (kind == KIND_CHECK_BOX ? 1 : 0), r.top, pattern->Width(), pattern->Height());
    e->Tag = kind;
    e->SetWindowUserData(0);
    FEditor = e;
    e->FreeNotification(this);
    AnsiString ref = e->Reference();
    ComposeCellReference(ref, Col(), Row());
    e->SetReference(ref);
    if (!trailing) e->GetData();
    GetData(Col(), Row());
    e->SetActive();
    if (CanFocus()) e->SetFocus();
    FBusy = 0;
    return true;
}

void TKaGrid::GetData(int col, int row)
{
    if (!FEditor) return;
    AnsiString text = Cells(col, row);
    switch (GridPatternKind(FEditor)) {
    case KIND_TEXT_EDIT:
    case KIND_INTEGER_EDIT:
    case KIND_DECIMAL_EDIT:
        FEditor->SetText(text);
        break;
    case KIND_EXPRESSION_EDIT: {
        auto* x = static_cast<TKaExpEdit*>(FEditor);
        int semi = text.Pos(";");
        x->Edit()->SetText(semi > 0 ? text.SubString(1, semi - 1) : text);
        if (x->ResultLabel()) x->ResultLabel()->SetText(semi > 0 ? text.SubString(semi + 1, text.Length() - semi) : AnsiString());
        break;
    }
    case KIND_CHECK_BOX:
        static_cast<TKaCheckBox*>(FEditor)->SetChecked(text == "1");
        break;
    case KIND_RADIO_TOGGLE:
        static_cast<TKaRadioButtonG*>(FEditor)->SetChecked(text == "1");
        break;
    case KIND_SELECTION:
    case KIND_COMBO_BOX:
        FEditor->SetText(text);
        if (OnComboDropDown) OnComboDropDown(this, Col(), Row(), dynamic_cast<TKaComboBox*>(FEditor));
        break;
    default:
        break;
    }
}

bool TKaGrid::SetData(int col, int row, const char*)
{
    if (!FEditor || row >= RowCount() || col >= ColCount() || row < 0 || col < 0) return false;
    if (IsTrailingRow(row)) return true;
    if (!FEditor->SetData(nullptr, sopWrite)) return false;
    AnsiString cell = Cells(col, row);
    bool changed = false;
    switch (GridPatternKind(FEditor)) {
    case KIND_TEXT_EDIT:
    case KIND_INTEGER_EDIT:
    case KIND_DECIMAL_EDIT:
    case KIND_COMBO_BOX:
    case KIND_SELECTION:
        if (FEditor->Text() != cell) {
            SetCells(col, row, FEditor->Text());
            changed = true;
        }
        break;
    case KIND_EXPRESSION_EDIT: {
        auto* x = static_cast<TKaExpEdit*>(FEditor);
        SetCells(col, row, x->Edit()->Text() + ";" + (x->ResultLabel() ? x->ResultLabel()->Text() : AnsiString()));
        changed = true;
        break;
    }
    case KIND_CHECK_BOX:
    case KIND_RADIO_TOGGLE: {
        bool checked = GridPatternKind(FEditor) == KIND_CHECK_BOX ? static_cast<TKaCheckBox*>(FEditor)->GetChecked()
                                                                   : static_cast<TKaRadioButtonG*>(FEditor)->GetChecked();
        if (!checked && cell == "1") SetCells(col, row, "0"), changed = true;
        if (checked && cell == "0") SetCells(col, row, "1"), changed = true;
        break;
    }
    default:
        break;
    }
    if (changed) {
        if (OnDataChanged) OnDataChanged(this, col, row);
        if (Globals && Globals->OnControlDataChanged) Globals->OnControlDataChanged(this);
    }
    return true;
}

bool TKaGrid::ExecuteOldSelection(int col, int row)
{
    if (!FEditor) return true;
    int kind = GridPatternKind(FEditor);
    if (kind == KIND_CHECK_BOX || kind == KIND_RADIO_TOGGLE) return true;
    if (col < 0 || row < 0 || row >= RowCount() || col >= ColCount()) return true;
    return SetData(col, row);
}

void TKaGrid::GridCommand(WPARAM command, LPARAM lParam)
{
    int c = Col(), r = Row();
    switch (command) {
    case GC_LEFT:
    case GC_RIGHT:
    case GC_UP:
    case GC_DOWN:
    case GC_TAB:
        if (!SetData(c, r)) return;
        if (command == GC_LEFT) GoLeft(c, r);
        else if (command == GC_RIGHT) GoRight(c, r);
        else if (command == GC_UP) GoUp(c, r);
        else if (command == GC_DOWN) GoDown(c, r);
        else if (lParam) GoShiftTab(c, r);
        else GoTab(c, r);
        break;
    case GC_CTRL_DELETE:
        if (FReferenceType == rtVector) break;
        if (OnCtrlDelete) OnCtrlDelete(this, c, r);
        else DeleteLine(r);
        break;
    case GC_INSERT:
        if (FReferenceType == rtSeqEditor) InsertLine(r);
        break;
    case 7:
        SetData(c, r);
        break;
    case GC_PASTE:
        InsertLine(AppendRow);
        if (FEditor && FEditor->HandleAllocated()) PostMessage(FEditor->Handle(), WM_PASTE, 0, 0);
        return;
    default:
        break;
    }
    if (!Focused() && !(FEditor && FEditor->Focused()) && command <= GC_TAB) {
        // The focus left the grid by the move.
        return;
    }
    if (FEditorCol != Col() || FEditorRow != Row() || !FEditor) {
        RepaintCell(FEditorCol, FEditorRow);
        NewSelection(Col(), Row());
    }
}

void TKaGrid::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GRID_COMMAND:
        GridCommand(Message.WParam, Message.LParam);
        return;
    case WM_GRID_INC: {
        if (!IsTrailingRow(Row())) return;
        InsertLine(AppendRow);
        // Only a typed character goes on into the new row: a forwarded click
        // or double click carries mouse flags, not a character.
        WPARAM ch = Message.WParam;
        if (ch >= 0x20 && FEditor && FEditor->HandleAllocated()) PostMessage(FEditor->Handle(), WM_CHAR, ch, Message.LParam);
        return;
    }
    default:
        TStringGrid::WndProc(Message);
    }
}

void TKaGrid::DoExit()
{
    FScroll = 0;
    FMouseFocus = 0;
    bool editorFocused = FEditor && (FEditor->Focused() || (dynamic_cast<TKaExpEdit*>(FEditor) &&
                                                            static_cast<TKaExpEdit*>(FEditor)->Edit()->Focused()));
    if (FEditor && !FBusy && !editorFocused) {
        ExecuteOldSelection(Col(), Row());
        DestroyEditor();
    }
    TStringGrid::DoExit();
}

void TKaGrid::DoEnter()
{
    TStringGrid::DoEnter();
    if (FEditor || FBusy || !FColumnObjects) return;
    // The focus came in from outside: the first editable cell, counted from
    // column 0, gets the editor.
    SetCurrent(0, 0);
    FEditorCol = FEditorRow = -1;
    TPoint p;
    if (!GetTopActiveCell(&p)) return;
    SetCurrent(p.x, p.y);
    NewSelection(Col(), Row());
}

void TKaGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    int c, r;
    MouseToCell(X, Y, c, r);
    if (c < 0 || r < 0) return;
    if (AllowedCell(c, r) != 0) return;
    if (!FEditor) FMouseFocus = 1;
    else if (!SetData(Col(), Row())) return;
    // The press always acts as a left press: it makes the cell current.
    FBusy = 1;
    TStringGrid::MouseDown(mbLeft, Shift, X, Y);
    FBusy = 0;
    if (FEditor && Col() == FEditorCol && Row() == FEditorRow) return;
    NewSelection(Col(), Row());
    (void)Button;
}
