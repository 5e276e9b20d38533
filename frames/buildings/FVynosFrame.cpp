// The income-method frame.
#include "frames/buildings/FVynosFrame.h"

#include <cmath>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/lists/KaListView.h"
#include "frames/buildings/AreaPriceRow.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FrameControls.h"
#include "frames/buildings/NestedObjects.h"
#include "methods/Rounding.h"
#include "methods/VynosovaMetoda.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/Threads.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::IntEdit;
using framebuild::Label;
using framebuild::Panel;
using framebuild::StringEdit;

namespace {

// The keys are what "Oceneni" stores. Key 1 brings up the grid of unrented spaces and key 2 takes
// away the land price panel, so the numbers must keep their meaning in both lists; the lists
// differ only in the paragraph named for key 2.
SelItem kValuation338[] = {{0, "Ocenění podle §21 odst. 1) (stavba)", nullptr, 0},
                           {1, "Ocenění podle §21 odst. 2) (část stavby)", nullptr, 0},
                           {2, "Ocenění podle §23 (soubor staveb)", nullptr, 0},
                           {SEL_END, nullptr, nullptr, 0}};
SelItem kValuation452[] = {{0, "Ocenění podle §21 odst. 1) (stavba)", nullptr, 0},
                           {1, "Ocenění podle §21 odst. 2) (část stavby)", nullptr, 0},
                           {2, "Ocenění podle §31a (soubor staveb)", nullptr, 0},
                           {SEL_END, nullptr, nullptr, 0}};


TKaLabel* unitLabel(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y)
{
    return Label(owner, parent, name, text, x, y, 30);
}

// An edit of a figure the calculation takes over ("Cena poz", "Celk
// vymera"): while it is taken over it shows the calculation's figure instead
// of the stored one, and stores nothing (it takes no input then).
class TVynosTakenOverEdit : public TKaDoubleEdit {
public:
    // The frame is the edit's owner as well as the source of its figures, so the edit does not
    // outlive the pointer it keeps.
    TVynosTakenOverEdit(TFVynosFrame* frame, TWinControl* parent, const char* name, const char* ref, int x, int y)
        : TKaDoubleEdit(frame), FFrame(frame)
    {
        SetName(name);
        SetParent(parent);
        SetReference(ref);
        SetDecimalPlaces(2);
        SetBounds(x, y, 120, 21);
    }
    // The stored value is loaded first and only the window text is then replaced, so the data
    // object is not written. NaN from TakenOverFigure means that nothing is taken over, and the
    // stored figure stays on show.
    void GetData() override
    {
        TKaDoubleEdit::GetData();
        const double v = FFrame->TakenOverFigure(Reference().c_str());
        if (!std::isnan(v))
            SetWindowText(FormatValue(v));
    }

private:
    TFVynosFrame* FFrame;
};

}  // namespace

int TFVynosFrame::EarlierUsePurpose(unsigned key) { return IncomeEarlierKind(key); }

// The numbers are the grid columns laid out in the constructor: 3 "Vymera", 5 "JCena", 8
// "Hodnota". The edited column tells the helper which figure was typed. A change of the name
// (column 1) derives nothing. Moving a grid column means changing these cases, GridsGetData,
// GridsEnableCell and GridsDataChanged together.
bool TFVynosFrame::KeepRowConsistent(TKaDataObject* row, int col)
{
    switch (col) {
    case 3: return KeepAreaPriceTotal(row, EAreaPriceEdit::Area, "Hodnota", false);
    case 5: return KeepAreaPriceTotal(row, EAreaPriceEdit::UnitPrice, "Hodnota", false);
    case 8: return KeepAreaPriceTotal(row, EAreaPriceEdit::Total, "Hodnota", false);
    default: return false;
    }
}

// The rows are created from top to bottom, since each is placed at the running top. Both the land
// rent row of the earlier decrees and the whole land block are built regardless of the decree;
// UpdateFrame hides the one that does not apply.
TFVynosFrame::TFVynosFrame(TComponent* AOwner) : TFStructureFrameBase(AOwner)
{
    SetName("FVynosFrame");
    // Land and building block: its rows are stacked by LayoutLandBlock.
    Panel5 = Row("Panel5", 300);
    // The tops given to the six panels inside Panel5 are those with all of them visible, 504 high
    // together. They and the 300 of Panel5 are provisional, as LayoutLandBlock sets them anew at
    // the end of the constructor.
    Panel6 = Panel(this, Panel5, "Panel6", 0, 760, 26);
    KaCheckBox1 = CheckBox(this, Panel6, "KaCheckBox1", "Pozemek i stavba stejného vlastníka", "Poz same owner", 4, 3,
                           320);
    Panel7 = Panel(this, Panel5, "Panel7", 26, 760, 28);
    Label(this, Panel7, "KaLabel5", "Nájemné z pozemku:", 24, 6, 270);
    KaDoubleEdit5 = DoubleEdit(this, Panel7, "KaDoubleEdit5", "Najem poz", 2, 300, 4, 120);
    unitLabel(this, Panel7, "KaLabel5U", "Kč", 424, 6);
    Panel8 = Panel(this, Panel5, "Panel8", 54, 760, 108);
    KaCheckBox2 = CheckBox(this, Panel8, "KaCheckBox2", "Převzít cenu pozemku automaticky", "Is auto poz", 4, 3,
                           320);
    AutoPozLabel = Label(this, Panel8, "AutoPozLabel", "převezme se z ocenění pozemků", 460, 32, 260);
    Label(this, Panel8, "KaLabel6", "Cena pozemku:", 24, 32, 270);
    KaDoubleEdit6 = new TVynosTakenOverEdit(this, Panel8, "KaDoubleEdit6", "Cena poz", 300, 30);
    unitLabel(this, Panel8, "KaLabel6U", "Kč", 424, 32);
    Label(this, Panel8, "KaLabel13", "Celková výměra pozemku:", 24, 58, 270);
    KaDoubleEdit13 = new TVynosTakenOverEdit(this, Panel8, "KaDoubleEdit13", "Celk vymera", 300, 56);
    unitLabel(this, Panel8, "KaLabel13U", "m2", 424, 58);
    Label(this, Panel8, "KaLabel14", "Skutečná zastavěná plocha:", 24, 84, 270);
    KaDoubleEdit14 = new TKaDoubleEdit(this);
    KaDoubleEdit14->SetName("KaDoubleEdit14");
    KaDoubleEdit14->SetParent(Panel8);
    KaDoubleEdit14->SetReference("Real vymera");
    KaDoubleEdit14->SetBounds(300, 82, 120, 21);
    unitLabel(this, Panel8, "KaLabel14U", "m2", 424, 84);
    Panel9 = Panel(this, Panel5, "Panel9", 162, 760, 80);
    KaCheckBox3 = CheckBox(this, Panel9, "KaCheckBox3", "Převzít cenu stavby a příslušenství automaticky",
                           "Is auto stavba", 4, 3, 360);
    CostLabels[0] = Label(this, Panel9, "KaLabel7", "Nákladová cena:", 24, 32, 270);
    KaDoubleEdit7 = DoubleEdit(this, Panel9, "KaDoubleEdit7", "Nakl cena", 2, 300, 30, 120);
    CostLabels[1] = unitLabel(this, Panel9, "KaLabel7U", "Kč", 424, 32);
    CostLabels[2] = Label(this, Panel9, "KaLabel8", "Nákladové ceny bez odpočtu opotřebení:", 24, 58, 270);
    KaDoubleEdit8 = DoubleEdit(this, Panel9, "KaDoubleEdit8", "Nakl cena bez opot", 2, 300, 56, 120);
    CostLabels[3] = unitLabel(this, Panel9, "KaLabel8U", "Kč", 424, 58);
    KaPanel4 = Panel(this, Panel5, "KaPanel4", 242, 760, 130);
    Label(this, KaPanel4, "KaLabel15", "Nákladové ocenění pro zjištění odpisů:", 24, 2, 300);
    KaListView1 = NestedObjectListView(this, KaPanel4, "KaListView1", "Seznam", 24, 22, 700, 100, "Název", 360,
                                       "Přidat objekt");
    // The structures' figures that the costs count, as the calculation
    // counts them: the price without KP after wear and before it (not the
    // structure's own price with KP).
    KaListView1->Column(1)->Caption = "Nákladová cena";
    // The references are rebuilt from empty so that their positions equal the column numbers: 0
    // name, 1 price after wear, 2 price before wear. StructureColumnText finds the figure of a
    // cell by that position, so a column and its reference have to be added in step.
    KaListView1->ColumnReferences()->Clear();
    KaListView1->ColumnReferences()->Add("Nazev");
    KaListView1->ColumnReferences()->Add("Nakl cena V");
    TListColumn* beforeWear = KaListView1->AddColumn();
    beforeWear->Caption = "Bez odpočtu opotřebení";
    beforeWear->Width = 170;
    beforeWear->Alignment = taRightJustify;
    KaListView1->ColumnReferences()->Add("Nakl cena bez opot V");
    KaListView1->NaNRepresentation = "";
    KaListView1->OnColumnText = [this](TObject*, int index, int column, AnsiString& text) {
        StructureColumnText(index, column, text);
    };
    Panel10 = Panel(this, Panel5, "Panel10", 372, 760, 132);
    Label(this, Panel10, "KaLabel9", "Předpokládaná další životnost:", 24, 6, 270);
    KaIntEdit1 = IntEdit(this, Panel10, "KaIntEdit1", "Zivotnost", itWord, 300, 4, 60);
    unitLabel(this, Panel10, "KaLabel9U", "let", 364, 6);
    // Both ends are allowed: 1 and 30 pass, 0 and 31 are refused. The message is set only on
    // refusal.
    KaIntEdit1->OnValidate = [](TObject*, int v, TKaString& m, bool& r) {
        r = v >= 1 && v <= 30;
        if (!r)
            m = "Předpokládaná další životnost musí být od 1 do 30 let.";
    };
    Label(this, Panel10, "KaLabel10", "Náklady na údržbu a opravy (0,5 až 1 %):", 24, 32, 270);
    KaDoubleEdit9 = DoubleEdit(this, Panel10, "KaDoubleEdit9", "Opravy", 3, 300, 30, 80);
    KaDoubleEdit9->SetMaxValue(1.0);
    unitLabel(this, Panel10, "KaLabel10U", "%", 384, 32);
    Label(this, Panel10, "KaLabel11", "Náklady na správu:", 24, 58, 270);
    KaDoubleEdit10 = DoubleEdit(this, Panel10, "KaDoubleEdit10", "Sprava", 2, 300, 56, 120);
    unitLabel(this, Panel10, "KaLabel11U", "Kč", 424, 58);
    Label(this, Panel10, "KaLabel12", "Daň z nemovitosti:", 24, 84, 270);
    KaDoubleEdit11 = DoubleEdit(this, Panel10, "KaDoubleEdit11", "Dane", 2, 300, 82, 120);
    unitLabel(this, Panel10, "KaLabel12U", "Kč", 424, 84);
    Label(this, Panel10, "KaLabel16", "Pojistné:", 24, 110, 270);
    KaDoubleEdit12 = DoubleEdit(this, Panel10, "KaDoubleEdit12", "Pojistne", 2, 300, 108, 120);
    unitLabel(this, Panel10, "KaLabel16U", "Kč", 424, 110);

    // This is the counterpart of Panel5 for decrees 6 and 7, and it stores the rent under its own
    // item, "Najemne z pozemku", not under "Najem poz" of Panel7.
    Panel4 = Row("Panel4", 28);
    Label(this, Panel4, "KaLabel4", "Nájemné z pozemku:", 8, 6, 250);
    KaDoubleEdit4 = DoubleEdit(this, Panel4, "KaDoubleEdit4", "Najemne z pozemku", 2, 300, 4, 120);
    unitLabel(this, Panel4, "KaLabel4U", "Kč", 424, 6);

    Panel11 = Row("Panel11", 28);
    Label(this, Panel11, "KaLabel17", "Účel užití stavby:", 8, 6, 200);
    KaSelection2 = new TKaSelection(this);
    KaSelection2->SetName("KaSelection2");
    KaSelection2->SetParent(Panel11);
    KaSelection2->SetReference("Druh kap");
    // A purpose the decree's list lacks is kept as stored (the decree may
    // map it, the check reports it), never wiped while loading.
    KaSelection2->ResetData4Unknown = false;
    KaSelection2->OnShownKey = [this](std::int32_t stored) {
        // A missing purpose has to come back unchanged. Cast to unsigned, -1 would turn into a
        // huge key and be looked up as if it were a real purpose.
        if (stored < 0 || stored == NaN_BYTE)
            return stored;
        return static_cast<std::int32_t>(
            IncomeCapitalisationKindOf(GetDecreeIndexOfControl(this), static_cast<unsigned>(stored)));
    };
    KaSelection2->SetBounds(210, 4, 420, 21);

    // Builds one income grid with its panel and column editors; both grids share it and differ in
    // names and in the list they show. The panel comes in by reference, so the member pointer is
    // set before the controls are put on it. The four edits are hidden patterns that the grid uses
    // for its cells, which is why their position and height are left at 0.
    auto grid = [this](TKaPanel*& panel, const char* pname, const char* caption, const char* gname, const char* list,
                       const char* n1, const char* n2, const char* n3, const char* n4) {
        panel = Row(pname, 96);
        Label(this, panel, (AnsiString(pname) + "L").c_str(), caption, 8, 2, 400);
        auto* s = StringEdit(this, panel, n1, "Nazev", 0, 0, 182);
        auto* a = DoubleEdit(this, panel, n2, "Vymera", 2, 0, 0, 96);
        auto* j = DoubleEdit(this, panel, n3, "JCena", 2, 0, 0, 90);
        auto* h = DoubleEdit(this, panel, n4, "Hodnota", 2, 0, 0, 90);
        // A row may give its income alone: its area and rent may stay empty.
        // Its income may stay empty while the row is filled in (the check
        // names a row left without it), so that no cell of the row holds
        // the valuer on it.
        a->allowedNaN = true;
        j->allowedNaN = true;
        h->allowedNaN = true;
        for (TKaWinControl* c : {static_cast<TKaWinControl*>(s), static_cast<TKaWinControl*>(a),
                                 static_cast<TKaWinControl*>(j), static_cast<TKaWinControl*>(h)}) {
            c->SetControlFunction(cfGridPattern);
            c->SetVisible(false);
        }
        auto* g = new TKaGrid(this);
        g->SetName(gname);
        g->SetParent(panel);
        g->SetBounds(4, 22, 740, 66);
        g->SetGridLineWidth(0);
        g->SetColCount(10);
        // The captions' columns wide enough for "Výměra:" and the others.
        const int widths[10] = {48, 182, 56, 96, 48, 90, 42, 48, 90, 24};
        // The ten widths add up to 724 and fit the grid's 740. A wider column has to take its
        // pixels from another or from the 16 left over.
        for (int i = 0; i < 10; ++i)
            g->SetColWidths(i, widths[i]);
        g->SetDefaultRowHeight(22);
        g->AutoHeight = true;
        g->SetReference(list);
        g->SetReferenceType(rtSeqEditor);
        // One entry for each of the ten columns, in column order. Entries with an asterisk stand
        // for fixed captions, the others name the pattern edit of the column. CellText later asks
        // the grid for the edit of columns 3, 5 and 8 to format their figures.
        for (const char* c : {"*Název:", n1, "*Výměra:", n2, "*Nájem:", n3, "*Kč/m2", "*Výnos:", n4, "*Kč"})
            g->ColControls()->Add(c);
        GrowWithGrid(panel, g);
        // Both grids use the same handlers, which tell them apart by the sender's reference,
        // "Vynosy" or "Vynosy obvykle".
        g->OnGetData = [this](TObject* s2, bool& c) { GridsGetData(s2, c); };
        g->OnEnableCell = [this](TObject* s2, int c, int r, eEnableCell& e) { GridsEnableCell(s2, c, r, e); };
        g->OnDataChanged = [this](TObject* s2, int c, int r) { GridsDataChanged(s2, c, r); };
        // A row left wholly empty (a click into the new row adds one) is
        // dropped once the grid is left, so that no row stays that looks
        // like the new row.
        g->OnExit = [this, g](TObject*) {
            // The grid may be gone by the time the queued call runs, so the call holds a weak
            // token and does nothing once that has expired. The frame owns the grid, so a live
            // token also vouches for the frame pointer.
            std::weak_ptr<int> alive = g->AliveToken();
            TThread::Queue([this, g, alive] {
                if (!alive.expired())
                    DropEmptyRows(g);
            });
        };
        return g;
    };
    KaGrid1 = grid(KaPanel1, "KaPanel1", "Výnosy z pronajatých prostor:", "KaGrid1", "Vynosy", "KaStringEdit1",
                   "KaDoubleEdit1", "KaDoubleEdit2", "KaDoubleEdit3");
    KaGrid2 = grid(KaPanel3, "KaPanel3", "Výnosy s nepronajatých částí (obvyklé nájemné):", "KaGrid2",
                   "Vynosy obvykle", "KaStringEdit2", "KaDoubleEdit15", "KaDoubleEdit16", "KaDoubleEdit17");
    // Usual rents of unrented spaces belong to valuation kind 1 only, so the panel stays hidden
    // until KaSelection3ChangeData reports that kind.
    KaPanel3->SetVisible(false);

    // This sub-frame is not made by Row, so the steps are done by hand: it is placed at the
    // running top, the top is advanced by its height, and it is registered with AddRow so that it
    // is stacked with the other rows.
    FVPodilFrame1 = new TFVPodilFrame(this);
    FVPodilFrame1->SetName("FVPodilFrame1");
    FVPodilFrame1->Hint = "VPodil";
    FVPodilFrame1->SetParent(KaScrollBox1);
    FVPodilFrame1->SetTop(FTop);
    FVPodilFrame1->SetAlign(alTop);
    FTop += FVPodilFrame1->Height();
    AddRow(FVPodilFrame1);

    KaPanel2 = Row("KaPanel2", 28);
    Label(this, KaPanel2, "KaLabel18", "Ocenění:", 8, 6, 200);
    KaSelection3 = new TKaSelection(this);
    KaSelection3->SetName("KaSelection3");
    KaSelection3->SetParent(KaPanel2);
    KaSelection3->SetReference("Oceneni");
    KaSelection3->SetBounds(210, 4, 420, 21);

    // The handlers are attached after the last control is built because they reach across panels:
    // the one of KaSelection3, for example, shows and hides Panel8 and KaPanel3.
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    KaCheckBox2->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox2ChangeData(s, v, l); };
    KaCheckBox3->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox3ChangeData(s, v, l); };
    KaSelection2->OnSetParams = [this](TObject* s) { KaSelection2SetParams(s); };
    KaSelection3->OnSetParams = [this](TObject* s) { KaSelection3SetParams(s); };
    KaSelection3->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection3ChangeData(s, v, l); };
    KaListView1->OnInsertItem = [this](TObject* s, TKaList* l, TKaDataObject* i) { KaListView1InsertItem(s, l, i); };
    KaListView1->OnCreateInterface = [this](TObject* s, TKaList* l, TKaDataObject* i) {
        KaListView1CreateInterface(s, l, i);
    };
    LayoutLandBlock();
}

// Closes the gaps left by hidden panels and fits Panel5 to the rest. With Panel7 hidden and the
// cost price taken over, the tops are 0, 26 for Panel8, 134 for Panel9 (26 high), 160 for KaPanel4
// and 290 for Panel10, which makes Panel5 422 high. Restack comes last, as the rows below depend
// on that height.
void TFVynosFrame::LayoutLandBlock()
{
    int top = 0;
    for (TKaPanel* p : {Panel6, Panel7, Panel8, Panel9, KaPanel4, Panel10}) {
        if (!p->Visible())
            continue;
        p->SetTop(top);
        top += p->Height();
    }
    Panel5->SetHeight(top);
    Restack();
}

void TFVynosFrame::UpdateFrame(Byte)
{
    // The decree is read from the control's surroundings and the argument is ignored. An index
    // below 6 or above DECREE_COUNT hides neither land row.
    const unsigned char d = GetDecreeIndexOfControl(this);
    FDecree = d;
    FVPodilFrame1->UpdateFrame(-1, -1);
    if (d == 6 || d == 7) {
        Panel5->SetVisible(false);
        // A purpose of the later list (the review's decree was changed) is
        // shown as the like-named kind of the earlier list, the kind the
        // calculation counts it as; the stored key stays until the valuer
        // picks another.
        KaSelection2->GetData();
    } else if (d >= 8 && d <= DECREE_COUNT) {
        // From index 8 on the land is entered in Panel5, so the single rent row goes.
        Panel4->SetVisible(false);
    }
    Restack();
}

void TFVynosFrame::KaCheckBox1ChangeData(TObject*, bool Value, bool)
{
    // With different owners the land rent is asked for; with the same owner it is the land price,
    // but not for a set of buildings (kind 2), where neither panel shows. Without a data object
    // the kind is taken as other than 2.
    Panel7->SetVisible(!Value);
    const bool whole = DataObject() ? DataObject()->GetByte("Oceneni") != 2 : true;
    Panel8->SetVisible(Value && whole);
    LayoutLandBlock();
}

void TFVynosFrame::KaCheckBox2ChangeData(TObject*, bool Value, bool FromLoaded)
{
    // The land price and area are taken over by the calculation: nothing is
    // written here, the edits stop taking input and show the calculation's
    // figures (the stored ones again when the box is cleared).
    KaDoubleEdit6->SetEnabled(!Value);
    KaDoubleEdit13->SetEnabled(!Value);
    AutoPozLabel->SetVisible(Value);
    // A click by the user changes what the calculation takes over, so the copy held so far is
    // marked as out of date and the next TakenOverFigure takes a new one. While loading, a copy
    // already taken may go on serving.
    if (!FromLoaded)
        FCalculatedTaken = false;
    // Reading the data again is what switches the texts between the stored and the calculated
    // figures, through TVynosTakenOverEdit::GetData. It has to follow the reset of the flag, or
    // the old copy would be shown.
    KaDoubleEdit6->GetData();
    KaDoubleEdit13->GetData();
}

void TFVynosFrame::ShowCalculatedFigures(const TKaDataObject* input, std::shared_ptr<TKaDataObject> calculated)
{
    // If the copy is not accepted for the data object now shown, nothing is redrawn and the
    // present figures stay.
    if (!KeepHandedCopy(input, DataObject(), std::move(calculated)))
        return;
    KaDoubleEdit6->GetData();
    KaDoubleEdit13->GetData();
    // The list reads row 0 during this GetData, and StructureColumnText would then discard the
    // copy just handed in and calculate again. The flag prevents that, and is cleared at once so
    // that later redraws take a new copy.
    FStructuresHanded = true;
    KaListView1->GetData();
    FStructuresHanded = false;
}

// The text passed in is replaced only when a calculated figure is found; every early return leaves
// the list's own text standing. Column 0, the name, is never touched.
void TFVynosFrame::StructureColumnText(int index, int column, AnsiString& text)
{
    TStringList* references = KaListView1->ColumnReferences();
    if (index < 0 || column < 1 || column >= references->Count())
        return;
    const AnsiString reference = references->Strings(column).Trim();
    if (reference != "Nakl cena V" && reference != "Nakl cena bez opot V")
        return;
    TKaDataObject* input = DataObject();
    if (!input)
        return;
    // The view reads its rows from the first on: the copy is taken anew then
    // (a structure edited in its dialog is counted again), unless F9 has
    // just handed one in.
    if (index == 0 && !FStructuresHanded)
        FCalculatedTaken = false;
    if (!FCalculatedTaken)
        TakeCalculatedFigures(this, input);
    if (!FCalculated)
        return;
    // Rows of the document and of the calculated copy are matched by position alone, so different
    // sizes mean that the copy is of another state and no figure is shown from it. The item's type
    // is tested before each list is fetched.
    TKaList* live = input->TestData("Seznam") == DT_LIST ? input->GetList("Seznam") : nullptr;
    TKaList* copy = FCalculated->TestData("Seznam") == DT_LIST ? FCalculated->GetList("Seznam") : nullptr;
    if (!live || !copy || live->GetSize() != copy->GetSize() || index >= copy->GetSize())
        return;
    TKaBasic* item = copy->GetItem(static_cast<unsigned short>(index));
    TKaDataObject* row = item ? item->GetInternalData() : nullptr;
    if (!row || row->TestData(reference.c_str()) != DT_DOUBLE)
        return;
    const double v = row->GetDouble(reference.c_str());
    // A structure whose valuation has an error counts for nothing.
    text = std::isfinite(v) ? FormatNumber(v, 2, 15, true) : AnsiString("nezapočtena (chyba)");
}

// Gives the figure for both taken-over edits. The copy is taken on the first request and kept for
// the next one, so the two edits are filled from the same calculation. NaN tells the caller to
// leave the stored figure.
double TFVynosFrame::TakenOverFigure(const char* item)
{
    TKaDataObject* data = DataObject();
    if (!data || !item || !data->GetBool("Is auto poz"))
        return NAN;
    if (!FCalculatedTaken && !TakeCalculatedFigures(this, data))
        return NAN;
    // Without land valued in the review the calculation takes nothing over
    // and the stored figure stands.
    if (!FCalculated || !FCalculated->GetBool("Is auto poz"))
        return NAN;
    return FCalculated->GetDouble(item);
}

// Typed cost prices and the list of structures exclude each other. Ticked, Panel9 shrinks from 80
// to the 26 of its check box and the 130 high list appears, so the block grows by 76. The captions
// and units are held in CostLabels so that they go together with their edits.
void TFVynosFrame::KaCheckBox3ChangeData(TObject*, bool Value, bool)
{
    KaDoubleEdit7->SetVisible(!Value);
    KaDoubleEdit8->SetVisible(!Value);
    for (TKaLabel* l : CostLabels)
        l->SetVisible(!Value);
    Panel9->SetHeight(Value ? 26 : 80);
    KaPanel4->SetVisible(Value);
    LayoutLandBlock();
}

void TFVynosFrame::KaSelection2SetParams(TObject*)
{
    const unsigned char d = GetDecreeIndexOfControl(this);
    // Indexes outside 6 to DECREE_COUNT get no list at all, so the lookup is not called for them.
    KaSelection2->SetParams(d >= 6 && d <= DECREE_COUNT ? const_cast<SelItem*>(IncomeCapitalisationKinds(d)) : nullptr);
}

void TFVynosFrame::KaSelection3SetParams(TObject*)
{
    const unsigned char d = GetDecreeIndexOfControl(this);
    // Indexes 6 to 8 use the list of the earlier wording, 9 and 10 the later one, and others have
    // none.
    KaSelection3->SetParams(d >= 6 && d <= 8 ? kValuation338 : d == 9 || d == 10 ? kValuation452 : nullptr);
}

void TFVynosFrame::KaSelection3ChangeData(TObject*, int Value, bool)
{
    switch (Value) {
    case 0:
    case 1:
        // Whether the land price shows depends on the owner check box as well as on the kind, so
        // that handler is run again instead of repeating its rule. It takes the kind from the data
        // object, not from Value.
        if (DataObject())
            KaCheckBox1ChangeData(KaCheckBox1, DataObject()->GetBool("Poz same owner"), false);
        KaPanel3->SetVisible(Value == 1);
        break;
    case 2:
        // Kind 2 uses neither the land price nor the unrented spaces. Panel7 is left alone, as the
        // land rent depends only on the owner check box.
        Panel8->SetVisible(false);
        KaPanel3->SetVisible(false);
        LayoutLandBlock();
        break;
    // An unknown or empty kind leaves the panels as they are.
    default:
        return;
    }
    // In cases 0 and 1 the rows were stacked before KaPanel3 was shown or hidden, so they have to
    // be stacked once more.
    Restack();
}

// Fills all cells itself and says so through Custom. There is one row more than the list holds,
// for new entries: a list of two items gives three rows, the last with captions and units but no
// values. Without a data object that single blank row remains.
void TFVynosFrame::GridsGetData(TObject* Sender, bool& Custom)
{
    auto* g = dynamic_cast<TKaGrid*>(Sender);
    if (!g)
        return;
    Custom = true;
    TKaList* list = DataObject() ? DataObject()->GetList(g->Reference().c_str()) : nullptr;
    const int count = list ? list->GetSize() : 0;
    g->SetRowCount(count + 1);
    for (int r = 0; r <= count; ++r) {
        TKaDataObject* row = r < count ? list->GetItem(static_cast<unsigned short>(r))->GetInternalData() : nullptr;
        g->SetCell(0, r, "Název:");
        g->SetCell(1, r, row ? AnsiString(row->GetString("Nazev").c_str()) : AnsiString());
        g->SetCell(2, r, "Výměra:");
        g->SetCell(3, r, row ? CellText(g, 3, row->GetDouble("Vymera")) : AnsiString());
        g->SetCell(4, r, "Nájem:");
        g->SetCell(5, r, row ? CellText(g, 5, row->GetDouble("JCena")) : AnsiString());
        g->SetCell(6, r, "Kč/m2");
        g->SetCell(7, r, "Výnos:");
        g->SetCell(8, r, row ? CellText(g, 8, row->GetDouble("Hodnota")) : AnsiString());
        g->SetCell(9, r, "Kč");
    }
}

void TFVynosFrame::GridsEnableCell(TObject*, int Col, int, eEnableCell& Enabled)
{
    // Only the name, area, rent and income take input; the rest are captions and units. The row
    // does not matter, so the blank last row can be typed into as well.
    Enabled = Col == 1 || Col == 3 || Col == 5 || Col == 8 ? ecEditable : ecReadOnly;
}

void TFVynosFrame::GridsDataChanged(TObject* Sender, int Col, int Row)
{
    auto* g = dynamic_cast<TKaGrid*>(Sender);
    TKaList* list = g && DataObject() ? DataObject()->GetList(g->Reference().c_str()) : nullptr;
    // The blank last row has no item behind it yet: with two items its index is 2, equal to the
    // size, and it is skipped.
    if (!list || Row < 0 || Row >= list->GetSize())
        return;
    TKaDataObject* row = list->GetItem(static_cast<unsigned short>(Row))->GetInternalData();
    // The text is rewritten only if another figure of the row was derived; otherwise the typed
    // cell already shows what is stored.
    if (!KeepRowConsistent(row, Col))
        return;
    // The derived figures in the form of the typed ones (the column's edit).
    g->SetCell(3, Row, CellText(g, 3, row->GetDouble("Vymera")));
    g->SetCell(5, Row, CellText(g, 5, row->GetDouble("JCena")));
    g->SetCell(8, Row, CellText(g, 8, row->GetDouble("Hodnota")));
    for (int c : {3, 5, 8})
        g->RepaintCell(c, Row);
}

// An absent number is NaN, so a typed 0 makes the row count as filled in. A null row is reported
// as not empty, which keeps DropEmptyRows from deleting it.
bool TFVynosFrame::IsEmptyRow(TKaDataObject* row)
{
    if (!row)
        return false;
    return row->GetString("Nazev").IsEmpty() && std::isnan(row->GetDouble("Vymera")) &&
           std::isnan(row->GetDouble("JCena")) && std::isnan(row->GetDouble("Hodnota"));
}

void TFVynosFrame::DropEmptyRows(TKaGrid* grid)
{
    TKaList* list = grid && DataObject() ? DataObject()->GetList(grid->Reference().c_str()) : nullptr;
    if (!list)
        return;
    // Not while the valuer is in the grid again (in it or in its editor).
    for (TWinControl* w = FindControl(GetFocus()); w; w = w->Parent())
        if (w == grid)
            return;
    bool dropped = false;
    // Runs from the end because a deletion moves the later rows up. With rows 1 and 2 empty,
    // deleting 1 first would put the other in its place and the loop would step over it.
    for (int r = list->GetSize() - 1; r >= 0; --r) {
        TKaBasic* item = list->GetItem(static_cast<unsigned short>(r));
        if (item && IsEmptyRow(item->GetInternalData()) && grid->DeleteLine(r))
            dropped = true;
    }
    if (!dropped)
        return;
    // The reload and the edit notice come once, after all deletions. When no row was dropped this
    // is not reached, so merely leaving the grid does not count as an edit.
    grid->GetData();
    NotifyEdit(grid);
}

// NaN gives an empty cell, while 0 is written out as a figure. Without a double edit on the
// column, two decimals are used.
AnsiString TFVynosFrame::CellText(TKaGrid* grid, int col, double value)
{
    if (std::isnan(value))
        return AnsiString();
    if (auto* edit = dynamic_cast<TKaDoubleEdit*>(grid ? grid->ColumnObject(col) : nullptr))
        return edit->FormatValue(value);
    return FormatNumber(value, 2, 15, true);
}

void TFVynosFrame::KaListView1InsertItem(TObject*, TKaList*, TKaDataObject* Item)
{
    // The kind of nested object follows the decree in force when the item is added.
    AddNestedObject(this, Item, IncomeAdminDesc(GetDecreeIndexOfControl(this)));
}

void TFVynosFrame::KaListView1CreateInterface(TObject* Sender, TKaList* List, TKaDataObject* Item)
{
    OpenNestedObject(dynamic_cast<TKaListView*>(Sender), List, Item);
}
