// The easement frame.
#include "frames/buildings/FBremenaFrame.h"

#include <cmath>
#include <vector>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/AreaPriceRow.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FrameControls.h"
#include "methods/Rounding.h"
#include "methods/VecnaBremena.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/StringList.h"

using framebuild::DoubleEdit;
using framebuild::IntEdit;
using framebuild::Label;
using framebuild::StringEdit;

namespace {

// Builds the easement form in code and keeps its controls in step with the data object. The
// constructor stacks the rows from top to bottom and ties the controls to fields by reference
// name; one local builder makes all three grids, which share their handlers. Choosing a variant
// shows or hides whole panels, and choosing a duration shows the number of years. An edited cell
// goes through KeepRowConsistent, and the recomputed values are then written back to the grid.
SelItem kVariants[] = {{0, "Věcné břemena počítané z nájemného", nullptr, 0},
                       {1, "Věcné břemena počítané z obvyklé ceny", nullptr, 0},
                       {2, "Věcná břemena počítána z ročního užitku", nullptr, 0},
                       {3, "Ocenění paušální částkou", nullptr, 0},
                       {SEL_END, nullptr, nullptr, 0}};
// The first value of an entry is what the selection works with, and SEL_END closes the table.
// KaSelection1ChangeData tests the values of the table above as plain numbers, so those must not
// be renumbered on their own.
SelItem kCounting[] = {{0, "Věcné břemeno ocenit samostatně", nullptr, 0},
                       {1, "Věcné břemeno přičíst k ocenění", nullptr, 0},
                       {2, "Věcné břemeno odečíst od ocenění", nullptr, 0},
                       {SEL_END, nullptr, nullptr, 0}};

// NaN stands for a value not entered and is shown as an empty cell.
AnsiString number(double v) { return std::isnan(v) ? AnsiString() : FormatNumber(v, 2, 0, true); }

}  // namespace

// The numbers are grid columns as KaGridGetData fills them, so a change of the column order has to
// be made here too. The name in column 1 and the rate in column 9 have nothing to derive and
// return false.
bool TFBremenaFrame::KeepRowConsistent(TKaDataObject* row, int col)
{
    switch (col) {
    case 3: return KeepAreaPriceTotal(row, EAreaPriceEdit::Area, "KCena", true);
    case 5: return KeepAreaPriceTotal(row, EAreaPriceEdit::UnitPrice, "KCena", true);
    case 7: return KeepAreaPriceTotal(row, EAreaPriceEdit::Total, "KCena", true);
    default: return false;
    }
}

// The order of creation is the order of the rows on the form, as each row is placed below the ones
// before it.
TFBremenaFrame::TFBremenaFrame(TComponent* AOwner) : TFStructureFrameBase(AOwner)
{
    SetName("FBremenaFrame");
    TabSheet1->SetCaption("Ocenění");
    TKaPanel* first = Row("KaPanel1", 30);
    Label(this, first, "KaLabel1", "Varianta výpočtu věcného břemene:", 8, 6, 240);
    KaSelection1 = new TKaSelection(this);
    KaSelection1->SetName("KaSelection1");
    KaSelection1->SetParent(first);
    KaSelection1->SetReference("Druh");
    KaSelection1->SetBounds(250, 4, 400, 21);
    KaSelection1->OnSetParams = [this](TObject*) { KaSelection1->SetParams(kVariants); };

    // Makes one list panel: caption, hidden editors, grid and handlers. With price set the grid
    // gains the rate and its percent sign. The number n keeps the control names apart: 2 gives
    // KaStringEditP2 and KaDoubleEditP2_0 to KaDoubleEditP2_3.
    auto grid = [this](TKaPanel*& panel, const char* pname, const char* caption, const char* name, const char* list,
                       bool price, int n) {
        panel = Row(pname, 90);
        Label(this, panel, (AnsiString(pname) + "L").c_str(), caption, 8, 2, 300);
        const AnsiString s = AnsiString(n);
        auto* nameEdit = StringEdit(this, panel, ("KaStringEditP" + s).c_str(), "Jmeno", 0, 0, 120);
        const char* refs[4] = {"Vymera", "JCena", "KCena", "Procento"};
        std::vector<AnsiString> names = {nameEdit->Name()};
        // The edit serves as a pattern for the grid's cells and is not shown by itself. The grid
        // refers to it by name, which is why the names are collected.
        nameEdit->SetControlFunction(cfGridPattern);
        nameEdit->SetVisible(false);
        for (int i = 0; i < (price ? 4 : 3); ++i) {
            auto* e = DoubleEdit(this, panel, ("KaDoubleEditP" + s + "_" + AnsiString(i)).c_str(), refs[i], 2, 0, 0, 80);
            e->SetControlFunction(cfGridPattern);
            e->SetVisible(false);
            names.push_back(e->Name());
        }
        auto* g = new TKaGrid(this);
        g->SetName(name);
        g->SetParent(panel);
        g->SetBounds(4, 22, 750, 60);
        g->SetGridLineWidth(0);
        // Nine columns are five captions and four editors; eleven are six captions and five
        // editors.
        g->SetColCount(price ? 11 : 9);
        g->SetDefaultRowHeight(22);
        g->AutoHeight = true;
        g->SetReference(list);
        g->SetReferenceType(rtSeqEditor);
        // A leading asterisk marks a fixed text; the entries without one are names of controls.
        // KaGridGetData writes the same captions without the asterisk, so a new wording has to be
        // entered in both places.
        const char* fixed[6] = {price ? "*Název:" : "*Název:", "*Výměra:",
                                price ? "*m2 * jedn. cena:" : "*m2 * roční nájemné:",
                                price ? "*Kč/m2 = cena:" : "*Kč/m2/rok = nájem:", price ? "*Kč  sazba:" : "*Kč/rok",
                                "*%"};
        // Captions and editors alternate, which puts the captions in even columns and the editors
        // in odd ones. KaGridEnableCell and KeepRowConsistent both depend on this order.
        g->ColControls()->Add(fixed[0]);
        g->ColControls()->Add(names[0]);
        g->ColControls()->Add(fixed[1]);
        g->ColControls()->Add(names[1]);
        g->ColControls()->Add(fixed[2]);
        g->ColControls()->Add(names[2]);
        g->ColControls()->Add(fixed[3]);
        g->ColControls()->Add(names[3]);
        g->ColControls()->Add(fixed[4]);
        if (price) {
            g->ColControls()->Add(names[4]);
            g->ColControls()->Add(fixed[5]);
        }
        // A rent grid uses the first nine widths, 795 in total, and the price grid all eleven,
        // 865. With the 4 added below, the grids become 799 and 869 wide.
        const int widths[11] = {50, 120, 55, 80, 130, 80, 120, 90, 70, 50, 20};
        int total = 0;
        for (int i = 0; i < g->ColCount(); ++i) {
            g->SetColWidths(i, widths[i]);
            total += widths[i];
        }
        // Every column in view; the panel grows and shrinks with the rows.
        g->SetWidth(total + 4);
        GrowWithGrid(panel, g);
        // The three grids share these handlers. Each handler finds its list through the sender's
        // Reference, so a further grid needs only its own list name.
        g->OnGetData = [this](TObject* s, bool& c) { KaGridGetData(s, c); };
        g->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { KaGridEnableCell(s, c, r, e); };
        g->OnDataChanged = [this](TObject* s, int c, int r) { KaGridsDataChanged(s, c, r); };
        return g;
    };
    KaGrid1 = grid(NajemPanel, "NajemPanel", "Obvyklé nájemné:", "KaGrid1", "O Najem", false, 1);
    KaGrid2 = grid(CenaPanel, "CenaPanel", "Obvyklá cena:", "KaGrid2", "O Cena", true, 2);
    // The legend of the usual-price rates, shown with the usual prices.
    LegendPanel = Row("LegendPanel", 96);
    KaMemo1 = new TKaMemo(this);
    KaMemo1->SetName("KaMemo1");
    KaMemo1->SetParent(LegendPanel);
    KaMemo1->SetBounds(8, 2, 420, 92);
    {
        TStringList legend;
        for (const char* line : {"Legenda:", "  Sazba ...... Obvyklá hodnota nájemného z ceny věci.",
                                 "Doporučené hodnoty:", "  stavby ........................... 3,4 %",
                                 "  stavební pozemky ......... 4,0 až 5,0 %", "  zemědělské pozemky .... 1,0 %"})
            legend.Add(line);
        KaMemo1->SetLines(&legend);
    }
    KaGrid3 = grid(SNajemPanel, "SNajemPanel", "Sjednané nájemné:", "KaGrid3", "S Najem", false, 3);

    FVPodilFrame1 = new TFVPodilFrame(this);
    FVPodilFrame1->SetName("FVPodilFrame1");
    FVPodilFrame1->Hint = "VPodil";
    FVPodilFrame1->SetParent(KaScrollBox1);
    // Controls aligned to the top are ordered by their Top, so it is set first to place the share
    // frame below the rows made so far.
    FVPodilFrame1->SetTop(FTop);
    FVPodilFrame1->SetAlign(alTop);
    // This frame is not made by Row, so FTop is advanced and AddRow is called by hand. Without the
    // advance the next row would start at the same height.
    FTop += FVPodilFrame1->Height();
    AddRow(FVPodilFrame1);

    UzitekPanel = Row("UzitekPanel", 164);
    Label(this, UzitekPanel, "KaLabel4", "Roční užitek:", 8, 6, 250);
    KaDoubleEdit4 = DoubleEdit(this, UzitekPanel, "KaDoubleEdit4", "Uzitek", 2, 260, 4, 120);
    Label(this, UzitekPanel, "KaLabel5", "Kč", 384, 6, 20);
    OmezeniLabel = Label(this, UzitekPanel, "KaLabel6", "Stupeň omezení vlastnického práva:", 8, 32, 250);
    KaIntEdit1 = IntEdit(this, UzitekPanel, "KaIntEdit1", "Omezeni", itByte, 260, 30, 60);
    // A byte could hold up to 255, so the percentage needs its own limit: 100 is accepted, 101 is
    // refused with the message.
    KaIntEdit1->OnValidate = [](TObject*, int v, TKaString& m, bool& r) {
        r = v >= 0 && v <= 100;
        if (!r)
            m = "Stupeň omezení může být nejvýše 100 %.";
    };
    OmezeniUnit = Label(this, UzitekPanel, "KaLabel7", "%", 324, 32, 20);
    KaGroupBox1 = new TKaGroupBox(this);
    KaGroupBox1->SetName("KaGroupBox1");
    KaGroupBox1->SetParent(UzitekPanel);
    KaGroupBox1->SetCaption("Doba trvání věcného břemene");
    KaGroupBox1->SetReference("Doba trvání");
    KaGroupBox1->SetBounds(4, 56, 420, 78);
    // The buttons' indexes are the values "Doba trvání" holds.
    const char* durations[3] = {"Na dobu dožití konkrétní osoby", "Na konkrétní počet let", "Na neurčito"};
    // The loop sets Index from its counter and not from the names, so the build has to stop if the
    // enumeration is ever renumbered.
    static_assert(edLifelong == 0 && edYears == 1 && edIndefinite == 2);
    for (int i = 0; i < 3; ++i) {
        auto* r = new TKaRadioButton(this);
        r->SetName((AnsiString("KaRadioButton") + AnsiString(i + 1)).c_str());
        r->SetParent(KaGroupBox1);
        r->SetCaption(durations[i]);
        r->Index = i;
        r->SetBounds(10, 16 + 20 * i, 300, 20);
    }
    LetLabel = Label(this, UzitekPanel, "KaLabel8", "Počet let trvání věcného břemene:", 8, 140, 250);
    // Wanted only for a fixed number of years; KaGroupBox1ChangeData shows and hides it together
    // with its label.
    KaIntEdit2 = IntEdit(this, UzitekPanel, "KaIntEdit2", "Počet let", itWord, 260, 138, 60);
    // How the value counts, for every variant (a lump sum is most often
    // deducted from the burdened property).
    TypPanel = Row("TypPanel", 30);
    Label(this, TypPanel, "KaLabel9", "Způsob započtení věcného břemene:", 8, 6, 250);
    KaSelection3 = new TKaSelection(this);
    KaSelection3->SetName("KaSelection3");
    KaSelection3->SetParent(TypPanel);
    KaSelection3->SetReference("Typ");
    KaSelection3->SetBounds(260, 4, 300, 21);
    KaSelection3->OnSetParams = [this](TObject*) { KaSelection3->SetParams(kCounting); };

    // Connected last because the handlers use the panels, labels and edits without null checks, so
    // all of these must exist before a change can arrive.
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
    KaGroupBox1->OnChangeData = [this](TObject* s, int v, bool l) { KaGroupBox1ChangeData(s, v, l); };
}

// The argument is ignored; the decree index is looked up from the frame itself and kept in
// FDecree.
void TFBremenaFrame::UpdateFrame(Byte)
{
    const unsigned char d = GetDecreeIndexOfControl(this);
    FDecree = d;
    // An index of 0 or above DECREE_COUNT leaves the share frame as it is, while the rows are
    // stacked again in either case.
    if (d >= 1 && d <= DECREE_COUNT)
        FVPodilFrame1->UpdateFrame(-1, -1);
    Restack();
}

void TFBremenaFrame::KaSelection1ChangeData(TObject*, int Value, bool)
{
    // A value outside the four variants changes nothing, so the panels of the last valid choice
    // stay.
    if (Value < 0 || Value > 3)
        return;
    // Variant 0 shows the usual and the agreed rents, 1 the usual prices, their legend and the
    // agreed rents, 2 only the benefit panel, and 3 none of these.
    NajemPanel->SetVisible(Value == 0);
    CenaPanel->SetVisible(Value == 1);
    LegendPanel->SetVisible(Value == 1);
    SNajemPanel->SetVisible(Value <= 1);
    // The panel stays for the rent and price variants because it also holds the duration. The
    // yearly benefit in it can be typed only in variant 2.
    UzitekPanel->SetVisible(Value <= 2);
    KaDoubleEdit4->SetEnabled(Value == 2);
    // The degree of the restriction scales the rent the benefit comes from;
    // a yearly benefit is entered as the restriction gives it, so the degree
    // is not offered there.
    for (TControl* c : {static_cast<TControl*>(OmezeniLabel), static_cast<TControl*>(KaIntEdit1),
                        static_cast<TControl*>(OmezeniUnit)})
        c->SetVisible(Value <= 1);
    // Needed after the visibility changes, so that the rows are laid out for the panels now shown.
    Restack();
}

// No Restack is needed here: both controls lie inside UzitekPanel, whose height does not depend on
// them.
void TFBremenaFrame::KaGroupBox1ChangeData(TObject*, int Value, bool)
{
    LetLabel->SetVisible(Value == edYears);
    KaIntEdit2->SetVisible(Value == edYears);
}

// Fills the whole grid from the list that its Reference names. A sender of another class returns
// early and leaves Custom as it came.
void TFBremenaFrame::KaGridGetData(TObject* Sender, bool& Custom)
{
    auto* g = dynamic_cast<TKaGrid*>(Sender);
    if (!g)
        return;
    Custom = true;
    const bool price = g == KaGrid2;
    // Without a data object or a list the count is 0, and the grid shows a single blank row.
    TKaList* list = DataObject() ? DataObject()->GetList(g->Reference().c_str()) : nullptr;
    const int count = list ? list->GetSize() : 0;
    // One row more than the list has: two entries give three rows, the last with captions and
    // empty values.
    g->SetRowCount(count + 1);
    for (int r = 0; r <= count; ++r) {
        // The extra row has no entry behind it, so the index is tested before GetItem, and a null
        // row makes its value cells empty.
        TKaDataObject* row = r < count ? list->GetItem(static_cast<unsigned short>(r))->GetInternalData() : nullptr;
        g->SetCell(0, r, "Název:");
        g->SetCell(1, r, row ? AnsiString(row->GetString("Jmeno").c_str()) : AnsiString());
        g->SetCell(2, r, "Výměra:");
        g->SetCell(3, r, row ? number(row->GetDouble("Vymera")) : AnsiString());
        g->SetCell(4, r, price ? "m2 * jedn. cena:" : "m2 * roční nájemné:");
        g->SetCell(5, r, row ? number(row->GetDouble("JCena")) : AnsiString());
        g->SetCell(6, r, price ? "Kč/m2 = cena:" : "Kč/m2/rok = nájem:");
        g->SetCell(7, r, row ? number(row->GetDouble("KCena")) : AnsiString());
        g->SetCell(8, r, price ? "Kč  sazba:" : "Kč/rok");
        // Columns 9 and 10 exist only in the price grid; a rent grid ends with column 8.
        if (price) {
            g->SetCell(9, r, row ? number(row->GetDouble("Procento")) : AnsiString());
            g->SetCell(10, r, "%");
        }
    }
}

// The row plays no part, so the blank last row can be edited like the others.
void TFBremenaFrame::KaGridEnableCell(TObject*, int Col, int, eEnableCell& Enabled)
{
    Enabled = Col % 2 == 0 ? ecReadOnly : ecEditable;
}

void TFBremenaFrame::KaGridsDataChanged(TObject* Sender, int Col, int Row)
{
    auto* g = dynamic_cast<TKaGrid*>(Sender);
    TKaList* list = g && DataObject() ? DataObject()->GetList(g->Reference().c_str()) : nullptr;
    // The blank last row has an index equal to the list's size and no entry to recompute, so it
    // ends here.
    if (!list || Row < 0 || Row >= list->GetSize())
        return;
    TKaDataObject* row = list->GetItem(static_cast<unsigned short>(Row))->GetInternalData();
    // False means that nothing was derived, as after a change of the name or the rate, so no cell
    // needs rewriting.
    if (!KeepRowConsistent(row, Col))
        return;
    // All three cells are written again because the edited column decides which of the others was
    // derived: a new unit price in column 5 can change the total in column 7.
    g->SetCell(3, Row, number(row->GetDouble("Vymera")));
    g->SetCell(5, Row, number(row->GetDouble("JCena")));
    g->SetCell(7, Row, number(row->GetDouble("KCena")));
}
