// Commands of the sheet: the command message, moves between cells and
// lines, focus, insertion, copying, deletion and moving of lines, and the
// object clipboard.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/lists/KaDataSeq.h"
#include "Kalix/lists/KaSheet.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streams.h"

bool TKaSheet::EditorCheck(int& Col)
{
    Col = 0;
    if (TKaWinControl* e = FFocusedEditor) {
        if (e->Status() == msEdited) {
            const unsigned refusals = KaRefusalCount();
            std::weak_ptr<int> alive = e->AliveToken();
            if (!e->SetData(nullptr, sopWrite)) {
                // Refused with a box: the value stays in its cell, selected
                // (once the box has given the focus back), so that the value
                // typed next replaces it, as in a grid's cell.
                if (!alive.expired() && KaRefusalCount() != refusals && e->HandleAllocated())
                    PostMessage(e->Handle(), EM_SETSEL, 0, static_cast<LPARAM>(-1));
                return false;
            }
        }
        Col = std::max(0, e->SheetColumn());
    }
    return true;
}

void TKaSheet::LeaveSheet(WPARAM Command)
{
    switch (Command) {
        case SC_UP: MoveFocusUp(this, FaaUp, SkipOrder()); break;
        case SC_DOWN: MoveFocusDown(this, FaaDown, SkipOrder()); break;
        case SC_LEFT: MoveFocusLeft(this, FaaLeft, SkipOrder()); break;
        case SC_RIGHT: MoveFocusRight(this, FaaRight, SkipOrder()); break;
        default: break;
    }
}

bool TKaSheet::GoUp()
{
    if (!FActiveLine || FActiveLine->Index() == 0) return false;
    int col;
    if (!EditorCheck(col)) return true;
    FocusOnColRow(col, FActiveLine->Index() - 1);
    return true;
}

bool TKaSheet::GoDown()
{
    if (!FActiveLine || FActiveLine->Index() >= GetLineCnt() - 1) return false;
    int col;
    if (!EditorCheck(col)) return true;
    FocusOnColRow(col, FActiveLine->Index() + 1);
    if (FShowExtraLine && FActiveLine && FActiveLine->IsExtraLine() && CanFocus()) SetFocus();
    // The line for a new one has no editor to follow: it is shown itself.
    if (FActiveLine && FActiveLine->IsExtraLine())
        BringIntoView(FActiveLine->Top(), FActiveLine->Top() + FActiveLine->Height());
    return true;
}

bool TKaSheet::GoLeft()
{
    if (!FActiveLine || !FFocusedEditor) return false;
    int col;
    if (!EditorCheck(col)) return true;
    const int k = FActiveLine->IndexOfCellByControl(FFocusedEditor);
    if (k < 0 || k >= GetColCnt()) return false;
    for (int i = k - 1; i >= 0; --i) {
        TGridCell* cell = FActiveLine->Cell(i);
        if (cell && cell->Editor() && cell->Editor()->Enabled()) {
            if (cell->Editor()->CanFocus()) cell->Editor()->SetFocus();
            FFocusedEditor = cell->Editor();
            return true;
        }
    }
    return false;
}

bool TKaSheet::GoRight()
{
    if (!FActiveLine || !FFocusedEditor) return false;
    int col;
    if (!EditorCheck(col)) return true;
    const int k = FActiveLine->IndexOfCellByControl(FFocusedEditor);
    if (k < 0 || k >= GetColCnt()) return false;
    for (int i = k + 1; i < FActiveLine->CellCount(); ++i) {
        TGridCell* cell = FActiveLine->Cell(i);
        if (cell && cell->Editor() && cell->Editor()->Enabled()) {
            if (cell->Editor()->CanFocus()) cell->Editor()->SetFocus();
            FFocusedEditor = cell->Editor();
            return true;
        }
    }
    return false;
}

void TKaSheet::FocusOnColRow(int Col, int Row)
{
    TGridLine* line = GetLine(Row);
    if (!line) return;
    FAutoFocus = false;
    line->SetMode(glmEdit);
    FAutoFocus = true;
    if (Col < 0 || Col >= GetColCnt()) return;
    const int n = line->CellCount();
    for (int i = 0; i < n; ++i) {
        TGridCell* cell = line->Cell((Col + i) % n);
        TKaWinControl* e = cell ? cell->Editor() : nullptr;
        if (e && e->Enabled()) {
            if (!e->Focused() && e->CanFocus()) e->SetFocus();
            SubComponentFocused(e);
            FFocusedEditor = e;
            return;
        }
    }
}

TGridLine* TKaSheet::InsertLine(int Position)
{
    bool can = true;
    if (OnCanInsertLine) OnCanInsertLine(this, Position, can);
    if (!can) return nullptr;
    const bool focused = FInternalFocused;
    TKaDataObject* data = BoundData();
    TKaList* list = BoundList();
    TKaDataClass* cls = ElementClass();
    const int n = static_cast<int>(FLines.size()) - 1;
    const int at = std::clamp(Position, 0, n);
    TKaDataClassObject* element = nullptr;
    if (data && !Reference().IsEmpty() && list && cls) element = new TKaDataClassObject(cls);
    FLines.insert(FLines.begin() + at, std::make_unique<TGridLine>(this, glmView));
    reindex_lines(at);
    TGridLine* line = FLines[static_cast<size_t>(at)].get();
    if (element) {
        list->Insert(element, static_cast<unsigned short>(at));
        if (OnLineInserted) OnLineInserted(this, element, nullptr, at);
    }
    Paint();
    SetEnabled(GetLineCnt() > 0);
    if (focused) FocusOnColRow(0, at);
    return line;
}

TGridLine* TKaSheet::AddLine() { return InsertLine(static_cast<int>(FLines.size()) - 1); }

bool TKaSheet::AddCopyOfDataLine(int Source) { return InsertCopyOfDataLine(static_cast<int>(FLines.size()) - 1, Source); }

bool TKaSheet::internalInsertCopyOfDataLine(int Position, int Source, bool WithEvent)
{
    bool can = true;
    if (OnCanInsertLine) OnCanInsertLine(this, Position, can);
    if (!can) return false;
    TKaList* list = BoundList();
    if (!list || Source < 0 || Source >= list->GetSize()) return false;
    auto* source = dynamic_cast<TKaDataClassObject*>(list->GetItem(static_cast<unsigned short>(Source)));
    if (!source) return false;
    InsertCopy(list, Position, source, WithEvent);
    return true;
}

int TKaSheet::InsertCopy(TKaList* List, int Position, TKaDataClassObject* Source, bool WithEvent)
{
    auto* copy = new TKaDataClassObject(Source);
    const int n = List->GetSize();
    const int at = std::clamp(Position, 0, n);
    List->Insert(copy, static_cast<unsigned short>(at));
    FLines.insert(FLines.begin() + at, std::make_unique<TGridLine>(this, glmView));
    reindex_lines(at);
    if (WithEvent && OnLineInserted) OnLineInserted(this, copy, Source, at);
    Paint();
    return at;
}

void TKaSheet::NotifyListEdited()
{
    // A line copied, pasted or removed is an edit of the document: it counts
    // as changed and computes what follows (also where the owner does not
    // say so itself).
    if (Globals && Globals->OnControlDataChanged) Globals->OnControlDataChanged(this);
}

void TKaSheet::DeleteLine(int Index)
{
    if (Index < 0 || Index >= GetLineCnt()) return;
    TGridLine* line = FLines[static_cast<size_t>(Index)].get();
    if (line->IsExtraLine() || Index >= static_cast<int>(FLines.size()) - 1) return;
    bool can = true;
    if (OnCanDeleteLine) OnCanDeleteLine(this, Index, can);
    if (!can) return;
    const int dataLines = static_cast<int>(FLines.size()) - 1;
    int next = -1;
    if (FInternalFocused) next = Index == dataLines - 1 ? (dataLines > 1 ? Index - 1 : -1) : Index;
    const int col = FFocusedEditor ? FFocusedEditor->SheetColumn() : -1;
    FModeChangeRepaint = false;
    if (line->Mode() == glmEdit) line->SetMode(glmView, true);
    FModeChangeRepaint = true;
    if (FActiveLine == line) FActiveLine = nullptr;
    std::unique_ptr<TGridLine> gone = std::move(FLines[static_cast<size_t>(Index)]);
    FLines.erase(FLines.begin() + Index);
    reindex_lines(Index);
    gone.reset();
    FPrevEditLine = nullptr;
    FFocusedEditor = nullptr;
    TKaBasic* removed = nullptr;
    if (TKaList* list = BoundList(); list && Index < list->GetSize())
        removed = list->Extract(static_cast<unsigned short>(Index));
    FModeChangeRepaint = false;
    if (next != -1)
        if (TGridLine* l = GetLine(next)) {
            l->SetMode(glmEdit);
            if (next == GetLineCnt() - 1 && CanFocus()) SetFocus();
        }
    FModeChangeRepaint = true;
    if (OnLineDeleted) OnLineDeleted(this, Index, dynamic_cast<TKaDataObject*>(removed));
    delete removed;
    {
        std::weak_ptr<int> alive = AliveToken();
        NotifyListEdited();
        if (alive.expired()) return;
    }
    SetEnabled(GetLineCnt() > 0);
    if (FCurrentLine > GetLineCnt() - 1) FCurrentLine = GetLineCnt() - 1;
    Paint();
    if (FActiveLine && !FActiveLine->IsExtraLine()) {
        TGridCell* cell = col >= 0 ? FActiveLine->Cell(col) : nullptr;
        if (cell && cell->Editor() && cell->Editor()->CanFocus()) {
            cell->Editor()->SetFocus();
            FFocusedEditor = cell->Editor();
            return;
        }
        for (int i = 0; i < FActiveLine->CellCount(); ++i) {
            TKaWinControl* e = FActiveLine->Cell(i)->Editor();
            if (e && e->CanFocus()) {
                e->SetFocus();
                FFocusedEditor = e;
                return;
            }
        }
    }
    if (GetLineCnt() == 0) {
        if (Surrogate && Surrogate->CanFocus()) Surrogate->SetFocus();
    } else if (CanFocus()) {
        SetFocus();
    }
}

namespace {

// Whether an item of two elements of one class holds the same: scalars and
// texts by value, lists when both are empty; anything else counts as
// different (the line is asked about).
bool SameEntry(TKaDataObject* a, TKaDataObject* b, const DataItem& item)
{
    const char* n = item.name;
    if (item.count > 0) return false;
    switch (item.type) {
        case DT_BOOL: return a->GetBool(n) == b->GetBool(n);
        case DT_BYTE: return a->GetByte(n) == b->GetByte(n);
        case DT_WORD: return a->GetWord(n) == b->GetWord(n);
        case DT_DWORD: return a->GetDword(n) == b->GetDword(n);
        case DT_QWORD: return a->GetQword(n) == b->GetQword(n);
        case DT_INT8: return a->GetInt8(n) == b->GetInt8(n);
        case DT_INT16: return a->GetInt16(n) == b->GetInt16(n);
        case DT_INT32: return a->GetInt32(n) == b->GetInt32(n);
        case DT_INT64: return a->GetInt64(n) == b->GetInt64(n);
        case DT_DOUBLE: {
            const double x = a->GetDouble(n), y = b->GetDouble(n);
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        case DT_STRING: return a->GetString(n) == b->GetString(n);
        case DT_EXPRESSION: return TKaString(a->GetExpression(n)) == TKaString(b->GetExpression(n));
        case DT_BOOK_CODE: return a->GetBookCode(n) == b->GetBookCode(n);
        case DT_LIST: {
            TKaList* x = a->GetList(n);
            TKaList* y = b->GetList(n);
            return (!x || x->GetSize() == 0) && (!y || y->GetSize() == 0);
        }
        default: return false;
    }
}

}  // namespace

bool TKaSheet::LineHoldsEntries(int Index) const
{
    TKaList* list = BoundList();
    TKaDataClass* cls = ElementClass();
    if (!list || !cls || Index < 0 || Index >= list->GetSize()) return false;
    auto* element = dynamic_cast<TKaDataClassObject*>(list->GetItem(static_cast<unsigned short>(Index)));
    if (!element) return false;
    // The element against a new one of its class, as each is stored; what
    // the owner gives every new line or computes (NotEntries) left out.
    TKaDataClassObject blank(cls);
    if (!NotEntries.empty()) {
        for (unsigned long i = 0; i < cls->GetCount(); ++i) {
            const DataItem* item = cls->GetItem(i);
            if (!item || !item->name || !item->stored) continue;
            if (std::find(NotEntries.begin(), NotEntries.end(), AnsiString(item->name)) != NotEntries.end()) continue;
            if (!SameEntry(element, &blank, *item)) return true;
        }
        return false;
    }
    TMemoryStream held, fresh;
    element->Write(&held);
    blank.Write(&fresh);
    return held.Size() != fresh.Size() ||
           std::memcmp(held.Memory(), fresh.Memory(), static_cast<size_t>(held.Size())) != 0;
}

AnsiString TKaSheet::DeletionQuestion(int Index) const
{
    TKaDataObject* element = GetRowDataObject(static_cast<unsigned short>(Index));
    // The line's name: the text of the naming column, or of the first
    // column of a text item that is not empty.
    AnsiString name;
    for (int c = 0; element && c < GetColCnt() && name.Trim().IsEmpty(); ++c) {
        if (NameColumn >= 0 && c != NameColumn) continue;
        TGridColumn* column = FColumns->GetItem(c);
        const AnsiString ref = column ? column->Reference() : AnsiString();
        if (ref.IsEmpty() || element->TestData(ref.c_str()) != DT_STRING) continue;
        name = element->GetString(ref.c_str()).c_str();
    }
    AnsiString question = FCutting ? ListLineCutQuestion(AnsiString(Index + 1) + ".", LineName, name)
                                   : ListLineRemovalQuestion(AnsiString(Index + 1) + ".", LineName, name);
    if (OnRemovalQuestion) OnRemovalQuestion(const_cast<TKaSheet*>(this), Index, question);
    return question;
}

bool TKaSheet::ConfirmLineDeletion(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(FLines.size()) - 1) return false;
    bool can = true;
    if (OnCanDeleteLine) OnCanDeleteLine(this, Index, can);
    if (!can) return false;
    // What the valuer entered goes only when the valuer says so; an empty
    // line goes without a word.
    if (!LineHoldsEntries(Index)) return true;
    std::weak_ptr<int> alive = AliveToken();
    const bool yes = KaMessageBox(TKaString(DeletionQuestion(Index).c_str()), "Potvrzení",
                                  KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes;
    // The box lets messages through: the sheet or its list may have gone.
    return yes && !alive.expired() && Index < static_cast<int>(FLines.size()) - 1;
}

void TKaSheet::DeleteLineAsked(int Index)
{
    if (!ConfirmLineDeletion(Index)) return;
    TSheetCanDeleteEvent ask;
    std::swap(ask, OnCanDeleteLine);  // already asked
    DeleteLine(Index);
    std::swap(ask, OnCanDeleteLine);
}

bool TKaSheet::MoveUp()
{
    if (!FActiveLine) return false;
    const int cur = FActiveLine->Index();
    if (OnMoveLineUp) {
        OnMoveLineUp(this, cur);
        return true;
    }
    if (cur == 0) return false;
    int col;
    if (!EditorCheck(col)) return true;
    TKaList* list = BoundList();
    if (!list || cur >= list->GetSize()) return false;
    TKaBasic* element = list->Extract(static_cast<unsigned short>(cur));
    list->Insert(element, static_cast<unsigned short>(cur - 1));
    std::swap(FLines[static_cast<size_t>(cur)], FLines[static_cast<size_t>(cur - 1)]);
    reindex_lines(cur - 1);
    RepaintLine(cur - 1);
    RepaintLine(cur);
    // The moved element stays in edit mode: its line is switched again so
    // that the editors take the new paths.
    FocusOnColRow(col, cur);
    FocusOnColRow(col, cur - 1);
    return true;
}

bool TKaSheet::MoveDown()
{
    if (!FActiveLine) return false;
    const int cur = FActiveLine->Index();
    if (OnMoveLineDown) {
        OnMoveLineDown(this, cur);
        return true;
    }
    const int n = static_cast<int>(FLines.size()) - 1;
    if (cur >= n - 1) return false;
    int col;
    if (!EditorCheck(col)) return true;
    TKaList* list = BoundList();
    if (!list || cur + 1 >= list->GetSize()) return false;
    TKaBasic* element = list->Extract(static_cast<unsigned short>(cur));
    list->Insert(element, static_cast<unsigned short>(cur + 1));
    std::swap(FLines[static_cast<size_t>(cur)], FLines[static_cast<size_t>(cur + 1)]);
    reindex_lines(cur);
    RepaintLine(cur);
    RepaintLine(cur + 1);
    FocusOnColRow(col, cur);
    FocusOnColRow(col, cur + 1);
    return true;
}

bool TKaSheet::CopyLine()
{
    if (!FActiveLine || FActiveLine->Index() >= static_cast<int>(FLines.size()) - 1) return false;
    TKaList* list = BoundList();
    const int idx = FActiveLine->Index();
    if (!list || idx >= list->GetSize()) return false;
    TMemoryStream stream;
    list->GetItem(static_cast<unsigned short>(idx))->Write(&stream);
    Clipboard()->SetBuffer(ObjectClipboardFormat(), stream.Memory(), static_cast<int>(stream.Size()));
    RememberCopiedLine(std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())),
                       LineName);
    return true;
}

bool TKaSheet::CutLine()
{
    // A cut is a copy followed by a deletion of the line, so no line and no
    // editor keeps a path that now names the next element.
    if (!FActiveLine || FActiveLine->IsExtraLine() || FActiveLine->Index() >= static_cast<int>(FLines.size()) - 1)
        return false;
    const int idx = FActiveLine->Index();
    // A cut removes the line: asked as its deletion is, before anything
    // reaches the clipboard.
    std::weak_ptr<int> alive = AliveToken();
    FCutting = true;
    const bool confirmed = ConfirmLineDeletion(idx);
    if (alive.expired()) return false;
    FCutting = false;
    if (!confirmed || !FActiveLine || FActiveLine->Index() != idx) return false;
    if (!CopyLine()) return false;
    const int before = static_cast<int>(FLines.size());
    TSheetCanDeleteEvent ask;
    std::swap(ask, OnCanDeleteLine);  // already asked
    DeleteLine(idx);
    std::swap(ask, OnCanDeleteLine);
    return static_cast<int>(FLines.size()) < before;
}

bool TKaSheet::ReadClipboardElement(const std::string& Bytes, TKaDataClassObject& Target)
{
    TKaDataClass* cls = ElementClass();
    if (!cls || Bytes.empty()) return false;
    TMemoryStream stream;
    stream.Write(Bytes.data(), static_cast<int>(Bytes.size()));
    stream.SetPosition(0);
    try {
        Target.Read(&stream);
    } catch (...) {
        return false;
    }
    // The whole block must be one element of the list's class.
    return Target.GetDataClass() == cls && stream.Position() == stream.Size();
}

bool TKaSheet::PasteLine()
{
    if (!Clipboard()->HasFormat(ObjectClipboardFormat())) {
        // An object of a list of another kind (a data sequence's) is told.
        if (Clipboard()->HasFormat(DataSeqClipboardFormat()) && BoundList())
            TellPasteRefused(Clipboard()->GetBuffer(DataSeqClipboardFormat()), LineName);
        return false;
    }
    const std::string bytes = Clipboard()->GetBuffer(ObjectClipboardFormat());
    // Checked before anything changes: a foreign or damaged block is refused,
    // saying what the clipboard holds.
    TKaDataClassObject pasted;
    if (!ReadClipboardElement(bytes, pasted)) {
        if (BoundList()) TellPasteRefused(bytes, LineName);
        return false;
    }
    const int p = FActiveLine ? FActiveLine->Index() : 0;
    int col;
    if (!EditorCheck(col)) return true;
    bool can = true;
    if (OnCanInsertLine) OnCanInsertLine(this, p, can);
    TKaList* list = BoundList();
    if (!can || !list || !BoundData() || Reference().IsEmpty()) return false;
    // The pasted element goes in as a copy of what was cut or copied, whole
    // (nested lists, files and objects included), and the owner hears of it
    // as of a copied line: what a copy takes anew (a number, an identity) it
    // takes here too.
    const int i = InsertCopy(list, p, &pasted, true);
    std::weak_ptr<int> alive = AliveToken();
    NotifyListEdited();
    if (alive.expired()) return true;
    SetEnabled(GetLineCnt() > 0);
    RepaintLine(i);
    RepaintLine(i + 1);
    FocusOnColRow(col, i);
    if (GetLine(i + 1)) FocusOnColRow(col, i + 1);
    return true;
}

// ---------------------------------------------------------------------------
// Messages

void TKaSheet::SheetCommand(WPARAM Command, LPARAM Param)
{
    switch (Command) {
        case SC_UP:
            if (!GoUp()) LeaveSheet(Command);
            break;
        case SC_DOWN:
            if (!GoDown()) LeaveSheet(Command);
            break;
        case SC_LEFT:
            if (!GoLeft()) LeaveSheet(Command);
            break;
        case SC_RIGHT:
            if (!GoRight()) LeaveSheet(Command);
            break;
        case SC_TAB:
        case SC_BACKTAB:
            // Tab goes cell by cell along the line; past its last (first)
            // cell on to the next (previous) control of the window's tab
            // order (or the sheet's manual target), as from any field, never
            // into the sheet's own window.
            if (Command == SC_TAB ? GoRight() : GoLeft()) break;
            if (!TabWalk(Command == SC_TAB)) LeaveSheet(Command == SC_TAB ? SC_RIGHT : SC_LEFT);
            break;
        case 5: {
            const int row = LOWORD(Param), col = HIWORD(Param);
            if (FInternalFocused && row < GetLineCnt()) FocusOnColRow(col, row);
            break;
        }
        case SC_INSERT_COPY:
            if (FActiveLine) {
                const int a = FActiveLine->Index();
                if (internalInsertCopyOfDataLine(a + 1, a, true) && FFocusedEditor)
                    FocusOnColRow(FFocusedEditor->SheetColumn(), a + 1);
            }
            break;
        case SC_DELETE:
            if (FActiveLine) DeleteLineAsked(FActiveLine->Index());
            break;
        case SC_LEAVE_EDITING:
            if (FActiveLine) {
                FActiveLine->SetMode(glmView);
                FInternalFocused = false;
                FActiveLine = nullptr;
                FFocusedEditor = nullptr;
            }
            break;
        case SC_MOVE_UP: MoveUp(); break;
        case SC_MOVE_DOWN: MoveDown(); break;
        case SC_COPY_OBJECT: CopyLine(); break;
        case SC_CUT_OBJECT: CutLine(); break;
        case SC_PASTE_OBJECT: PasteLine(); break;
        default: break;  // home, end, page up and down do nothing
    }
}

void TKaSheet::HandleSetFocus()
{
    // The sheet itself (its insertion line) takes the program's edit
    // commands: "Vložit" pastes a line there.
    if (Globals) CallHook(Globals->OnControlActive);
    if (!FInternalFocused) {
        const int entering = TabWalkEntering();
        const int data = GetLineCnt() - (FShowExtraLine ? 1 : 0);
        FInternalFocused = true;
        if (entering != 0 && data > 0) {
            // Come by Tab (Shift+Tab), the focus goes on into the first
            // (last) cell of the first (last) line, in reading order, so
            // that it shows and what is typed goes into a cell.
            EnterByTab(entering > 0);
            return;
        }
        if (GetLineCnt() > 0) {
            int idx = FCurrentLine;
            if (idx < 0 || idx >= GetLineCnt()) idx = GetLineCnt() - 1;
            if (TGridLine* l = GetLine(idx)) l->SetMode(glmEdit);
        }
    }
}

void TKaSheet::EnterByTab(bool Forward)
{
    const int data = GetLineCnt() - (FShowExtraLine ? 1 : 0);
    const int row = Forward ? 0 : data - 1;
    TGridLine* line = GetLine(row);
    if (!line) return;
    FAutoFocus = false;
    line->SetMode(glmEdit);
    FAutoFocus = true;
    const int n = line->CellCount();
    for (int k = 0; k < n; ++k) {
        TGridCell* cell = line->Cell(Forward ? k : n - 1 - k);
        TKaWinControl* e = cell ? cell->Editor() : nullptr;
        if (e && e->Enabled() && e->CanFocus()) {
            e->SetFocus();
            SubComponentFocused(e);
            FFocusedEditor = e;
            return;
        }
    }
}

void TKaSheet::HandleKillFocus(HWND To)
{
    auto* link = To ? reinterpret_cast<TKaSheetLink*>(SendMessage(To, WM_GET_SHEET_PTR, 0, 0)) : nullptr;
    TCustomForm* form = GetParentForm(this);
    const bool ownWindow = To && HandleAllocated() && To == Handle();
    // No window at all (another program) is outside the form too.
    const bool outside = form && (!To || (form->HandleAllocated() && To != form->Handle() && !IsChild(form->Handle(), To)));
    if (ownWindow || link == static_cast<TKaSheetLink*>(this) || outside) {
        FInternalFocused = true;
        return;
    }
    FPrevEditLine = nullptr;
    FInternalFocused = false;
    if (FActiveLine) FActiveLine->SetMode(glmView);
    FActiveLine = nullptr;
    FFocusedEditor = nullptr;
    // The program's edit commands no longer reach the sheet.
    if (Globals) CallHook(Globals->OnControlInactive);
}

void TKaSheet::HandleLButtonDown(TMessage& Message)
{
    HWND before = GetFocus();
    if (CanFocus()) SetFocus();
    TKaWinControl::WndProc(Message);
    HWND now = GetFocus();
    if (before && now == before && (!HandleAllocated() || before != Handle())) {
        SendMessage(Handle(), WM_LBUTTONUP, Message.WParam, Message.LParam);
        return;
    }
    if (!FInternalFocused) {
        SendMessage(Handle(), WM_LBUTTONUP, Message.WParam, Message.LParam);
        return;
    }
    const int x = static_cast<short>(LOWORD(Message.LParam));
    const int y = static_cast<short>(HIWORD(Message.LParam));
    int col, row;
    xyToColRow(x, y, col, row);
    if (col < 0) return;
    if (row >= 0 && row == GetLineCnt() - 1 && FShowExtraLine) {
        AddLine();
    } else if (row >= 0 && row < GetLineCnt()) {
        PostMessage(Handle(), WM_SHEET_COMMAND, 5, MAKELPARAM(row, col));
        Application->ProcessMessages();
        if (FActiveLine)
            if (TGridCell* cell = FActiveLine->Cell(col); cell && cell->Editor() && cell->Editor()->Enabled())
                PostMessage(cell->Editor()->Handle(), BM_CLICK, 0, 0);
    }
}

bool TKaSheet::HandleKeyDown(Word Key)
{
    if (!FActiveLine) return false;
    const bool ctrl = GetKeyState(VK_CONTROL) & KEY_DOWN_MASK;
    if (Key == VK_INSERT) {
        if (FActiveLine->IsExtraLine()) AddLine();
        else PostMessage(Handle(), WM_SHEET_COMMAND, SC_INSERT_COPY, 0);
    } else if (Key == VK_RETURN && !ctrl && FActiveLine->IsExtraLine()) {
        AddLine();
    }
    return false;
}

void TKaSheet::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_SHEET_COMMAND:
            SheetCommand(Message.WParam, Message.LParam);
            return;
        case WM_GET_SHEET_PTR:
            Message.Result = reinterpret_cast<LRESULT>(static_cast<TKaSheetLink*>(this));
            return;
        case WM_SETFOCUS:
            HandleSetFocus();
            // The line the focus rests on shows it (and stops showing it).
            Invalidate();
            break;
        case WM_KILLFOCUS:
            HandleKillFocus(reinterpret_cast<HWND>(Message.WParam));
            Invalidate();
            break;
        case WM_LBUTTONDOWN:
            HandleLButtonDown(Message);
            return;
        case WM_KEYDOWN:
            if (HandleKeyDown(static_cast<Word>(Message.WParam))) return;
            break;
        case WM_PASTE:
            // "Úpravy → Vložit" (Ctrl+V) on the sheet itself, its insertion
            // line active: the clipboard's line goes in there, so an empty
            // list takes a paste too.
            if (Clipboard()->HasFormat(ObjectClipboardFormat())) PostMessage(Handle(), WM_SHEET_COMMAND, SC_PASTE_OBJECT, 0);
            return;
        case WM_CONTEXTMENU:
            if (!PopupMenu()) {
                ShowInsertionLineMenu(Message);
                Message.Result = 1;
                return;
            }
            break;
        default:
            break;
    }
    TKaWinControl::WndProc(Message);
}

void TKaSheet::ShowInsertionLineMenu(const TMessage& Message)
{
    // The sheet's own menu, where no editor offers one (the insertion line,
    // an empty list): "Vložit objekt" puts the clipboard's line in at the
    // end.
    TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    if (p.x == -1 && p.y == -1) p = ClientToScreen(TPoint(0, 0));
    std::weak_ptr<int> alive = AliveToken();
    auto menu = std::make_unique<TPopupMenu>(this);
    auto* paste = new TMenuItem(menu.get());
    paste->Caption = "Vložit objekt";
    paste->Enabled = Clipboard()->HasFormat(ObjectClipboardFormat()) && BoundList();
    paste->OnClick = [this](TObject*) {
        const int extra = GetLineCnt() - 1;
        if (FShowExtraLine && extra >= 0 && (!FActiveLine || !FActiveLine->IsExtraLine()))
            if (TGridLine* line = GetLine(extra)) line->SetMode(glmEdit);
        if (HandleAllocated()) PostMessage(Handle(), WM_SHEET_COMMAND, SC_PASTE_OBJECT, 0);
    };
    menu->Items()->Add(paste);
    menu->Popup(p.x, p.y);
    if (alive.expired()) (void)menu.release();
}

// The sheet's own key slots while it has the focus itself.
bool TKaSheet::OnVK_LEFT() { return PostMessage(Handle(), WM_SHEET_COMMAND, SC_LEFT, 0), false; }
bool TKaSheet::OnVK_RIGHT() { return PostMessage(Handle(), WM_SHEET_COMMAND, SC_RIGHT, 0), false; }
bool TKaSheet::OnVK_UP() { return PostMessage(Handle(), WM_SHEET_COMMAND, SC_UP, 0), false; }
bool TKaSheet::OnVK_DOWN() { return PostMessage(Handle(), WM_SHEET_COMMAND, SC_DOWN, 0), false; }
bool TKaSheet::OnPageUp() { return PostMessage(Handle(), WM_SHEET_COMMAND, SC_PAGE, 0), false; }
bool TKaSheet::OnPageDown() { return PostMessage(Handle(), WM_SHEET_COMMAND, 11, 0), false; }
bool TKaSheet::OnHome() { return PostMessage(Handle(), WM_SHEET_COMMAND, SC_HOME, 0), false; }
bool TKaSheet::OnEnd() { return PostMessage(Handle(), WM_SHEET_COMMAND, SC_END, 0), false; }
bool TKaSheet::OnVK_INSERT() { return false; }
bool TKaSheet::OnCtrlDelete() { return PostMessage(Handle(), WM_SHEET_COMMAND, SC_DELETE, 0), false; }
