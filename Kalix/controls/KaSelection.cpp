/*
 * Implements a drop-down field that shows the text of an integer key, or of a code book entry, and
 * offers the alternatives in a popup menu. A click or Enter leads through WndProc to Launch, which
 * builds the menu from the table; a chosen row calls Pick, and SetData stores it and shows its
 * text. GetData goes the other way, from the document to the text, without writing. FCurrent holds
 * the key (for a code book the index) for both directions. Tables are fetched on demand through
 * OnSetParams. Handlers may destroy the field, so the longer methods test AliveToken after calling
 * out.
 */
#include "Kalix/controls/KaSelection.h"

#include <algorithm>
#include <cstring>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/ControlPeers.h"
#include "platform/vcl/Forms.h"

namespace {

const char* const kNotStated = "Neuvedeno";

// The rows of the menu that fit on the screen; 0 until the first field's
// window is created.
int g_maxMenuItems = 0;
// Kept apart from the number so that a value given through SetMaxMenuItems, even 0, is not
// replaced when a window is created.
bool g_maxMenuItemsSet = false;

bool Blank(const char* t) { return !t || !*t; }

}  // namespace

int TKaSelection::MaxMenuItems() { return g_maxMenuItems; }

void TKaSelection::SetMaxMenuItems(int v)
{
    g_maxMenuItems = v;
    g_maxMenuItemsSet = true;
}

TKaSelection::TKaSelection(TComponent* AOwner) : TKaWinControl(AOwner)
{
    Font()->SetSize(10);
    int ppi = Screen ? Screen->PixelsPerInch() : 96;
    SetBounds(0, 0, 120, ppi * 20 / 96);
    SetTabStop(true);
    SetCursor(crArrow);
    Tag = KIND_SELECTION;
    FDesignFontHeight = Font()->Height();
}

TKaSelection::~TKaSelection()
{
    zahodMojeBitmapy();
    // Without AutoEraseData the tables belong to whoever supplied them and are left alone.
    if (AutoEraseData) {
        ReleaseTable();
        ReleaseBookTable();
    }
}

void TKaSelection::SetAutoWidth(bool v)
{
    if (FAutoWidth == v) return;
    FAutoWidth = v;
    FitWidth();
}

void TKaSelection::SetImages(TCustomImageList* v)
{
    if (FImages == v) return;
    FImages = v;
    // Asks the list to report its own destruction; Notification then clears FImages, which would
    // otherwise dangle.
    if (v) v->FreeNotification(this);
}

void TKaSelection::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FMenu) FMenu = nullptr;
}

// ---------------------------------------------------------------------------
// Tables

void TKaSelection::ReleaseTable()
{
    // A table taken over from a pattern belongs to the pattern and must not be freed here.
    if (!FTable || FTableShared) return;
    SelItem* t = FTable;
    // The pointer is cleared before the handler runs, so a handler that calls back into the field
    // finds no half-freed table.
    FTable = nullptr;
    // A handler takes over the freeing completely. Without one the table must have come from
    // new[].
    if (OnEraseData)
        OnEraseData(this, t);
    else
        delete[] t;
}

void TKaSelection::ReleaseBookTable()
{
    if (!FBookTable) return;
    BookCodeItem* t = FBookTable;
    FBookTable = nullptr;
    if (OnEraseSpecData)
        OnEraseSpecData(this, t);
    else
        KaFreeCodeBook(t);
}

void TKaSelection::SetParams(SelItem* Table)
{
    // Passing the table already held must not free it, hence the comparison.
    if (AutoEraseData && FTable != Table) ReleaseTable();
    FTable = Table;
    FTableShared = false;
}

void TKaSelection::SetSpecParams(BookCodeItem* Table)
{
    if (AutoEraseData && FBookTable != Table) ReleaseBookTable();
    FBookTable = Table;
}

void TKaSelection::UpdateParams()
{
    // The handler is expected to call SetParams or SetSpecParams; if it does not, the callers find
    // the table still null and give up.
    if (OnSetParams) OnSetParams(this);
}

SelItem* TKaSelection::ObtainTable(bool always)
{
    // With always set the supplier is asked even when a table is present, so it can replace the
    // rows.
    if (!FTable || always) UpdateParams();
    return FTable;
}

BookCodeItem* TKaSelection::ObtainBookTable()
{
    if (!FBookTable) UpdateParams();
    return FBookTable;
}

// ---------------------------------------------------------------------------
// Texts

bool TKaSelection::FindIn(const SelItem* t, unsigned key, unsigned& i, TKaString* text)
{
    // The index is shared with the caller and, on failure, stops at the closer or end row. For the
    // rows group, 5, closer, 7, end and key 7, the inner call stops at index 2, the outer one
    // steps to 3 and matches there.
    for (;;) {
        const SelItem& e = t[i];
        if (e.key == SEL_END || e.key == SEL_GROUP_END) return false;
        if (e.key == SEL_GROUP) {
            unsigned j = i + 1;
            if (FindIn(t, key, j, text)) {
                // The prefix is added while the recursion unwinds, so the outermost header ends up
                // leftmost: "A - B - text" for a group B inside A.
                if (EnableFullText && text) {
                    const char* header = Blank(e.text2) ? e.text : e.text2;
                    TKaString prefix(header ? header : "");
                    prefix += " - ";
                    text->Insert(0, prefix);
                }
                return true;
            }
            // Past the whole group and its closer.
            i = j;
            // The group ran into the end of the table without a closer, so there is nothing left
            // to search.
            if (t[i].key != SEL_GROUP_END) return false;
            ++i;
            continue;
        }
        if (e.key == key) {
            if (text) {
                const char* shown = Blank(e.text2) ? e.text : e.text2;
                *text = shown ? shown : "";
            }
            return true;
        }
        ++i;
    }
}

bool TKaSelection::FindTextA(TKaString* Text, unsigned Key, unsigned Start)
{
    if (!FTable) UpdateParams();
    if (!FTable) return false;
    unsigned i = Start;
    return FindIn(FTable, Key, i, Text);
}

bool TKaSelection::CreateText(TKaString* Text, unsigned Key)
{
    TKaString local;
    // A null Text is allowed for callers that want just the answer whether the key is known.
    TKaString* out = Text ? Text : &local;
    if (IntType == itBookCode) {
        BookCodeItem* t = ObtainBookTable();
        // An index of -1 arrives here as 4294967295 and fails this test, so it needs no check of
        // its own.
        if (t && Key < KaCodeBookCount(t)) {
            *out = KaCodeBookName(t, Key);
            return true;
        }
        *out = kNotStated;
        return false;
    }
    if (!FTable) UpdateParams();
    if (!FTable) {
        *out = kNotStated;
        return false;
    }
    // An empty table counts as success although it has no text. SetData therefore does not replace
    // the value by the no-value in that case.
    if (FTable[0].key == SEL_END) {
        *out = kNotStated;
        return true;
    }
    if (FindTextA(out, Key, 0)) return true;
    *out = kNotStated;
    return false;
}

void TKaSelection::GetText(TKaString& Text) { CreateText(&Text, static_cast<unsigned>(FCurrent)); }

int TKaSelection::GetFirstId()
{
    if (IntType == itBookCode) return 0;
    if (!FTable) return -1;
    // The end row is not skipped, which stops the loop on an empty table; SetFirst rejects that
    // key. For a table that opens with a group, the first choice inside the group is returned.
    for (const SelItem* e = FTable;; ++e)
        if (e->key != SEL_GROUP && e->key != SEL_GROUP_END && e->key != SEL_NOTE) return static_cast<int>(e->key);
}

void TKaSelection::SetFirst(bool Keep)
{
    std::weak_ptr<int> alive = AliveToken();
    if (Keep) {
        // Brings FCurrent up to date from the document before it is decided whether the value may
        // stay.
        GetData();
        if (alive.expired()) return;
    }
    if (IntType == itBookCode) {
        BookCodeItem* t = ObtainBookTable();
        if (!t) return;
        std::size_t n = KaCodeBookCount(t);
        // A kept value that is in the code book stays.
        if (Keep && (n == 0 || (FCurrent >= 0 && static_cast<std::size_t>(FCurrent) < n))) return;
        std::int32_t first = 0;
        SetData(&first, sopWrite);
        return;
    }
    SelItem* t = ObtainTable(false);
    if (!t) return;
    if (Keep && FindSelItem(static_cast<std::uint32_t>(FCurrent), t)) return;
    int id = GetFirstId();
    // An empty table has no first choice: its end is no value to store.
    if (id == -1 || static_cast<std::uint32_t>(id) == SEL_END) return;
    std::int32_t v = id;
    SetData(&v, sopWrite);
}

// ---------------------------------------------------------------------------
// Showing

void TKaSelection::ShowText(const TKaString& text)
{
    SetText(AnsiString(text.c_str()));
    FitWidth();
    Invalidate();
}

void TKaSelection::FitWidth()
{
    // SetWidth can lead back here through resizing and painting; FFitting stops that recursion.
    if (!FAutoWidth || FFitting) return;
    FFitting = true;
    Canvas()->SetFont(Font());
    // The height is added as room for the square arrow: a text of 80 in a field 20 high gives 80 +
    // 20 + 10 = 110.
    int wanted = Canvas()->TextWidth(Text()) + Height() + 10;
    if (wanted != Width()) SetWidth(wanted);
    FFitting = false;
}

void TKaSelection::Paint()
{
    // Measured again here because the font may have changed since ShowText.
    FitWidth();
    TCanvas* c = Canvas();
    TRect client = ClientRect();
    int cw = client.Width(), ch = client.Height();
    c->Brush()->SetColor(Color());
    c->FillRect(client);
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    // The right margin keeps the text clear of the arrow.
    TRect text(1, 0, std::max(1, cw - (ch + 1)), ch);
    // DT_NOPREFIX draws an ampersand in a text as it is instead of underlining the next letter.
    c->DrawText(Text(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    c->Brush()->SetStyle(bsSolid);
    // In a field 120 wide and 20 high the arrow takes x from 98 to 120.
    TRect arrow(cw - ch - 2, 0, cw, ch);
    DrawFrameControl(c->Handle(), &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
}

void TKaSelection::ApplyStateColors()
{
    if (!Globals) return;
    // The disabled colours win over all others; after them come the parent's colour, the field's
    // own inactive colour and the global one.
    if (!Enabled()) {
        SetColor(Globals->DisabledColor);
        Font()->SetColor(Globals->DisabledFontColor);
        return;
    }
    TWinControl* p = Parent();
    if (FTransparent && p && (p->Tag == KIND_FORM || p->Tag == KIND_FRAME || p->Tag == KIND_PANEL))
        SetColor(p->Color());
    else if (FInactiveColorUse)
        SetColor(FInactiveColor);
    else
        SetColor(Globals->NormalColor);
    Font()->SetColor(Globals->NormalFontColor);
}

// ---------------------------------------------------------------------------
// Window

void TKaSelection::CreateParams(TCreateParams& Params)
{
    RegisterControlPeerClasses();
    TKaWinControl::CreateParams(Params);
    Params.WinClassName = "CUSTOMEDIT";
    Params.Style |= WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    if (!Enabled()) Params.Style |= WS_DISABLED;
}

void TKaSelection::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    Tag = KIND_SELECTION;
    SetWindowUserData(NAV_BOTH);
    if (!g_maxMenuItemsSet && Screen) {
        // The rows of the system font that fit on the screen.
        HDC dc = Canvas()->Handle();
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TSize size;
        GetTextExtentPoint32(dc, "W", 1, &size);
        // The canvas goes on using this device context, so its former font has to be selected
        // back.
        SelectObject(dc, old);
        // The result serves all fields and is worked out once. On a screen 1080 high with a font
        // cell of 16 it is 1080 / 17 - 2 = 61.
        g_maxMenuItems = Screen->Height() / (size.cy + 1) - 2;
        g_maxMenuItemsSet = true;
    }
    ApplyStateColors();
}

void TKaSelection::Loaded()
{
    TKaWinControl::Loaded();
    // Properties read from the form have their final values only now, so the inactive colour is
    // applied after the base has finished loading.
    if (Enabled() && !FTransparent && FStatus == msInactive && FInactiveColorUse) SetColor(FInactiveColor);
}

void TKaSelection::CMEnabledChanged(TMessage& Message)
{
    if (Globals) {
        SetColor(Enabled() ? Globals->NormalColor : Globals->DisabledColor);
        Font()->SetColor(Enabled() ? Globals->NormalFontColor : Globals->DisabledFontColor);
    }
    TKaWinControl::CMEnabledChanged(Message);
}

void TKaSelection::SetActive()
{
    FStatus = msActive;
    if (Globals) {
        SetColor(Globals->ActiveColor);
        Font()->SetColor(ReadableTextColor(Globals->ActiveColor, Globals->ActiveFontColor));
    }
}

void TKaSelection::SetEdited()
{
    FStatus = msEdited;
    if (Globals) {
        SetColor(Globals->EditedColor);
        Font()->SetColor(Globals->EditedFontColor);
    }
}

void TKaSelection::SetInactive()
{
    TKaWinControl::SetInactive();
    if (Globals) Font()->SetColor(Globals->NormalFontColor);
}

void TKaSelection::CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag)
{
    TKaWinControl::CopyFromPattern(Pattern, Arg, Flag);
    auto* p = dynamic_cast<TKaSelection*>(Pattern);
    if (!p) return;
    IntType = p->IntType;
    FAutoWidth = p->FAutoWidth;
    AutoEraseData = p->AutoEraseData;
    EnableFullText = p->EnableFullText;
    AlwaysSetParams = p->AlwaysSetParams;
    // The pattern's table is shared, never owned by the copy.
    if (AutoEraseData && FTable != p->FTable) ReleaseTable();
    FTable = p->FTable;
    // Must follow the release above: ReleaseTable skips a shared table, so a table the copy owned
    // would never be freed if the flag were set first.
    FTableShared = true;
    FCurrent = p->FCurrent;
    OnChangeData = p->OnChangeData;
    OnSetParams = p->OnSetParams;
}

// ---------------------------------------------------------------------------
// Menu

void TKaSelection::DestroyMenu()
{
    TPopupMenu* m = FMenu;
    FMenu = nullptr;
    // The set holds pointers to items of the menu, so it is emptied before the menu and the items
    // it owns are deleted.
    FColumnStarts.clear();
    delete m;
}

void TKaSelection::zahodMojeBitmapy() { FBitmaps.clear(); }

void TKaSelection::BuildLevel(TMenuItem* parent, const SelItem* t, unsigned& index)
{
    // The threshold at which a level continues in a "Další..." submenu; a
    // screen too small for two rows gets no overflow at all.
    const int limit = g_maxMenuItems * 4 / 5;
    // With 61 rows the limit is 61 * 4 / 5 = 48. A MenuBreakCount of 20 turns the overflow off,
    // since the columns already keep the menu low; 60 leaves it on.
    const bool overflow = limit >= 2 && !(MenuBreakCount != 0 && MenuBreakCount < limit);
    // Counts the rows of the current menu level, while index counts table rows and is shared by
    // all levels.
    int pos = 0;
    TMenuItem* level = parent;
    for (;;) {
        const SelItem& e = t[index];
        // The index stays on the closing row: the caller steps over a group closer, and an end row
        // stops the outer levels too.
        if (e.key == SEL_END || e.key == SEL_GROUP_END) return;
        if (e.key == SEL_GROUP) {
            ++index;
            auto* sub = new TMenuItem(FMenu);
            sub->Caption = e.text ? e.text : "";
            level->Add(sub);
            BuildLevel(sub, t, index);
            if (t[index].key == SEL_GROUP_END) ++index;
            ++pos;
            continue;
        }
        // With a limit of 48 the branch is taken at pos 47, after 47 rows. The index does not
        // move, so the same table row becomes the first one in the submenu. A limit of 1 would
        // make the test true at each pass and nest submenus without end, which is why overflow
        // needs at least 2.
        if (overflow && (pos + 1) % limit == 0) {
            // The rest of the level goes on in a submenu, which overflows the
            // same way; each level holds limit - 1 entries before it.
            auto* more = new TMenuItem(FMenu);
            more->Caption = "Další...";
            level->Add(more);
            level = more;
            pos = 0;
            continue;
        }
        if (e.key == SEL_NOTE) {
            // Shown greyed, for reading only: no choice.
            auto* note = new TMenuItem(FMenu);
            note->Caption = e.text ? e.text : "";
            note->Enabled = false;
            level->Add(note);
            ++index;
            ++pos;
            continue;
        }
        auto* item = new TMenuItem(FMenu);
        item->Caption = e.text ? e.text : "";
        item->Tag = static_cast<int>(index);
        const std::uint32_t key = e.key;
        // The key is captured by value because the table row may be gone when the item is clicked;
        // the table built for a code book is cleared as soon as the menu is built.
        item->OnClick = [this, key](TObject*) { Pick(key); };
        // Columns follow table indexes, not visible rows: with 20 they start at 20, 40 and so on,
        // and group headers and closers are counted in. If such an index falls on a header or a
        // note, no column starts there.
        if (MenuBreakCount != 0 && index != 0 && index % static_cast<unsigned>(MenuBreakCount) == 0)
            FColumnStarts.insert(item);
        // The low 16 bits hold the image number and 0xFFFF there means none; a number beyond the
        // image list is ignored.
        const std::uint32_t image = e.value & 0xFFFF;
        if (FImages && image != 0xFFFF && static_cast<int>(image) < FImages->Count()) {
            auto bmp = std::make_unique<TBitmap>();
            FImages->GetBitmap(static_cast<int>(image), bmp.get());
            FBitmaps.push_back(std::move(bmp));
            item->ImageIndex = static_cast<int>(image);
        }
        level->Add(item);
        ++index;
        ++pos;
    }
}

void TKaSelection::MyCreateMenu(TMenuItem* Parent, unsigned& Index)
{
    if (!Parent) return;
    if (IntType == itBookCode) {
        BookCodeItem* bt = ObtainBookTable();
        if (!bt) return;
        // A choice table made for this build only: key = the entry's index.
        FBuildTable.clear();
        std::size_t n = KaCodeBookCount(bt);
        for (std::size_t i = 0; i < n; ++i)
            FBuildTable.push_back(SelItem{static_cast<std::uint32_t>(i), KaCodeBookName(bt, i), nullptr, 0xFFFF});
        // BuildLevel has no row count and stops at this row.
        FBuildTable.push_back(SelItem{SEL_END, nullptr, nullptr, 0xFFFF});
        BuildLevel(Parent, FBuildTable.data(), Index);
        FBuildTable.clear();
        return;
    }
    // AlwaysSetParams has the supplier asked at each opening, for tables whose rows change.
    SelItem* t = ObtainTable(AlwaysSetParams);
    if (!t) return;
    BuildLevel(Parent, t, Index);
}

void TKaSelection::Launch()
{
    // The menu is rebuilt at each opening, so the previous one and its bitmaps go first.
    DestroyMenu();
    zahodMojeBitmapy();
    FMenu = new TPopupMenu(this);
    FMenu->Images = FImages;
    unsigned index = 0;
    std::weak_ptr<int> alive = AliveToken();
    MyCreateMenu(FMenu->Items(), index);
    // The table handler runs during the build and may have destroyed the field or the menu.
    if (alive.expired() || !FMenu) return;

    // The menu opens under the field's lower left corner, converted to screen coordinates by the
    // parent.
    TPoint at = Parent() ? Parent()->ClientToScreen(TPoint(Left(), Top() + Height())) : TPoint(Left(), Top() + Height());
    // Marks the menu as open for the focus handling in WndProc. The destructor clears the marks on
    // an exception too, and checks the token because a choice made in the menu may destroy the
    // field.
    struct TTracking {
        TKaSelection* self;
        std::weak_ptr<int> alive;
        TTracking(TKaSelection* s) : self(s), alive(s->AliveToken())
        {
            self->FMenuOpen = true;
            if (Globals) Globals->MenuTracking = true;
        }
        ~TTracking()
        {
            if (Globals) Globals->MenuTracking = false;
            if (!alive.expired()) self->FMenuOpen = false;
        }
    };
    {
        TTracking tracking(this);
        FMenu->Popup(at.x, at.y);
    }
    // The system's warning beep is a setting of the user's: it stays as it is.
    if (!alive.expired()) Invalidate();
}

void TKaSelection::Pick(std::uint32_t key)
{
    // Choosing the current key again does nothing unless AlwaysChange asks for it.
    if (!AlwaysChange && key == static_cast<std::uint32_t>(FCurrent)) return;
    std::weak_ptr<int> alive = AliveToken();
    // Starts as true, so a handler that leaves it alone permits the change.
    bool can = true;
    if (OnCanChange) OnCanChange(this, static_cast<std::int32_t>(key), can);
    if (!can || alive.expired()) return;
    // Runs before the store, so the handler still finds the old value in FCurrent.
    if (OnChange) OnChange(this, key);
    if (alive.expired()) return;
    std::int32_t v = static_cast<std::int32_t>(key);
    bool stored = SetData(&v, sopWrite);
    if (stored && !alive.expired() && FControlMaster && FControlMaster->HandleAllocated())
        SendMessage(FControlMaster->Handle(), WM_GRID_COMMAND, 7, 0);
}

// ---------------------------------------------------------------------------
// Data

std::int32_t TKaSelection::ReadItem(TKaDataObject* data)
{
    const char* path = FReference.c_str();
    switch (IntType) {
        case itByte: return data->GetByte(path);
        case itWord: return data->GetWord(path);
        // Values above 2147483647 turn negative here, 4294967295 becoming -1; WriteItem casts back
        // and stores the same bits.
        case itDWord: return static_cast<std::int32_t>(data->GetDword(path));
        case itInt8: return data->GetInt8(path);
        case itInt16: return data->GetInt16(path);
        case itInt32: return data->GetInt32(path);
        // A code book item is stored as a code text, which GetData and SetData handle themselves.
        case itBookCode: return FCurrent;
    }
    return 0;
}

void TKaSelection::WriteItem(TKaDataObject* data, std::int32_t v)
{
    const char* path = FReference.c_str();
    switch (IntType) {
        // The value is cut to the item's width: 300 written to a byte item is stored as 300 - 256
        // = 44.
        case itByte: data->SetByte(path, static_cast<std::uint8_t>(v)); break;
        case itWord: data->SetWord(path, static_cast<std::uint16_t>(v)); break;
        case itDWord: data->SetDword(path, static_cast<std::uint32_t>(v)); break;
        case itInt8: data->SetInt8(path, static_cast<std::int8_t>(v)); break;
        case itInt16: data->SetInt16(path, static_cast<std::int16_t>(v)); break;
        case itInt32: data->SetInt32(path, v); break;
        case itBookCode: break;
    }
}

std::int32_t TKaSelection::Sentinel() const
{
    switch (IntType) {
        case itByte: return NaN_BYTE;
        case itWord: return NaN_WORD;
        case itDWord: return static_cast<std::int32_t>(NaN_DWORD);
        case itInt8: return NaN_INT8;
        case itInt16: return NaN_INT16;
        case itInt32: return NaN_INT32;
        case itBookCode: return -1;
    }
    return 0;
}

void TKaSelection::GetData()
{
    CreateUndo(uikSingle);
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) {
        Invalidate();
        return;
    }
    std::weak_ptr<int> alive = AliveToken();
    TKaString text(kNotStated);
    if (IntType == itBookCode) {
        // Stays -1 when the code is not found, so that SetFirst with Keep sees no valid choice.
        FCurrent = -1;
        TKaString code = data->GetBookCode(FReference.c_str());
        BookCodeItem* t = ObtainBookTable();
        if (alive.expired()) return;
        int i = KaFindCodeBookIndex(code.c_str(), t);
        if (i >= 0) {
            FCurrent = i;
            text = KaCodeBookName(t, static_cast<std::size_t>(i));
        }
        // Codes are never reset: a code not in the table stays stored.
    } else {
        std::int32_t v = ReadItem(data);
        // The handler may map the stored key to another one for display. FCurrent takes the mapped
        // key, while the document keeps its own until something is written.
        if (OnShownKey)
            v = OnShownKey(v);
        FCurrent = v;
        CreateText(&text, static_cast<unsigned>(v));
        if (alive.expired()) return;
        // Showing never writes: a stored key the table does not hold stays
        // in the document, shown as "Neuvedeno", until the user chooses.
    }
    ShowText(text);
}

bool TKaSelection::SetData(void* Value, eSetOperation Operation)
{
    if (FControlFunction == cfGridPattern && FControlMaster) return false;
    TKaDataObject* data = BoundData();
    // An unbound field still takes the value and shows its text, but answers false since nothing
    // is stored.
    const bool bound = data && !FReference.IsEmpty();
    std::weak_ptr<int> alive = AliveToken();
    bool announce = false;

    // The edit group: opened with the value before the change and closed
    // with the value after it on every way out, a failing write included.
    TStateUndoGroup group(this, bound, Operation);

    // A null Value means the current one is shown and written again. The assignment must stay
    // below the opening of the group, because UndoValue reads FCurrent.
    if (Value) FCurrent = *static_cast<std::int32_t*>(Value);
    if (IntType == itBookCode) {
        BookCodeItem* t = ObtainBookTable();
        if (alive.expired()) return false;
        std::size_t n = KaCodeBookCount(t);
        if (t && FCurrent >= 0 && static_cast<std::size_t>(FCurrent) < n) {
            const auto index = static_cast<std::size_t>(FCurrent);
            ShowText(KaCodeBookName(t, index));
            if (!bound) return false;
            // The document gets the code, not the index, so the item keeps its meaning when the
            // order of the table changes.
            data->SetBookCode(FReference.c_str(), TKaString(KaCodeBookCodeText(t, index)));
            if (Operation != sopRestore) {
                if (OnChangeData) OnChangeData(this, FCurrent, false);
                if (alive.expired()) return true;
                announce = true;
            }
        } else {
            ShowText(kNotStated);
        }
    } else {
        TKaString text;
        bool found = CreateText(&text, static_cast<unsigned>(FCurrent));
        // Nothing has been written yet, hence false; after the write below, a destroyed field
        // still answers true.
        if (alive.expired()) return false;
        if (!found) {
            text = kNotStated;
            // A value unknown to a table that is there becomes the type's
            // no-value; without a table the value is kept.
            if (ResetData4Unknown && FTable) FCurrent = Sentinel();
        }
        ShowText(text);
        if (!bound) return false;
        WriteItem(data, FCurrent);
        // Restoring skips OnChangeData and the global hook, though the owning sheet is still told.
        if (Operation != sopRestore) {
            if (OnChangeData) OnChangeData(this, FCurrent, false);
            if (alive.expired()) return true;
            announce = true;
        }
    }
    if (alive.expired()) return true;
    // A sheet's cell: the sheet handles the change before the edit is told.
    if (FOwningSheet) FOwningSheet->DataChanged(this);
    if (announce && !alive.expired() && Globals) CallHook(Globals->OnControlDataChanged);
    return true;
}

void TKaSelection::ChangeData(bool FromLoaded)
{
    if (!OnChangeData) return;
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return;
    std::weak_ptr<int> alive = AliveToken();
    // Reports the stored item rather than FCurrent, so a mapping by OnShownKey does not show here.
    OnChangeData(this, ReadItem(data), FromLoaded);
    if (!FromLoaded && !alive.expired() && Globals) CallHook(Globals->OnControlDataChanged);
}

std::shared_ptr<TKaUndoValue> TKaSelection::UndoValue() { return MakeUndoValue<std::int32_t>(FCurrent); }

const char* TKaSelection::UndoDescription() const { return "Změna hodnoty políčka pro výběr z alternativ"; }

void TKaSelection::RestoreUndoValue(const TKaUndoItem& Item)
{
    const std::int32_t* v = Item.ValueAs<std::int32_t>();
    if (!v) return;
    std::int32_t value = *v;
    // An item of kind uikValue is written as a normal change and announced; other kinds are
    // restored without OnChangeData.
    SetData(&value, Item.Kind == uikValue ? sopWrite : sopRestore);
}

// ---------------------------------------------------------------------------
// Messages

void TKaSelection::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_LBUTTONDOWN: {
            if (FControlFunction == cfGridPattern && FControlMaster) {
                // A click on the grid's new line adds the line.
                if (FControlMaster->HandleAllocated())
                    PostMessage(FControlMaster->Handle(), WM_GRID_INC, Message.WParam, Message.LParam);
                return;
            }
            std::weak_ptr<int> alive = AliveToken();
            TKaWinControl::WndProc(Message);
            if (alive.expired()) return;
            if (!Focused() && CanFocus()) SetFocus();
            if (alive.expired()) return;
            // Focus may not have been obtained, for instance when the field cannot take it. The
            // menu then stays closed and a button release is sent to end the press the base has
            // already seen.
            if (Focused()) {
                if (OnExecute) OnExecute(this, false);
                if (alive.expired()) return;
                Launch();
            } else if (HandleAllocated()) {
                SendMessage(Handle(), WM_LBUTTONUP, 0, Message.LParam);
            }
            return;
        }
        case WM_LBUTTONDBLCLK: {
            std::weak_ptr<int> alive = AliveToken();
            TKaWinControl::WndProc(Message);
            if (!alive.expired() && FControlFunction == cfGridPattern && FControlMaster &&
                FControlMaster->HandleAllocated())
                PostMessage(FControlMaster->Handle(), WM_GRID_INC, Message.WParam, Message.LParam);
            return;
        }
        case WM_KEYDOWN: {
            const Word key = static_cast<Word>(Message.WParam);
            const bool ctrl = GetKeyState(VK_CONTROL) < 0;
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            const bool alt = GetKeyState(VK_MENU) < 0;
            // The click is posted, not sent, so the menu opens after this key message is finished,
            // through the WM_LBUTTONDOWN branch above.
            if (key == VK_RETURN && !ctrl) {
                // Enter opens the menu as a click does.
                if (HandleAllocated()) PostMessage(Handle(), WM_LBUTTONDOWN, 0, 0);
                break;
            }
            if (key == VK_ESCAPE) {
                // Outside a TKaForm the key goes on to the base handler.
                if (auto* form = dynamic_cast<TKaForm*>(GetOwnerForm(this))) {
                    form->QueryCloseForm();
                    return;
                }
                break;
            }
            // Plain Delete is swallowed, as are its combinations with Shift or Alt; Ctrl+Delete
            // alone passes to the base.
            if (key == VK_DELETE && !(ctrl && !shift && !alt)) return;
            break;
        }
        case WM_SYSKEYDOWN:
            // Alt+Down (and Alt+Up) open the menu as Enter does, as they
            // open any drop-down list.
            if (Message.WParam == VK_DOWN || Message.WParam == VK_UP) {
                if (HandleAllocated()) PostMessage(Handle(), WM_LBUTTONDOWN, 0, 0);
                return;
            }
            break;
        // The text must match the current key, so typed characters and pasted text are dropped.
        case WM_CHAR:
        case WM_PASTE:
            return;
        case WM_GETDLGCODE:
            Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
            return;
        case WM_SETFOCUS: {
            std::weak_ptr<int> alive = AliveToken();
            TKaWinControl::WndProc(Message);
            // Focus returning from the open menu is ignored, and a field in the edited state keeps
            // its colours.
            if (!alive.expired() && !FMenuOpen && FStatus == msInactive) SetActive();
            return;
        }
        case WM_KILLFOCUS: {
            std::weak_ptr<int> alive = AliveToken();
            TKaWinControl::WndProc(Message);
            // While the menu is open, losing focus must not reach DestroyMenu, which would delete
            // the menu that Popup is still running.
            if (alive.expired() || FMenuOpen) return;
            SetInactive();
            if (!alive.expired()) DestroyMenu();
            return;
        }
        default:
            break;
    }
    TKaWinControl::WndProc(Message);
}
