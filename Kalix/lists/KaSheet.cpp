/*
 * Shows a list of a data object as a grid whose cells are painted, while one real edit control per
 * column is lent to the line being edited. A TGridColumn owns its editor and builds it by data
 * type and column type; TGridLine::SetMode lends the editors, binds them to the line's element and
 * takes them back. Cells read their values through a path containing the line's index, so lines
 * and list must stay in step, with one extra line after the elements. FActiveLine, FFocusedEditor
 * and FPrevEditLine are plain pointers and must be cleared before the lines or editors they name
 * go.
 */
#include "Kalix/lists/KaSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaMultiLineEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/Streams.h"

namespace {

// The last fallback of ChoiceText and BookCodeText, when neither the table nor StaticText gives a
// text.
const char* const NOT_GIVEN = "Neuvedeno";

// A text of blanks alone has no first character to find and is answered as empty before substr
// runs. Callers use this mostly to test whether a reference is blank.
AnsiString Trimmed(const AnsiString& s)
{
    std::string t = s.c_str();
    const auto b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return AnsiString();
    const auto e = t.find_last_not_of(" \t\r\n");
    return AnsiString(t.substr(b, e - b + 1).c_str());
}

bool IsIntType(unsigned char t)
{
    return t == DT_BYTE || t == DT_WORD || t == DT_DWORD || t == DT_INT8 || t == DT_INT16 || t == DT_INT32;
}

// The result is 64 bits wide so that a DWORD up to 4294967295 and the negative values of the
// signed types fit the same variable.
long long ReadIntItem(TKaDataObject* d, const char* path, unsigned char t)
{
    switch (t) {
        case DT_BYTE: return d->GetByte(path);
        case DT_WORD: return d->GetWord(path);
        case DT_DWORD: return d->GetDword(path);
        case DT_INT8: return d->GetInt8(path);
        case DT_INT16: return d->GetInt16(path);
        case DT_INT32: return d->GetInt32(path);
        default: return 0;
    }
}

// The value that stands for "no value" in each type: the highest of the unsigned types, the lowest
// of the signed ones. The default lies outside all of them, so it matches no item.
long long NoValueOf(unsigned char t)
{
    switch (t) {
        case DT_BYTE: return 255;
        case DT_WORD: return 65535;
        case DT_DWORD: return 4294967295LL;
        case DT_INT8: return -128;
        case DT_INT16: return -32768;
        case DT_INT32: return -2147483647LL - 1;
        default: return 0x7FFFFFFFFFFFFFFFLL;
    }
}

// A column limit cut to an integer; limits beyond the range of an int take
// its end instead of an undefined conversion.
int CutToInt(double v)
{
    // A NaN fails both comparisons below and would reach the cast, so it is caught first. 3e9
    // gives 2147483647, and 2.9 gives 2.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

eAlignment EditAlignment(TAlignment a)
{
    return a == taRightJustify ? almRight : a == taCenter ? almCenter : almLeft;
}


}  // namespace

// Sizes are given for 96 pixels per inch and scaled with integer division: at 120 a control is
// 2400 / 96 = 25 high and a button 2640 / 96 = 27.
int SheetControlHeight(int PixelsPerInch) { return PixelsPerInch * 20 / 96; }
int SheetButtonHeight(int PixelsPerInch) { return PixelsPerInch * 22 / 96; }
int SheetPixelsPerInch() { return Screen ? Screen->PixelsPerInch() : 96; }

// ---------------------------------------------------------------------------
// TGridColumns

TGridColumns::TGridColumns(TKaSheet* Sheet) : FSheet(Sheet) {}

// Clear makes the cells let go of the columns first. In the sheet's own destructor the lines are
// already gone, so ReleaseCells has nothing left to release.
TGridColumns::~TGridColumns() { Clear(); }

void TGridColumns::Clear()
{
    // The sheet's cells refer to the columns: they go first, after the
    // edited line gave its editors back. Editors are freed by their columns.
    if (FSheet && !FItems.empty()) FSheet->ReleaseCells();
    // The columns leave the collection before they are freed: freeing an
    // editor notifies the sheet, which then must not meet a half-freed list.
    std::vector<std::unique_ptr<TGridColumn>> gone;
    gone.swap(FItems);
    gone.clear();
}

TGridColumn* TGridColumns::Add()
{
    FItems.push_back(std::unique_ptr<TGridColumn>());
    FItems.back().reset(new TGridColumn(this));
    // Set after the column has joined the collection, because SetWidth looks up its index there to
    // place it to the right of the column before.
    FItems.back()->SetWidth(50);
    if (FSheet) {
        // Each line needs a cell for the new column before anything is painted.
        FSheet->SyncCells();
        FSheet->Paint();
    }
    return FItems.back().get();
}

TGridColumn* TGridColumns::GetItem(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<size_t>(index)].get();
}

void TGridColumns::SetItem(int index, const TGridColumn* Column)
{
    if (TGridColumn* c = GetItem(index)) c->Assign(Column);
}

// Replaces the columns by copies of Source's. AssignTo copies settings and no editors, so the new
// columns get their own from TypeColumns at a later paint.
void TGridColumns::Assign(const TGridColumns* Source)
{
    if (!Source || Source == this) return;
    Clear();
    // A collection that belongs to a sheet stays with it: its lines, cells
    // and editors are that sheet's.
    if (!FSheet) FSheet = Source->FSheet;
    for (const auto& c : Source->FItems) {
        FItems.push_back(std::unique_ptr<TGridColumn>(new TGridColumn(this)));
        FItems.back()->Assign(c.get());
    }
    // AssignTo writes the widths directly and places nothing, so the left edges are computed here
    // in one pass.
    RecomputeLefts(0);
    if (FSheet) FSheet->SyncCells();
}

int TGridColumns::IndexOf(const TGridColumn* Column) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].get() == Column) return i;
    return -1;
}

// Each column starts where the one before it ends: widths 50, 80 and 40 give lefts 0, 50 and 130.
// The columns before index must be placed correctly already, as the sum builds on them.
void TGridColumns::RecomputeLefts(int index)
{
    BeginUpdate();
    for (int i = std::max(0, index); i < Count(); ++i) {
        TGridColumn* prev = i > 0 ? GetItem(i - 1) : nullptr;
        GetItem(i)->FLeft = prev ? prev->FLeft + prev->FWidth : 0;
    }
    EndUpdate();
}

// ---------------------------------------------------------------------------
// TGridColumn

TGridColumn::TGridColumn(TGridColumns* Collection) : FCollection(Collection) {}

// Takes the editor back from the sheet by hand: cells and FFocusedEditor forget it, and the
// sheet's free notification is removed, so the delete does not call back into a sheet that is
// dropping this column.
TGridColumn::~TGridColumn()
{
    if (FEditControl) {
        TKaWinControl* e = FEditControl;
        FEditControl = nullptr;
        if (TKaSheet* s = Sheet()) {
            for (auto& line : s->FLines)
                for (auto& cell : line->FCells)
                    if (cell->FEditor == e) cell->FEditor = nullptr;
            if (s->FFocusedEditor == e) s->FFocusedEditor = nullptr;
            e->RemoveFreeNotification(s);
        }
        delete e;
    }
}

int TGridColumn::Index() const { return FCollection ? FCollection->IndexOf(this) : -1; }

TKaSheet* TGridColumn::Sheet() const { return FCollection ? FCollection->Sheet() : nullptr; }

void TGridColumn::RepaintSheet()
{
    if (TKaSheet* s = Sheet()) s->Invalidate();
}

void TGridColumn::SetCaption(const AnsiString& v)
{
    FCaption = v;
    RepaintSheet();
}

void TGridColumn::SetCaptionAlignment(TAlignment v)
{
    FCaptionAlignment = v;
    RepaintSheet();
}

void TGridColumn::SetContentAlignment(TAlignment v)
{
    FContentAlignment = v;
    RepaintSheet();
}

void TGridColumn::SetReference(const AnsiString& v)
{
    FReference = v;
    TKaSheet* s = Sheet();
    if (s && !s->IsLoading()) DetermineDataType();
    // A column added after the editors were built is typed at a paint that
    // may come before its Reference is set: without an editor it tries again
    // at the next paint (an existing editor is not rebuilt).
    if (!FEditControl) FTyped = false;
    RepaintSheet();
}

// The column's own left edge stays, and the columns to its right move. A column outside a
// collection just stores the width.
void TGridColumn::SetWidth(int w)
{
    FWidth = w;
    if (FCollection) {
        const int i = Index();
        if (i >= 0) FCollection->RecomputeLefts(i);
    }
    RepaintSheet();
}

void TGridColumn::SetVisible(bool v)
{
    if (FVisible == v) return;
    FVisible = v;
    TKaSheet* s = Sheet();
    // Showing a column needs no more than the flag, since the next line that enters edit mode
    // lends its editor. The rest deals with hiding a column whose editor may be in use.
    if (v || !s || s->IsLoading() || !FEditControl) return;
    // A pending value of the editor is stored before its column goes: only
    // a value typed into the editor while the active line lends it. An
    // editor that is not lent holds no pending value, and its path may be a
    // stale one (writing its text back would round or move a value).
    bool lent = false;
    if (TGridLine* active = s->ActiveLine())
        for (auto& cell : active->FCells) lent = lent || cell->FEditor == FEditControl;
    if (lent && s->CurrentLineIndex() != -1 && FEditControl->Status() == msEdited)
        FEditControl->SetData(nullptr, sopWrite);
    // Then the editor is given back: an edited line lends and takes back the
    // editors of visible columns only, so one left with a hidden column would
    // stay on the screen over the sheet.
    for (auto& line : s->FLines)
        for (auto& cell : line->FCells)
            if (cell->FEditor == FEditControl) {
                s->ShowEditor(FEditControl, false);
                cell->FEditor = nullptr;
            }
    if (s->FFocusedEditor == FEditControl) s->FFocusedEditor = nullptr;
}

// An existing editor gets the new limit at once, an integer editor as a cut value; without an
// editor the limit waits in the field for CreateEditControl.
void TGridColumn::SetMinValue(double v)
{
    FMinValue = v;
    if (auto* d = dynamic_cast<TKaDoubleEdit*>(FEditControl)) d->SetMinValue(v);
    else if (auto* i = dynamic_cast<TKaIntEdit*>(FEditControl)) i->SetMinValue(CutToInt(v));
}

void TGridColumn::SetMaxValue(double v)
{
    FMaxValue = v;
    if (auto* d = dynamic_cast<TKaDoubleEdit*>(FEditControl)) d->SetMaxValue(v);
    else if (auto* i = dynamic_cast<TKaIntEdit*>(FEditControl)) i->SetMaxValue(CutToInt(v));
}

void TGridColumn::Assign(const TGridColumn* Source)
{
    if (Source) Source->AssignTo(this);
}

// Writes the fields directly instead of going through the setters, which would retype and repaint
// for each value. The caller has to place the columns afterwards.
void TGridColumn::AssignTo(TGridColumn* Dest) const
{
    if (!Dest || Dest == this) return;
    Dest->FCaption = FCaption;
    Dest->FReference = FReference;
    Dest->FCaptionAlignment = FCaptionAlignment;
    Dest->FContentAlignment = FContentAlignment;
    Dest->FColumnType = FColumnType;
    Dest->FWidth = FWidth;
    Dest->StaticText = StaticText;
    Dest->Name = Name;
    Dest->ImageIndex = ImageIndex;
    Dest->FVisible = FVisible;
    Dest->UseNrSeparator = UseNrSeparator;
    Dest->IntFixedDigits = IntFixedDigits;
    Dest->DblDecimalPlaces = DblDecimalPlaces;
    Dest->DblDecimalPlacesFixed = DblDecimalPlacesFixed;
    Dest->FMaxValue = FMaxValue;
    Dest->FMinValue = FMinValue;
}

// The type comes from the class of the list's elements and not from an element, so it is known for
// an empty list too. 0 means that no data item was found; then a button column alone can get an
// editor.
void TGridColumn::DetermineDataType()
{
    FDataType = 0;
    TKaSheet* s = Sheet();
    if (!s || Trimmed(FReference).IsEmpty() || s->Reference().IsEmpty()) return;
    TKaDataClass* cls = s->ElementClass();
    if (!cls) return;
    if (DataItem* item = cls->GetItemEx(FReference.c_str())) FDataType = item->type;
}

// Picks the editor by the pair of data type and column type; a pair without a branch leaves the
// column display-only. The sheet's owner becomes the editor's owner, but it is the column that
// deletes it. An existing editor is kept.
void TGridColumn::CreateEditControl()
{
    TKaSheet* s = Sheet();
    if (!s || FEditControl) return;
    TComponent* owner = s->Owner();
    const unsigned char t = FDataType;
    TKaWinControl* e = nullptr;
    // The callbacks in these helpers hold plain pointers to the sheet and the column. The column
    // deletes its editor in its destructor, so the editor does not outlive them.
    auto intSettings = [this, s](TKaIntEdit* ie, eIntType it) {
        ie->SetIntType(it);
        ie->SetMaxValue(CutToInt(FMaxValue));
        ie->SetMinValue(CutToInt(FMinValue));
        ie->SetAlignment(EditAlignment(FContentAlignment));
        ie->UseNrSeparator = UseNrSeparator;
        ie->FixedDigits = IntFixedDigits;
        ie->allowedNaN = AllowedNaN;
        ie->OnValidate = [s](TObject* sender, int v, TKaString& m, bool& r) { s->onValidateInt(sender, v, m, r); };
    };
    auto selection = [this, s, owner](TKaSelection::eSelectionIntType it) {
        auto* sel = new TKaSelection(owner);
        sel->IntType = it;
        sel->SetAutoWidth(false);
        sel->MenuBreakCount = s->GetSelMenuBreakCount();
        sel->OnSetParams = [this](TObject* sender) { SelSetParams(sender); };
        return sel;
    };
    auto button = [this, s, owner]() {
        auto* b = new TKaButton(owner);
        b->OnClick = [this](TObject* sender) { ButtonClick(sender); };
        b->SetImages(s->Images);
        b->SetImageIndex(static_cast<unsigned short>(ImageIndex));
        b->SetHeight(s->ButtonHeight());
        b->SetText(StaticText);
        return b;
    };
    const bool autoOrEdit = FColumnType == gctAuto || FColumnType == gctEdit;
    if (t == DT_BOOL && (FColumnType == gctAuto || FColumnType == gctCheck)) {
        auto* c = new TKaCheckBox(owner);
        c->SetTransparent(false);
        c->SetWidth(13);
        e = c;
    } else if (IsIntType(t) && autoOrEdit) {
        auto* ie = new TKaIntEdit(owner);
        const eIntType it = t == DT_BYTE ? itByte : t == DT_WORD ? itWord : t == DT_DWORD ? itDWord
                          : t == DT_INT8 ? itInt8 : t == DT_INT16 ? itInt16 : itInt32;
        intSettings(ie, it);
        e = ie;
    } else if (IsIntType(t) && FColumnType == gctSelection) {
        const auto it = t == DT_BYTE ? TKaSelection::itByte : t == DT_WORD ? TKaSelection::itWord
                      : t == DT_DWORD ? TKaSelection::itDWord : t == DT_INT8 ? TKaSelection::itInt8
                      : t == DT_INT16 ? TKaSelection::itInt16 : TKaSelection::itInt32;
        TKaSelection* sel = selection(it);
        if (t == DT_BYTE) {
            sel->AutoEraseData = SelEraseData;
            sel->AlwaysChange = SelAlwaysChange;
        }
        e = sel;
    } else if (t == DT_BYTE && FColumnType == gctButton) {
        e = button();
    } else if (t == DT_DOUBLE && autoOrEdit) {
        auto* de = new TKaDoubleEdit(owner);
        de->SetAlignment(EditAlignment(FContentAlignment));
        de->UseNrSeparator = UseNrSeparator;
        de->SetDecimalPlaces(DblDecimalPlaces);
        de->DecimalPlacesFixed = DblDecimalPlacesFixed;
        de->allowedNaN = AllowedNaN;
        de->OnValidate = [s](TObject* sender, double v, TKaString& m, bool& r) { s->onValidateDouble(sender, v, m, r); };
        de->SetMaxValue(FMaxValue);
        de->SetMinValue(FMinValue);
        e = de;
    } else if (t == DT_STRING && autoOrEdit) {
        auto* se = new TKaStringEdit(owner);
        se->OnValidate = [s](TObject* sender, const TKaString& v, TKaString& m, bool& r) {
            s->onValidateString(sender, v, m, r);
        };
        e = se;
    } else if (t == DT_STRING && FColumnType == gctMemo) {
        auto* me = new TKaMultiLineEdit(owner);
        me->SetAutoHeight(true);
        e = me;
    } else if (t == DT_EXPRESSION && (FColumnType == gctAuto || FColumnType == gctExpression)) {
        auto* me = new TKaMultiLineEdit(owner);
        // The width comes first, because the division of the expression and the automatic height
        // depend on it. It is the width that SetTextComputeMinHeight gives the measuring editor,
        // so view and edit mode break the lines alike.
        me->SetWidth(FWidth - 2);
        me->SetExprAutoDivide(true);
        me->SetAutoHeight(true);
        // The formula's value goes through the sheet's field validation.
        me->OnValidateValue = [s](TObject* sender, double v, TKaString& m, bool& r) {
            s->onValidateDouble(sender, v, m, r);
        };
        e = me;
    } else if (t == DT_BOOK_CODE && FColumnType == gctSelection) {
        e = selection(TKaSelection::itBookCode);
    } else if (FColumnType == gctButton && !IsIntType(t) && t != DT_BOOL && t != DT_DOUBLE && t != DT_STRING &&
               t != DT_EXPRESSION && t != DT_BOOK_CODE) {
        e = button();
    }
    if (!e) return;
    // Hidden before it gets its parent, so it does not appear on the sheet until a line lends it.
    s->ShowEditor(e, false);
    e->SetInactiveColor(s->InactiveColor());
    e->SetInactiveColorUse(s->InactiveColorUse());
    e->SetParent(s);
    e->SetOwningSheet(s);
    // SetMode, DataChanged and the validation find the column of an editor by this number.
    e->SetSheetColumn(Index());
    e->SetParentFont(true);
    e->SetLeft(FLeft);
    // The editor's owner may free it before the column does; the sheet's Notification then clears
    // the pointers to it.
    e->FreeNotification(s);
    FEditControl = e;
}

// Asks the sheet's handlers for the choices that fit the current line and passes them to the
// editor. A table that the handler leaves unset is passed on as null.
void TGridColumn::SelSetParams(TObject* Sender)
{
    auto* sel = dynamic_cast<TKaSelection*>(Sender);
    TKaSheet* s = Sheet();
    if (!sel || !s) return;
    if (s->OnSelectionSetParams) {
        SelItem* table = nullptr;
        s->OnSelectionSetParams(this, s->CurrentLineIndex(), Index(), Name, table);
        sel->SetParams(table);
    }
    if (s->OnSelectionSetSpecParams) {
        BookCodeItem* table = nullptr;
        s->OnSelectionSetSpecParams(this, s->CurrentLineIndex(), Index(), Name, table);
        sel->SetSpecParams(table);
    }
}

// The button belongs to the column and serves all lines, so the row comes from the sheet's current
// line.
void TGridColumn::ButtonClick(TObject* Sender)
{
    TKaSheet* s = Sheet();
    if (dynamic_cast<TKaButton*>(Sender) && s && s->OnButtonClick)
        s->OnButtonClick(s, s->CurrentLineIndex(), Index(), Name);
}

// ---------------------------------------------------------------------------
// TGridCell

TGridCell::TGridCell(TGridLine* Line, TGridColumn* Column) : FLine(Line), FColumn(Column)
{
    FImageIndex = Column->ImageIndex;
    // Other columns have no bitmap, so FPicture must be tested before use.
    if (Column->ColumnType() == gctImage) FPicture = std::make_unique<TBitmap>();
}

// A cell that goes while it still has an editor hides it; the editor itself stays with the column.
TGridCell::~TGridCell()
{
    if (FEditor) Sheet()->ShowEditor(FEditor, false);
}

TKaSheet* TGridCell::Sheet() const { return FLine->Sheet(); }

int TGridCell::Index() const { return FColumn->Index(); }

// The handler gets a copy it may change, and its version is stored. Measuring therefore has to use
// FText and not the text passed in.
void TGridCell::SetText(const AnsiString& text)
{
    AnsiString t = text;
    TKaSheet* s = Sheet();
    if (s->OnCellSetText) s->OnCellSetText(this, FLine->Index(), Index(), FColumn->Name, t);
    FText = t;
}

AnsiString TGridCell::FullReference(int LineIndex) const
{
    if (FColumn->Reference().IsEmpty()) return AnsiString();
    return Sheet()->Reference() + ".#" + AnsiString(LineIndex) + "." + FColumn->Reference();
}

void TGridCell::SetFullReference(int LineIndex)
{
    if (FEditor) FEditor->SetReference(FullReference(LineIndex));
}

AnsiString TGridCell::FormatIntValue(long long Value, unsigned char DataType, bool NoValueAllowed) const
{
    // With no value allowed, a byte of 255 shows as an empty cell; otherwise it shows as 255.
    if (NoValueAllowed && Value == NoValueOf(DataType)) return AnsiString();
    const std::string plain = std::to_string(Value);
    const int d = static_cast<int>(plain.size());
    const bool separators = Globals && Globals->UseNumberSeparators && FColumn->UseNrSeparator;
    if (separators) {
        std::string text = FormatInteger(Value, true).c_str();
        // Pads with zeros and keeps the groups of three. For 42 with six digits the text grows
        // from 42 to 042, then 0 042, 00 042 and 000 042: the blank goes in at i = 4, where i - 1
        // is a multiple of three.
        for (int i = d + 1; i <= FColumn->IntFixedDigits; ++i) {
            if ((i - 1) % 3 == 0) text.insert(0, " ");
            text.insert(0, "0");
        }
        return AnsiString(text.c_str());
    }
    std::string text = plain;
    // Without separators 42 with six digits becomes 000042.
    if (d < FColumn->IntFixedDigits) text.insert(0, static_cast<size_t>(FColumn->IntFixedDigits - d), '0');
    return AnsiString(text.c_str());
}

// A NaN gives an empty cell. The number of decimals is held between 0 and 20.
AnsiString TGridCell::FormatDblValue(double Value) const
{
    if (std::isnan(Value)) return AnsiString();
    const bool separators = Globals && Globals->UseNumberSeparators && FColumn->UseNrSeparator;
    // The text always has DblDecimalPlaces decimals, so DblDecimalPlacesFixed
    // needs no padding of its own.
    return FormatNumber(Value, std::clamp(FColumn->DblDecimalPlaces, 0, 20), 15, separators);
}

// The text of a selection cell: the entry of the handler's table whose key equals the item's
// value, its text2 before its text, then the column's StaticText, then NOT_GIVEN. FDataType must
// be set before the call, since it decides how the item is read.
AnsiString TGridCell::ChoiceText(TKaDataObject* Data, const char* Path, int Row)
{
    TKaSheet* s = Sheet();
    AnsiString text;
    SelItem* table = nullptr;
    if (s->OnSelectionSetParams) s->OnSelectionSetParams(this, Row, Index(), FColumn->Name, table);
    const long long value = ReadIntItem(Data, Path, FDataType);
    // The table ends at the key SEL_END. For signed items the key is also compared as a signed
    // 32-bit number, so a value of -1 matches a key held as 4294967295.
    if (table)
        for (const SelItem* e = table; e->key != SEL_END; ++e)
            if (static_cast<long long>(e->key) == value ||
                (FDataType == DT_INT8 || FDataType == DT_INT16 || FDataType == DT_INT32
                     ? static_cast<std::int32_t>(e->key) == value
                     : false)) {
                text = (e->text2 && *e->text2) ? e->text2 : (e->text ? e->text : "");
                break;
            }
    if (text.IsEmpty()) text = FColumn->StaticText;
    if (text.IsEmpty()) text = NOT_GIVEN;
    // With SelEraseData the table passes to the cell, which frees it with delete[]; the handler
    // must have made it with new[]. The text was copied before this.
    if (FColumn->SelEraseData && table) delete[] table;
    FSelectionCell = true;
    FSingleLine = true;
    return text;
}

// Works like ChoiceText, but looks the item's code up in the code book that
// OnSelectionSetSpecParams supplies. A negative index means that the code is not in it, and the
// same fallbacks follow.
AnsiString TGridCell::BookCodeText(TKaDataObject* Data, const char* Path, int Row)
{
    TKaSheet* s = Sheet();
    AnsiString text;
    SelItem* table = nullptr;
    BookCodeItem* book = nullptr;
    if (s->OnSelectionSetParams) s->OnSelectionSetParams(this, Row, Index(), FColumn->Name, table);
    if (s->OnSelectionSetSpecParams) s->OnSelectionSetSpecParams(this, Row, Index(), FColumn->Name, book);
    const TKaString& code = Data->GetBookCode(Path);
    const int found = KaFindCodeBookIndex(code.c_str(), book);
    if (found >= 0) text = KaCodeBookName(book, static_cast<std::size_t>(found));
    if (text.IsEmpty()) text = FColumn->StaticText;
    if (text.IsEmpty()) text = NOT_GIVEN;
    if (FColumn->SelEraseData && table) delete[] table;
    FSelectionCell = true;
    FSingleLine = true;
    return text;
}

// Reads the cell's value afresh, stores its text and answers the height the cell needs; 0 means
// that it asks for no more than the usual line height. It also sets the flags that tell whether
// the text is single-line, multi-line or a selection.
int TGridCell::SetTextComputeMinHeight(TGridLineMode LineMode)
{
    TKaSheet* s = Sheet();
    TKaDataObject* data = s->SheetData();
    const int row = FLine->Index();
    const AnsiString pathText = FullReference(row);
    const char* path = pathText.c_str();
    FTextHeight = 0;
    AnsiString work;
    // A text given through SetCellText is the starting value, which a cell without a data item
    // then shows; other texts start empty.
    if (FOwnText) work = FText;
    else FText = AnsiString();
    FDataType = FColumn->DataType();
    const TGridColumnType ct = FColumn->ColumnType();
    FMultiLine = false;

    // In an edited line the editor shows the value, so there is nothing to format. Just memos and
    // expressions can grow, and their height is taken from the editor plus 2. Static, image,
    // result and button columns go on as in view mode.
    if (LineMode == glmEdit && ct != gctStatic && ct != gctImage && ct != gctExprResult && ct != gctButton) {
        if (FDataType == DT_EXPRESSION || (FDataType == DT_STRING && ct == gctMemo)) {
            if (!FEditor) return 0;
            return FEditor->Height() + 2;
        }
        SetText(FColumn->StaticText);
        return 0;
    }
    const bool noData = !data || pathText.IsEmpty();
    // Without data or a path the cell is handled as type 0, whatever the column's type says.
    const unsigned char t = noData ? 0 : FDataType;
    switch (t) {
        case 0:
            if (ct == gctAuto || ct == gctStatic) {
                if (!FOwnText) work = FColumn->StaticText;
            } else if (ct == gctCheck) {
                SetText(FColumn->StaticText);
                work = AnsiString();
            } else if (ct == gctImage && FPicture) {
                // Emptied first, so that the Empty test below tells whether the handler supplied
                // an image; if not, the column's image from the sheet's list is used, provided its
                // index is in range.
                FPicture->SetSize(0, 0);
                if (s->OnCellSetImage) s->OnCellSetImage(this, row, Index(), FColumn->Name, FPicture.get());
                if (FPicture->Empty() && s->Images && FColumn->ImageIndex >= 0 &&
                    FColumn->ImageIndex < s->Images->Count())
                    s->Images->GetBitmap(FColumn->ImageIndex, FPicture.get());
            } else if (ct == gctButton) {
                // In view mode the caption is painted as the cell's text. In edit mode the real
                // button shows it, so the text is emptied.
                if (LineMode == glmView) SetText(FColumn->StaticText);
                else FText = AnsiString();
                return s->ButtonHeight() + 2;
            }
            break;
        case DT_BOOL:
            FCheckValue = data->GetBool(path);
            if (ct == gctCheck) {
                SetText(FColumn->StaticText);
                work = AnsiString();
            } else {
                work = FColumn->StaticText;
            }
            break;
        case DT_DOUBLE:
            if (ct == gctAuto || ct == gctStatic || ct == gctEdit) work = FormatDblValue(data->GetDouble(path));
            break;
        case DT_STRING:
            work = AnsiString(data->GetString(path).c_str());
            if (ct == gctMemo) FMultiLine = true;
            else FSingleLine = true;
            break;
        case DT_EXPRESSION: {
            TKaExpression& expr = data->GetExpression(path);
            if (ct == gctExprResult) {
                // StaticText serves as the pattern of the result. It is read after the handler has
                // run, and % takes its place when it is empty.
                if (s->OnCellSetExprResult) s->OnCellSetExprResult(this, row, Index(), FColumn->Name, FColumn->StaticText);
                const AnsiString pattern = FColumn->StaticText.IsEmpty() ? AnsiString("%") : FColumn->StaticText;
                work = AnsiString(FormatExprResult(expr.c_str(), pattern.c_str(), 2).c_str());
            } else {
                work = AnsiString(expr.c_str());
                if (TKaMultiLineEdit* m = s->MeasuringEditor()) {
                    // The lines as the cell's editor shows them, repeated
                    // operators included.
                    if (!m->HandleAllocated() && s->HandleAllocated()) m->HandleNeeded();
                    m->Clear();
                    // The width is set before the text, so the editor divides the expression as
                    // the column needs it. Its lines are joined with line breaks, which the
                    // measuring below then respects.
                    m->SetWidth(std::max(1, FColumn->Width() - 2));
                    m->SetText(work);
                    std::string joined;
                    TStringList* lines = m->Lines();
                    for (int i = 0; i < lines->Count(); ++i) {
                        if (i > 0) joined += "\r\n";
                        joined += lines->Get(i).str();
                    }
                    work = AnsiString(joined);
                }
                FMultiLine = true;
            }
            break;
        }
        case DT_BOOK_CODE:
            if (ct == gctSelection) work = BookCodeText(data, path, row);
            break;
        default:
            if (IsIntType(t)) {
                if (ct == gctAuto || ct == gctStatic || ct == gctEdit) {
                    work = FormatIntValue(ReadIntItem(data, path, t), t, FColumn->AllowedNaN);
                } else if (ct == gctSelection) {
                    work = ChoiceText(data, path, row);
                } else if (t == DT_BYTE && ct == gctButton) {
                    if (LineMode == glmView) SetText(FColumn->StaticText);
                    else FText = AnsiString();
                    // For a byte item the value itself is the index of the button's image.
                    FImageIndex = data->GetByte(path);
                    return s->ButtonHeight() + 2;
                }
            }
            break;
    }
    // A cell without text asks for room for its picture, if it has one.
    if (work.IsEmpty()) {
        if (FPicture && !FPicture->Empty()) return FPicture->Height() + 2;
        return 0;
    }
    SetText(work);
    if (FSelectionCell) FSingleLine = true;
    // Single-line texts and selections do not wrap, so they need no measuring and no extra height.
    if ((FSingleLine && !FMultiLine) || FSelectionCell) return 0;
    // Measure on the sheet's canvas with the sheet's font.
    TCanvas* c = s->Canvas();
    c->SetFont(s->Font());
    // Memos and expressions lose 8 pixels of the column's width, other texts 2. The limit of 1
    // below keeps the rectangle valid in a very narrow column.
    const int w = FColumn->Width() - (FMultiLine ? 8 : 2);
    TRect r1(0, 0, std::max(1, w), FLine->Height() - 2);
    const int h1 = c->DrawText(FText, r1, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    TRect r2(0, 0, std::max(1, w), FLine->Height() - 2);
    const int h2 = c->DrawText(FText, r2, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The text is measured once wrapped and once on a single line; equal heights mean that it fits
    // on one line. With 26 against 13 it wraps, and the cell asks for 26 + 6 = 32, or 26 + 8 = 34
    // as a multi-line cell.
    FSingleLine = h1 == h2;
    FPicture.reset();
    FTextHeight = h1;
    if (!FMultiLine) return h1 + 6;
    return FSingleLine ? h1 + 7 : h1 + 8;
}

// ---------------------------------------------------------------------------
// TGridLine

TGridLine::TGridLine(TKaSheet* Sheet, TGridLineMode Mode) : FSheet(Sheet)
{
    FHeight = Sheet->ControlHeight();
    for (int i = 0; i < Sheet->GetColCnt(); ++i)
        FCells.push_back(std::make_unique<TGridCell>(this, Sheet->Columns()->GetItem(i)));
    SetMode(Mode);
}

TGridLine::~TGridLine() = default;

TGridCell* TGridLine::Cell(int index) const
{
    if (index < 0 || index >= CellCount()) return nullptr;
    return FCells[static_cast<size_t>(index)].get();
}

// The extra line is the last one while it is shown: with three elements it has index 3 and the
// count is 4. While it is hidden no counted line answers true.
bool TGridLine::IsExtraLine() const { return FSheet->ShowExtraLine() && FIndex + 1 == FSheet->GetLineCnt(); }

// Answers the column an editor of this sheet belongs to, even while the editor is lent to another
// line; -1 for controls of other sheets.
int TGridLine::IndexOfCellByControl(TKaWinControl* Control) const
{
    if (!Control || Control->OwningSheet() != static_cast<TKaSheetLink*>(FSheet)) return -1;
    return Control->SheetColumn();
}

// Asks the element itself for the type, unlike DetermineDataType, which asks the class. When a
// reference or the data is missing, the answer is 0 and Path stays as it was.
unsigned char TGridLine::GetDataTypeOfCell(int Col, AnsiString& Path) const
{
    TGridColumn* c = FSheet->Columns()->GetItem(Col);
    TKaDataObject* data = FSheet->SheetData();
    if (!c || Trimmed(c->Reference()).IsEmpty() || FSheet->Reference().IsEmpty() || !data) return 0;
    Path = FSheet->Reference() + ".#" + AnsiString(FIndex) + "." + c->Reference();
    unsigned char type = 0;
    data->GetData(Path.c_str(), type);
    return type;
}

// Puts the line into or out of edit mode. Entering takes the editors from the line that has them,
// binds them to this line's element and chooses the one for the focus; leaving hides them and
// clears the cells' pointers. With KeepUnsaved a value typed but not stored is dropped. Asking for
// the present mode does nothing.
void TGridLine::SetMode(TGridLineMode Mode, bool KeepUnsaved)
{
    if (FMode == Mode) return;
    int start = 0;
    int prevCurrent = -1;
    const int idx = FIndex;
    TKaSheet* s = FSheet;
    if (Mode == glmEdit) {
        // There is one editor per column, so the line that has them must give them back before
        // this one can borrow them.
        for (int i = 0; i < s->GetLineCnt(); ++i) {
            TGridLine* l = s->GetLine(i);
            if (l && l != this && l->FMode == glmEdit) {
                // Read before the other line's switch, so that the focus can stay in the same
                // column when the user changes lines.
                if (s->FFocusedEditor && s->FFocusedEditor->SheetColumn() >= 0) start = s->FFocusedEditor->SheetColumn();
                // The inner switch does not paint; this call paints both lines together at its
                // end.
                s->FModeChangeRepaint = false;
                l->SetMode(glmView, false);
                s->FModeChangeRepaint = true;
                break;
            }
        }
        prevCurrent = s->FCurrentLine;
        // Set before the editors are bound, because the handlers called on the way ask for the
        // current line.
        s->FCurrentLine = idx;
        const bool extra = IsExtraLine();
        s->FFocusedEditor = nullptr;
        const int n = CellCount();
        if (start >= n) start = 0;
        for (int i = 0; i < n; ++i) {
            // Starts at the wanted column, goes right to the end and then left from it. With n = 5
            // and start = 2 the order is 2, 3, 4, 1, 0, so when the wanted column has no enabled
            // editor, one to its right is preferred.
            const int k = i + start < n ? i + start : n - i - 1;
            TGridCell* cell = Cell(k);
            TGridColumn* col = cell->Column();
            if (!col->Visible()) continue;
            cell->FEditor = col->EditControl();
            TKaWinControl* e = cell->FEditor;
            if (!e) continue;
            // The order is fixed: first the path of this line, then the choices for it, then the
            // value. Loading earlier would show the previous line's element.
            e->SetReference(cell->FullReference(idx));
            if (auto* sel = dynamic_cast<TKaSelection*>(e)) sel->UpdateParams();
            e->GetData();
            if (s->OnEditControlEnable) {
                // The handler's answer is 0 for enabled, 1 for disabled but visible and 2 for
                // hidden; the column's Enabled gives the starting value.
                int enabled = col->Enabled ? 0 : 1;
                s->OnEditControlEnable(this, idx, k, col->Name, enabled);
                e->SetEnabled(enabled == 0);
                // The extra line draws no cells, so nothing places its
                // editors: shown, they would stand where the last edited
                // line had them, bound to an element that does not exist.
                s->ShowEditor(e, enabled != 2 && !extra);
            }
            // The first enabled editor in the order above becomes the one for the focus.
            if (!s->FFocusedEditor && e->Enabled()) s->FFocusedEditor = e;
        }
        s->FActiveLine = this;
    } else {
        for (auto& cell : FCells) {
            if (!cell->Column()->Visible() || !cell->FEditor) continue;
            TKaWinControl* e = cell->FEditor;
            const Byte mode = e->EditCommitMode();
            // Hiding an editor can store its pending value. The commit mode is 0 just while it is
            // hidden, and its own mode is put back right after.
            if (KeepUnsaved) e->SetEditCommitMode(0);
            s->ShowEditor(e, false);
            if (KeepUnsaved) e->SetEditCommitMode(mode);
            cell->FEditor = nullptr;
        }
        // Kept so that the line which takes over the editors can repaint this one together with
        // itself.
        s->FPrevEditLine = this;
        if (s->FActiveLine == this) s->FActiveLine = nullptr;
    }
    FMode = Mode;
    if (s->FModeChangeRepaint) {
        TGridLine* other = nullptr;
        // The second line to paint is the one that has just lost the editors, or else the former
        // current line if its highlight was visible.
        if (s->FPrevEditLine && s->FPrevEditLine != this) other = s->FPrevEditLine;
        else if (prevCurrent != -1 && !s->HideActiveLine && s->InactiveColorUse()) other = s->GetLine(prevCurrent);
        // The line that lost its highlight is the same object as this one
        // when nothing else changed.
        s->PaintLinesNow(this, other != this ? other : nullptr);
        // Cleared by the call that paints. An inner switch without painting leaves it set for the
        // outer one.
        s->FPrevEditLine = nullptr;
    }
}

// ---------------------------------------------------------------------------
// TKaSheet

TKaSheet::TKaSheet(TComponent* AOwner) : TKaWinControl(AOwner)
{
    FInactiveColorUse = true;
    FInactiveColor = 16766935;
    SetBounds(Left(), Top(), 200, 50);
    ControlStyle << csAcceptsControls;
    FHeaderFont = std::make_unique<TFont>();
    FHeaderFont->SetSize(8);
    FExtraLineFont = std::make_unique<TFont>();
    FExtraLineFont->SetSize(8);
    FExtraLineFont->SetColor(clBlue);
    FExtraLineFont->SetStyle(TFontStyles() << fsItalic);
    // The columns must exist before the first line, whose constructor creates a cell for each of
    // them. That first line is the extra line, there even with an empty list.
    FColumns = std::make_unique<TGridColumns>(this);
    FLines.push_back(std::make_unique<TGridLine>(this, glmView));
    // A sheet created in code and not read from a form gets no Loaded call, so it counts as loaded
    // from the start.
    FLoadedFlag = !IsLoading();
}

TKaSheet::~TKaSheet()
{
    FActiveLine = nullptr;
    FFocusedEditor = nullptr;
    FPrevEditLine = nullptr;
    // Lines first (cells hide borrowed editors), then the columns with them.
    // A hidden editor passes the focus on, possibly to a button of this
    // sheet, whose notice looks the lines up: the sheet has none by then.
    std::vector<std::unique_ptr<TGridLine>> lines;
    lines.swap(FLines);
    lines.clear();
    FColumns.reset();
    if (FMeasuringEditor) {
        TKaMultiLineEdit* m = FMeasuringEditor;
        // The member is cleared and the notification removed before the delete, so the sheet is
        // not called back for its own editor.
        FMeasuringEditor = nullptr;
        m->RemoveFreeNotification(this);
        delete m;
    }
}

void TKaSheet::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    if (AComponent == FMeasuringEditor) FMeasuringEditor = nullptr;
    if (AComponent == Surrogate) Surrogate = nullptr;
    if (AComponent == Images) Images = nullptr;
    // reset() empties the pointer before it deletes the columns, so a notification that arrives
    // meanwhile stops here.
    if (!FColumns) return;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TGridColumn* c = FColumns->GetItem(i);
        if (c && c->FEditControl == AComponent) {
            // The editor may go while it is lent, so cells and focus forget it along with its
            // column.
            for (auto& line : FLines)
                for (auto& cell : line->FCells)
                    if (cell->FEditor == AComponent) cell->FEditor = nullptr;
            if (FFocusedEditor == AComponent) FFocusedEditor = nullptr;
            c->FEditControl = nullptr;
        }
    }
}

void TKaSheet::Loaded()
{
    TKaWinControl::Loaded();
    FLoadedFlag = true;
}

void TKaSheet::CreateParams(TCreateParams& Params)
{
    TKaWinControl::CreateParams(Params);
    Params.Style |= WS_CHILD | WS_TABSTOP;
    Params.Width = Width();
    Params.Height = Height();
}

void TKaSheet::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    SetWindowUserData(NAV_BOTH);
}

// False while the form is loading and during destruction. The drawing helpers ask this before they
// touch the canvas.
bool TKaSheet::PaintAllowed() const { return FLoadedFlag && !IsLoading() && !IsDestroying(); }

TGridLine* TKaSheet::GetLine(int index) const
{
    if (index < 0 || index >= GetLineCnt()) return nullptr;
    return FLines[static_cast<size_t>(index)].get();
}

// FLines holds one line more than the list has elements. With three elements that is four lines:
// the count is 4 with the extra line shown and 3 without it, and GetLine does not reach a hidden
// extra line.
int TKaSheet::GetLineCnt() const
{
    const int n = static_cast<int>(FLines.size());
    return FShowExtraLine ? n : n - 1;
}

TKaDataClass* TKaSheet::ElementClass() const
{
    TKaDataObject* data = BoundData();
    if (!data || Trimmed(Reference()).IsEmpty()) return nullptr;
    return data->GetListClass(Reference().c_str());
}

// Answers null if the reference names something other than a list. The pointer stored in the item
// can be null as well, so callers test the result.
TKaList* TKaSheet::BoundList() const
{
    TKaDataObject* data = BoundData();
    if (!data || Trimmed(Reference()).IsEmpty()) return nullptr;
    unsigned char type = DT_LIST;
    void* p = data->GetData(Reference().c_str(), type);
    if (!p || type != DT_LIST) return nullptr;
    return *static_cast<TKaList**>(p);
}

// The extra line's index equals the list's size, so it has no data object and gets null.
TKaDataObject* TKaSheet::GetRowDataObject(unsigned short index) const
{
    TKaList* list = BoundList();
    if (!list || index >= list->GetSize()) return nullptr;
    return dynamic_cast<TKaDataObject*>(list->GetItem(index));
}

// An editor is lent to one line at a time, so the first cell found is the one.
TGridCell* TKaSheet::FindCellByControl(TKaWinControl* Control) const
{
    if (!Control) return nullptr;
    for (const auto& line : FLines)
        for (const auto& cell : line->FCells)
            if (cell->FEditor == Control) return cell.get();
    return nullptr;
}

void TKaSheet::CellSetImage(TKaWinControl* control, TBitmap* icon)
{
    if (!OnCellSetImage || !icon) return;
    TGridCell* cell = FindCellByControl(control);
    if (!cell || !cell->Line()) return;
    OnCellSetImage(control, cell->Line()->Index(), cell->Index(), cell->Column()->Name, icon);
}

// The handler is asked once and its answer is kept, with 20 in place of a value below 1. The 20
// used without a handler is not kept, so a handler assigned later is still asked.
int TKaSheet::GetSelMenuBreakCount()
{
    if (FMenuBreakCount >= 1) return FMenuBreakCount;
    if (!OnSelMenuBreakCount) return 20;
    int count = 0;
    OnSelMenuBreakCount(this, count);
    FMenuBreakCount = count < 1 ? 20 : count;
    return FMenuBreakCount;
}

// Gives the lines from From on their position as index; lines that already have the right one are
// skipped.
void TKaSheet::reindex_lines(int From)
{
    for (size_t i = static_cast<size_t>(std::max(0, From)); i < FLines.size(); ++i) {
        TGridLine* l = FLines[i].get();
        const int index = static_cast<int>(i);
        if (l->FIndex == index) continue;
        l->FIndex = index;
        // The editors of an edited line follow it to its new place, so that
        // a value typed but not yet stored goes to the line's own element
        // and not to the one that now stands at the old index.
        if (l->FMode == glmEdit)
            for (auto& cell : l->FCells)
                if (cell->FEditor) cell->SetFullReference(index);
    }
}

// Ends edit mode without painting and without storing typed values, for callers about to change
// lines or columns. FPrevEditLine is cleared because SetMode has just set it to a line that may
// soon be freed.
void TKaSheet::GiveBackEditors()
{
    const bool repaint = FModeChangeRepaint;
    FModeChangeRepaint = false;
    for (size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i]->FMode == glmEdit) FLines[i]->SetMode(glmView, true);
    FModeChangeRepaint = repaint;
    FPrevEditLine = nullptr;
}

// Compares the focused window with the sheet's own and with those of the column editors. Columns
// without an editor and editors without a window are passed over.
bool TKaSheet::FocusInside() const
{
    HWND f = GetFocus();
    if (!f) return false;
    if (HandleAllocated() && f == const_cast<TKaSheet*>(this)->Handle()) return true;
    for (int i = 0; i < FColumns->Count(); ++i)
        if (TKaWinControl* e = FColumns->GetItem(i)->EditControl())
            if (e->HandleAllocated() && f == e->Handle()) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Data

void TKaSheet::GetData()
{
    TKaDataObject* data = BoundData();
    if (!data || Trimmed(Reference()).IsEmpty()) return;
    TKaList* list = BoundList();
    if (!list) return;
    const size_t n = list->GetSize();
    bool reenter = false;
    // The sheet needs one line per element plus the extra line. If the number is right, the lines
    // stay as they are and just the editors load again.
    if (FLines.size() != n + 1) {
        // The list changed under the lines: an editor's path may now name
        // another element, so the edited line gives its editors back without
        // storing what they hold.
        const bool focusInside = FInternalFocused && FocusInside();
        GiveBackEditors();
        FInternalFocused = false;
        FActiveLine = nullptr;
        FFocusedEditor = nullptr;
        FPrevEditLine = nullptr;
        // Lines are interchangeable: every cell reads through its path.
        while (FLines.size() < n + 1) FLines.insert(FLines.begin(), std::make_unique<TGridLine>(this, glmView));
        // Lines are taken from the front, so the last one, which carries the extra line's own
        // texts, survives.
        while (FLines.size() > n + 1) {
            std::unique_ptr<TGridLine> gone = std::move(FLines.front());
            FLines.erase(FLines.begin());
        }
        // The indexes can be written directly, unlike in reindex_lines: no line is being edited
        // now, so no editor's path has to follow.
        for (size_t i = 0; i < FLines.size(); ++i) FLines[i]->FIndex = static_cast<int>(i);
        // With the focus still in the sheet no focus message comes to bring
        // a line into editing again, which the sheet then does itself.
        reenter = focusInside && FocusInside();
    }
    // In an empty list the editors' paths name no element, so nothing is loaded.
    if (n > 0)
        for (int i = 0; i < FColumns->Count(); ++i)
            if (TKaWinControl* e = FColumns->GetItem(i)->EditControl()) e->GetData();
    SetEnabled(GetLineCnt() > 0);
    // Without any counted line this gives -1, the value for no current line.
    if (FCurrentLine >= GetLineCnt()) FCurrentLine = GetLineCnt() - 1;
    // Done after the sheet was enabled and the current line brought back into range, on which
    // taking up editing again relies.
    if (reenter) HandleSetFocus();
    Paint();
}

void TKaSheet::Refresh()
{
    GetData();
    Invalidate();
    Paint();
}

// For a sheet whose data was exchanged: the editors lose their paths first, so that they do not
// read an element through an old one, and no line is current when the data is read again.
void TKaSheet::RecreateSheet()
{
    for (int i = 0; i < FColumns->Count(); ++i)
        if (TKaWinControl* e = FColumns->GetItem(i)->EditControl()) e->SetReference(AnsiString());
    FCurrentLine = -1;
    GetData();
}

// Puts the element behind line Index: with three elements, Index 1 gives place 2, -1 gives place
// 0, and 9 is cut to 3, the extra line's place. The element goes into the bound list, and a line
// is added at the same place.
void TKaSheet::InsertDataClassObject(TKaDataObject* Element, int Index)
{
    TKaList* list = BoundList();
    if (!list || !Element) return;
    // Element and line go to the same place (past the end: before the
    // extra line), so the lines keep showing their own elements.
    const int at = std::clamp(Index + 1, 0, static_cast<int>(FLines.size()) - 1);
    list->Insert(Element, static_cast<unsigned short>(at));
    FLines.insert(FLines.begin() + at, std::make_unique<TGridLine>(this, glmView));
    // The lines below moved down by one. If one of them is being edited, its editors' paths move
    // with it.
    reindex_lines(at);
    SetEnabled(GetLineCnt() > 0);
    Paint();
}

// ---------------------------------------------------------------------------
// Cells from outside

int TKaSheet::AskEnable(TObject* Sender, int Row, int Col)
{
    TGridColumn* c = FColumns->GetItem(Col);
    // The answer is 0 for enabled, 1 for disabled and 2 for hidden, starting from the column's
    // Enabled; the handler may replace it.
    int enabled = c && c->Enabled ? 0 : 1;
    if (OnEditControlEnable && c) OnEditControlEnable(Sender, Row, Col, c->Name, enabled);
    return enabled;
}

void TKaSheet::SetCellText(int Col, int Row, const AnsiString& Text)
{
    // Row is checked against all lines and not against the counted ones, so the extra line can be
    // given texts while it is hidden.
    if (Col < 0 || Col >= GetColCnt() || Row < 0 || Row >= static_cast<int>(FLines.size())) return;
    TGridCell* cell = FLines[static_cast<size_t>(Row)]->Cell(Col);
    if (!cell) return;
    cell->FText = Text;
    // Marks the text as set from outside, which keeps the next measuring from emptying it.
    cell->FOwnText = true;
    ClearAndRepaintCell(Col, Row);
}

// Row comes before Col here, the other way round than in SetCellText. The image is stored for
// painting, and a button that is lent to this cell gets it at once.
void TKaSheet::SetCellImageIndex(int Row, int Col, int Image)
{
    if (Row < 0 || Row >= static_cast<int>(FLines.size())) return;
    TGridCell* cell = FLines[static_cast<size_t>(Row)]->Cell(Col);
    if (!cell) return;
    cell->FImageIndex = Image;
    if (cell->FEditor && cell->Column()->ColumnType() == gctButton)
        if (auto* b = dynamic_cast<TKaButton*>(cell->FEditor)) {
            b->SetImageIndex(static_cast<unsigned short>(Image));
            b->Invalidate();
        }
}

// Draws within a window paint; at other times it does nothing, and the caller's RepaintNow brings
// the cell to the screen. The background is filled first, so an answer of 2 leaves the cell empty.
void TKaSheet::DrawCellNow(TGridCell* Cell, int Answer)
{
    if (!Cell || !PaintAllowed() || !InWindowPaint()) return;
    TGridLine* line = Cell->Line();
    // The hidden extra line keeps its own texts but is not drawn.
    if (line->Index() >= GetLineCnt()) return;
    TGridColumn* col = Cell->Column();
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(col->Left() + 2, line->Top(), col->Left() + 2 + col->Width(), line->Top() + line->Height()));
    if (Answer != 2) Cell->Paint(col->Left(), line->Top(), line->Mode(), Cell->Index(), Answer == 0);
}

void TKaSheet::RepaintNow()
{
    // Within a paint the cells were drawn into its context already.
    if (InWindowPaint()) return;
    // A measuring pass ends by scheduling the paint itself.
    if (FInPaint || !PaintAllowed()) {
        Invalidate();
        return;
    }
    Repaint();
}

// Refreshes one cell after its value or text changed. The editor loads before the cell is
// measured, because the height of an edited memo or expression is taken from its editor.
void TKaSheet::ClearAndRepaintCell(int Col, int Row)
{
    if (Col < 0 || Col >= GetColCnt() || Row < 0 || Row >= static_cast<int>(FLines.size())) return;
    TGridLine* line = FLines[static_cast<size_t>(Row)].get();
    TGridCell* cell = line->Cell(Col);
    if (!cell) return;
    const int answer = AskEnable(this, line->Index(), Col);
    if (TKaWinControl* e = cell->FEditor) {
        e->GetData();
        e->SetEnabled(answer == 0);
        ShowEditor(e, answer != 2);
    }
    cell->SetTextComputeMinHeight(line->Mode());
    DrawCellNow(cell, answer);
    RepaintNow();
}

void TKaSheet::RepaintLine(int Row)
{
    // A line that is not shown is not painted.
    PaintLinesNow(GetLine(Row));
}

// Paints one line, or two in one go after a change of the edited line. Outside a window paint the
// first pass works out the layout, and RepaintRect then puts it on the screen.
void TKaSheet::PaintLinesNow(TGridLine* First, TGridLine* Second)
{
    if (!First || !PaintAllowed()) return;
    // These lines are measured afresh even when a paint is under way.
    const bool measured = FLinesMeasured;
    FLinesMeasured = false;
    // Puts FLinesMeasured back on each way out of the function, the early returns included.
    struct TRestore {
        bool& flag;
        bool value;
        ~TRestore() { flag = value; }
    } restore{FLinesMeasured, measured};
    // Within a paint this draws into its context; otherwise it lays the
    // lines out (heights, places of the borrowed editors) for the paint below.
    First->Paint(First->Top());
    if (Second) Second->Paint(Second->Top());
    if (InWindowPaint()) return;
    // A measuring pass ends by scheduling the paint itself.
    if (FInPaint || !HandleAllocated()) {
        Invalidate();
        return;
    }
    // Read after the layout pass, which may have changed heights. Two lines are covered by one
    // rectangle: tops 40 and 100 with height 20 give 40 to 121, including the lines between them.
    TRect r(0, First->Top(), Width(), First->Top() + First->Height() + 1);
    if (Second) {
        r.top = std::min(r.top, Second->Top());
        r.bottom = std::max(r.bottom, Second->Top() + Second->Height() + 1);
    }
    RepaintRect(r);
}

// Refreshes the other cells of the edited line that show the item Path names, for instance when
// two columns have the same reference. An empty Path stands for the reference of the focused cell.
void TKaSheet::UpdateCells(const AnsiString& Path)
{
    if (!FActiveLine) return;
    TGridCell* own = nullptr;
    if (FFocusedEditor) {
        own = FindCellByControl(FFocusedEditor);
        // An editor that is not lent to the active line says nothing about that line, so nothing
        // is refreshed.
        if (!own || own->Line() != FActiveLine) return;
    }
    AnsiString match = Path;
    if (match.IsEmpty()) {
        if (!own || own->Column()->Reference().IsEmpty()) return;
        match = own->Column()->Reference();
    }
    TGridLine* line = FActiveLine;
    bool refreshed = false;
    for (auto& cell : line->FCells) {
        // The focused cell is left out: loading its editor again would replace what the user is
        // typing.
        if (cell.get() == own || !cell->Column()->Visible() || cell->Column()->Reference() != match) continue;
        const int answer = AskEnable(this, line->Index(), cell->Index());
        cell->SetTextComputeMinHeight(line->Mode());
        if (TKaWinControl* e = cell->FEditor) {
            e->GetData();
            e->SetEnabled(answer == 0);
            ShowEditor(e, answer != 2);
        }
        DrawCellNow(cell.get(), answer);
        refreshed = true;
        // A handler or an editor may have ended the line's edit mode.
        if (FActiveLine != line) break;
    }
    // One repaint serves all refreshed cells.
    if (refreshed) RepaintNow();
}

// Makes the selection cells of the edited line with this reference fetch their choices again, for
// lists that depend on another field. The focused cell is left out; editors of other kinds are
// ignored by SelSetParams.
void TKaSheet::UpdateSelection(const AnsiString& Path)
{
    if (!FActiveLine || Path.IsEmpty()) return;
    TGridCell* own = FFocusedEditor ? FindCellByControl(FFocusedEditor) : nullptr;
    if (FFocusedEditor && !own) return;
    for (auto& cell : FActiveLine->FCells) {
        if (cell.get() == own || !cell->Column()->Visible() || cell->Column()->Reference() != Path) continue;
        AskEnable(this, FActiveLine->Index(), cell->Index());
        if (cell->FEditor) cell->Column()->SelSetParams(cell->FEditor);
    }
}

bool TKaSheet::SelectCell(int Col, int Row)
{
    // Only a shown line can be edited: the extra line hidden by
    // ShowExtraLine names no element, and nothing would end its edit mode.
    TGridLine* line = GetLine(Row);
    if (Col < 0 || Col >= GetColCnt() || !line) return false;
    // The wanted cell gets the focus below, so automatic focusing is off during the switch.
    FAutoFocus = false;
    line->SetMode(glmEdit);
    FAutoFocus = true;
    TGridCell* cell = line->Cell(Col);
    if (cell && cell->FEditor && cell->FEditor->CanFocus()) {
        cell->FEditor->SetFocus();
        return true;
    }
    // The line stays in edit mode even if the cell has no editor that can take the focus.
    return false;
}

// ---------------------------------------------------------------------------
// Notifications from the editors

void TKaSheet::SubComponentFocused(TKaWinControl* Editor)
{
    if (FFocusTrackingLock) return;
    FFocusedEditor = Editor;
    // The cell the keys went to is brought into view of the boxes that
    // scroll the sheet (a line added or reached by the keys below the
    // window's edge).
    if (Editor && Editor->Parent() == this) BringIntoView(Editor->Top(), Editor->Top() + Editor->Height());
}

// Scrolls each scrolling box around the sheet, from the inner to the outer. The position is
// converted again for each box, since scrolling an inner one has moved the sheet.
void TKaSheet::BringIntoView(int Top, int Bottom)
{
    if (IsDestroying() || !HandleAllocated()) return;
    for (TWinControl* p = Parent(); p; p = p->Parent()) {
        auto* box = dynamic_cast<TScrollingWinControl*>(p);
        if (!box || !box->HandleAllocated()) continue;
        const int top = box->ScreenToClient(ClientToScreen(TPoint(0, Top))).y;
        const int height = Bottom - Top, room = box->ClientHeight();
        TControlScrollBar* bar = box->VertScrollBar();
        if (top < 0)
            bar->SetPosition(bar->Position() + top);
        else if (top + height > room)
            bar->SetPosition(bar->Position() + std::min(top, top + height - room));
    }
}

void TKaSheet::ButtonFocused(TWinControl* Button)
{
    if (!Button || IsDestroying()) return;
    int col = -1, row = -1;
    // The line is found by the button's centre. Outside the lines GetLine answers null, and
    // nothing changes.
    xyToColRow(Button->Left() + Button->Width() / 2, Button->Top() + Button->Height() / 2, col, row);
    TGridLine* l = GetLine(row);
    if (l && l != FActiveLine) l->SetMode(glmEdit);
}

void TKaSheet::OnPaste()
{
    if (FActiveLine) FActiveLine->SetMode(glmEdit);
}

void TKaSheet::DataChanged(TKaWinControl* Editor)
{
    (void)Editor;
    // Column and path are those of the focused editor, not of the one passed in; without a focused
    // editor no event is sent.
    if (OnDataChanged && FFocusedEditor)
        OnDataChanged(this, FCurrentLine, FFocusedEditor->SheetColumn(), FFocusedEditor->Reference());
}

// A value counts as valid unless the handler says otherwise. The handler gets the value's address
// without its type and has to tell from the column whether it is an int, a double or a text.
void TKaSheet::onValidateInt(TObject* Editor, int Value, TKaString& Message, bool& Result)
{
    Result = true;
    if (FActiveLine && FFocusedEditor && OnValidateField)
        OnValidateField(Editor, FFocusedEditor->SheetColumn(), FActiveLine->Index(), &Value, FFocusedEditor->Reference(),
                        Message, Result);
}

void TKaSheet::onValidateDouble(TObject* Editor, double Value, TKaString& Message, bool& Result)
{
    Result = true;
    if (FActiveLine && FFocusedEditor && OnValidateField)
        OnValidateField(Editor, FFocusedEditor->SheetColumn(), FActiveLine->Index(), &Value, FFocusedEditor->Reference(),
                        Message, Result);
}

void TKaSheet::onValidateString(TObject* Editor, const TKaString& Text, TKaString& Message, bool& Result)
{
    Result = true;
    // For texts the handler gets the address of this pointer, that is a pointer to a const char*.
    // It is good for the duration of the call.
    const char* text = Text.c_str();
    if (FActiveLine && FFocusedEditor && OnValidateField)
        OnValidateField(Editor, FFocusedEditor->SheetColumn(), FActiveLine->Index(), &text, FFocusedEditor->Reference(),
                        Message, Result);
}

// ---------------------------------------------------------------------------
// Looks

void TKaSheet::check_visual_style()
{
    // The named style follows from the single settings: one that differs from both sets is enough
    // to make it svsNone.
    if (FShowHeader && FShowGridLines && FExtraLineStyle == elsTable && FShowExtraLine && FShowBorder)
        FVisualStyle = svsTable;
    else if (!FShowHeader && !FShowGridLines && FExtraLineStyle == elsGrid && FShowExtraLine && !FShowBorder)
        FVisualStyle = svsGrid;
    else
        FVisualStyle = svsNone;
}

void TKaSheet::_determine_header_height()
{
    if (!FShowHeader) {
        FHeaderHeight = 0;
        return;
    }
    Canvas()->SetFont(FHeaderFont.get());
    // 1.3 times the height of the header font, cut to whole pixels: 13 gives 16. A hidden header
    // takes no height.
    FHeaderHeight = static_cast<int>(Canvas()->TextHeight("Wg") * 1.3);
}

void TKaSheet::SetShowHeader(bool v)
{
    if (FShowHeader == v) return;
    FShowHeader = v;
    check_visual_style();
    _determine_header_height();
    Paint();
}

void TKaSheet::SetShowGridLines(bool v)
{
    if (FShowGridLines == v) return;
    FShowGridLines = v;
    check_visual_style();
    Paint();
}

void TKaSheet::SetExtraLineStyle(TSheetExtraLineStyle v)
{
    if (FExtraLineStyle == v) return;
    FExtraLineStyle = v;
    check_visual_style();
    Paint();
}

void TKaSheet::SetShowExtraLine(bool v)
{
    if (FShowExtraLine == v) return;
    if (!v) {
        // The extra line leaves the counted lines: it ends its edit mode
        // first (its editors name no element), since a mode switch of
        // another line looks for the edited line among the counted ones only.
        TGridLine* extra = FLines.back().get();
        if (extra->FMode == glmEdit) {
            const bool repaint = FModeChangeRepaint;
            FModeChangeRepaint = false;
            extra->SetMode(glmView, true);
            FModeChangeRepaint = repaint;
            FPrevEditLine = nullptr;
            FFocusedEditor = nullptr;
        }
    }
    FShowExtraLine = v;
    // The count depends on the flag just set. With three elements and the extra line current,
    // hiding it moves the current line from 3 to 2; without elements it becomes -1 and the sheet
    // is disabled.
    if (FCurrentLine >= GetLineCnt()) FCurrentLine = GetLineCnt() - 1;
    check_visual_style();
    SetEnabled(GetLineCnt() > 0);
    Paint();
}

void TKaSheet::SetShowBorder(bool v)
{
    if (FShowBorder == v) return;
    FShowBorder = v;
    check_visual_style();
    Paint();
}

// Writes the settings directly, because the setters would call check_visual_style in between and
// reset the style to svsNone. Choosing svsNone leaves the settings as they are.
void TKaSheet::SetVisualStyle(TSheetVisualStyle v)
{
    if (FVisualStyle == v) return;
    FVisualStyle = v;
    if (v == svsTable) {
        FShowHeader = FShowGridLines = FShowExtraLine = FShowBorder = true;
        FExtraLineStyle = elsTable;
    } else if (v == svsGrid) {
        FShowHeader = FShowGridLines = FShowBorder = false;
        FShowExtraLine = true;
        FExtraLineStyle = elsGrid;
    }
    _determine_header_height();
    Paint();
}

void TKaSheet::SetHeaderFont(TFont* v)
{
    FHeaderFont->Assign(v);
    _determine_header_height();
}

void TKaSheet::SetExtraLineFont(TFont* v)
{
    FExtraLineFont->Assign(v);
    if (FShowExtraLine) Paint();
}

void TKaSheet::SetAutoWitdh(bool v)
{
    if (FAutoWidth == v) return;
    FAutoWidth = v;
    if (!IsLoading()) Paint();
}

void TKaSheet::SetAutoHeight(bool v)
{
    if (FAutoHeight == v) return;
    FAutoHeight = v;
    if (!IsLoading()) Paint();
}

void TKaSheet::SetInactiveColorUse(bool v)
{
    if (FInactiveColorUse == v) return;
    FInactiveColorUse = v;
    // Editors built later take the setting over in CreateEditControl, so just the existing ones
    // are told here.
    for (int i = 0; i < FColumns->Count(); ++i)
        if (TKaWinControl* e = FColumns->GetItem(i)->EditControl()) e->SetInactiveColorUse(v);
}

void TKaSheet::SetInactiveColor(TColor v)
{
    if (FInactiveColor == v) return;
    FInactiveColor = v;
    for (int i = 0; i < FColumns->Count(); ++i)
        if (TKaWinControl* e = FColumns->GetItem(i)->EditControl()) e->SetInactiveColor(v);
}

void TKaSheet::ChangeScale(int M, int D)
{
    // These two fonts are the sheet's own and are scaled here: size 8 from 96 to 120 becomes 10. D
    // = 0 is left out, since MulDiv would answer -1 for it.
    if (D != 0) {
        FHeaderFont->SetSize(MulDiv(FHeaderFont->Size(), M, D));
        FExtraLineFont->SetSize(MulDiv(FExtraLineFont->Size(), M, D));
    }
    TKaWinControl::ChangeScale(M, D);
}

void TKaSheet::CheckColVisibility()
{
    if (!OnColumnShow) return;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TGridColumn* c = FColumns->GetItem(i);
        // Each question starts from visible, so a handler has to answer false each time for a
        // column that is to stay hidden.
        bool visible = true;
        OnColumnShow(this, i, c->Name, visible);
        c->SetVisible(visible);
    }
}

void TKaSheet::SetGridColumns(const TGridColumns* v)
{
    FColumns->Assign(v);
    SyncCells();
}

// The editors go back first, since SetMode finds them through the cells. The lines stay, without
// cells, until SyncCells fills them again.
void TKaSheet::ReleaseCells()
{
    GiveBackEditors();
    FActiveLine = nullptr;
    FFocusedEditor = nullptr;
    for (auto& l : FLines) l->FCells.clear();
}

// Brings the cells of each line in step with the columns: surplus cells go, a cell made for
// another column is replaced, missing ones are added. Matching cells stay and keep their texts.
void TKaSheet::SyncCells()
{
    for (auto& l : FLines) {
        while (l->CellCount() > FColumns->Count()) l->FCells.pop_back();
        for (int i = 0; i < l->CellCount(); ++i)
            if (l->FCells[static_cast<size_t>(i)]->Column() != FColumns->GetItem(i))
                l->FCells[static_cast<size_t>(i)] = std::make_unique<TGridCell>(l.get(), FColumns->GetItem(i));
        while (l->CellCount() < FColumns->Count())
            l->FCells.push_back(std::make_unique<TGridCell>(l.get(), FColumns->GetItem(l->CellCount())));
    }
}

void TKaSheet::TypeColumns()
{
    // Built at the first paint of the shown sheet, when the columns are set.
    if (!FEditorsBuilt && !IsLoading() && Showing()) {
        for (int i = 0; i < FColumns->Count(); ++i) {
            // The type must be known before the editor is built, since it decides the kind. FTyped
            // is set even when no editor resulted, so display-only columns are not tried again at
            // each paint.
            FColumns->GetItem(i)->DetermineDataType();
            FColumns->GetItem(i)->CreateEditControl();
            FColumns->GetItem(i)->FTyped = true;
        }
        SyncCells();
        // The hidden editor that wraps expression texts of view cells as
        // the cell editors wrap them.
        if (!FMeasuringEditor) {
            // Owned by the sheet and not by a column. It is kept invisible but has the sheet as
            // parent, so that it measures with the sheet's font.
            auto* m = new TKaMultiLineEdit(this);
            m->SetVisible(false);
            m->SetParent(this);
            m->SetParentFont(true);
            m->SetBounds(0, 0, m->Width(), m->Height());
            m->SetExprAutoDivide(true);
            m->SetAutoHeight(true);
            m->FreeNotification(this);
            FMeasuringEditor = m;
        }
        FEditorsBuilt = true;
    } else if (FEditorsBuilt && !IsLoading()) {
        // Columns added or assigned after the editors were built get theirs
        // at the next paint, so they are not display-only by accident.
        for (int i = 0; i < FColumns->Count(); ++i)
            if (TGridColumn* c = FColumns->GetItem(i); !c->FTyped) {
                c->DetermineDataType();
                c->CreateEditControl();
                c->FTyped = true;
            }
    }
    // The extra line has no element, so no choices are asked for while it is current. For other
    // lines the selection editors get their tables for the current line here.
    const bool extraCurrent = FShowExtraLine && FCurrentLine == static_cast<int>(FLines.size()) - 1;
    if (extraCurrent) return;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TGridColumn* c = FColumns->GetItem(i);
        auto* sel = dynamic_cast<TKaSelection*>(c->EditControl());
        if (!c->Visible() || c->ColumnType() != gctSelection || !sel) continue;
        if (OnSelectionSetParams) {
            SelItem* t = nullptr;
            OnSelectionSetParams(this, FCurrentLine, i, c->Name, t);
            sel->SetParams(t);
        }
        if (OnSelectionSetSpecParams) {
            BookCodeItem* t = nullptr;
            OnSelectionSetSpecParams(this, FCurrentLine, i, c->Name, t);
            sel->SetSpecParams(t);
        }
    }
}

// Changes just the visibility. Which cell holds the editor is up to the caller, who sets or clears
// FEditor.
void TKaSheet::ShowEditor(TKaWinControl* Editor, bool Visible)
{
    if (!Editor) return;
    Editor->SetVisible(Visible);
    // An existing window follows the control's visibility when it is placed
    // in its parent again.
    if (Editor->HandleAllocated() && HandleAllocated() && Editor->Parent() == this &&
        Editor->Showing() != (Visible && Showing())) {
        Editor->SetParent(nullptr);
        Editor->SetParent(this);
    }
}
