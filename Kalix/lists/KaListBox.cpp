#include "Kalix/lists/KaListBox.h"

#include "Kalix/controls/KaForm.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Kalix/core/Kacomdef.h"
#include "platform/vcl/ImgList.h"

namespace {

AnsiString Clip(const AnsiString& s)
{
    return s.Length() > TKaListBox::MaxItemText ? s.SubString(1, TKaListBox::MaxItemText) : s;
}

}  // namespace

TKaListBox::TKaListBox(TComponent* AOwner) : TKaWinControl(AOwner), FFont2(std::make_unique<TFont>())
{
    SetBounds(Left(), Top(), 100, 25);
    SetTabStop(true);
}

TKaListBox::~TKaListBox() = default;

void TKaListBox::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    SetWindowUserData(NAV_TARGET);
    Tag = KIND_LIST_BOX;
    if (Globals) SetColor(Globals->ListColor);
}

void TKaListBox::SetType(eType v)
{
    if (v == FType) return;
    FType = v;
    Invalidate();
}

void TKaListBox::SetFont2(TFont* v)
{
    if (v) FFont2->Assign(v);
    Invalidate();
}

int TKaListBox::Insert(int at, const AnsiString& text, unsigned long data)
{
    at = std::clamp(at, 0, GetCount());
    FItems.insert(FItems.begin() + at, Item{Clip(text), data & 0xFFFFFFFFul});
    if (FCurSel >= at) ++FCurSel;
    Invalidate();
    return at;
}

int TKaListBox::AddString(const AnsiString& text)
{
    int at = GetCount();
    if (Sorted) {
        AnsiString t = Clip(text);
        at = static_cast<int>(std::upper_bound(FItems.begin(), FItems.end(), t,
                                               [](const AnsiString& s, const Item& i) { return std::strcmp(AnsiUpperCase(s).c_str(), AnsiUpperCase(i.Text).c_str()) < 0; }) -
                              FItems.begin());
    }
    return Insert(at, text, 0);
}

int TKaListBox::AddItem(const char* text, unsigned short value, unsigned short high)
{
    int i = Insert(GetCount(), text ? text : "", (static_cast<unsigned long>(high) << 16) | value);
    PerformAutoSizing();
    return i;
}

int TKaListBox::AddItem(const char* text, unsigned short value, unsigned char image, unsigned char font)
{
    unsigned long data = value | (static_cast<unsigned long>(image) << 16) | (static_cast<unsigned long>(font) << 24);
    int i = Insert(GetCount(), text ? text : "", data);
    PerformAutoSizing();
    return i;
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
    it.Text = Clip(text);
    if ((data & 0xFFFFFFFFul) != 0xFFFFFFFFul) it.Data = data & 0xFFFFFFFFul;
    Invalidate();
    return true;
}

bool TKaListBox::ChangeItemData(int index, unsigned long data)
{
    if (!Valid(index)) return false;
    FItems[static_cast<size_t>(index)].Data = data & 0xFFFFFFFFul;
    return true;
}

int TKaListBox::SetCurSel(int index, bool scrollToTop)
{
    if (!Valid(index)) {
        FCurSel = -1;
        Invalidate();
        return -1;
    }
    FCurSel = index;
    if (scrollToTop) FTopIndex = index;
    Invalidate();
    if (OnSelect) OnSelect(this);
    return index;
}

AnsiString TKaListBox::GetItemText(int index) const
{
    return Valid(index) ? FItems[static_cast<size_t>(index)].Text : AnsiString();
}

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
    if (OnClear) OnClear(this);
}

bool TKaListBox::DeleteItem(int index)
{
    if (!Valid(index)) return false;
    FItems.erase(FItems.begin() + index);
    if (FItems.empty()) FCurSel = -1;
    else if (FCurSel > index) --FCurSel;
    else if (FCurSel == index) FCurSel = -1;
    // The user data move up with their items.
    int n = GetCount();
    for (int p = index; p < n; ++p) {
        auto next = FUserData.find(p + 1);
        if (next != FUserData.end()) FUserData[p] = next->second;
        else FUserData.erase(p);
    }
    FUserData.erase(n);
    Invalidate();
    PerformAutoSizing();
    return true;
}

bool TKaListBox::SwapItems(int a, int b)
{
    if (a == b) return true;
    if (!Valid(a) || !Valid(b)) return false;
    std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
    Invalidate();
    return true;
}

bool TKaListBox::CopyItem(int from, int to)
{
    if (!Valid(from) || !Valid(to)) return false;
    if (from == to) return true;
    Item copy = FItems[static_cast<size_t>(from)];
    Insert(to, copy.Text, copy.Data);
    PerformAutoSizing();
    return true;
}

bool TKaListBox::SetUserData(int index, void* data)
{
    if (!Valid(index)) return false;
    FUserData[index] = data;
    return true;
}

void* TKaListBox::GetUserData(int index) const
{
    if (!Valid(index)) return nullptr;
    auto it = FUserData.find(index);
    return it == FUserData.end() ? nullptr : it->second;
}

int TKaListBox::ItemUnderPoint(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width()) return -1;
    int i = FTopIndex + y / std::max(1, ItemHeight);
    return Valid(i) ? i : -1;
}

int TKaListBox::ItemAtPos(int, int y) const
{
    int sum = 0;
    for (int i = 0; i < GetCount(); ++i) {
        sum += ItemHeight;
        if (sum > y) return i;
    }
    return GetCount();
}

void TKaListBox::PerformAutoSizing()
{
    if (!AutoHeight) return;
    SetClientHeight(ItemHeight * GetCount());
}

void TKaListBox::DropAt(int x, int y, bool copy)
{
    int target = ItemUnderPoint(x, y);
    if (target < 0) return;
    int selected = FCurSel;
    if (copy) CopyItem(selected, target);
    else SwapItems(target, selected);
    SetCurSel(target, false);
}

void TKaListBox::Paint()
{
    TCanvas* cv = Canvas();
    TRect client = ClientRect();
    cv->Brush()->SetColor(Color());
    cv->FillRect(client);
    int widest = 0;
    for (int i = FTopIndex; i < GetCount(); ++i) {
        int top = (i - FTopIndex) * ItemHeight;
        if (top >= client.bottom) break;
        const Item& it = FItems[static_cast<size_t>(i)];
        TRect r(0, top, client.right, top + ItemHeight);
        bool selected = i == FCurSel && (!HideSelection || Focused());
        cv->SetFont(FType == tImageList && (it.Data >> 24) ? FFont2.get() : Font());
        cv->Brush()->SetColor(selected ? clHighlight : Color());
        if (selected) cv->Font()->SetColor(clHighlightText);
        cv->FillRect(r);
        int x = 2;
        if (FType == tImageList) {
            TCustomImageList* list = selected && ImagesSelected ? ImagesSelected : Images;
            int image = static_cast<int>((it.Data >> 16) & 0xFF);
            if (list && image < list->Count()) {
                list->Draw(cv, x, top, image, Enabled());
                x += list->Width() + 2;
            }
        }
        cv->TextRect(r, x, top + 1, it.Text);
        if (AutoWidth && FType == tImageList && Images) widest = std::max(widest, cv->TextWidth(it.Text) + 30);
    }
    // A drawn image-list text wider than the box widens it.
    if (widest > Width()) SetWidth(widest);
}

void TKaListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TKaWinControl::MouseDown(Button, Shift, X, Y);
    int i = ItemUnderPoint(X, Y);
    if (i >= 0) SetCurSel(i, false);
}

bool TKaListBox::OnEscape()
{
    if (auto* form = dynamic_cast<TKaForm*>(GetOwnerForm(this))) {
        form->QueryCloseForm();
        return false;
    }
    return true;
}

bool TKaListBox::OnCtrlEnter()
{
    if (auto* form = dynamic_cast<TKaForm*>(GetOwnerForm(this))) {
        // Tag 1 tells the form that the choice was confirmed.
        form->Tag = 1;
        form->QueryCloseForm();
        return false;
    }
    return true;
}

void TKaListBox::MouseMove(TShiftState Shift, int X, int Y)
{
    TKaWinControl::MouseMove(Shift, X, Y);
    if (!SelectOnMouseMove) return;
    int i = ItemUnderPoint(X, Y);
    if (i >= 0 && i != FCurSel) SetCurSel(i, false);
}

void TKaListBox::KeyDown(Word& Key, TShiftState Shift)
{
    switch (Key) {
    case VK_ESCAPE:
        // Without an owner form Escape acts as Enter.
    case VK_RETURN:
        if (OnSelected) OnSelected(this, FCurSel);
        else if (OnEnterDown) OnEnterDown(this);
        Key = 0;
        return;
    case VK_UP:
        if (FCurSel > 0) SetCurSel(FCurSel - 1, false);
        Key = 0;
        return;
    case VK_DOWN:
        if (FCurSel + 1 < GetCount()) SetCurSel(FCurSel + 1, false);
        Key = 0;
        return;
    default:
        break;
    }
    TKaWinControl::KeyDown(Key, Shift);
}

void TKaListBox::DblClick()
{
    TKaWinControl::DblClick();
    if (OnSelected) OnSelected(this, FCurSel);
}
