/*
 * Fills a report list with one line per element of the list that Reference names in the owner's
 * data object, and edits that list by keyboard and mouse. GetData rebuilds the lines, and
 * _InsertItem turns one element into icons, caption and subitems. A line's Data holds its
 * element's index, or -1 for the add line, and ElementOf finds the element through it, so a change
 * to the list must renumber the lines as well. Keys and double clicks lead to InsertOneItem,
 * DeleteLine and OpenFocused, which tell the owner through its events.
 */
#include "Kalix/lists/KaListView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "platform/vcl/NumberFormat.h"

namespace {

// Packs an element index into a line's Data pointer. LineIndex casts it back, so the pointer is a
// plain number and must not be dereferenced.
void* Data(std::intptr_t v) { return reinterpret_cast<void*>(v); }

// An item's value as an integer for the icons; -1 for other types.
int IconValue(TKaDataObject* e, const AnsiString& path)
{
    unsigned char type = 0;
    void* p = e->GetData(path.c_str(), type);
    if (!p) return -1;
    switch (type) {
    case DT_BYTE: return *static_cast<std::uint8_t*>(p);
    case DT_WORD: return *static_cast<std::uint16_t*>(p);
    case DT_INT8: return *static_cast<std::int8_t*>(p);
    case DT_INT16: return *static_cast<std::int16_t*>(p);
    // Values above 2147483647 turn negative in the cast; 4294967295 becomes -1 and so equals "no
    // icon".
    case DT_DWORD: return static_cast<int>(*static_cast<std::uint32_t*>(p));
    case DT_INT32: return *static_cast<std::int32_t*>(p);
    default: return -1;
    }
}

}  // namespace

TKaListView::TKaListView(TComponent* AOwner) : TListView(AOwner), FColumnReferences(std::make_unique<TStringList>())
{
    RowSelect = true;
}

TKaListView::~TKaListView() = default;

// Copies the strings, so the caller keeps its own list; null empties the references. Lines already
// shown change at the next GetData.
void TKaListView::SetColumnReferences(TStrings* v)
{
    if (v) FColumnReferences->Assign(*v);
    else FColumnReferences->Clear();
}

// A null line answers -1 just as the add line does, which is why IsAddLine tests for null first.
int TKaListView::LineIndex(const TListItem* line)
{
    return line ? static_cast<int>(reinterpret_cast<std::intptr_t>(line->Data)) : -1;
}

void TKaListView::Notification(TComponent* AComponent, TOperation Operation)
{
    TListView::Notification(AComponent, Operation);
    if (Operation == opRemove) ForgetFocusTargets(AComponent, {&aaLeft, &aaRight, &aaUp, &aaDown});
}

// DblClick gets no coordinates, so the place of the press is kept here for it.
void TKaListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FLastPress = TPoint(X, Y);
    TListView::MouseDown(Button, Shift, X, Y);
}

// The first fill waits until the properties are loaded, since GetData needs Reference and the
// column references.
void TKaListView::Loaded()
{
    TListView::Loaded();
    GetData();
}

void TKaListView::CreateWindowHandle(const TCreateParams& Params)
{
    TListView::CreateWindowHandle(Params);
    SetWindowUserData(NAV_BOTH);
    Tag = KIND_LIST_VIEW;
    if (Globals) SetColor(Globals->ListColor);
}

// Looked up again at each call and not cached, so a list exchanged in the data object is picked
// up. Null without a data object or a Reference.
TKaList* TKaListView::List()
{
    TKaDataObject* d = ::GetDataObject(Owner());
    if (!d || Reference.IsEmpty()) return nullptr;
    return d->GetList(Reference.c_str());
}

// Null for the add line, for an index past the list's end and for an element that is no
// TKaDataObject; callers must test the result.
TKaDataObject* TKaListView::ElementOf(const TListItem* line)
{
    TKaList* list = List();
    int i = LineIndex(line);
    if (!list || i < 0 || i >= list->GetSize()) return nullptr;
    return dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(i)));
}

void TKaListView::GetData()
{
    TKaList* list = List();
    if (!list) return;
    // Read before Clear, which takes the selected line away.
    int remembered = RememberSelIndex && Selected() ? Selected()->Index() : -1;
    Items()->BeginUpdate();
    Items()->Clear();
    for (int i = 0; i < list->GetSize(); ++i) {
        TListItem* line = Items()->Insert(i);
        // Data comes first, since _InsertItem hands LineIndex(line) to OnColumnText.
        line->Data = Data(i);
        _InsertItem(dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(i))), line);
    }
    if (EnableAdding) {
        TListItem* add = Items()->Add();
        add->Data = Data(-1);
        add->Caption = LastLineText;
        add->ImageIndex = LastLineIcon1Index;
        add->StateIndex = LastLineIcon2Index;
    }
    Items()->EndUpdate();
    if (AutoHeight) SetAutoHeight();
    TListItem* sel = nullptr;
    if (RememberSelIndex) {
        if (remembered >= 0) sel = Items()->Item(std::min(remembered, Items()->Count() - 1));
    } else {
        sel = Items()->Item(0);
    }
    SetSelected(sel);
    if (sel) SetItemFocused(sel);
}

void TKaListView::_InsertItem(TKaDataObject* e, TListItem* line)
{
    if (!e || !line) return;
    line->ImageIndex = Icon1Reference.IsEmpty() ? -1 : IconValue(e, Icon1Reference);
    line->StateIndex = Icon2Reference.IsEmpty() ? -1 : IconValue(e, Icon2Reference);
    // A line may be filled again, and the texts below are appended, so the old ones go first.
    line->SubItems()->Clear();
    bool first = true;
    for (int c = 0; c < ColumnCount(); ++c) {
        if (c >= FColumnReferences->Count() || FColumnReferences->Strings(c).Trim().IsEmpty()) {
            // Without a reference for column 0 the caption is left alone, and column 1's text goes
            // to the first subitem instead of becoming the caption.
            if (c == 0) first = false;
            continue;
        }
        AnsiString path = FColumnReferences->Strings(c);
        unsigned char type = 0;
        void* p = e->GetData(path.c_str(), type);
        AnsiString text;
        if (p) switch (type) {
            case DT_BYTE: text = AnsiString::Format("%u", *static_cast<std::uint8_t*>(p)); break;
            case DT_WORD: text = AnsiString::Format("%u", *static_cast<std::uint16_t*>(p)); break;
            case DT_DWORD: text = AnsiString::Format("%u", *static_cast<std::uint32_t*>(p)); break;
            case DT_INT8: text = AnsiString::Format("%d", *static_cast<std::int8_t*>(p)); break;
            case DT_INT16: text = AnsiString::Format("%d", *static_cast<std::int16_t*>(p)); break;
            case DT_INT32: text = AnsiString::Format("%d", *static_cast<std::int32_t*>(p)); break;
            case DT_DOUBLE: {
                double v = *static_cast<double*>(p);
                // A NaN shows NaNRepresentation; when that is empty, it is formatted like other
                // values.
                text = std::isnan(v) && !NaNRepresentation.IsEmpty() ? NaNRepresentation : FormatNumber(v, 2, 15, true);
                break;
            }
            case DT_STRING:
                // For the object types GetData answers the address of a pointer, hence the double
                // step; a null object leaves the text empty.
                if (TKaString* t = *static_cast<TKaString**>(p)) text = t->c_str();
                break;
            case DT_EXPRESSION:
                if (TKaExpression* t = *static_cast<TKaExpression**>(p)) text = t->c_str();
                break;
            case DT_LIST:
            case DT_BUNDLE: {
                TKaList* l = *static_cast<TKaList**>(p);
                text = AnsiString::Format("%d", l ? l->GetSize() : 0);
                break;
            }
            case DT_FILE:
                if (TKaFile* f = *static_cast<TKaFile**>(p)) text = f->GetFileName();
                break;
            default: break;
            }
        if (OnColumnText)
            OnColumnText(this, LineIndex(line), c, text);
        if (first) {
            line->Caption = text;
            first = false;
        } else {
            line->SubItems()->Add(text);
        }
    }
    Invalidate();
}

// Closes the gap after a deletion: with from 2, the lines holding 3 and 4 now hold 2 and 3. The
// deleted line must be gone already, and the add line keeps its -1.
void TKaListView::_UpdateNumbering(unsigned from)
{
    for (int i = 0; i < Items()->Count(); ++i) {
        int d = LineIndex(Items()->Item(i));
        if (d != -1 && d >= static_cast<int>(from)) Items()->Item(i)->Data = Data(d - 1);
    }
}

// Room for the lines plus one row. With a text height of 13 a row is 16 + 1 = 17, so four lines
// give 5 * 17 + 9 = 94, or 110 once the columns, each counted one pixel wider, reach the view's
// width.
void TKaListView::SetAutoHeight()
{
    Canvas()->Font()->SetSize(Font()->Size());
    int row = std::max(Canvas()->TextHeight("Ag"), 16) + 1;
    int widths = 0;
    for (int c = 0; c < ColumnCount(); ++c) widths += Column(c)->Width + 1;
    SetHeight((Items()->Count() + 1) * row + (widths >= Width() ? 25 : 9));
}

// Creates an element, puts it into the list and gives it a line: a copy of src's element, or
// without one a fresh element at the list's end. Null means that no line was added.
TListItem* TKaListView::InsertOneItem(int index, TListItem* src)
{
    TKaList* list = List();
    if (!list) return nullptr;
    if (list->GetSize() >= 0xFFFE) return nullptr;  // the list counts in 16 bits
    TKaDataObject* source = src ? ElementOf(src) : nullptr;
    // -1 asks for the last line's place. With three elements and the add line, Count is 4 and
    // index becomes 3, so the new line pushes the add line down.
    if (index == -1) index = Items()->Count() - 1;
    index = std::clamp(index, 0, Items()->Count());
    TKaDataObject* d = ::GetDataObject(Owner());
    // List() answered above, so the data object exists and needs no test here.
    TKaDataClass* cls = d->GetListClass(Reference.c_str());
    if (!cls) {
        if (OnGetDataObject) OnGetDataObject(this, nullptr);
        return nullptr;
    }
    auto* item = new TKaDataClassObject(cls);
    int at = std::min(index, static_cast<int>(list->GetSize()));
    if (source) {
        item->Assign(source);
        // With a handler assigned, inserting the copy is the handler's task, and at is a proposal.
        if (OnCopyItem) {
            OnCopyItem(this, list, item, source, at);
            // The handler put the copy where it wanted it, or nowhere: then
            // no line stands for it and the copy goes.
            unsigned short placed = list->IndexOf(item);
            if (placed == 0xFFFF) {
                delete item;
                return nullptr;
            }
            at = placed;
        } else {
            list->Insert(item, static_cast<unsigned short>(at));
        }
    } else {
        list->Insert(item);
        at = list->GetSize() - 1;
        if (OnInsertItem) OnInsertItem(this, list, item);
    }
    // Elements from at on moved up by one. This runs before the new line exists, or that line
    // would be counted up too.
    for (int i = 0; i < Items()->Count(); ++i) {
        int dd = LineIndex(Items()->Item(i));
        if (dd != -1 && dd >= at) Items()->Item(i)->Data = Data(dd + 1);
    }
    TListItem* line = Items()->Insert(index);
    line->Data = Data(at);
    _InsertItem(item, line);
    if (AutoHeight) SetAutoHeight();
    SetItemFocused(line);
    SetSelected(line);
    return line;
}

// The order matters: the element leaves the list and its line goes, OnDeleteItem still sees the
// living element, the remaining lines are renumbered, and the element is freed last. The add line
// has no element and ends at the first test.
void TKaListView::DeleteLine(TListItem* line)
{
    TKaList* list = List();
    TKaDataObject* element = ElementOf(line);
    if (!list || !element) return;
    bool can = true;
    if (OnCanDeleteItem) OnCanDeleteItem(this, list, element, can);
    if (!can) return;
    // Read now, because line is no longer valid after Items()->Delete.
    int old = LineIndex(line);
    list->Extract(static_cast<unsigned short>(old));
    Items()->Delete(line->Index());
    if (OnDeleteItem) OnDeleteItem(this, list, element);
    _UpdateNumbering(static_cast<unsigned>(old));
    delete element;
    if (AutoHeight) SetAutoHeight();
}

void TKaListView::OpenFocused()
{
    TListItem* f = ItemFocused();
    if (!f) return;
    // On the add line an element is created first, and f then stands for its new line, which is
    // opened like the others.
    if (IsAddLine(f) && EnableAdding) {
        f = InsertOneItem(-1, nullptr);
        if (!f) return;
    }
    TKaList* list = List();
    if (OnCreateInterface && list) OnCreateInterface(this, list, ElementOf(f));
}

// The comma operator drops the result of the move, so these four answer true whether or not the
// focus went elsewhere.
bool TKaListView::OnVK_UP() { return MoveFocusUp(this, aaUp, SkipOrder), true; }
bool TKaListView::OnVK_DOWN() { return MoveFocusDown(this, aaDown, SkipOrder), true; }
bool TKaListView::OnVK_LEFT() { return MoveFocusLeft(this, aaLeft, SkipOrder), true; }
bool TKaListView::OnVK_RIGHT() { return MoveFocusRight(this, aaRight, SkipOrder), true; }

// Left and Right leave the list from each line; Up and Down leave it from the first and last line
// and otherwise fall through to the base class. Key is set to 0 where the key is used up.
void TKaListView::KeyDown(Word& Key, TShiftState Shift)
{
    TListItem* f = ItemFocused();
    switch (Key) {
    case VK_RETURN:
        if (!Shift.Contains(ssCtrl)) OpenFocused();
        break;
    case VK_LEFT:
        OnVK_LEFT();
        Key = 0;
        return;
    case VK_RIGHT:
        OnVK_RIGHT();
        Key = 0;
        return;
    case VK_UP:
        if (Selected() && Selected()->Index() == 0) {
            OnVK_UP();
            Key = 0;
            return;
        }
        break;
    case VK_DOWN:
        if (Selected() && Selected()->Index() == Items()->Count() - 1) {
            OnVK_DOWN();
            Key = 0;
            return;
        }
        break;
    case VK_INSERT:
        if (!f) {
            Key = 0;
            return;
        }
        // Inserts a copy of the focused line right below it.
        if (!IsAddLine(f)) InsertOneItem(f->Index() + 1, f);
        break;
    case VK_DELETE:
        if (!f) {
            Key = 0;
            return;
        }
        if (!IsAddLine(f)) DeleteLine(f);
        break;
    default:
        break;
    }
    TListView::KeyDown(Key, Shift);
}

void TKaListView::DblClick()
{
    TListView::DblClick();
    // The line under the pointer; a double click below the lines does nothing.
    TListItem* line = GetItemAt(FLastPress.x, FLastPress.y);
    if (!line) return;
    // OpenFocused works on the focused line, so the line under the pointer must get the focus
    // first.
    SetItemFocused(line);
    SetSelected(line);
    OpenFocused();
}

void TKaListView::DoEnter()
{
    TListView::DoEnter();
    // KeyDown recognises the ends of the list by the selected line, so entering without a
    // selection picks the first one.
    if (!Selected() && Items()->Count() > 0) {
        SetSelected(Items()->Item(0));
        SetItemFocused(Items()->Item(0));
    }
}

bool TKaListView::CustomDrawItem(TListItem* Item)
{
    if (EnableAdding && IsAddLine(Item)) {
        Canvas()->Font()->SetColor(LastLineColor);
        Canvas()->Font()->SetStyle(Canvas()->Font()->Style() << fsItalic);
    }
    return TListView::CustomDrawItem(Item);
}

bool TKaListView::CustomDrawSubItem(TListItem* Item, int SubItem)
{
    if (EnableAdding && IsAddLine(Item)) {
        Canvas()->Font()->SetColor(LastLineColor);
        Canvas()->Font()->SetStyle(Canvas()->Font()->Style() << fsItalic);
    }
    return TListView::CustomDrawSubItem(Item, SubItem);
}

void TKaListView::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // The arrows are the list's own (it hands the focus on itself at
        // its ends and sides); the form must not take them as dialog keys.
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    // The second press of a double click arrives as this message and not as WM_LBUTTONDOWN, so its
    // place is stored here, before the base class handles it.
    if (Message.Msg == WM_LBUTTONDBLCLK) FLastPress = TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    // The wheel scrolls what the list sits in.
    if (Message.Msg == WM_MOUSEWHEEL && Parent()) {
        Message.Result = Parent()->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
        return;
    }
    TListView::WndProc(Message);
}
