/*
 * Edits the tab stops of the current paragraph on a working copy, so Cancel leaves the text as it
 * was. Execute copies the paragraph's stops into TabEntries, the buttons move those records
 * between states, and Ok turns the states into editor calls. ItemSerials runs parallel to the rows
 * of the list box, so the two must be changed together. Records are marked and never erased, which
 * keeps their serial numbers and addresses valid while the form lives.
 */
#include "Kalix/richtext/KaTabsDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaUpDown.h"
#include "Kalix/lists/KaListBox.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/NumberFormat.h"

using kadlg::Button;
using kadlg::CmToTw;
using kadlg::Double;
using kadlg::Label;
using kadlg::NumberOr;
using kadlg::Round2;
using kadlg::ShowValue;
using kadlg::TryNumber;
using kadlg::TwToCm;

// An image's place in the list is its tab kind, so the four must be added in the order 0 to 3.
void DrawTabKindImages(TImageList* list, TColor color, TColor back)
{
    list->SetWidth(16);
    list->SetHeight(16);
    for (int kind = 0; kind < 4; ++kind) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        TCanvas* c = bmp.Canvas();
        c->Brush()->SetColor(back);
        c->FillRect(TRect(0, 0, 16, 16));
        c->Brush()->SetColor(color);
        // The stem and the foot of each stop, as the ruler shows them.
        auto bar = [&](int x1, int y1, int x2, int y2) { c->FillRect(TRect(x1, y1, x2, y2)); };
        // The right and bottom edges are not painted: bar(5, 3, 7, 13) fills columns 5 and 6, rows
        // 3 to 12.
        switch (kind) {
            case 0: bar(5, 3, 7, 13); bar(5, 11, 13, 13); break;            // left: └
            case 1: bar(9, 3, 11, 13); bar(3, 11, 11, 13); break;           // right: ┘
            case 2: bar(7, 3, 9, 13); bar(3, 11, 13, 13); break;            // centre: ┴
            default: bar(6, 3, 8, 13); bar(2, 11, 12, 13); bar(10, 6, 13, 9); break;  // decimal: ┴ and a point
        }
        bmp.FreeCanvas();
        list->Add(&bmp, nullptr);
    }
}

TFTabsDlg::TFTabsDlg(TComponent* AOwner) : TKaDlgForm(AOwner)
{
    SetCaption("Tabulátory");
    SetClientSize(380, 300);
    ImageList1 = new TImageList(this);
    ImageList2 = new TImageList(this);
    // The first list serves plain rows, the second the selected row, so its back colour is the
    // highlight.
    DrawTabKindImages(ImageList1, clBlack, clWhite);
    DrawTabKindImages(ImageList2, clWhite, clHighlight);
    Label(this, 12, 8, "Umístění:");
    KaDoubleEdit1 = Double(this, "KaDoubleEdit1", 12, 30, 90, 2, 0.1, "cm");
    KaListBox1 = new TKaListBox(this);
    KaListBox1->SetName("KaListBox1");
    KaListBox1->SetParent(this);
    KaListBox1->SetBounds(12, 58, 130, 160);
    KaListBox1->SetType(tImageList);
    KaListBox1->SetImages(ImageList1);
    KaListBox1->SetImagesSelected(ImageList2);
    KaListBox1->SetVScroll(true);
    KaListBox1->OnSelected = [this](TObject*, int) { ListSelect(); };

    KaGroupBox1 = new TKaGroupBox(this);
    KaGroupBox1->SetName("KaGroupBox1");
    KaGroupBox1->SetParent(this);
    KaGroupBox1->SetBounds(156, 10, 212, 130);
    KaGroupBox1->SetCaption(" Zarážka ");
    Label(this, 164, 24, "Zarovnání:");
    const char* kinds[] = {"vlevo", "vpravo", "na střed", "desetinná čárka"};
    // The loop index is the tab kind itself, shared by the radio button, the list image and
    // TabEntry::kind.
    for (int i = 0; i < 4; ++i) {
        auto* r = new TKaRadioButton(this);
        r->SetName(AnsiString::Format("KaRadioButton%d", i + 1));
        r->SetParent(KaGroupBox1);
        r->SetBounds(16, 36 + i * 22, 180, 20);
        r->SetCaption(kinds[i]);
        r->Index = i;
        r->OnClick = [this, i](TObject*) { SelectKind(i); };
        KaRadioButton[i] = r;
    }
    KaButton1 = Button(this, "KaButton1", 156, 150, 100, "Přidat");
    KaButton2 = Button(this, "KaButton2", 268, 150, 100, "Upravit");
    KaButton3 = Button(this, "KaButton3", 156, 182, 100, "Vymazat");
    KaButton4 = Button(this, "KaButton4", 268, 182, 100, "Vymazat vše");
    Label(this, 12, 230, "Výchozí krok tabulátoru:");
    KaDoubleEdit2 = Double(this, "KaDoubleEdit2", 186, 230, 70, 2, 0.1, "cm");
    KaButton5 = Button(this, "KaButton5", 200, 266, 80, "OK");
    KaButton6 = Button(this, "KaButton6", 288, 266, 80, "Zrušit");
    KaButton1->OnClick = [this](TObject*) { Add(); };
    KaButton2->OnClick = [this](TObject*) { Change(); };
    KaButton3->OnClick = [this](TObject*) { Remove(); };
    KaButton4->OnClick = [this](TObject*) { RemoveAll(); };
    KaButton5->OnClick = [this](TObject*) { Ok(); };
    KaButton6->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

// The fixed width keeps short positions right-aligned: 2.5 becomes four spaces and "2.50 cm", or
// "2,50 cm" where the separator is a comma.
AnsiString TFTabsDlg::ItemText(double position)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%8.2f cm", position);
    std::string s = buf;
    char sep = NumberFormatSettings().DecimalSeparator;
    for (char& c : s)
        if (c == '.') c = sep;
    return AnsiString(s.c_str());
}

int TFTabsDlg::SelectedKind()
{
    for (int i = 0; i < 4; ++i)
        if (KaRadioButton[i]->IsChecked()) return i;
    return 0;
}

void TFTabsDlg::SelectKind(int kind) { KaGroupBox1->SetCurSel(kind); }

// Comparing doubles exactly works because listed and typed positions both went through Round2.
// Dropped records are found too, which lets TakeEntry revive them. The same position with another
// kind is a different stop.
TabEntry* TFTabsDlg::FindEntry(double position, uint8_t kind, uint32_t* serial)
{
    for (auto& [n, e] : TabEntries)
        if (e.position == position && e.kind == kind) {
            if (serial) *serial = n;
            return &e;
        }
    return nullptr;
}

// Marks a record as removed but remembers whether the text holds it: 0 becomes 2, 1 becomes 3. A
// record already dropped stays as it is.
void TFTabsDlg::DropEntry(TabEntry& e)
{
    if (e.state == 0) e.state = 2;
    else if (e.state == 1) e.state = 3;
}

// Turns the position and kind in the fields into a live record, reviving a dropped one or making a
// new one. Null means there is nothing to add: the position is unreadable, not above zero, or
// already listed.
TabEntry* TFTabsDlg::TakeEntry()
{
    double pos = Round2(NumberOr(KaDoubleEdit1->Text(), 0.0));
    if (!(pos > 0)) return nullptr;
    uint8_t kind = static_cast<uint8_t>(SelectedKind());
    if (TabEntry* e = FindEntry(pos, kind)) {
        // A revived stop of the text returns to state 0 with its stored twips, so Ok leaves it
        // alone.
        if (e->state == 2) e->state = 0;
        else if (e->state == 3) e->state = 1;
        else return nullptr;   // already listed
        return e;
    }
    // Serials run from 0 without gaps and no record is erased, so the size is the next free
    // serial.
    uint32_t serial = static_cast<uint32_t>(TabEntries.size());
    TabEntry e;
    e.position = pos;
    e.kind = kind;
    e.state = 1;
    // A std::map keeps its elements in place when others are inserted, so callers may hold this
    // pointer.
    return &(TabEntries[serial] = e);
}

// Finds the record by address, not by value. Pass only pointers into the map: the fallback 0 is
// also a real serial.
static uint32_t SerialOf(const std::map<uint32_t, TabEntry>& m, const TabEntry* e)
{
    for (const auto& [n, x] : m)
        if (&x == e) return n;
    return 0;
}

void TFTabsDlg::AddListItem(uint32_t serial)
{
    const TabEntry& e = TabEntries[serial];
    KaListBox1->AddItem(ItemText(e.position).c_str(), 0, e.kind, 0);
    ItemSerials.push_back(serial);
}

void TFTabsDlg::ListSelect()
{
    int i = KaListBox1->GetCurSel();
    if (i < 0 || i >= static_cast<int>(ItemSerials.size())) return;
    const TabEntry& e = TabEntries[ItemSerials[static_cast<size_t>(i)]];
    ShowValue(KaDoubleEdit1, e.position);
    SelectKind(e.kind);
    KaButton2->SetEnabled(true);
    KaButton3->SetEnabled(true);
}

void TFTabsDlg::ShowEmpty()
{
    SelectKind(0);
    ShowValue(KaDoubleEdit1, 0);
    KaButton2->SetEnabled(false);
    KaButton3->SetEnabled(false);
}

void TFTabsDlg::Add()
{
    TabEntry* e = TakeEntry();
    if (!e) return;
    AddListItem(SerialOf(TabEntries, e));
    KaListBox1->SetCurSel(KaListBox1->GetCount() - 1, false);
    ListSelect();
}

// Takes the new record before dropping the old one, so a refused change, such as one with the
// fields untouched, leaves the row as it was. Moving an existing stop from 2 cm to 3 cm leaves the
// old record in state 2 and adds one in state 1.
void TFTabsDlg::Change()
{
    int i = KaListBox1->GetCurSel();
    if (i < 0 || i >= static_cast<int>(ItemSerials.size())) return;
    TabEntry* e = TakeEntry();
    if (!e) return;
    DropEntry(TabEntries[ItemSerials[static_cast<size_t>(i)]]);
    uint32_t serial = SerialOf(TabEntries, e);
    ItemSerials[static_cast<size_t>(i)] = serial;
    // The kind goes into the upper 16 bits of the item's data: kind 2 becomes 0x20000.
    KaListBox1->ChangeItem(i, ItemText(e->position), static_cast<unsigned long>(e->kind) << 16);
    KaListBox1->SetCurSel(i, false);
    ListSelect();
}

void TFTabsDlg::Remove()
{
    int i = KaListBox1->GetCurSel();
    if (i < 0 || i >= static_cast<int>(ItemSerials.size())) return;
    DropEntry(TabEntries[ItemSerials[static_cast<size_t>(i)]]);
    ItemSerials.erase(ItemSerials.begin() + i);
    KaListBox1->DeleteItem(i);
    if (ItemSerials.empty()) {
        ShowEmpty();
        return;
    }
    // Selects the row above the removed one, or the new first row when the first was removed.
    KaListBox1->SetCurSel(std::max(0, i - 1), false);
    ListSelect();
}

void TFTabsDlg::RemoveAll()
{
    // Only listed records need dropping; those off the list were dropped before.
    for (uint32_t s : ItemSerials) DropEntry(TabEntries[s]);
    ItemSerials.clear();
    KaListBox1->Clear();
    ShowEmpty();
}

// States 0 and 3 need no call, as the text already agrees with them. Existing stops have the
// lowest serials, so the removals run before the new stops are set.
void TFTabsDlg::Ok()
{
    auto* ed = EditedText->Editor();
    // Rounding is switched off while the stops are written, and the header's own setting is put
    // back afterwards.
    bool round = Header->roundTabs;
    Header->roundTabs = false;
    for (const auto& [n, e] : TabEntries) {
        // A removal uses the stored twips because the listed value is rounded: 1000 twips show as
        // 1.76 cm, which converts back to about 998 and would miss the stop.
        if (e.state == 1) ed->SetTabPos(CmToTw(e.position), e.kind, false);
        else if (e.state == 2) ed->SetTabPos(e.stored, e.kind, true);
    }
    Header->roundTabs = round;
    double cm = 0;
    // Unreadable text means 1440 twips, one inch. A step of zero or less leaves the default
    // unchanged.
    int step = TryNumber(KaDoubleEdit2->Text(), cm) ? CmToTw(cm) : 1440;
    if (step > 0 && step != Header->defaultTabstop) ed->SetTabDefault(step);
    EditedText->Invalidate();
    SetModalResult(mrOk);
}

bool TKaTabsDlg::Execute()
{
    if (!RichText || RichText->Document().ParCount() == 0 || RichText->GetActivePar() < 0) return false;
    std::unique_ptr<TFTabsDlg> form(CreateComponent<TFTabsDlg>(nullptr));
    // Form() gives access to the form only while it runs; the pointer is cleared below, before the
    // form is destroyed.
    FForm = form.get();
    form->EditedText = RichText;
    form->Header = &RichText->Header();
    const auto& h = *form->Header;
    ShowValue(form->KaDoubleEdit2, TwToCm(h.defaultTabstop));
    const auto& tabs = RichText->Document().Par(static_cast<size_t>(RichText->GetActivePar())).fmt.tabs;
    uint32_t serial = 0;
    // The header holds one table of stops, and the paragraph's bits tell which of them it uses.
    // Unused slots are skipped without using up a serial.
    for (int i = 0; i < h.tabCount && i < richedit::kMaxTabs; ++i) {
        if (!tabs.test(static_cast<size_t>(i))) continue;
        TabEntry e;
        e.position = Round2(TwToCm(h.tabs[static_cast<size_t>(i)].pos));
        // Limits the kind to 3, since it indexes the four radio buttons and images.
        e.kind = static_cast<uint8_t>(std::min<int>(h.tabs[static_cast<size_t>(i)].kind, 3));
        e.state = 0;
        e.stored = h.tabs[static_cast<size_t>(i)].pos;
        form->TabEntries[serial] = e;
        form->AddListItem(serial);
        ++serial;
    }
    if (form->ItemSerials.empty()) {
        form->ShowEmpty();
    } else {
        form->KaListBox1->SetCurSel(0, false);
        form->ListSelect();
    }
    bool ok = RunModal(form.get()) == mrOk;
    FForm = nullptr;
    return ok;
}
