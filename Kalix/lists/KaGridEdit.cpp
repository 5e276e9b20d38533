// The grid's live editor: a copy of the column's pattern laid over the
// current cell, storing back into the data object and the cell text, and the
// commands the editor posts to the grid.
#include <cstdlib>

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
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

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

// Whether the focus is in the editor: its own window or one inside it (the
// formula field of an expression editor).
bool HoldsFocus(TWinControl* editor)
{
    if (!editor) return false;
    for (TWinControl* w = FindControl(GetFocus()); w; w = w->Parent())
        if (w == editor) return true;
    return false;
}

// Whether the grid's window has its focus in the grid once a box a stored
// value showed (a code not found) was answered: in the grid or its editor,
// or, while the window system has given the focus to none of the window's
// controls yet, with the grid as the window's active control.
bool FocusRestsInGrid(TWinControl* grid)
{
    TCustomForm* form = GetParentForm(grid);
    if (!form) return false;
    TWinControl* focus = FindControl(GetFocus());
    if (focus && GetParentForm(focus) == form) return focus == grid || grid->ContainsControl(focus);
    TWinControl* active = form->ActiveControl();
    return active && (active == grid || grid->ContainsControl(active));
}

// A key the grid passes on reaches its editor at once, through the dialog-key
// step as a typed key does. The editor has the focus by then, so a key typed
// next goes straight to it from the input: a queued copy of this one would
// wait behind that input and land after it.
void HandOverKey(TWinControl* editor, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const UINT dialogStep = msg == WM_KEYDOWN ? CN_KEYDOWN : msg == WM_CHAR ? CN_CHAR : 0;
    std::weak_ptr<int> alive = editor->AliveToken();
    if (dialogStep && editor->Perform(dialogStep, wParam, lParam) != 0) return;
    if (!alive.expired()) editor->Perform(msg, wParam, lParam);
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
    // The editor shows its cell in the font the grid paints every other
    // cell in, so the focused cell does not grow (a button's caption would
    // no longer fit its cell).
    e->SetParentFont(false);
    e->SetFont(Font());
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
    if (kind == KIND_COMBO_BOX) {
        // The combo's integer companion lives in the same element. Without
        // a companion of its own the combo keeps none: the text's path is no
        // place for a number.
        auto* combo = static_cast<TKaComboBox*>(e);
        AnsiString second = combo->ReferenceInt();
        if (!second.IsEmpty()) ComposeCellReference(second, Col(), Row());
        combo->SetReferenceInt(second);
    }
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
    case KIND_BUTTON: {
        // A plain button shows the text of its cell as the grid draws it;
        // a data button the image whose number the cell holds.
        auto* b = static_cast<TKaButton*>(FEditor);
        if (!b->DataButton && !text.IsEmpty() && b->Caption() != text) {
            b->SetCaption(text);
            RepaintCell(col, row);
        }
        if (!b->Images() || !b->DataButton) break;
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        // -1 (0xFFFF) is the button's "no icon".
        bool number = !text.IsEmpty() && end && *end == 0 && v >= -1 && v <= 0xFFFF;
        b->SetImageIndex(number ? static_cast<unsigned short>(v) : 0);
        RepaintCell(col, row);
        break;
    }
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
        if (FEditor->Text() != cell) {
            SetCells(col, row, FEditor->Text());
            changed = true;
        }
        break;
    case KIND_COMBO_BOX:
    case KIND_SELECTION:
        // A choice may change the stored key under an unchanged text: the
        // owner hears of every store.
        SetCells(col, row, FEditor->Text());
        changed = true;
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
    const unsigned boxes = ShownMessageBoxes();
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
        else if (!(lParam ? GoShiftTab(c, r) : GoTab(c, r))) {
            // Past the last cell (before the first): Tab leaves the grid
            // for the next control of the window, as from any field.
            FocusNextInTabOrder(this, lParam == 0);
        }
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
    case GC_PAGE_UP:
    case GC_PAGE_DOWN:
        // A page move stores like the other moves, so a typed value is kept.
        if (!SetData(c, r)) return;
        if (command == GC_PAGE_UP) GoPageUp(c, r);
        else GoPageDown(c, r);
        break;
    case GC_HOME:
        GoHome();
        break;
    case GC_END:
        GoEnd();
        break;
    case GC_PASTE:
        // The new row's editor pastes at once, before a key typed next; the
        // trailing row's own editor would only ask for another row.
        if (InsertLine(AppendRow) && FEditor && FEditor->HandleAllocated() &&
            FEditor->ControlFunction() != cfGridPattern)
            FEditor->Perform(WM_PASTE, 0, 0);
        return;
    default:
        break;
    }
    if (command <= GC_TAB && FEditor && ShownMessageBoxes() != boxes &&
        (HoldsFocus(FEditor) || FocusRestsInGrid(this))) {
        // A box the stored value showed (a code not found) has just been
        // answered: the editor stays on its cell for the value to be
        // mended, and so does the grid's current cell, so that what is
        // typed there next is stored and heard of as that cell's. The
        // refused value is selected, so the value typed next replaces it.
        SetCurrent(FEditorCol, FEditorRow);
        if (FEditor && FEditor->HandleAllocated() && GridPatternKind(FEditor) != KIND_CHECK_BOX &&
            GridPatternKind(FEditor) != KIND_RADIO_TOGGLE)
            SendMessage(FEditor->Handle(), EM_SETSEL, 0, static_cast<LPARAM>(-1));
        return;
    }
    if (!Focused() && !HoldsFocus(FEditor) && command <= GC_TAB) {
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
    case WM_GETDLGCODE:
        // Arrows that reach the grid itself go on to its editor.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_GRID_COMMAND:
        GridCommand(Message.WParam, Message.LParam);
        return;
    case WM_GRID_INC: {
        // Only a typed character goes on into the new row: a forwarded press
        // or double click carries its mouse flags (MK_LBUTTON, MK_RBUTTON,
        // MK_SHIFT, MK_CONTROL, MK_MBUTTON: never more than 0x1F), which are
        // no character, and a control character types nothing. The one
        // exception is Ctrl+V (0x16), the new row's editor pastes with it;
        // forwarded left-button messages always carry MK_LBUTTON (0x01), so
        // their flags never read as 0x16.
        WPARAM ch = Message.WParam;
        bool typed = (ch >= 0x20 && ch <= 0xFF) || ch == 0x16;
        if (IsTrailingRow(Row())) {
            if (!InsertLine(AppendRow)) return;
        } else if (!typed) {
            return;
        }
        // Off the trailing row the element was appended already by an
        // earlier character of the same typing: this one follows it there.
        // The new row's editor has the focus now: the character goes to it
        // before any key typed after it.
        if (typed && FEditor && FEditor->HandleAllocated()) HandOverKey(FEditor, WM_CHAR, ch, Message.LParam);
        return;
    }
    case WM_SETFOCUS: {
        HWND lost = reinterpret_cast<HWND>(Message.WParam);
        TStringGrid::WndProc(Message);
        HandleSetFocus(lost);
        return;
    }
    case WM_KEYDOWN:
        if (FEditor && FEditor->HandleAllocated()) {
            if (!FEditor->Visible()) {
                // The editor's cell was scrolled out of view: bring it back.
                int c = Col();
                SetCol(0);
                SetCol(c);
                TopLeftChanged();
            }
            if (FEditor && FEditor->HandleAllocated() && FEditor->CanFocus()) FEditor->SetFocus();
            if (FEditor && FEditor->HandleAllocated()) HandOverKey(FEditor, WM_KEYDOWN, Message.WParam, Message.LParam);
            return;
        }
        break;
    case WM_CHAR:
        // The character of a key the grid passed on to its editor follows it.
        if (FEditor && FEditor->HandleAllocated()) {
            HandOverKey(FEditor, WM_CHAR, Message.WParam, Message.LParam);
            return;
        }
        break;
    case WM_COMMAND:
        HandleCommand(Message);
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        FScroll = 1;
        break;
    case WM_MOUSEWHEEL: {
        // The wheel scrolls what the grid sits in, one line per turn.
        short delta = static_cast<short>(HIWORD(Message.WParam));
        if (Parent() && Parent()->HandleAllocated() && delta != 0)
            SendMessage(Parent()->Handle(), WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        Message.Result = 0;
        return;
    }
    default:
        break;
    }
    TStringGrid::WndProc(Message);
}

void TKaGrid::HandleCommand(TMessage& Message)
{
    TStringGrid::WndProc(Message);
    HWND from = reinterpret_cast<HWND>(Message.LParam);
    // The notification goes back to the control that sent it.
    if (TWinControl* child = from ? FindControl(from) : nullptr) {
        if (child != this) child->Perform(CN_COMMAND, Message.WParam, Message.LParam);
    }
    if (!FEditor || !FEditor->HandleAllocated() || from != FEditor->Handle()) return;
    int kind = GridPatternKind(FEditor);
    if (kind == KIND_BUTTON) {
        std::weak_ptr<int> alive = AliveToken();
        if (IsTrailingRow(Row())) InsertLine(AppendRow);
        if (alive.expired()) return;
        if (OnButtonClicked) OnButtonClicked(this, Col(), Row());
    } else if (kind == KIND_CHECK_BOX) {
        SetData(Col(), Row());
    }
}

void TKaGrid::HandleSetFocus(HWND lost)
{
    if (FScroll) {
        FScroll = 0;
        if (lost && HandleAllocated() && lost != Handle() && IsWindow(lost)) ::SetFocus(lost);
        return;
    }
    if (FMouseFocus) {
        FMouseFocus = 0;
        return;
    }
    if (FEditor || FBusy || !FColumnObjects) return;
    SetCurrent(0, 0);
    FEditorCol = FEditorRow = -1;
    TRect mine;
    GetWindowRect(Handle(), &mine);
    TRect other = mine;
    bool haveOther = false;
    if (lost && IsWindow(lost)) {
        haveOther = GetWindowRect(lost, &other) != 0;
    } else if (lost && LastNavigatedGrid() && LastNavigatedGrid() != this && LastNavigatedGrid()->HandleAllocated()) {
        TKaGrid* last = LastNavigatedGrid();
        haveOther = GetWindowRect(last->Handle(), &other) != 0;
        if (last->Col() < ColCount()) SetCurrent(last->Col(), 0);
    }
    bool fromBelow = haveOther && mine.top < other.top;
    TPoint p;
    bool found = fromBelow ? GetBottomActiveCell(&p) : GetTopActiveCell(&p);
    if (!found) {
        TWinControl* next = fromBelow ? aaUp : aaDown;
        if (next && next->CanFocus()) next->SetFocus();
        return;
    }
    // A column of fixed texts has no editor: the focus come from another
    // field goes to the row's next cell that has one, so that it shows.
    if (!ColumnObject(p.x))
        for (int c = p.x + 1; c < ColCount(); ++c)
            if (AllowedCell(c, p.y) == 0 && ColumnObject(c)) {
                p.x = c;
                break;
            }
    SetCurrent(p.x, p.y);
    std::weak_ptr<int> alive = AliveToken();
    NewSelection(Col(), Row());
    if (alive.expired() || !lost || !IsWindow(lost)) return;
    // A sheet left for the grid ends its editing.
    auto* sheet = reinterpret_cast<TKaSheetLink*>(SendMessage(lost, WM_GET_SHEET_PTR, 0, 0));
    if (sheet) {
        TWinControl* sc = sheet->SheetControl();
        if (sc && sc->HandleAllocated()) SendMessage(sc->Handle(), WM_SHEET_COMMAND, SC_LEAVE_EDITING, 0);
    }
}

void TKaGrid::TopLeftChanged()
{
    TStringGrid::TopLeftChanged();
    if (!FEditor) return;
    TRect r = CellRect(Col(), Row());
    if (!r.IsEmpty()) {
        if (!FEditor->Visible()) FEditor->SetVisible(true);
        FEditor->SetBounds(r.left + (GridPatternKind(FEditor) == KIND_CHECK_BOX ? 1 : 0), r.top, FEditor->Width(),
                           FEditor->Height());
        if (Focused() || FEditor->Focused()) FEditor->SetFocus();
    } else {
        FBusy = 1;
        FEditor->SetVisible(false);
        FBusy = 0;
    }
}

void TKaGrid::DoExit()
{
    FScroll = 0;
    FMouseFocus = 0;
    if (FEditor && !FBusy && !HoldsFocus(FEditor)) {
        ExecuteOldSelection(Col(), Row());
        DestroyEditor();
    }
    TStringGrid::DoExit();
}

void TKaGrid::DoEnter() { TStringGrid::DoEnter(); }

void TKaGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    int c, r;
    MouseToCell(X, Y, c, r);
    if (c < 0 || r < 0) return;
    if (AllowedCell(c, r) != 0) {
        // A right press on a cell that takes no input still makes its row
        // the current one, so that the context menu it opens acts on the
        // row under the mouse.
        if (Button == mbRight && (r != Row() || !FEditor)) SelectRowOfPress(r);
        return;
    }
    if (!FEditor) FMouseFocus = 1;
    else if (!SetData(Col(), Row())) return;
    // The press always acts as a left press: it makes the cell current.
    FBusy = 1;
    TStringGrid::MouseDown(mbLeft, Shift, X, Y);
    FBusy = 0;
    if (FEditor && Col() == FEditorCol && Row() == FEditorRow) return;
    std::weak_ptr<int> alive = AliveToken();
    if (!NewSelection(Col(), Row()) || alive.expired()) return;
    HandOverPress(Button, X, Y);
}

// The row of a right press becomes current and shows it: the editor moves
// to the row's cell in the current column, else to the row's first field;
// a row without a field is made current without an editor.
void TKaGrid::SelectRowOfPress(int row)
{
    if (row < 0 || row >= RowCount()) return;
    if (FEditor && !SetData(Col(), Row())) return;
    int col = AllowedCell(Col(), row) == 0 ? Col() : FirstEditableCol(row);
    FBusy = 1;
    SetCurrent(col >= 0 ? col : Col(), row);
    FBusy = 0;
    if (col >= 0) {
        NewSelection(Col(), Row());
        return;
    }
    const bool focused = HoldsFocus(FEditor);
    DestroyEditor();
    // The focus stays in the grid, on the row.
    if (focused && CanFocus()) {
        FMouseFocus = 1;
        SetFocus();
    }
    Invalidate();
}

void TKaGrid::MouseUp(TMouseButton, TShiftState Shift, int X, int Y) { TStringGrid::MouseUp(mbLeft, Shift, X, Y); }

// The press that made a new editor is handed to it, so that a click on a
// check box checks it and a click on a button presses it.
void TKaGrid::HandOverPress(TMouseButton Button, int X, int Y)
{
    if (!FEditor || !FEditor->HandleAllocated()) return;
    std::weak_ptr<int> alive = AliveToken();
    Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
    if (alive.expired() || !FEditor) return;
    TRect cell = CellRect(Col(), Row());
    LPARAM at = MAKELPARAM(X - cell.left, Y - cell.top);
    TKaWinControl* e = FEditor;
    std::weak_ptr<int> editorAlive = e->AliveToken();
    int kind = GridPatternKind(e);
    bool right = Button == mbRight;
    switch (kind) {
    case KIND_CHECK_BOX:
    case KIND_RADIO_TOGGLE:
        if (right) {
            e->Perform(WM_RBUTTONDOWN, MK_RBUTTON, at);
            return;
        }
        // The button windows take a click as one message; the box then
        // notifies the grid (WM_COMMAND) as every click of it does.
        e->Perform(BM_CLICK, 0, 0);
        return;
    case KIND_TEXT_EDIT:
    case KIND_INTEGER_EDIT:
    case KIND_DECIMAL_EDIT:
    case KIND_EXPRESSION_EDIT:
    case KIND_SELECTION:
    case KIND_COMBO_BOX:
        if (right) e->Perform(WM_RBUTTONDOWN, MK_RBUTTON, at);
        else e->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
        return;
    case KIND_BUTTON:
        if (right) {
            e->Perform(WM_RBUTTONDOWN, MK_RBUTTON, at);
            return;
        }
        // A full click; the button notifies the grid of it (WM_COMMAND) as
        // of every click, and runs its own click.
        e->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
        if (alive.expired() || editorAlive.expired()) return;
        e->Perform(WM_LBUTTONUP, 0, at);
        return;
    default:
        return;
    }
}
