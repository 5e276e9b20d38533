// The cultural-monument sub-frame.
#include "frames/buildings/FKPamatkaFrame.h"

#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FrameControls.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/NumberFormat.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::Label;
using framebuild::Panel;
using framebuild::StackUnder;
using framebuild::StringEdit;

namespace {
// The keys 0 and 1 are what "Kategorie pamatky" stores and what KaSelection1ChangeData tests for;
// SEL_END closes the list.
const SelItem kCategories[] = {
    {0, "Stavba je kulturní památka", nullptr, 0},
    {1, "Stavba je národní kulturní památka", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};
}

TFKPamatkaFrame::TFKPamatkaFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FKPamatkaFrame1");
    Hint = "Pamatka";
    SetBounds(0, 0, 560, 200);
    KaPanel1 = Panel(this, this, "KaPanel1", 0, 560, 26);
    KaCheckBox1 = CheckBox(this, KaPanel1, "KaCheckBox1", "Kulturní památka", "Is pamatka", 4, 4, 200);
    NPPanel = Panel(this, this, "NPPanel", 26, 560, 54);
    KaSelection1 = new TKaSelection(this);
    KaSelection1->SetName("KaSelection1");
    KaSelection1->SetParent(NPPanel);
    KaSelection1->SetReference("Kategorie pamatky");
    KaSelection1->SetBounds(24, 3, 300, 21);
    // The caption whole, the amount beside it.
    KaLabel1 = Label(this, NPPanel, "KaLabel1", "Náklady na nutné obnovení kulturní památky:", 24, 32, 300);
    KaDoubleEdit1 = DoubleEdit(this, NPPanel, "KaDoubleEdit1", "Naklady na obnoveni", 2, 330, 29, 100);
    KaLabel2 = Label(this, NPPanel, "KaLabel2", "Kč", 434, 32, 30);
    NoWearLabel = Label(this, NPPanel, "NoWearLabel",
                        "Národní kulturní památka se podle této vyhlášky oceňuje bez odpočtu opotřebení.", 16, 56,
                        542);
    // Hidden until KaSelection1ChangeData finds a category and a decree to which the sentence
    // applies.
    NoWearLabel->SetVisible(false);
    KaPanel3 = Panel(this, this, "KaPanel3", 80, 560, 120);
    KaLabel3 = Label(this, KaPanel3, "KaLabel3", "Seznam uměleckých předmětů:", 24, 2, 240);

    // The two edits are patterns for the grid's cells, not controls the user sees in place, so
    // they have no position of their own and stay invisible.
    KaStringEdit1 = StringEdit(this, KaPanel3, "KaStringEdit1", "Nazev predmetu", 0, 0, 200);
    KaStringEdit1->SetControlFunction(cfGridPattern);
    KaStringEdit1->SetVisible(false);
    KaDoubleEdit2 = DoubleEdit(this, KaPanel3, "KaDoubleEdit2", "Cena predmetu", 2, 0, 0, 100);
    KaDoubleEdit2->SetControlFunction(cfGridPattern);
    KaDoubleEdit2->SetVisible(false);
    KaGrid1 = new TKaGrid(this);
    KaGrid1->SetName("KaGrid1");
    KaGrid1->SetParent(KaPanel3);
    KaGrid1->SetBounds(24, 22, 520, 92);
    KaGrid1->SetGridLineWidth(0);
    KaGrid1->SetColCount(5);
    const int widths[5] = {50, 220, 40, 120, 30};
    for (int i = 0; i < 5; ++i)
        KaGrid1->SetColWidths(i, widths[i]);
    KaGrid1->SetDefaultRowHeight(22);
    KaGrid1->SetReference("Umelecke predmety");
    KaGrid1->SetReferenceType(rtSeqEditor);
    // One entry for each of the five columns, in column order. A leading asterisk marks fixed
    // text, the others name a pattern control and must match its SetName exactly.
    for (const char* s : {"*název:", "KaStringEdit1", "*cena:", "KaDoubleEdit2", "*Kč"})
        KaGrid1->ColControls()->Add(s);

    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    KaSelection1->OnSetParams = [this](TObject* s) { KaSelection1SetParams(s); };
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
    KaGrid1->OnGetData = [this](TObject* s, bool& c) { KaGrid1GetData(s, c); };
    KaGrid1->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { KaGrid1EnableCell(s, c, r, e); };
    KaGrid1->OnInsertLine = [](TObject*, TKaDataObject*, TKaDataObject*&) {};
}

void TFKPamatkaFrame::UpdateFrame(int Mode, int)
{
    FMode = Mode;
    // This one call lays out the whole frame: the box's handler arranges the panels and then runs
    // the category's handler. The mode has to be stored first, since both read it.
    KaCheckBox1->ChangeData(true);
}

// Mode 0 hides the frame. With the box ticked, mode 1 shows only the list of works of art, while
// mode 2 puts the category panel between the box and the list.
void TFKPamatkaFrame::KaCheckBox1ChangeData(TObject*, bool Value, bool)
{
    if (FMode == 0) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    if (!Value) {
        NPPanel->SetVisible(false);
        KaPanel3->SetVisible(false);
        SetHeight(KaPanel1->Height());
    } else if (FMode == 1) {
        NPPanel->SetVisible(false);
        StackUnder(KaPanel3, KaPanel1);
        SetHeight(KaPanel3->Top() + KaPanel3->Height());
    } else if (FMode == 2) {
        StackUnder(NPPanel, KaPanel1);
        StackUnder(KaPanel3, NPPanel);
        SetHeight(KaPanel3->Top() + KaPanel3->Height());
    }
    // Must come last: the category's handler can make NPPanel taller and moves the list below it,
    // and it does so only when both panels are already visible.
    KaSelection1->ChangeData(true);
}

void TFKPamatkaFrame::KaSelection1SetParams(TObject*)
{
    KaSelection1->AutoEraseData = false;
    KaSelection1->SetParams(const_cast<SelItem*>(kCategories));
}

void TFKPamatkaFrame::KaSelection1ChangeData(TObject*, int Value, bool)
{
    // Any other value, such as no category chosen yet, leaves the labels and heights as they are.
    if (Value != 0 && Value != 1)
        return;
    const bool national = Value == 1;
    KaLabel1->SetVisible(national);
    KaDoubleEdit1->SetVisible(national);
    KaLabel2->SetVisible(national);
    // Under 178/1994 a national monument is valued without wear: said where
    // the category is chosen (the wear entered below stays, unused).
    const bool noWear = national && GetDecreeIndexOfControl(this) == 1;
    NoWearLabel->SetVisible(noWear);
    // The sentence starts at y = 56, below the usual panel height of 54, so the panel grows to 78
    // to hold it.
    NPPanel->SetHeight(noWear ? 78 : 54);
    // The list panel follows the new height only where both panels are in use. With the sentence
    // shown the three panels add up to 26 + 78 + 120 = 224, against 200 without it.
    if (FMode == 2 && NPPanel->Visible() && KaPanel3->Visible()) {
        StackUnder(KaPanel3, NPPanel);
        SetHeight(KaPanel3->Top() + KaPanel3->Height());
    }
}

void TFKPamatkaFrame::KaGrid1GetData(TObject*, bool& Custom)
{
    // Tells the grid that this handler fills the cells itself.
    Custom = true;
    TKaDataObject* data = DataObject();
    TKaList* list = data ? data->GetList("Umelecke predmety") : nullptr;
    // Without data or without a list the count is 0, and the grid shows just the blank row.
    const int count = list ? list->GetSize() : 0;
    // One row more than there are items: three works of art give four rows, the last one blank for
    // a new entry.
    KaGrid1->SetRowCount(count + 1);
    for (int r = 0; r < count; ++r) {
        // An item without inner data keeps its fixed texts and shows an empty name and price.
        TKaDataObject* row = list->GetItem(static_cast<unsigned short>(r))->GetInternalData();
        KaGrid1->SetCell(0, r, "název:");
        KaGrid1->SetCell(1, r, row ? AnsiString(row->GetString("Nazev predmetu").c_str()) : AnsiString());
        KaGrid1->SetCell(2, r, "cena:");
        KaGrid1->SetCell(3, r, row ? FormatNumber(row->GetDouble("Cena predmetu"), 2, 15, true) : AnsiString());
        KaGrid1->SetCell(4, r, "Kč");
    }
    KaGrid1->SetCell(0, count, "název:");
    KaGrid1->SetCell(1, count, "");
    KaGrid1->SetCell(2, count, "cena:");
    KaGrid1->SetCell(3, count, "");
    KaGrid1->SetCell(4, count, "Kč");
}

void TFKPamatkaFrame::KaGrid1EnableCell(TObject*, int Col, int, eEnableCell& Enabled)
{
    // Columns 0, 2 and 4 hold the fixed texts; only the name in column 1 and the price in column 3
    // can be edited.
    Enabled = Col == 0 || Col == 2 || Col == 4 ? ecReadOnly : ecEditable;
}
