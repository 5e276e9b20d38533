/*
 * Implements a single-selection list box that draws its own rows as plain text, icons with text,
 * or image-list pictures with text. Items live in one vector as a clipped text and a 32-bit data
 * word, and the drawing code unpacks that word according to the list type. Edits change the
 * vector, repair the selection or scroll position where needed, and request a repaint. Scrolling
 * goes through SetTopIndex, which clamps the first visible row and refreshes a scroll bar created
 * on demand. Keyboard, mouse, focus and drag messages end in SetCurSel or the item edits, and
 * handlers that may destroy the control are followed by a lifetime check.
 */
#include "Kalix/lists/KaListBox.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kacomdef.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ScrollBar.h"

namespace {

// Limits a text to MaxItemText bytes; SubString counts from 1. Append clips its sort key the same
// way, so the key matches the text that gets stored.
AnsiString Clip(const AnsiString& s)
{
    return s.Length() > TKaListBox::MaxItemText ? s.SubString(1, TKaListBox::MaxItemText) : s;
}

// The configuration's list colours, or the system's when there is none yet.
struct ListColors {
    TColor Back = clWindow, Selected = clHighlight, Text = clWindowText, SelectedText = clHighlightText;
    ListColors()
    {
        if (!Globals) return;
        Back = Globals->ListColor;
        Selected = Globals->ListSelectedColor;
        Text = Globals->ListFontColor;
        SelectedText = Globals->ListSelectedFontColor;
    }
};

// All three channels are equal, so this is the same light grey in either byte order.
constexpr TColor UnfocusedSelection = static_cast<TColor>(0xC0C0C0);
// Rows moved per wheel message, however large its delta is.
constexpr int WheelLines = 3;

}  // namespace

TKaListBox::TKaListBox(TComponent* AOwner) : TKaWinControl(AOwner), FFont2(std::make_unique<TFont>())
{
    SetBounds(Left(), Top(), 100, 25);
    SetTabStop(true);
}

TKaListBox::~TKaListBox()
{
    // Only icons loaded from a file are in this list; handles passed in by callers or taken from
    // resources are not destroyed here. They are kept until the list box goes, because CopyItem
    // can leave several items sharing one handle.
    for (HICON icon : FOwnedIcons) DestroyIcon(icon);
}

void TKaListBox::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    // The base call comes first because the window must exist before user data can be attached to
    // it.
    SetWindowUserData(NAV_TARGET);
    Tag = KIND_LIST_BOX;
    if (Globals) SetColor(Globals->ListColor);
}

void TKaListBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaWinControl::Notification(AComponent, Operation);
    // An image list freed before the list box is no longer drawn from.
    if (Operation == opRemove) {
        if (AComponent == FImages) FImages = nullptr;
        if (AComponent == FImagesSelected) FImagesSelected = nullptr;
    }
}

// Items are kept as they are, but their data word is read differently afterwards: as an icon
// handle value for tIcons, as image and font bytes for tImageList.
void TKaListBox::SetType(eType v)
{
    if (v == FType) return;
    FType = v;
    Invalidate();
}

void TKaListBox::SetImages(TCustomImageList* v)
{
    FImages = v;
    // The image list is not owned. This registration makes its destruction reach Notification,
    // which clears the pointer before the next paint could use it.
    if (v) v->FreeNotification(this);
    Invalidate();
}

void TKaListBox::SetImagesSelected(TCustomImageList* v)
{
    FImagesSelected = v;
    if (v) v->FreeNotification(this);
    Invalidate();
}

void TKaListBox::SetFont2(TFont* v)
{
    // The font is copied, so the caller keeps ownership of v. A null leaves the current second
    // font in place.
    if (v) FFont2->Assign(v);
    Invalidate();
}

// ---------------------------------------------------------------------------
// Items

int TKaListBox::Insert(int at, const AnsiString& text, unsigned long data)
{
    at = std::clamp(at, 0, GetCount());
    // The mask keeps 32 bits where unsigned long is wider, so the comparisons with 0xFFFFFFFF and
    // the sign conversion in GetItemData work the same everywhere.
    FItems.insert(FItems.begin() + at, Item{Clip(text), data & 0xFFFFFFFFul});
    // Keeps the same item selected: with item 2 selected, an insertion at 2 or before makes it
    // item 3. An empty selection is -1 and stays so, because at is never negative.
    if (FCurSel >= at) ++FCurSel;
    Invalidate();
    UpdateScrollBar();
    return at;
}

int TKaListBox::Append(const AnsiString& text, unsigned long data)
{
    int at = GetCount();
    if (FSorted) {
        AnsiString key = AnsiUpperCase(Clip(text));
        // The binary search relies on the items already being in upper-case order. upper_bound
        // places equal texts after the existing ones: adding "b" to "a", "B", "c" gives index 2.
        at = static_cast<int>(std::upper_bound(FItems.begin(), FItems.end(), key,
                                               [](const AnsiString& k, const Item& i) {
                                                   return std::strcmp(k.c_str(), AnsiUpperCase(i.Text).c_str()) < 0;
                                               }) -
                              FItems.begin());
    }
    return Insert(at, text, data);
}

int TKaListBox::AddString(const AnsiString& text)
{
    return Append(text, 0);
}

int TKaListBox::AddItem(const char* text, unsigned short value, unsigned short high)
{
    // Packs two 16-bit halves into the data word: high 2 and value 5 give 0x00020005. A null text
    // is stored as an empty one.
    int i = Append(text ? text : "", (static_cast<unsigned long>(high) << 16) | value);
    PerformAutoSizing();
    return i;
}

int TKaListBox::AddItem(const char* text, unsigned short value, unsigned char image, unsigned char font)
{
    // Layout read back by DrawItem: value in bits 0-15, image index in bits 16-23, font selector
    // in bits 24-31. Value 7, image 3 and font 1 give 0x01030007.
    unsigned long data = value | (static_cast<unsigned long>(image) << 16) | (static_cast<unsigned long>(font) << 24);
    int i = Append(text ? text : "", data);
    PerformAutoSizing();
    return i;
}

int TKaListBox::AddIconHandle(const char* text, void* icon)
{
    // The handle travels in the item's 32-bit data word and DrawItem turns it back into an icon.
    // The list box takes no ownership of it here.
    return Append(text ? text : "", IconHandleValue(static_cast<HICON>(icon)));
}

int TKaListBox::AddIcon(const char* text, void* icon)
{
    return AddIconHandle(text, icon);
}

int TKaListBox::AddIcon(const char* text, const char* fileName)
{
    HICON icon = fileName ? LoadIconFromFile(fileName, 32, 32) : nullptr;
    // This overload loads the icon itself, so the handle is recorded for the destructor. If
    // loading fails, the item is still added, with a null icon.
    if (icon) FOwnedIcons.push_back(icon);
    return AddIconHandle(text, icon);
}

int TKaListBox::AddIcon(const char* text, unsigned int resourceId)
{
    return AddIconHandle(text, LoadIconResource(resourceId));
}

int TKaListBox::AddIconFromResource(const char* text, const char* name)
{
    return AddIconHandle(text, LoadIconResource(name));
}

void TKaListBox::UpdateItem(const char* text, unsigned short index, unsigned short high)
{
    if (!Valid(index)) return;
    FItems[index] = Item{Clip(text ? text : ""), (static_cast<unsigned long>(high) << 16) | index};
    Invalidate();
    PerformAutoSizing();
}

bool TKaListBox::ChangeItem(int index, const AnsiString& text, unsigned long data)
{
    if (!Valid(index)) return false;
    Item& it = FItems[static_cast<size_t>(index)];
    // A stored word of 0xFFFFFFFF reads as -1 and blocks the change; ChangeItemData has no such
    // check and can replace that word.
    if (GetItemData(index) == -1) return false;
    it.Text = Clip(text);
    // Passing 0xFFFFFFFF as data means "change the text only" and keeps the old word.
    if ((data & 0xFFFFFFFFul) != 0xFFFFFFFFul) it.Data = data & 0xFFFFFFFFul;
    Invalidate();
    return true;
}

bool TKaListBox::ChangeItemData(int index, unsigned long data)
{
    if (!Valid(index)) return false;
    FItems[static_cast<size_t>(index)].Data = data & 0xFFFFFFFFul;
    Invalidate();
    return true;
}

AnsiString TKaListBox::GetItemText(int index) const
{
    return Valid(index) ? FItems[static_cast<size_t>(index)].Text : AnsiString();
}

// Sign-extends the 32-bit word, so values from 0x80000000 up come back negative. A result of -1
// means either a bad index or a stored 0xFFFFFFFF; callers cannot tell the two apart.
long TKaListBox::GetItemData(int index) const
{
    return Valid(index) ? static_cast<long>(static_cast<std::int32_t>(FItems[static_cast<size_t>(index)].Data)) : -1;
}

void TKaListBox::Clear()
{
    FItems.clear();
    FUserData.clear();
    FCurSel = -1;
    FTopIndex = 0;
    Invalidate();
    UpdateScrollBar();
    // Raised last, so the handler finds the list already empty and the selection and scroll
    // position reset. OnSelect is not raised for the lost selection.
    if (OnClear) OnClear(this);
}

bool TKaListBox::DeleteItem(int index)
{
    if (!Valid(index)) return false;
    FItems.erase(FItems.begin() + index);
    // Deleting the selected item leaves nothing selected rather than choosing a neighbour;
    // deleting one above it moves the index down by one to follow the item.
    if (FItems.empty() || FCurSel == index) FCurSel = -1;
    else if (FCurSel > index) --FCurSel;
    // The user data move up with their items.
    int n = GetCount();
    // The map is sparse, so a gap has to move up as well. With five items and entries at 2 and 4,
    // deleting 2 erases entry 2, copies entry 4 to 3, and the erase after the loop drops the stale
    // entry 4.
    for (int p = index; p < n; ++p) {
        auto next = FUserData.find(p + 1);
        if (next != FUserData.end()) FUserData[p] = next->second;
        else FUserData.erase(p);
    }
    FUserData.erase(n);
    // Fewer items can lower the largest allowed top row, so it is clamped again before the scroll
    // bar is set from it.
    FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
    Invalidate();
    UpdateScrollBar();
    PerformAutoSizing();
    return true;
}

bool TKaListBox::SwapItems(int a, int b)
{
    if (a == b) return true;
    if (!Valid(a) || !Valid(b)) return false;
    if (a > b) std::swap(a, b);
    // A data word reading -1 is taken for a failed read, as by Windows.
    if (GetItemData(a) == -1 || GetItemData(b) == -1) return false;
    // Exchanges text and data word together. FCurSel is a position and does not follow the items;
    // DragDrop sets it afterwards.
    std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
    Invalidate();
    return true;
}

bool TKaListBox::CopyItem(int from, int to)
{
    if (!Valid(from) || !Valid(to)) return false;
    if (from == to) return true;
    if (GetItemData(from) == -1) return false;
    // A real copy is needed: the insertion shifts the vector's elements and may reallocate it,
    // which would invalidate a reference to the source item.
    Item copy = FItems[static_cast<size_t>(from)];
    // The copy takes position to and pushes the item there down by one. The position is used as
    // given, even when FSorted is set.
    Insert(to, copy.Text, copy.Data);
    PerformAutoSizing();
    return true;
}

bool TKaListBox::SetUserData(int index, void* data)
{
    if (!Valid(index)) return false;
    // Only the pointer is stored. The list box never frees it, neither when the item is deleted
    // nor on Clear.
    FUserData[index] = data;
    return true;
}

void* TKaListBox::GetUserData(int index) const
{
    if (!Valid(index)) return nullptr;
    auto it = FUserData.find(index);
    return it == FUserData.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Selection and scrolling

int TKaListBox::SetCurSel(int index, bool scrollToTop)
{
    if (!Valid(index)) {
        FCurSel = -1;
        Invalidate();
        return -1;
    }
    FCurSel = index;
    if (scrollToTop) SetTopIndex(index);
    else ScrollIntoView(index);
    Invalidate();
    // Kept last because the handler may destroy the list box; after it only the local index is
    // used. Callers that go on using the control check AliveToken.
    if (OnSelect) OnSelect(this);
    return index;
}

// Counts the rows that fit completely from top on: with a client height of 50 and rows of 16,
// three fit (48) and the fourth would need 64. The result is at least 1, even for an empty list or
// a row taller than the box, so the scroll bar's page size is never zero.
int TKaListBox::VisibleItemCount(int top) const
{
    int height = std::max(0, const_cast<TKaListBox*>(this)->ClientHeight());
    int n = 0, y = 0;
    for (int i = std::max(0, top); i < GetCount(); ++i) {
        y += ItemHeight(i);
        if (y > height) break;
        ++n;
    }
    return std::max(1, n);
}

// Walks back from the end while whole rows still fit, giving the first row at which the last item
// is fully visible. Ten rows of 16 in a height of 50 give 7; a list that fits entirely gives 0.
int TKaListBox::MaxTopIndex() const
{
    int height = std::max(0, const_cast<TKaListBox*>(this)->ClientHeight());
    int top = GetCount(), used = 0;
    while (top > 0 && used + ItemHeight(top - 1) <= height) used += ItemHeight(--top);
    // If even the last row is taller than the box, the loop stops at GetCount(); this limits the
    // result to the last item, or to 0 for an empty list.
    return std::min(top, std::max(0, GetCount() - 1));
}

void TKaListBox::SetTopIndex(int index)
{
    int top = std::clamp(index, 0, MaxTopIndex());
    if (top != FTopIndex) {
        FTopIndex = top;
        Invalidate();
    }
    // Runs even if the row did not change, because WM_SIZE relies on this call to move and resize
    // the bar.
    UpdateScrollBar();
}

void TKaListBox::SetVScroll(bool v)
{
    FVScrollBar = v;
    UpdateScrollBar();
}

TScrollBar* TKaListBox::VerticalBar() const
{
    return FBar && FBar->Visible() ? FBar : nullptr;
}

// Width left for the rows beside a visible scroll bar. Drawing and hit testing both use it, so a
// point over the bar belongs to no item.
int TKaListBox::ItemsWidth() const
{
    int width = const_cast<TKaListBox*>(this)->ClientWidth();
    if (TScrollBar* bar = VerticalBar()) width -= bar->Width();
    return std::max(0, width);
}

void TKaListBox::UpdateScrollBar()
{
    // Setting up the bar can lead back here through OnScroll and SetTopIndex; the flag makes such
    // a nested call return at once. During destruction no bar may be created or touched.
    if (FUpdatingBar || ComponentState().Contains(csDestroying)) return;
    FUpdatingBar = true;
    const bool needed = FVScrollBar && GetCount() > 0 && (FTopIndex > 0 || MaxTopIndex() > 0);
    if (needed && !FBar) {
        // The list box is the bar's owner, so the bar is freed with it and the captured this stays
        // valid for the handler. Once created, the bar is hidden and shown rather than recreated.
        FBar = new TScrollBar(this);
        FBar->SetKind(sbVertical);
        FBar->OnScroll = [this](TObject*, TScrollCode, int& pos) { SetTopIndex(pos); };
    }
    if (FBar) {
        if (needed) {
            const int width = 16;
            FBar->SetBounds(std::max(0, ClientWidth() - width), 0, width, ClientHeight());
            FBar->SetParams(0, 0, std::max(0, GetCount() - 1));
            FBar->SetPageSize(VisibleItemCount(FTopIndex));
            FBar->SetPosition(FTopIndex);
            if (!FBar->Parent()) FBar->SetParent(this);
        }
        FBar->SetVisible(needed);
    }
    FUpdatingBar = false;
}

void TKaListBox::ScrollIntoView(int index)
{
    if (!Valid(index)) return;
    if (index < FTopIndex) {
        SetTopIndex(index);
        return;
    }
    // Scroll down until the item's bottom is inside the client area.
    int top = FTopIndex;
    while (top < index && index >= top + VisibleItemCount(top)) ++top;
    SetTopIndex(top);
}

// ---------------------------------------------------------------------------
// Geometry

int TKaListBox::ItemHeight(int index) const
{
    (void)index;  // every item of a kind measures the same
    switch (FType) {
    // The two extra pixels match DrawItem, which draws the icon one pixel below the row's top.
    case tIcons: return FIconHeight + 2;
    case tImageList:
        if (FImages) return FImages->Height();
        break;  // without images an item measures as a text
    case tStrings: break;
    }
    // The text measure is kept until the font changes.
    if (FTextHeight > 0 && FMeasuredFont == Font()->Data()) return FTextHeight;
    int height = 0;
    if (TCanvas* cv = Canvas()) {
        cv->Font()->Assign(Font());
        int h = cv->TextHeight("Q");
        if (h > 0) height = h + 2;
    }
    // Used when there is no canvas or it measures nothing. A text row is at least one pixel high,
    // so the loops that add up heights make progress.
    if (height <= 0) height = std::max(1, Font()->Size() + 2);
    FTextHeight = height;
    FMeasuredFont = Font()->Data();
    return height;
}

// Gives the rectangle relative to the client area, so rows scrolled off the top get negative
// coordinates: with rows of 16 and top row 3, item 1 starts at -32. An invalid index gives an
// empty rectangle.
TRect TKaListBox::ItemRect(int index) const
{
    if (!Valid(index)) return TRect();
    int width = ItemsWidth();
    int y = 0;
    if (index >= FTopIndex) {
        for (int i = FTopIndex; i < index; ++i) y += ItemHeight(i);
    } else {
        for (int i = index; i < FTopIndex; ++i) y -= ItemHeight(i);
    }
    return TRect(0, y, width, y + ItemHeight(index));
}

// Hit test for client coordinates, starting at the top visible row. It returns -1 beside the rows
// or below the last one.
int TKaListBox::ItemUnderPoint(int x, int y) const
{
    if (x < 0 || y < 0 || x >= ItemsWidth()) return -1;
    int bottom = 0;
    for (int i = FTopIndex; i < GetCount(); ++i) {
        bottom += ItemHeight(i);
        if (y < bottom) return i;
    }
    return -1;
}

// Unlike ItemUnderPoint, this measures from item 0 regardless of scrolling, ignores x, and returns
// GetCount() when y lies below all items.
int TKaListBox::ItemAtPos(int, int y) const
{
    int sum = 0;
    for (int i = 0; i < GetCount(); ++i) {
        sum += ItemHeight(i);
        if (sum > y) return i;
    }
    return GetCount();
}

void TKaListBox::PerformAutoSizing()
{
    if (!FAutoHeight) return;
    if (FStyle == lbOwnerDrawVariable) {
        PerformAutoSizingVariable();
        return;
    }
    SetClientHeight(GetCount() > 0 ? ItemHeight(0) * GetCount() : 0);
}

void TKaListBox::PerformAutoSizingVariable()
{
    int sum = 0;
    for (int i = 0; i < GetCount(); ++i) sum += ItemHeight(i);
    SetClientHeight(sum);
}

// ---------------------------------------------------------------------------
// Painting

void TKaListBox::DrawItem(TCanvas* cv, int index, const TRect& r, bool focused, int& widest)
{
    const Item& it = FItems[static_cast<size_t>(index)];
    const bool selected = index == FCurSel;
    const ListColors colors;
    // Without images the row still takes up a text's height, but nothing is drawn in it.
    if (FType == tImageList && !FImages) return;

    TColor back = colors.Back;
    TColor text = colors.Text;
    TFont* font = Font();
    if (FType == tIcons) {
        if (selected) {
            back = colors.Selected;
            text = colors.SelectedText;
        }
    } else {
        // Any nonzero font byte in the data word selects the second font. In an image list the
        // text then takes its colour from the chosen font, not from the configuration.
        if (FType == tImageList && (it.Data >> 24) > 0) font = FFont2.get();
        if (FType == tImageList) text = font->Color();
        if (selected) {
            // Outside icon lists the selection depends on focus: configured colour when focused;
            // otherwise grey, or with HideSelection the normal background, so that the row looks
            // unselected.
            if (focused) back = colors.Selected;
            else back = HideSelection ? colors.Back : UnfocusedSelection;
            text = !focused && HideSelection ? clBlack : clWhite;
        }
    }
    cv->Brush()->SetStyle(bsSolid);
    cv->Brush()->SetColor(back);
    cv->FillRect(r);

    int textLeft = r.left + 2;
    if (FType == tIcons) {
        DrawIcon(cv, r.left, r.top + 1, IconFromHandleValue(static_cast<std::uint32_t>(it.Data)));
        textLeft = r.left + FIconWidth + 6;
    } else if (FType == tImageList) {
        TCustomImageList* list = FImages;
        // The alternative pictures are used only while the selection is shown, matching the
        // background chosen above.
        if (selected && FImagesSelected && (!HideSelection || focused)) list = FImagesSelected;
        int image = static_cast<int>((it.Data >> 16) & 0xFF);
        // An image index past the end of the list draws no picture, but the text keeps its indent.
        if (image < list->Count()) list->Draw(cv, r.left, r.top + 1, image, true);
        textLeft = r.left + FIconWidth;
    }

    cv->SetFont(font);
    cv->Font()->SetColor(text);
    // A clear brush lets the text be drawn over the background already filled, without a box of
    // its own.
    cv->Brush()->SetStyle(bsClear);
    TRect tr(textLeft, r.top, r.right, r.bottom);
    cv->DrawText(it.Text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (FType == tImageList && FAutoWidth) widest = std::max(widest, cv->TextWidth(it.Text) + 30);
    cv->Brush()->SetStyle(bsSolid);
    // The device's text colour goes back to the control's font colour.
    if (FType != tStrings) cv->Font()->SetColor(Font()->Color());
}

void TKaListBox::Paint()
{
    TCanvas* cv = Canvas();
    TRect client = ClientRect();
    cv->Brush()->SetStyle(bsSolid);
    cv->Brush()->SetColor(Color());
    cv->FillRect(client);
    if (ComponentState().Contains(csDesigning)) return;
    const bool focused = Focused();
    int widest = 0;
    int top = 0;
    // Stops at the first row starting below the client area, so a partly visible last row is still
    // drawn.
    for (int i = FTopIndex; i < GetCount() && top < client.bottom; ++i) {
        int h = ItemHeight(i);
        DrawItem(cv, i, TRect(client.left, top, client.left + ItemsWidth(), top + h), focused, widest);
        top += h;
    }
    // A drawn image-list text wider than the box widens it.
    if (widest > Width()) SetWidth(widest);
}

// ---------------------------------------------------------------------------
// Keys, mouse, focus

bool TKaListBox::ListKeyDown(Word key)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    auto* form = dynamic_cast<TKaForm*>(GetOwnerForm(this));
    switch (key) {
    case VK_ESCAPE:
        if (form) {
            form->QueryCloseForm();
            return false;
        }
        [[fallthrough]];  // without an owner form Escape acts as Enter
    case VK_RETURN:
        if (ctrl && form) {
            // Tag 1 tells the form that the choice was confirmed.
            form->Tag = 1;
            form->QueryCloseForm();
            return false;
        }
        if (OnSelected) {
            // The token expires with the control, so after the handler it tells whether the
            // message may still be passed on.
            std::weak_ptr<int> alive = AliveToken();
            OnSelected(this, GetCurSel());
            return !alive.expired();
        }
        if (OnEnterDown) {
            OnEnterDown(this);
            return false;
        }
        return true;
    case VK_LEFT:
    case VK_RIGHT: return false;
    case VK_UP:
        // Leaving at the top clears the selection before OnVK_UP, so FocusEntered can choose a row
        // afresh when focus returns. The down key does the same after the last row; from no
        // selection, down picks item 0.
        if (FCurSel <= 0) {
            SetCurSel(-1, false);
            OnVK_UP();
        } else {
            SetCurSel(FCurSel - 1, false);
            if (OnSelect) OnSelect(this);
        }
        return false;
    case VK_DOWN:
        if (FCurSel < GetCount() - 1) {
            SetCurSel(FCurSel + 1, false);
            if (OnSelect) OnSelect(this);
        } else {
            SetCurSel(-1, false);
            OnVK_DOWN();
        }
        return false;
    default: return true;
    }
}

void TKaListBox::FocusEntered(HWND previous)
{
    if (FCurSel >= 0 || GetCount() == 0) return;
    // Entered from below: the last item; otherwise the first.
    bool fromBelow = false;
    // FindControl gives null for a window that is not one of this program's controls; the first
    // item is then chosen.
    if (TWinControl* from = previous ? FindControl(previous) : nullptr) {
        if (from != this && from->Parent() && Parent())
            fromBelow = from->ClientToScreen(TPoint(0, 0)).y > ClientToScreen(TPoint(0, 0)).y;
    }
    SetCurSel(fromBelow ? GetCount() - 1 : 0, false);
}

void TKaListBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KEYDOWN: {
        std::weak_ptr<int> alive = AliveToken();
        bool pass = ListKeyDown(static_cast<Word>(Message.WParam));
        if (alive.expired() || !pass) return;
        break;
    }
    case WM_SETFOCUS: {
        std::weak_ptr<int> alive = AliveToken();
        TKaWinControl::WndProc(Message);
        // The inherited focus handling runs first and may destroy the control. WParam holds the
        // window that lost the focus, used to tell from which side it came.
        if (!alive.expired()) FocusEntered(reinterpret_cast<HWND>(Message.WParam));
        return;
    }
    case WM_SIZE:
        TKaWinControl::WndProc(Message);
        // A taller box lowers the largest top row, so the current one is clamped again, and the
        // bar is fitted to the new size.
        SetTopIndex(FTopIndex);
        return;
    case WM_KILLFOCUS:
        if (GetCount() == 0) FCurSel = -1;
        // The selected row is drawn differently without focus, so it has to be repainted.
        Invalidate();
        break;
    case WM_MOUSEWHEEL: {
        // The delta is signed: without the cast to short, -120 would read as 65416 and scroll up
        // instead of down.
        int delta = static_cast<short>(HIWORD(Message.WParam));
        if (delta != 0 && GetCount() > 0) {
            SetTopIndex(FTopIndex + (delta > 0 ? -WheelLines : WheelLines));
            Message.Result = 0;
            return;
        }
        break;
    }
    default: break;
    }
    TKaWinControl::WndProc(Message);
}

void TKaListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    std::weak_ptr<int> alive = AliveToken();
    TKaWinControl::MouseDown(Button, Shift, X, Y);
    if (alive.expired()) return;
    if (Button == mbLeft) {
        int i = ItemUnderPoint(X, Y);
        // Clicking the row already selected does not raise OnSelect again. The new selection may
        // run a handler that destroys the control, hence the second check.
        if (i >= 0 && i != FCurSel) SetCurSel(i, false);
        if (alive.expired()) return;
    }
    if (Button != mbLeft && Button != mbRight) return;
    if (Shift.Contains(ssCtrl) || FSelectOnMouseMove) {
        // The right button copies the dragged item, the left one swaps it.
        FCopyOnDrop = Button == mbRight;
        BeginDrag(true);
    }
}

void TKaListBox::MouseMove(TShiftState Shift, int X, int Y)
{
    TKaWinControl::MouseMove(Shift, X, Y);
    if (!FSelectOnMouseMove) return;
    int i = ItemUnderPoint(X, Y);
    // Comparing with the current selection keeps OnSelect from firing on every small movement
    // within one row.
    if (i >= 0 && i != FCurSel) SetCurSel(i, false);
}

void TKaListBox::DblClick()
{
    std::weak_ptr<int> alive = AliveToken();
    TKaWinControl::DblClick();
    // The index passed on is -1 when nothing is selected.
    if (!alive.expired() && OnSelected) OnSelected(this, GetCurSel());
}

void TKaListBox::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    (void)X;
    (void)Y;
    // Only the list box's own items are dragged onto it.
    if (State != dsDragLeave) Accept = Source == this;
}

void TKaListBox::DragDrop(TObject* Source, int X, int Y)
{
    if (Source != this) return;
    int target = ItemUnderPoint(X, Y);
    if (target < 0) return;
    // The dragged item is the current selection. A right-button press does not select the row
    // under it, so the copy is taken from whatever was selected before.
    int selected = FCurSel;
    if (FCopyOnDrop) CopyItem(selected, target);
    else SwapItems(target, selected);
    // After a swap or a copy the dragged item sits at target, so this keeps it selected. If
    // nothing was selected, both edits refuse the -1 index and the drop only selects the target.
    SetCurSel(target, false);
}
