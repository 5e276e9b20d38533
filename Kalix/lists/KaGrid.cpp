#include "Kalix/lists/KaGrid.h"

#include <climits>
#include <cstdlib>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaRadioToggle.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGridDraw.h"
#include "platform/vcl/Forms.h"

namespace {

TKaGrid* g_lastNavigated = nullptr;

constexpr int MaxCellText = 199;

}  // namespace

int GridPatternKind(TComponent* pattern)
{
    // Patterns take their kind code with their window; a pattern that has
    // none yet is known by its class.
    if (!pattern) return 0;
    if (dynamic_cast<TKaExpEdit*>(pattern)) return KIND_EXPRESSION_EDIT;
    if (dynamic_cast<TKaIntEdit*>(pattern)) return KIND_INTEGER_EDIT;
    if (dynamic_cast<TKaDoubleEdit*>(pattern)) return KIND_DECIMAL_EDIT;
    if (dynamic_cast<TKaStringEdit*>(pattern)) return KIND_TEXT_EDIT;
    if (dynamic_cast<TKaButton*>(pattern)) return KIND_BUTTON;
    if (dynamic_cast<TKaCheckBox*>(pattern)) return KIND_CHECK_BOX;
    if (dynamic_cast<TKaRadioButtonG*>(pattern)) return KIND_RADIO_TOGGLE;
    if (dynamic_cast<TKaSelection*>(pattern)) return KIND_SELECTION;
    if (dynamic_cast<TKaComboBox*>(pattern)) return KIND_COMBO_BOX;
    return pattern->Tag;
}

TKaGrid::TKaGrid(TComponent* AOwner) : TStringGrid(AOwner), FColControls(std::make_unique<TStringList>())
{
    SetDefaultDrawing(false);
    SetColor(clBtnFace);
}

TKaGrid::~TKaGrid()
{
    DestroyEditor();
    FBusy = 1;
    if (g_lastNavigated == this) g_lastNavigated = nullptr;
}

TKaGrid* TKaGrid::LastNavigatedGrid() { return g_lastNavigated; }

void TKaGrid::SetColControls(TStrings* v)
{
    if (v) FColControls->Assign(*v);
    else FColControls->Clear();
}

void TKaGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TStringGrid::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (FColumnObjects)
        for (auto& c : *FColumnObjects)
            if (c == AComponent) c = nullptr;
    if (FEditor == AComponent) FEditor = nullptr;
    if (FRetired == AComponent) FRetired = nullptr;
    if (aaLeft == AComponent) aaLeft = nullptr;
    if (aaRight == AComponent) aaRight = nullptr;
    if (aaUp == AComponent) aaUp = nullptr;
    if (aaDown == AComponent) aaDown = nullptr;
}

void TKaGrid::CreateWindowHandle(const TCreateParams& Params)
{
    TStringGrid::CreateWindowHandle(Params);
    Tag = KIND_GRID;
    SetWindowUserData(NAV_BOTH);
}

void TKaGrid::Loaded()
{
    SetColumnObjects();
    GetData();
    TStringGrid::Loaded();
    UpdateHeight();
}

void TKaGrid::SetColumnObjects()
{
    if (FColumnObjects) return;
    FColumnObjects = std::make_unique<std::vector<TComponent*>>(static_cast<size_t>(ColCount()), nullptr);
    TComponent* owner = Owner();
    for (int c = 0; c < ColCount(); ++c) {
        if (!owner || c >= FColControls->Count()) continue;
        TComponent* found = owner->FindComponent(FColControls->Strings(c));
        (*FColumnObjects)[static_cast<size_t>(c)] = found;
        if (found) found->FreeNotification(this);
    }
}

TComponent* TKaGrid::ColumnObject(int col) const
{
    if (!FColumnObjects || col < 0 || col >= static_cast<int>(FColumnObjects->size())) return nullptr;
    return (*FColumnObjects)[static_cast<size_t>(col)];
}

AnsiString TKaGrid::GetCellReference(int col, int)
{
    TComponent* o = ColumnObject(col);
    if (auto* w = dynamic_cast<TKaWinControl*>(o)) return w->Reference();
    if (auto* il = dynamic_cast<TKaImageList*>(o)) return il->Reference();
    return AnsiString();
}

void TKaGrid::ComposeCellReference(AnsiString& ref, int col, int row)
{
    AnsiString column = ref.IsEmpty() ? GetCellReference(col, row) : ref;
    if (column.IsEmpty()) {
        ref = AnsiString();
        return;
    }
    AnsiString n = AnsiString::Format("%d", row);
    if (FReferenceType == rtVector) ref = FReference + column + ".#" + n;
    else ref = FReference + ".#" + n + "." + column;
}

TKaList* TKaGrid::List()
{
    TKaDataObject* d = ::GetDataObject(Owner());
    if (!d || FReference.IsEmpty()) return nullptr;
    return d->GetList(FReference.c_str());
}

Byte TKaGrid::AllowedCell(int col, int row)
{
    eEnableCell e = 0;
    if (OnEnableCell) OnEnableCell(this, col, row, e);
    return e;
}

TKaWinControl* TKaGrid::MakeCopy(TKaWinControl* pattern, int kind)
{
    TKaWinControl* copy = nullptr;
    switch (kind) {
    case KIND_TEXT_EDIT: copy = new TKaStringEdit(Owner()); break;
    case KIND_INTEGER_EDIT: copy = new TKaIntEdit(Owner()); break;
    case KIND_DECIMAL_EDIT: copy = new TKaDoubleEdit(Owner()); break;
    case KIND_EXPRESSION_EDIT: copy = new TKaExpEdit(Owner()); break;
    case KIND_SELECTION: copy = new TKaSelection(Owner()); break;
    case KIND_COMBO_BOX: copy = new TKaComboBox(Owner()); break;
    default: return nullptr;
    }
    copy->CopyFromPattern(pattern, 0, true);
    copy->SetVisible(false);
    copy->SetParent(this);
    return copy;
}

// The cell text of a data-bound kind; copy is a hidden copy for the kinds
// that read through one.
AnsiString TKaGrid::PatternText(TKaWinControl* copy, int kind, const AnsiString& path)
{
    TKaDataObject* d = ::GetDataObject(Owner());
    switch (kind) {
    case KIND_CHECK_BOX:
    case KIND_RADIO_TOGGLE:
        return d && !path.IsEmpty() && d->GetBool(path.c_str()) ? "1" : "0";
    case KIND_EXPRESSION_EDIT: {
        // No item to read: the caller leaves or empties the cell.
        if (!d || path.IsEmpty()) return AnsiString();
        auto* e = static_cast<TKaExpEdit*>(copy);
        AnsiString formula = d->GetExpression(path.c_str()).c_str();
        TKaString result = FormatExprResult(formula.c_str(), e->ResultText().c_str(), e->DecimalPlaces());
        return formula + ";" + AnsiString(result.c_str());
    }
    default:
        if (!copy) return AnsiString();
        copy->SetReference(path);
        copy->GetData();
        AnsiString t = copy->Text();
        if (t.Length() > MaxCellText) t = t.SubString(1, MaxCellText);
        return t;
    }
}

void TKaGrid::SetSeqHeight() { SetHeight(RowCount() * DefaultRowHeight() + 4); }

void TKaGrid::GetData()
{
    int n = RowCount();
    TKaDataObject* d = ::GetDataObject(Owner());
    if (!d) return;
    if (FReferenceType != rtVector) {
        if (FReference.IsEmpty()) return;
        TKaList* list = d->GetList(FReference.c_str());
        int count = list ? list->GetSize() : 0;
        if (FReferenceType == rtSeq) {
            // An empty list keeps the grid's one row, which reads as a row
            // whose path names no element (empty texts, unchecked boxes).
            SetRowCount(count);
            n = RowCount();
        } else {
            n = count;
            SetRowCount(n + 1);
        }
    }
    if (FReferenceType == rtSeqEditor || AutoHeight) SetSeqHeight();
    bool custom = false;
    if (OnGetData) OnGetData(this, custom);
    if (custom) return;
    for (int c = 0; c < ColCount(); ++c) {
        auto* pattern = dynamic_cast<TKaWinControl*>(ColumnObject(c));
        int kind = GridPatternKind(pattern);
        if (!pattern || kind == KIND_BUTTON) continue;
        bool toggle = kind == KIND_CHECK_BOX || kind == KIND_RADIO_TOGGLE;
        std::unique_ptr<TKaWinControl> copy(MakeCopy(pattern, kind));
        if (!copy && !toggle) continue;
        bool readsTrailing = kind == KIND_SELECTION || kind == KIND_COMBO_BOX;
        int last = FReferenceType == rtSeqEditor && readsTrailing ? n + 1 : n;
        for (int r = 0; r < last; ++r) {
            AnsiString path;
            ComposeCellReference(path, c, r);
            // An expression whose item gives nothing keeps its cell.
            if (kind == KIND_EXPRESSION_EDIT && path.IsEmpty()) continue;
            SetCells(c, r, PatternText(copy.get(), kind, path));
        }
        // The trailing row of the other kinds: an empty field, an unchecked box.
        if (FReferenceType == rtSeqEditor && !readsTrailing) SetCells(c, n, toggle ? "0" : "");
    }
}

void TKaGrid::FillCell(int col, int row)
{
    TComponent* o = ColumnObject(col);
    if (!o) {
        AnsiString entry = col >= 0 && col < FColControls->Count() ? FColControls->Strings(col) : AnsiString();
        if (entry.Length() > 1) SetCells(col, row, entry.SubString(2, entry.Length() - 1));
        return;
    }
    auto* pattern = dynamic_cast<TKaWinControl*>(o);
    int kind = GridPatternKind(pattern);
    if (!pattern || kind == KIND_BUTTON) return;
    bool toggle = kind == KIND_CHECK_BOX || kind == KIND_RADIO_TOGGLE;
    if (IsTrailingRow(row) && kind != KIND_SELECTION && kind != KIND_COMBO_BOX) {
        SetCells(col, row, toggle ? "0" : "");
        return;
    }
    std::unique_ptr<TKaWinControl> copy(MakeCopy(pattern, kind));
    if (!copy && !toggle) return;
    AnsiString path;
    ComposeCellReference(path, col, row);
    SetCells(col, row, PatternText(copy.get(), kind, path));
}

void TKaGrid::SetCell(int col, int row, const AnsiString& text)
{
    SetCells(col, row, text);
    // The editor on the cell shows what the cell shows.
    if (FEditor && col == Col() && row == Row()) GetData(col, row);
    RepaintCell(col, row);
}

void TKaGrid::RepaintCell(int col, int row)
{
    if (col == -1 || row == -1) return;
    if (FEditor && col == Col() && row == Row()) FEditor->Invalidate();
    InvalidateCell(col, row);
}

void TKaGrid::UpdateHeight()
{
    if (AutoHeight) SetHeight((RowCount() + 1) * DefaultRowHeight() + 4);
}

void TKaGrid::ChangeData()
{
    if (OnDataChanged) OnDataChanged(this, Col(), Row());
    if (Globals && Globals->OnControlDataChanged) Globals->OnControlDataChanged(this);
}

void TKaGrid::DeleteRow(int ARow) { TStringGrid::DeleteRow(ARow); }

void TKaGrid::SetCurrent(int col, int row)
{
    SetCol(col);
    SetRow(row);
}

bool TKaGrid::InsertLine(TKaDataObject* data, int row)
{
    if (FReferenceType == rtVector) return false;
    TKaList* list = List();
    if (!list) return false;
    int count = list->GetSize();
    // The list counts its elements in 16 bits: a full list takes no more.
    if (count >= 0xFFFE) return false;
    // The rows are about to shift under the editor: a value typed there goes
    // to its element first (a copy of the row then carries it too).
    if (FEditor && !ExecuteOldSelection(Col(), Row())) return false;
    TKaDataObject* src = nullptr;
    // Appending goes to the list's end: for an editor grid that is the
    // trailing row's index, for a plain grid the row below the last.
    if (row == AppendRow) row = count;
    else if (row >= 0 && row < count) src = dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(row)));
    if (row < 0) row = 0;
    if (row > count) row = count;
    std::unique_ptr<TKaDataObject> made;
    if (!data) {
        TKaDataObject* d = ::GetDataObject(Owner());
        TKaDataClass* cls = d ? d->GetListClass(FReference.c_str()) : nullptr;
        made = std::make_unique<TKaDataClassObject>(cls);
        if (src) made->Assign(src);
        data = made.get();
        TKaDataObject* dest = data;
        if (OnInsertLine) OnInsertLine(this, src, dest);
        if (dest != data) {
            made.reset(dest);
            data = dest;
        }
        if (!data) return false;
        // An element without a class would be written as nothing a reader
        // can take back: the list gets none.
        if (!cls && data == made.get()) return false;
    }
    list->Insert(data, static_cast<unsigned short>(row));
    made.release();
    // A plain grid over an empty list already shows one row: it becomes the
    // new element's row.
    bool grow = !(FReferenceType == rtSeq && count == 0);
    if (grow) {
        if (FReferenceType == rtSeqEditor || AutoHeight) SetHeight((RowCount() + 1) * DefaultRowHeight() + 4);
        SetRowCount(RowCount() + 1);
        MoveRow(RowCount() - 1, row);
    } else if (AutoHeight) {
        SetSeqHeight();
    }
    for (int c = 0; c < ColCount(); ++c) FillCell(c, row);
    if (FReferenceType == rtSeqEditor && Row() != row) SetCurrent(Col(), row);
    // The editor's path names a row index that may now stand for another
    // element: while the grid is being edited the editor is made anew on the
    // current cell (its value was stored above).
    if (FEditor) NewSelection(Col(), Row());
    return true;
}

bool TKaGrid::DeleteLine(int row)
{
    if (FReferenceType == rtVector) return false;
    TKaList* list = List();
    if (!list || row < 0 || row >= list->GetSize()) return false;
    bool can = FReferenceType == rtSeqEditor;
    auto* item = dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(row)));
    if (OnCanDelete) OnCanDelete(this, item, row, can);
    if (!can) return false;
    // A value typed in another row goes to its element before the rows
    // shift; the deleted row's own editor has nothing left to store into.
    if (FEditor && Row() != row) ExecuteOldSelection(Col(), Row());
    int c = Col(), r = Row();
    // The current cell moves off the row first (down, else up), staying in
    // the grid: the row is going away, not the focus.
    if (r == row) {
        if (row + 1 < RowCount()) {
            r = row + 1;
        } else {
            r = row > 0 ? row - 1 : 0;
            for (int i = row - 1; i >= 0; --i)
                if (AllowedCell(c, i) == 0) {
                    r = i;
                    break;
                }
        }
    }
    DeleteRow(row);
    if (r > row) --r;
    SetCurrent(c, std::min(r, RowCount() - 1));
    TKaBasic* taken = list->Extract(static_cast<unsigned short>(row));
    if (OnDeleteLine) OnDeleteLine(this, item, row);
    delete taken;
    if (FReferenceType == rtSeqEditor || AutoHeight) SetSeqHeight();
    // The editor moves to the current cell: its path named the old index.
    if (FEditor) NewSelection(Col(), Row());
    return true;
}

// ---------------------------------------------------------------------------
// Moves

// Whether the cell takes input: enabled and in a column whose pattern makes
// an editor (a column of fixed texts, the rows' captions, has none; the
// moves of the keys pass over it).
bool TKaGrid::TakesInput(int col, int row)
{
    if (AllowedCell(col, row) != 0) return false;
    return !FColumnObjects || dynamic_cast<TKaWinControl*>(ColumnObject(col)) != nullptr;
}

bool TKaGrid::GoRight(int col, int row)
{
    for (int c = col + 1; c < ColCount(); ++c)
        if (TakesInput(c, row)) {
            SetCurrent(c, row);
            return true;
        }
    return false;
}

bool TKaGrid::GoLeft(int col, int row)
{
    for (int c = col - 1; c >= 0; --c)
        if (TakesInput(c, row)) {
            SetCurrent(c, row);
            return true;
        }
    return false;
}

bool TKaGrid::GoDown(int col, int row)
{
    for (int r = row + 1; r < RowCount(); ++r)
        if (AllowedCell(col, r) == 0) {
            SetCurrent(col, r);
            return true;
        }
    g_lastNavigated = this;
    return MoveFocusDown(this, aaDown, SkipOrder);
}

bool TKaGrid::GoUp(int col, int row)
{
    for (int r = row - 1; r >= 0; --r)
        if (AllowedCell(col, r) == 0) {
            SetCurrent(col, r);
            return true;
        }
    g_lastNavigated = this;
    return MoveFocusUp(this, aaUp, SkipOrder);
}

bool TKaGrid::GoTab(int col, int row)
{
    if (GoRight(col, row)) return true;
    for (int r = row + 1; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            if (TakesInput(c, r)) {
                SetCurrent(c, r);
                return true;
            }
    return false;
}

bool TKaGrid::GoShiftTab(int col, int row)
{
    if (GoLeft(col, row)) return true;
    for (int r = row - 1; r >= 0; --r)
        for (int c = ColCount() - 1; c >= 0; --c)
            if (TakesInput(c, r)) {
                SetCurrent(c, r);
                return true;
            }
    return false;
}

namespace {

// The first form or scroll box up the parent chain, when it scrolls.
TScrollingWinControl* PageContainer(TWinControl* control)
{
    for (TWinControl* p = control ? control->Parent() : nullptr; p; p = p->Parent())
        if (p->Tag == KIND_FORM || p->Tag == KIND_SCROLL_BOX) return dynamic_cast<TScrollingWinControl*>(p);
    return nullptr;
}

}  // namespace

// The first editable cell of a row, searched from column 0; -1 for none.
int TKaGrid::FirstEditableCol(int row)
{
    for (int c = 0; c < ColCount(); ++c)
        if (AllowedCell(c, row) == 0) return c;
    return -1;
}

// The cell under the centre of (col, row) moved vertically by dy pixels;
// (-1, -1) outside the cells. Rows share one height, so the position is
// counted from the first row also where it is out of view.
void TKaGrid::CellAtOffset(int col, int row, int dy, int& c, int& r)
{
    int step = DefaultRowHeight() + GridLineWidth();
    int y = row * step + DefaultRowHeight() / 2 + dy;
    c = col;
    r = y < 0 ? -1 : y / step;
    if (r >= RowCount() || y % step >= DefaultRowHeight() + (GridLineWidth() > 0 ? GridLineWidth() : 0)) r = -1;
    if (r < 0) c = -1;
}

bool TKaGrid::GoPageUp(int col, int row)
{
    int first = -1;
    for (int r = 0; r < RowCount() && first < 0; ++r)
        if (FirstEditableCol(r) >= 0) first = r;
    if (first == Row()) {
        g_lastNavigated = this;
        return FocusPageUp(this);
    }
    TScrollingWinControl* box = PageContainer(this);
    if (!box) return false;
    int c, r;
    CellAtOffset(col, row, -(box->Height() - 40), c, r);
    if (r < 0) {
        int target = -1;
        for (int i = 0; i < RowCount() && target < 0; ++i)
            if (AllowedCell(Col(), i) == 0) target = i;
        if (target < 0 || target == Row()) return false;
        SetCurrent(Col(), target);
    } else if (AllowedCell(c, r) == 0) {
        SetCurrent(c, r);
    } else {
        bool found = false;
        for (int i = r; i >= 0 && !found; --i) {
            int fc = FirstEditableCol(i);
            if (fc >= 0) SetCurrent(fc, i), found = true;
        }
        if (!found) return false;
    }
    RepaintCell(FEditorCol, FEditorRow);
    NewSelection(Col(), Row());
    return true;
}

bool TKaGrid::GoPageDown(int col, int row)
{
    int last = -1;
    for (int r = RowCount() - 1; r >= Row() && last < 0; --r)
        if (FirstEditableCol(r) >= 0) last = r;
    if (last == Row()) {
        g_lastNavigated = this;
        return FocusPageDown(this);
    }
    TScrollingWinControl* box = PageContainer(this);
    if (!box) return false;
    int c, r;
    CellAtOffset(col, row, box->Height() - 40, c, r);
    if (r < 0) {
        int target = -1;
        for (int i = RowCount() - 1; i >= 0 && target < 0; --i)
            if (AllowedCell(Col(), i) == 0) target = i;
        if (target < 0 || target == Row()) return false;
        SetCurrent(Col(), target);
    } else if (AllowedCell(c, r) == 0) {
        SetCurrent(c, r);
    } else {
        bool found = false;
        for (int i = r; i < RowCount() && !found; ++i) {
            int fc = FirstEditableCol(i);
            if (fc >= 0) SetCurrent(fc, i), found = true;
        }
        if (!found) return false;
    }
    RepaintCell(FEditorCol, FEditorRow);
    NewSelection(Col(), Row());
    return true;
}

bool TKaGrid::GoHome() { return FocusHome(this); }

bool TKaGrid::GoEnd() { return FocusEnd(this); }

bool TKaGrid::GetTopActiveCell(TPoint* point)
{
    for (int r = 0; r < RowCount(); ++r)
        for (int c = Col(); c < ColCount(); ++c)
            if (AllowedCell(c, r) == 0) {
                if (point) *point = TPoint(c, r);
                return true;
            }
    return false;
}

bool TKaGrid::GetBottomActiveCell(TPoint* point)
{
    for (int r = RowCount() - 1; r >= 0; --r)
        for (int c = Col(); c < ColCount(); ++c)
            if (AllowedCell(c, r) == 0) {
                if (point) *point = TPoint(c, r);
                return true;
            }
    return false;
}

bool TKaGrid::SelectCellAtPosY(int y, TScrollingWinControl*)
{
    int local = y - Top();
    int best = INT_MAX;
    int bc = -1, br = -1;
    int step = DefaultRowHeight() + GridLineWidth();
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c) {
            if (AllowedCell(c, r) != 0) continue;
            int top = (r - TopRow()) * step;
            if (std::abs(top - local) < best) {
                bc = c;
                br = r;
                best = std::abs(top + DefaultRowHeight() / 2 - local);
            }
            break;
        }
    if (br < 0) return false;
    // The editor leaves its cell first, so a value typed there is kept.
    if (FEditor && (bc != Col() || br != Row()) && !ExecuteOldSelection(Col(), Row())) return false;
    SetCurrent(bc, br);
    RepaintCell(FEditorCol, FEditorRow);
    NewSelection(Col(), Row());
    return true;
}

// ---------------------------------------------------------------------------
// Painting

void TKaGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    if (OnDrawCell) {
        TStringGrid::DrawCell(ACol, ARow, ARect, AState);
        return;
    }
    TCanvas* cv = Canvas();
    HDC dc = cv->Handle();
    HBRUSH face = CreateSolidBrush(clBtnFace);
    FillRect(dc, &ARect, face);
    DeleteObject(face);
    if (!FColumnObjects) return;
    // The editor covers the current cell.
    if (FEditor && ACol == Col() && ARow == Row()) return;
    SetTextColor(dc, clBlack);
    SetBkColor(dc, clBtnFace);
    eEnableCell e = AllowedCell(ACol, ARow);
    if (e == 2) return;
    bool enabled = e == 0;
    AnsiString text = Cells(ACol, ARow);
    int L = ARect.left, T = ARect.top;
    TComponent* o = ColumnObject(ACol);
    auto* pattern = dynamic_cast<TKaWinControl*>(o);
    TColor field = enabled ? Globals->NormalColor : Globals->DisabledColor;
    if (pattern) {
        int W = pattern->Width(), H = pattern->Height();
        switch (GridPatternKind(pattern)) {
        case KIND_TEXT_EDIT:
        case KIND_INTEGER_EDIT:
        case KIND_DECIMAL_EDIT:
            DrawEditCell(dc, text, field, pattern->Alignment(), enabled, L, T, L + W, T + H);
            return;
        case KIND_EXPRESSION_EDIT: {
            int semi = text.Pos(";");
            AnsiString formula = semi > 0 ? text.SubString(1, semi - 1) : text;
            AnsiString label = semi > 0 ? text.SubString(semi + 1, text.Length() - semi) : AnsiString();
            int pct = label.Pos("%");
            if (!formula.IsEmpty() && pct > 0)
                label = label.SubString(1, pct - 1) + formula + label.SubString(pct + 1, label.Length() - pct);
            int ew = static_cast<TKaExpEdit*>(pattern)->GetEditWidth();
            DrawEditCell(dc, formula, field, almLeft, enabled, L, T, L + ew, T + H);
            TextOut(dc, L + ew + 3, T + 3, label.c_str(), static_cast<int>(label.Length()));
            return;
        }
        case KIND_BUTTON: {
            auto* b = static_cast<TKaButton*>(pattern);
            std::unique_ptr<TBitmap> icon;
            if (b->Images()) {
                int index = b->ImageIndex();
                if (!b->Reference().IsEmpty()) {
                    char* end = nullptr;
                    long v = std::strtol(text.c_str(), &end, 10);
                    index = (end && *end == 0 && !text.IsEmpty()) ? static_cast<int>(v) : 0;
                }
                if (index >= 0 && index < b->Images()->Count()) {
                    icon = std::make_unique<TBitmap>();
                    if (enabled) {
                        b->Images()->GetBitmap(index, icon.get());
                    } else {
                        // The list greys its image; the white around it stays
                        // the transparent colour.
                        icon->SetSize(b->Images()->Width(), b->Images()->Height());
                        b->Images()->Draw(icon->Canvas(), 0, 0, index, false);
                        icon->FreeCanvas();
                    }
                }
            }
            // A plain button shows the text its cell holds (a row's own
            // state, as a kind the button moves on); without one, or on a
            // data button whose cell holds its icon's number, the caption.
            const AnsiString caption = !b->DataButton && !text.IsEmpty() ? text : pattern->Caption();
            DrawButtonCell(dc, 0, caption, icon.get(), enabled,
                           enabled ? Globals->ButtonColor : Globals->ButtonDisabledColor, L, T, L + W, T + H);
            return;
        }
        case KIND_CHECK_BOX:
            DrawCheckCell(dc, text == "1", pattern->Caption(), enabled,
                          enabled ? Globals->CheckColor : Globals->CheckDisabledColor, L + 1, T, L + 1 + W, T + H);
            return;
        case KIND_RADIO_TOGGLE:
            DrawRadioCell(dc, text == "1", pattern->Caption(), enabled,
                          enabled ? Globals->CheckColor : Globals->CheckDisabledColor, L, T, L + W, T + H);
            return;
        case KIND_SELECTION:
            DrawSelectionCell(dc, text, field, enabled, L, T, L + W, T + H);
            return;
        case KIND_COMBO_BOX:
            DrawComboCell(dc, text, field, enabled, L, T, L + W, T + H);
            return;
        default:
            break;
        }
    } else if (auto* il = dynamic_cast<TKaImageList*>(o)) {
        AnsiString saved = il->Reference();
        AnsiString path = saved;
        ComposeCellReference(path, ACol, ARow);
        il->SetReference(path);
        il->GetData();
        int index = il->ImageIndex();
        il->SetReference(saved);
        if ((index & 0xFF) != 0xFF && index >= 0 && index < il->Count()) il->Draw(cv, L + 1, T + 1, index, true);
        return;
    }
    TextOut(dc, L + 1, T + 1, text.c_str(), static_cast<int>(text.Length()));
}
