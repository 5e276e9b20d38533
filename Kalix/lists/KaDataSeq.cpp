#include "Kalix/lists/KaDataSeq.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streams.h"

namespace {

AnsiString lineQuestion(const char* verb, const AnsiString& number, const AnsiString& what, const AnsiString& name)
{
    std::string text = name.c_str();
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    AnsiString question = AnsiString(verb) + " " + number + " " + what;
    if (!text.empty()) question += AnsiString(" „") + text.c_str() + "“";
    return question + " se vším, co obsahuje?";
}

}  // namespace

AnsiString ListLineRemovalQuestion(const AnsiString& number, const AnsiString& what, const AnsiString& name)
{
    return lineQuestion("Odstranit", number, what, name);
}

AnsiString ListLineCutQuestion(const AnsiString& number, const AnsiString& what, const AnsiString& name)
{
    return lineQuestion("Vyjmout", number, what, name) +
           " Řádek přejde do schránky a lze ho vložit zpět (Vložit objekt).";
}

namespace {

struct CopiedLine {
    std::string Block;
    AnsiString What;
};

CopiedLine& copiedLine()
{
    static CopiedLine last;
    return last;
}

}  // namespace

void RememberCopiedLine(const std::string& block, const AnsiString& what) { copiedLine() = CopiedLine{block, what}; }

void TellPasteRefused(const std::string& block, const AnsiString& here)
{
    const CopiedLine& last = copiedLine();
    const AnsiString what = !block.empty() && block == last.Block && !last.What.IsEmpty() ? last.What
                                                                                          : AnsiString("objekt jiného seznamu");
    AnsiString text = AnsiString("Objekt ze schránky sem vložit nelze: schránka obsahuje ") + what;
    if (!here.IsEmpty()) text += AnsiString(", sem lze vložit jen ") + here;
    text += ".\n\nObjekt ze schránky lze vložit jen do seznamu, ze kterého byl vyjmut nebo zkopírován, nebo do "
            "seznamu téhož druhu (i v jiném posudku).";
    KaMessageBox(TKaString(text.c_str()), "Upozornění", KaBox::Ok | KaBox::IconWarning);
}

UINT DataSeqClipboardFormat()
{
    static UINT format = RegisterClipboardFormat("TarnelObject");
    return format;
}

namespace {

#include "resources/cursors/dragcopy.xpm"
#include "resources/cursors/dragmove.xpm"

// The program's drag cursors enter the screen's cursor table once.
void RegisterDragCursors()
{
    static bool done = false;
    if (done || !Screen) return;
    done = true;
    RegisterPictureResource("DRAGMOVE", dragmove_xpm, 0, 0);
    RegisterPictureResource("DRAGCOPY", dragcopy_xpm, 0, 0);
    // Without a picture the cursor stays the platform's default one.
    if (HCURSOR move = LoadCursorResource("DRAGMOVE")) Screen->SetCursors(crKaDragMove, move);
    if (HCURSOR copy = LoadCursorResource("DRAGCOPY")) Screen->SetCursors(crKaDragCopy, copy);
}

}  // namespace

TKaDataSeq::TKaDataSeq(TComponent* AOwner) : TListView(AOwner), LastLineText("Vložte další položku ...")
{
    RegisterDragCursors();
    ShowColumnHeaders = true;
    RowSelect = true;
    HideSelection = true;
    ReadOnly = true;
}

TKaDataSeq::~TKaDataSeq() = default;

void TKaDataSeq::Loaded()
{
    TListView::Loaded();
    if (OnAttachData) OnAttachData(this);
    Resize();
}

void TKaDataSeq::Notification(TComponent* AComponent, TOperation Operation)
{
    TListView::Notification(AComponent, Operation);
    if (Operation == opRemove) ForgetFocusTargets(AComponent, {&aaLeft, &aaRight, &aaUp, &aaDown});
}

void TKaDataSeq::ChangeScale2(int M, int D)
{
    if (D == 0) return;
    Canvas()->Font()->SetSize(M * Canvas()->Font()->Size() / D);
    ChangeScale(M, D);
}

void* TKaDataSeq::ColumnData(const TListColumn* column) const
{
    for (const auto& [c, data] : FColumnData)
        if (c == column) return data;
    return nullptr;
}

TKaBasic* TKaDataSeq::ObjectOf(const TListItem* line)
{
    if (!line || IsAddLine(line)) return nullptr;
    return static_cast<TKaBasic*>(line->Data);
}

void TKaDataSeq::CreateWindowHandle(const TCreateParams& Params)
{
    TListView::CreateWindowHandle(Params);
    SetWindowUserData(NAV_BOTH);
    Tag = KIND_DATA_SEQUENCE;
    if (Globals) SetColor(Globals->ListColor);
}

bool TKaDataSeq::CustomDrawItem(TListItem* Item)
{
    if (Item && Item->Index() == Items()->Count() - 1) Canvas()->Font()->SetColor(LastLineColor);
    return TListView::CustomDrawItem(Item);
}

bool TKaDataSeq::CustomDrawSubItem(TListItem* Item, int SubItem)
{
    if (Item && Item->Index() == Items()->Count() - 1) Canvas()->Font()->SetColor(LastLineColor);
    return TListView::CustomDrawSubItem(Item, SubItem);
}

void TKaDataSeq::AttachedData(TKaList* list, void* data, void* extra)
{
    FList = list;
    FData = data;
    FExtra = extra;
    ResetColumns();
    Items()->BeginUpdate();
    Items()->Clear();
    if (FList && OnFillItems) OnFillItems(this, Items(), FList, FData);
    TListItem* add = Items()->Add();
    add->Caption = AnsiString::Format("%d.", Items()->Count());
    add->SubItems()->Add(LastLineText);
    add->Data = reinterpret_cast<void*>(1);
    Items()->EndUpdate();
    UpdateNumbering(0);
    SetAutoHeight();
}

void TKaDataSeq::ResetColumns()
{
    ClearColumns();
    FColumnData.clear();
    if (FData && OnSetColumns) OnSetColumns(this, FData);
    Invalidate();
}

TListColumn* TKaDataSeq::AddColumn() { return TListView::AddColumn(); }

TListColumn* TKaDataSeq::AddColumn(const char* caption, const char*, bool noCheck, void* data)
{
    TListColumn* c = TListView::AddColumn();
    c->Caption = caption ? caption : "";
    int w = Canvas()->TextWidth(c->Caption) + 20;
    if (!noCheck) w += 20;
    c->ImageIndex = noCheck ? -1 : 0;
    c->Alignment = taRightJustify;
    c->Width = std::max(100, w);
    c->Tag = static_cast<int>(reinterpret_cast<std::intptr_t>(data));
    // The whole pointer goes back to the owner: a tag cannot hold it.
    FColumnData.emplace_back(c, data);
    Invalidate();
    return c;
}

TListColumn* TKaDataSeq::AddColumn(const char* caption, unsigned width, bool autoSize)
{
    TListColumn* c = TListView::AddColumn();
    c->Caption = caption ? caption : "";
    c->AutoSize = autoSize;
    c->Width = static_cast<int>(width);
    c->MinWidth = static_cast<int>(std::min(width, 100u));
    Invalidate();
    return c;
}

TListItem* TKaDataSeq::InsertObjectLine(int index, TKaBasic* object, TKaBasic* after)
{
    TListItem* line = Items()->Insert(index);
    line->Data = object;
    if (FList) FList->InsertAfter(object, after);  // absent anchor: the list's end
    if (OnUpdateItem) OnUpdateItem(this, line, FData);
    SetItemFocused(line);
    SetSelected(line);
    UpdateNumbering(index);
    SetAutoHeight();
    // A line added (a new object, a copy, a paste) is an edit of the
    // document: it counts as changed and computes what follows. Showing
    // the computed figures may fill the lines anew: the object's line is
    // looked up again.
    std::weak_ptr<int> alive = AliveToken();
    if (Globals && Globals->OnControlDataChanged) Globals->OnControlDataChanged(this);
    if (alive.expired()) return nullptr;
    for (int i = 0; i < Items()->Count(); ++i)
        if (Items()->Item(i)->Data == object) return Items()->Item(i);
    return nullptr;
}

TListItem* TKaDataSeq::InsertOneItem(int index, TListItem* src, bool)
{
    if (index == -1) index = Items()->Count() - 1;
    index = std::clamp(index, 0, std::max(0, Items()->Count() - 1));
    TKaBasic* source = ObjectOf(src);
    if (!OnCreateItem) return nullptr;
    // A full list (16-bit count) takes no more.
    if (FList && FList->GetSize() >= 0xFFFE) return nullptr;
    TKaBasic* dest = nullptr;
    OnCreateItem(this, FList, source, dest);
    if (!dest) return nullptr;
    return InsertObjectLine(index, dest, source);
}

void TKaDataSeq::DeleteItem(TListItem* line)
{
    if (!line || IsAddLine(line)) return;
    int index = line->Index();
    TKaBasic* object = ObjectOf(line);
    // The object leaves the list first and is destroyed only after the
    // handler ran, so the handler never sees a destroyed object.
    bool owned = false;
    if (FList && object) {
        unsigned short at = FList->IndexOf(object);
        if (at != 0xFFFF) {
            owned = !FList->IsReference(at);
            FList->Extract(at);
        }
    }
    if (OnDeleteItem) OnDeleteItem(this, line);
    Items()->Delete(index);
    if (owned) delete object;
    UpdateNumbering(index);
    SetAutoHeight();
    // The removal is an edit of the document, as an addition is.
    if (Globals && Globals->OnControlDataChanged) Globals->OnControlDataChanged(this);
}

void TKaDataSeq::UpdateName(TListItem* line, const AnsiString& text)
{
    if (!line) return;
    if (line->SubItems()->Count() == 0) line->SubItems()->Add(text);
    else line->SubItems()->Put(0, text);
    Invalidate();
}

void TKaDataSeq::UpdateLine(TListItem* line)
{
    if (!line || !OnUpdateItem) return;
    OnUpdateItem(this, line, FData);
    Invalidate();
}

void TKaDataSeq::UpdateAllLines()
{
    for (int i = 0; i < Items()->Count(); ++i)
        if (!IsAddLine(Items()->Item(i))) UpdateLine(Items()->Item(i));
    UpdateNumbering(0);
    Invalidate();
}

void TKaDataSeq::UpdateNumbering(int from)
{
    for (int i = std::max(0, from); i < Items()->Count(); ++i) Items()->Item(i)->Caption = AnsiString::Format("%d.", i + 1);
    Invalidate();
}

void TKaDataSeq::SetAutoHeight()
{
    Canvas()->Font()->SetSize(Font()->Size());
    int h = std::max(Canvas()->TextHeight("Ag"), 16) + 1;
    SetHeight((Items()->Count() + 1) * h + 9);
}

bool TKaDataSeq::MoveLineUp()
{
    TListItem* f = ItemFocused();
    if (!f) return false;
    if (f->Index() > 0 && !IsAddLine(f) && OnMoveLineUp) OnMoveLineUp(this, FList, f);
    return true;
}

bool TKaDataSeq::MoveLineDown()
{
    TListItem* f = ItemFocused();
    if (!f) return false;
    if (f->Index() < Items()->Count() - 2 && OnMoveLineDown) OnMoveLineDown(this, FList, f);
    return true;
}

bool TKaDataSeq::CanDelete(TListItem* line)
{
    bool can = true;
    if (OnCanDeleteItem) {
        OnCanDeleteItem(this, ObjectOf(line), can);
        return can;
    }
    // An object of the list holds what the valuer entered in it: it goes
    // only when the valuer says so, named by its number and its name; a
    // cut says where it goes.
    const AnsiString name = line->SubItems()->Count() > 0 ? line->SubItems()->Strings(0) : AnsiString();
    const AnsiString question = FCutting ? ListLineCutQuestion(line->Caption, ItemName, name)
                                         : ListLineRemovalQuestion(line->Caption, ItemName, name);
    std::weak_ptr<int> alive = AliveToken();
    const int index = line->Index();
    const bool yes = KaMessageBox(TKaString(question.c_str()), "Potvrzení", KaBox::YesNo | KaBox::IconQuestion) ==
                     KaBox::IdYes;
    // The box lets messages through: the list or its line may have gone.
    return yes && !alive.expired() && index < Items()->Count() && Items()->Item(index) == line;
}

void TKaDataSeq::CopyObject()
{
    TKaBasic* object = ObjectOf(ItemFocused());
    if (!object) return;
    TMemoryStream stream;
    object->Write(&stream);
    Clipboard()->SetBuffer(DataSeqClipboardFormat(), stream.Memory(), static_cast<int>(stream.Size()));
    RememberCopiedLine(std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())),
                       ItemName);
}

void TKaDataSeq::CutObject()
{
    TListItem* line = ItemFocused();
    if (!ObjectOf(line)) return;
    // Cutting deletes: the owner may refuse as it may refuse a deletion.
    std::weak_ptr<int> alive = AliveToken();
    FCutting = true;
    const bool can = CanDelete(line);
    if (alive.expired()) return;
    FCutting = false;
    if (!can) return;
    CopyObject();
    DeleteItem(line);
}

void TKaDataSeq::DeleteObject()
{
    TListItem* line = ItemFocused();
    if (!ObjectOf(line)) return;
    if (CanDelete(line)) DeleteItem(line);
}

namespace {

// Whether two objects are of one class: the same C++ class and, for data
// objects, the same data class.
bool SameClass(TKaBasic* a, TKaBasic* b, TKaDataClass* expected)
{
    if (!a || !b || typeid(*a) != typeid(*b)) return false;
    auto* da = dynamic_cast<TKaDataClassObject*>(a);
    return !da || (expected && da->GetDataClass() == expected);
}

}  // namespace

void TKaDataSeq::PasteObject()
{
    if (!OnCreateItem) return;
    if (!Clipboard()->HasFormat(DataSeqClipboardFormat())) {
        // A line of a sheet on the clipboard: another kind of list.
        if (Clipboard()->HasFormat(ObjectClipboardFormat()))
            TellPasteRefused(Clipboard()->GetBuffer(ObjectClipboardFormat()), ItemName);
        return;
    }
    std::string block = Clipboard()->GetBuffer(DataSeqClipboardFormat());
    // Any program can put a block there: bound it before reading.
    if (block.empty() || block.size() > static_cast<size_t>(MaxDataSeqClipboardBlock)) return;
    if (FList && FList->GetSize() >= 0xFFFE) return;
    TMemoryStream stream;
    stream.Write(block.data(), static_cast<int>(block.size()));
    stream.Seek(0, soFromBeginning);

    TListItem* focused = ItemFocused();
    TKaBasic* anchor = ObjectOf(focused);
    int position = anchor ? focused->Index() + 1 : Items()->Count() - 1;

    TKaBasic* made = nullptr;
    OnCreateItem(this, FList, nullptr, made);
    std::unique_ptr<TKaBasic> source(made);
    if (!source) return;
    auto* blank = dynamic_cast<TKaDataClassObject*>(source.get());
    TKaDataClass* expected = blank ? blank->GetDataClass() : nullptr;
    // The element class of the list: its first element's when it has one.
    if (FList && FList->GetSize() > 0) {
        auto* first = dynamic_cast<TKaDataClassObject*>(FList->GetItem(0));
        if (first && blank && first->GetDataClass() != expected) return;
    }
    try {
        source->Read(&stream);
    } catch (...) {
        // A block that does not read is discarded; the list is unchanged.
        TellPasteRefused(block, ItemName);
        return;
    }
    // The pasted object comes whole: the owner copies it as the Insert key
    // copies a line (every item, sheet, file and nested list it holds, with
    // what a copy of the owner's takes anew), unless the owner copies from
    // the pasted object itself.
    made = nullptr;
    OnCreateItem(this, FList, OnPasteItem ? nullptr : source.get(), made);
    std::unique_ptr<TKaBasic> dest(made);
    if (!dest) return;
    // The block must hold an object of the list's class.
    if (!SameClass(source.get(), dest.get(), expected)) {
        TellPasteRefused(block, ItemName);
        return;
    }
    if (OnPasteItem) OnPasteItem(this, dest.get(), source.get());
    source.reset();
    InsertObjectLine(position, dest.release(), anchor);
}

bool TKaDataSeq::OnVK_UP() { return MoveFocusUp(this, aaUp, SkipOrder), true; }
bool TKaDataSeq::OnVK_DOWN() { return MoveFocusDown(this, aaDown, SkipOrder), true; }

void TKaDataSeq::KeyDown(Word& Key, TShiftState Shift)
{
    TListItem* focused = ItemFocused();
    bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_RETURN:
        // Come in by Tab, no line has the focus yet: Enter opens the chosen
        // line, else the first (the line to add one on an empty list).
        if (!ctrl && !focused && Items()->Count() > 0) {
            focused = Selected() ? Selected() : Items()->Item(0);
            SetItemFocused(focused);
        }
        if (!ctrl && focused) {
            if (IsAddLine(focused)) {
                focused = InsertOneItem(-1, nullptr);
                if (!focused) break;
            }
            if (OnCreateInterface) OnCreateInterface(this, ObjectOf(focused));
        }
        break;
    case VK_UP:
        if (ctrl) MoveLineUp();
        else if (Selected() && Selected()->Index() == 0) {
            OnVK_UP();
            Key = 0;
            return;
        }
        break;
    case VK_DOWN:
        if (ctrl) MoveLineDown();
        else if (Selected() && Selected()->Index() == Items()->Count() - 1) {
            OnVK_DOWN();
            Key = 0;
            return;
        }
        break;
    case VK_INSERT:
        if (focused && !IsAddLine(focused)) InsertOneItem(focused->Index() + 1, focused);
        break;
    case VK_DELETE:
        if (focused && !IsAddLine(focused) && CanDelete(focused)) DeleteItem(focused);
        break;
    default:
        break;
    }
    TListView::KeyDown(Key, Shift);
}

void TKaDataSeq::DblClick()
{
    TListView::DblClick();
    // The line under the pointer; a double click below the lines does nothing.
    TListItem* line = GetItemAt(FLastPress.x, FLastPress.y);
    if (!line) return;
    SetItemFocused(line);
    if (IsAddLine(line)) {
        line = InsertOneItem(-1, nullptr);
        if (!line) return;
    }
    if (OnCreateInterface) OnCreateInterface(this, ObjectOf(line));
}

void TKaDataSeq::ColClick(TListColumn* Column)
{
    if (!Column) return;
    if (Column->ImageIndex == 0) {
        Column->ImageIndex = 1;
        if (OnColumnStatusChanged) OnColumnStatusChanged(this, true, ColumnData(Column));
    } else if (Column->ImageIndex == 1) {
        Column->ImageIndex = 0;
        if (OnColumnStatusChanged) OnColumnStatusChanged(this, false, ColumnData(Column));
    }
    Invalidate();
}

bool TKaDataSeq::AcceptsDrag(TObject* source, int X, int Y)
{
    auto* seq = dynamic_cast<TKaDataSeq*>(source);
    if (!seq) return true;
    if (!GetItemAt(X, Y)) return false;
    if (seq == this) return true;
    bool accept = false;
    if (OnDragOver) OnDragOver(this, seq, accept);
    return accept;
}

void TKaDataSeq::DropDrag(TObject* source, int X, int Y)
{
    auto* seq = dynamic_cast<TKaDataSeq*>(source);
    TListItem* target = GetItemAt(X, Y);
    if (!seq || !target) return;
    InsertOneItem(target->Index(), seq->ItemFocused(), true);
}

// ---------------------------------------------------------------------------
// Context menu

namespace {

enum : int {
    TagUndo = 0x7FFFFFFE,
    TagCut = 0x7FFFFFFD,
    TagCopy = 0x7FFFFFFC,
    TagPaste = 0x7FFFFFFB,
    TagDelete = 0x7FFFFFFA,
    TagUp = 0x7FFFFFF7,
    TagDown = 0x7FFFFFF6
};

}  // namespace

void TKaDataSeq::ShowContextMenu(int X, int Y)
{
    // A fresh menu at each request; it goes when the request is over.
    std::unique_ptr<TPopupMenu> menu = std::make_unique<TPopupMenu>(this);
    TListItem* focused = ItemFocused();
    bool object = focused && !IsAddLine(focused);
    int index = focused ? Items()->IndexOf(focused) : -1;
    auto add = [&](const char* caption, int tag, bool enabled) {
        auto* item = new TMenuItem(menu.get());
        item->Caption = caption;
        item->Tag = tag;
        item->Enabled = enabled;
        if (tag) item->OnClick = [this](TObject* sender) { PopupMenuItemOnClick(sender); };
        menu->Items()->Add(item);
    };
    bool canUndo = HandleAllocated() && SendMessage(Handle(), EM_CANUNDO, 0, 0) != 0;
    add("Zpět", TagUndo, canUndo);
    add("-", 0, true);
    add("Vyjmout objekt", TagCut, object);
    add("Kopírovat objekt", TagCopy, object);
    add("Vložit objekt", TagPaste, Clipboard()->HasFormat(DataSeqClipboardFormat()));
    add("Odstranit objekt", TagDelete, object);
    add("-", 0, true);
    add("Posunout řádek nahoru", TagUp, focused && index > 0);
    add("Posunout řádek dolů", TagDown, focused && index >= 0 && index < Items()->Count() - 2);
    std::weak_ptr<int> alive = AliveToken();
    menu->Popup(X, Y);
    // The menu is released by its owner when the action freed the list.
    if (alive.expired()) (void)menu.release();
}

void TKaDataSeq::ClipboardCommand(TClipboardCommand command)
{
    switch (command) {
    case ctCut: CutObject(); break;
    case ctCopy: CopyObject(); break;
    case ctPaste: PasteObject(); break;
    }
}

void TKaDataSeq::PopupMenuItemOnClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    switch (item->Tag) {
    case TagUndo:
        if (HandleAllocated()) PostMessage(Handle(), EM_UNDO, 0, 0);
        break;
    case TagCut: ClipboardCommand(ctCut); break;
    case TagCopy: ClipboardCommand(ctCopy); break;
    case TagPaste: ClipboardCommand(ctPaste); break;
    case TagDelete: DeleteObject(); break;
    case TagUp: MoveLineUp(); break;
    case TagDown: MoveLineDown(); break;
    default: break;
    }
}

TCursor TKaDragControlObject::GetDragCursor(bool Accepted, int, int)
{
    if (!Accepted) return crNoDrop;
    return GetKeyState(VK_CONTROL) < 0 ? crKaDragCopy : crKaDragMove;
}

void TKaDataSeq::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FLastPress = TPoint(X, Y);
    TListView::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    TListItem* line = GetItemAt(X, Y);
    // Only an object line drags, and only after 5 pixels of movement: a
    // plain click never drags.
    if (line && !IsAddLine(line)) {
        FDragPending = true;
        FDragFrom = TPoint(X, Y);
    }
}

void TKaDataSeq::DoStartDrag(TDragObject*& DragObject)
{
    TListView::DoStartDrag(DragObject);
    if (!DragObject) DragObject = new TKaDragControlObject(this);
}

void TKaDataSeq::DragOver(TObject* Source, int X, int Y, TDragState, bool& Accept)
{
    Accept = AcceptsDrag(Source, X, Y);
}

void TKaDataSeq::DragDrop(TObject* Source, int X, int Y)
{
    DropDrag(Source, X, Y);
}

void TKaDataSeq::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // The arrows move between the lines (and at the ends to the next
        // control); the form must not take them as dialog keys first.
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    if (Message.Msg == WM_LBUTTONDBLCLK) FLastPress = TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    if (FDragPending) {
        if (Message.Msg == WM_MOUSEMOVE && (Message.WParam & MK_LBUTTON)) {
            int dx = GET_X_LPARAM(Message.LParam) - FDragFrom.x, dy = GET_Y_LPARAM(Message.LParam) - FDragFrom.y;
            if (std::abs(dx) >= DragDistance || std::abs(dy) >= DragDistance) {
                FDragPending = false;
                BeginDrag(true);
            }
        } else if (Message.Msg == WM_LBUTTONUP || Message.Msg == WM_MOUSEMOVE) {
            FDragPending = false;
        }
    }
    if (Message.Msg == WM_MOUSEMOVE && Dragging()) {
        // The cursor of a line being dragged follows the Ctrl key.
        TKaDragControlObject probe(this);
        DragCursor = probe.GetDragCursor(true, 0, 0);
    }
    if (Message.Msg == WM_MOUSEWHEEL && Parent()) {
        // The wheel goes on unchanged to what the sequence sits in.
        Message.Result = Parent()->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
        return;
    }
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The application's editing commands act on the list while it has
        // the focus: its cut, copy and paste are those of its lines.
        std::weak_ptr<int> alive = AliveToken();
        const bool gained = Message.Msg == WM_SETFOCUS;
        TListView::WndProc(Message);
        if (!alive.expired() && Globals) {
            TKaControlHook hook = gained ? Globals->OnControlActive : Globals->OnControlInactive;
            if (hook) hook(this);
        }
        return;
    }
    // The commands "Vyjmout", "Kopírovat" and "Vložit" of the application
    // on a line: the line's "Vyjmout objekt", "Kopírovat objekt" and
    // "Vložit objekt" (a cut asks first, as the owner asks before a line
    // goes).
    case WM_CUT:
        ClipboardCommand(ctCut);
        Message.Result = 0;
        return;
    case WM_COPY:
        ClipboardCommand(ctCopy);
        Message.Result = 0;
        return;
    case WM_PASTE:
        ClipboardCommand(ctPaste);
        Message.Result = 0;
        return;
    default:
        break;
    }
    if (Message.Msg == WM_CONTEXTMENU) {
        int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
        if (x == -1 && y == -1) {
            TPoint p = ClientToScreen(TPoint(0, 0));
            x = p.x;
            y = p.y;
        }
        ShowContextMenu(x, y);
        Message.Result = 1;
        return;
    }
    TListView::WndProc(Message);
}
