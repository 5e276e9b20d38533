/*
 * Builds and runs the cost-value page of a building or unit, with controls bound by reference name
 * to the fields of one data object. The constructor only creates controls; Update then reads the
 * property code and the page mode, decides which panels and columns show, refills the choices and
 * restacks the panels. A changed choice runs its ChangeData handler, which writes the dependent
 * fields and rereads the controls that show them. Construction edits made by code go through the
 * vecnaedits functions and end in DataChanged, which redraws and notifies; ShowComputed draws what
 * the recalculation gave.
 */
#include "bank/pages/MQZVecnaFrame.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaCellEnable.h"
#include "Kalix/lists/KaListView.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/VecnaEdits.h"
#include "bank/pages/QZPageControls.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FJednotkyFrame.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FQZAdditional1Jednotka.h"
#include "bank/pages/FQZAdditional1Stavba.h"
#include "bank/pages/FQZAdditional2Jednotka.h"
#include "bank/pages/FQZAdditional2Stavba.h"
#include "frames/buildings/DescriptionEditor.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FVlozKonstr.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"

using kacontrols::Make;

namespace {

constexpr int kVecnaWidth = 840;
// The text-store context of the frame's rich texts.
constexpr int kTextContext = 501;
// Columns of the constructions grid.
enum {
    // The order must follow the rows of grid in buildConstructionsTab, since these names index
    // both the sheet's columns and FColumnWidths. cS1 to cS4 must stay adjacent because
    // GridChanged uses Col - cS1 as the index of the flag. cColumns, the last name, is the count
    // of columns, 21.
    cIcon, cName, cZP, cZPUnit, cPopis, cPopisMenu, cPodil, cPodilUnit, cS1, cS2, cS3, cS4, cCena, cCurrency, cUP, cUPUnit,
    cRozest, cRozestUnit, cBourani, cBouraniUnit, cSplit, cColumns
};
// Columns of the other structures sheet.
enum { oNazev, oPC, oPopis, oMnozstvi, oJednotka, oJC, oRozest, oRC, oOpotrebeni, oVH };

// Made at 0, 0 with the common width; Stack gives the visible panels their places, so the height
// passed here is what moves the panels below.
TKaPanel* vecnaPanel(TComponent* owner, TWinControl* parent, const char* name, int height)
{
    auto* p = Make<TKaPanel>(owner, parent, name, 0, 0, kVecnaWidth, height);
    p->SetBevelOuter(bvNone);
    return p;
}

// The dword argument picks the integer size the choice works with and must match the bound field:
// Zpusob and KMCHidx are read as bytes elsewhere in this frame, Typ and IdStavbaLV as dwords. The
// choices are filled through OnSetParams, which the callers set after this returns.
TKaSelection* vecnaSelection(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y, int w,
                        bool dword = false)
{
    auto* s = Make<TKaSelection>(owner, parent, name, x, y, w, 20);
    s->SetReference(item);
    s->AlwaysSetParams = true;
    s->AutoEraseData = true;
    s->IntType = dword ? TKaSelection::itDWord : TKaSelection::itByte;
    return s;
}

// The width "Evidovaná na LV jako:" is laid out with.
constexpr int kDeedChoiceWidth = 440;

constexpr SelItem kValueBasis[] = {
    {0, "obestavěného prostoru", nullptr, 0}, {1, "podlahové plochy", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};

}  // namespace

// The keys stay fixed when a database is absent, so a stored Zpusob keeps its meaning: with ÚRS
// alone the table holds 1, 2 and the terminator. Four entries are just enough for both databases,
// the "none" choice and SEL_END. The storage is static and refilled by each call, so the pointer
// stays valid but its content follows the latest call.
SelItem* TFQZVecnaFrame::DatabaseTable()
{
    static SelItem table[4];
    int n = 0;
    if (VecnaRtsFound())
        table[n++] = {0, "RTS", nullptr, 0};
    if (VecnaUrsFound())
        table[n++] = {1, "ÚRS", nullptr, 0};
    table[n++] = {2, "žádná databáze", nullptr, 0};
    table[n] = {SEL_END, nullptr, nullptr, 0};
    return table;
}

// Returned by reference so that a caller can replace how the construction dialog is run. The
// function is static and so shared by all frames; AddConstClick takes the result as a modal result
// and goes on only with mrOk.
std::function<int(TFVlozKonstr*)>& TFQZVecnaFrame::RunConstructionDialog()
{
    static std::function<int(TFVlozKonstr*)> run = [](TFVlozKonstr* d) { return d->ShowModal(); };
    return run;
}

TFQZVecnaFrame::TFQZVecnaFrame(TComponent* AOwner, TKaMethod* Method) : TKaMainFrame(AOwner), FMethod(Method)
{
    SetName("FQZVecnaFrame");
    SetBounds(0, 0, kVecnaWidth + 20, 640);

    PageControl1 = Make<TKaPageControl>(this, this, "PageControl1", 0, 0, kVecnaWidth + 20, 640);
    PageControl1->SetAlign(alClient);
    TabSheet1 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet1", "Zatřídění");
    TabSheet2 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet2", "Vybavení");
    TabSheet3 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet3", "Popis");
    KaScrollBox1 = kacontrols::AddClientScrollBox(this, TabSheet1, "KaScrollBox1");

    // The tab "Zatřídění", panel by panel from the top.
    buildTypePanel(KaScrollBox1);
    buildDatabasePanels(KaScrollBox1);
    buildValueBasisPanel(KaScrollBox1);
    buildHousePanel(KaScrollBox1);
    buildSubFrames(KaScrollBox1);
    buildBudgetPanel(KaScrollBox1);
    buildOtherStructuresPanel(KaScrollBox1);
    // Must come after buildHousePanel: the buttons below the grid attach a handler to KaCheckBox4,
    // which is created there.
    buildConstructionsTab();
    buildDescriptionTab();
    // Placed on the window once its controls exist.
    if (auto* form = dynamic_cast<TKaForm*>(AOwner); form && form->FrameParent())
        SetParent(form->FrameParent());
}

// Building type and the title-deed building.
void TFQZVecnaFrame::buildTypePanel(TWinControl* box)
{
    KaPanel12 = vecnaPanel(this, box, "KaPanel12", 86);
    qzpage::Label(this, KaPanel12, "KaLabel1",
          "Typ stavby (tento údaj slouží pouze ke stanovení objemových podílů a nepoužívá se v ocenění):", 8, 6, 700);
    KaSelection8 = vecnaSelection(this, KaPanel12, "KaSelection8", "Typ", 8, 28, 520, true);
    // The list depends on FKind, which only Update works out from the property code. Update
    // therefore asks for the params again once the kind is known.
    KaSelection8->OnSetParams = [this](TObject*) { KaSelection8->SetParams(BuildingTypeChoiceTable(FKind)); };
    KaSelection8->OnChangeData = [this](TObject*, std::int32_t v, bool l) { KaSelection8ChangeData(v, l); };
    KaLabel58 = qzpage::Label(this, KaPanel12, "KaLabel58", "Evidovaná na LV jako:", 8, 60, 160);
    KaSelection11 = vecnaSelection(this, KaPanel12, "KaSelection11", "IdStavbaLV", 170, 58, kDeedChoiceWidth, true);
    KaSelection11->AutoEraseData = true;
    KaSelection11->OnSetParams = [this](TObject*) { fillTitleDeedChoices(); };
    KaButton3 = Make<TKaButton>(this, KaPanel12, "KaButton3", 560, 24, 260, 26);
    KaButton3->SetCaption("Převzít data ze stávajícího stavu");
    // Hidden until Update finds page mode 3. The floors frame has a button of its own that runs
    // the same TakeOverClick.
    KaButton3->SetVisible(false);
    KaButton3->OnClick = [this](TObject*) { TakeOverClick(); };
}

// The price database and the catalogue record: the choice of the database,
// the RTS record and its KMCH, the ÚRS record with its comparables.
void TFQZVecnaFrame::buildDatabasePanels(TWinControl* box)
{
    KaPanel1 = vecnaPanel(this, box, "KaPanel1", 32);
    qzpage::Label(this, KaPanel1, "KaLabel2", "Volba databáze:", 8, 8, 140);
    KaSelection1 = vecnaSelection(this, KaPanel1, "KaSelection1", "Zpusob", 150, 6, 200);
    KaSelection1->AutoEraseData = false;
    KaSelection1->OnSetParams = [this](TObject*) { KaSelection1->SetParams(DatabaseTable()); };
    KaSelection1->OnChangeData = [this](TObject*, std::int32_t v, bool l) { KaSelection1ChangeData(v, l); };
    KaPanel1->SetVisible(false);

    KaPanel2 = vecnaPanel(this, box, "KaPanel2", 60);
    qzpage::Label(this, KaPanel2, "KaLabel3", "JKSO:", 8, 8, 140);
    KaSelection2 = vecnaSelection(this, KaPanel2, "KaSelection2", "rtsJKSOidx", 150, 6, 520, true);
    // The table is built for the database index stored in the data. Without a loaded catalogue or
    // without data the choice gets no table at all.
    KaSelection2->OnSetParams = [this](TObject*) {
        TVecnaRtsCatalogue* rts = VecnaRtsCatalogue();
        TKaDataObject* d = DataObject();
        KaSelection2->SetParams(rts && d ? rts->BuildChoiceTable(d->GetByte("DBidx")) : nullptr);
    };
    KaSelection2->OnChangeData = [this](TObject*, std::int32_t, bool l) { KaSelection2ChangeData(l); };
    qzpage::Label(this, KaPanel2, "KaLabel4", "Konstrukční materiálová charakteristika:", 8, 34, 280);
    KaSelection3 = vecnaSelection(this, KaPanel2, "KaSelection3", "KMCHidx", 290, 32, 380);
    KaSelection3->OnSetParams = [this](TObject*) {
        TVecnaRtsCatalogue* rts = VecnaRtsCatalogue();
        TKaDataObject* d = DataObject();
        if (!rts || !d) {
            KaSelection3->SetParams(nullptr);
            return;
        }
        const std::uint32_t record = d->GetDword("rtsJKSOidx");
        // A record of 0xFFFFFFFF, which means none is stored, is passed on as record 0, so the
        // list offers that record's characteristics instead of asking the catalogue for an index
        // out of range.
        KaSelection3->SetParams(rts->GetKmchChoices(d->GetByte("DBidx"), record == 0xFFFFFFFFu ? 0 : record));
    };
    KaSelection3->OnChangeData = [this](TObject*, std::int32_t, bool l) { KaSelection3ChangeData(l); };

    KaPanel3 = vecnaPanel(this, box, "KaPanel3", 196);
    qzpage::Label(this, KaPanel3, "KaLabel5", "JKSO:", 8, 8, 140);
    KaSelection4 = vecnaSelection(this, KaPanel3, "KaSelection4", "ursJKSOidx", 150, 6, 520, true);
    KaSelection4->OnSetParams = [this](TObject*) {
        TVecnaUrsCatalogue* urs = VecnaUrsCatalogue();
        TKaDataObject* d = DataObject();
        KaSelection4->SetParams(urs && d ? urs->BuildChoiceTable(d->GetByte("DBidx")) : nullptr);
    };
    KaSelection4->OnChangeData = [this](TObject*, std::int32_t, bool l) { KaSelection4ChangeData(l); };
    qzpage::Label(this, KaPanel3, "KaLabel6", "Seznam porovnávacích nemovitostí:", 8, 34, 300);
    KaListView1 = Make<TKaListView>(this, KaPanel3, "KaListView1", 8, 54, 600, 110);
    KaListView1->AutoHeight = false;
    KaListView1->ReadOnly = true;
    KaListView1->RowSelect = true;
    KaListView1->Reference = "Urs_objekty";
    const struct {
        const char* caption;
        const char* item;
        int width;
    } lvColumns[] = {{"JKSO", "JKSO", 120}, {"Název", "NAZEV", 340}, {"Jedn. cena", "U CENA", 120}};
    for (const auto& c : lvColumns) {
        // Column and field reference are added together to keep the two lists in step; a column
        // added without its reference would shift the fields of those after it.
        TListColumn* column = KaListView1->AddColumn();
        column->Caption = c.caption;
        column->Width = c.width;
        KaListView1->ColumnReferences()->Add(c.item);
    }
    KaButton1 = Make<TKaButton>(this, KaPanel3, "KaButton1", 620, 54, 190, 26);
    KaButton1->SetCaption("Přidat z databáze");
    KaButton1->OnClick = [this](TObject*) { AddFromDatabaseClick(); };
    KaButton2 = Make<TKaButton>(this, KaPanel3, "KaButton2", 620, 84, 190, 26);
    KaButton2->SetCaption("Odebrat");
    // Enabled by RefreshComparables as soon as Urs_objekty holds a row.
    KaButton2->SetEnabled(false);
    KaButton2->OnClick = [this](TObject*) { RemoveComparableClick(); };
    qzpage::Label(this, KaPanel3, "KaLabel7", "Průměrná jednotková cena:", 8, 172, 180);
    KaLabelPrum = qzpage::Label(this, KaPanel3, "KaLabelPrum", "0", 190, 172, 110);
    qzpage::Label(this, KaPanel3, "KaLabel8", "Min:", 310, 172, 34);
    KaLabelMin = qzpage::Label(this, KaPanel3, "KaLabelMin", "0", 346, 172, 110);
    qzpage::Label(this, KaPanel3, "KaLabel9", "Max:", 460, 172, 34);
    KaLabelMax = qzpage::Label(this, KaPanel3, "KaLabelMax", "0", 496, 172, 110);
}

// Basis of the value.
void TFQZVecnaFrame::buildValueBasisPanel(TWinControl* box)
{
    KaPanel11 = vecnaPanel(this, box, "KaPanel11", 60);
    qzpage::Label(this, KaPanel11, "KaLabel10", "Stanovit věcnou hodnotu na základě:", 8, 8, 250);
    KaSelection7 = vecnaSelection(this, KaPanel11, "KaSelection7", "Typ_vypoctuBD", 260, 6, 220, true);
    KaSelection7->AutoEraseData = false;
    // The table is a constant, while SetParams takes a pointer to non-const; the cast only bridges
    // the two types. The house type, construction method and budget relevance choices do the same.
    KaSelection7->OnSetParams = [this](TObject*) { KaSelection7->SetParams(const_cast<SelItem*>(kValueBasis)); };
    qzpage::Label(this, KaPanel11, "KaLabel11", "Jednotková cena:", 8, 34, 250);
    KaDoubleEdit10 = Make<TKaDoubleEdit>(this, KaPanel11, "KaDoubleEdit10", 260, 32, 120, 21);
    KaDoubleEdit10->SetReference("Jedn_cenaM2");
    qzpage::Label(this, KaPanel11, "KaLabel12", "Kč/m2", 384, 34, 50);
    KaPanel11->SetVisible(false);
}

// House data.
void TFQZVecnaFrame::buildHousePanel(TWinControl* box)
{
    KaPanel7 = vecnaPanel(this, box, "KaPanel7", 60);
    qzpage::Label(this, KaPanel7, "KaLabel13", "Typ domu:", 8, 8, 140);
    KaSelection5 = vecnaSelection(this, KaPanel7, "KaSelection5", "AdditionalLD.SelTyp domku", 150, 6, 160);
    KaSelection5->AutoEraseData = false;
    KaSelection5->OnSetParams = [this](TObject*) { KaSelection5->SetParams(const_cast<SelItem*>(HouseTypeChoices())); };
    KaStringEdit1 = Make<TKaStringEdit>(this, KaPanel7, "KaStringEdit1", 320, 6, 200, 21);
    KaStringEdit1->SetReference("AdditionalLD.Typ domku");
    KaStringEdit1->SetVisible(false);
    // The chosen type's name is the estimate's (computed after the edit);
    // "jiný" starts the valuer's own text empty.
    KaSelection5->OnChangeData = [this](TObject*, std::int32_t v, bool l) {
        // Key 99 is the entry with the valuer's own text, and only then is the edit visible. The
        // text is emptied on a change by the user alone: when stored data are being shown, l is
        // true and the stored text has to survive.
        KaStringEdit1->SetVisible(v == 99);
        TKaDataObject* d = DataObject();
        if (d && v == 99 && !l && !d->GetString("AdditionalLD.Typ domku").IsEmpty())
            d->SetString("AdditionalLD.Typ domku", "");
        KaStringEdit1->GetData();
    };
    const auto houseDouble = [this](const char* name, const char* item, int x, int y) {
        auto* e = Make<TKaDoubleEdit>(this, KaPanel7, name, x, y, 90, 21);
        e->SetReference(item);
        e->SetDecimalPlaces(2);  // areas and volumes to hundredths
        return e;
    };
    // The counts may stay without a value, which is not the same as 0; allowedNaN permits that.
    // The type passed in must match the field, a dword for the garages and words for the storeys.
    const auto houseCount = [this](const char* name, const char* item, int x, int y, eIntType type) {
        auto* e = Make<TKaIntEdit>(this, KaPanel7, name, x, y, 60, 21);
        e->SetReference(item);
        e->SetIntType(type);
        e->allowedNaN = true;
        return e;
    };
    qzpage::Label(this, KaPanel7, "KaLabel14", "Podlahová plocha obytná / nebytová:", 8, 36, 300);
    KaDoubleEdit4 = houseDouble("KaDoubleEdit4", "AdditionalLD.PP obytna", 310, 34);
    qzpage::Label(this, KaPanel7, "KaLabel15", "/", 404, 36, 10);
    KaDoubleEdit5 = houseDouble("KaDoubleEdit5", "AdditionalLD.PP nebytova", 416, 34);
    qzpage::Label(this, KaPanel7, "KaLabel16", "m2", 510, 36, 30);
    qzpage::Label(this, KaPanel7, "KaLabel17", "Garáž:", 8, 62, 300);
    KaIntEdit1 = houseCount("KaIntEdit1", "AdditionalLD.Garaz", 310, 60, itDWord);
    qzpage::Label(this, KaPanel7, "KaLabel18", "ks", 374, 62, 30);
    qzpage::Label(this, KaPanel7, "KaLabel19", "Obestavěný prostor:", 8, 88, 300);
    KaDoubleEdit6 = houseDouble("KaDoubleEdit6", "AdditionalLD.Obestaveny prostor", 310, 86);
    qzpage::Label(this, KaPanel7, "KaLabel20", "m3", 404, 88, 30);
    qzpage::Label(this, KaPanel7, "KaLabel21", "Zastavěná plocha:", 8, 114, 300);
    KaDoubleEdit7 = houseDouble("KaDoubleEdit7", "AdditionalLD.Zastavena plocha", 310, 112);
    qzpage::Label(this, KaPanel7, "KaLabel22", "m2", 404, 114, 30);
    qzpage::Label(this, KaPanel7, "KaLabel23", "Počet podzemních podlaží / nadzemních podlaží:", 8, 140, 300);
    KaIntEdit4 = houseCount("KaIntEdit4", "AdditionalLD.PP", 310, 138, itWord);
    qzpage::Label(this, KaPanel7, "KaLabel24", "/", 374, 140, 10);
    KaIntEdit5 = houseCount("KaIntEdit5", "AdditionalLD.NP", 386, 138, itWord);
    // Both storey counts are display only: the valuer does not type them here, and the frame just
    // shows what the data hold.
    KaIntEdit4->SetEnabled(false);
    KaIntEdit5->SetEnabled(false);
    KaButton6 = Make<TKaButton>(this, KaPanel7, "KaButton6", 8, 166, 320, 26);
    KaButton6->SetCaption("Převzít užitnou plochu ze seznamu podlaží");
    KaButton6->OnClick = [this](TObject*) { TakeUsableAreaClick(); };
    KaCheckBox4 = Make<TKaCheckBox>(this, KaPanel7, "KaCheckBox4", 340, 170, 240, 20);
    KaCheckBox4->SetCaption("Hodnotit vybavení stavby");
    KaCheckBox4->SetReference("IsVybaveni");
    KaCheckBox4->SetVisible(false);
    // The panel was created 60 high, but its last row, the button at 166, ends at 192. Stack reads
    // the height, so without 198 the next panel would be laid over these rows.
    KaPanel7->SetHeight(198);
    KaPanel7->SetVisible(false);
}

// Floors, rooms, the bank's additional data and the wear.
void TFQZVecnaFrame::buildSubFrames(TWinControl* box)
{
    FPodlaziFrameVecna1 = CreateComponent<TFPodlaziFrameVecna>(this);
    FPodlaziFrameVecna1->SetParent(box);
    // The floors frame's own button takes over the whole input, not just the floors, because it
    // runs the frame's TakeOverClick.
    FPodlaziFrameVecna1->KaButton1->OnClick = [this](TObject*) { TakeOverClick(); };
    // The floors frame changes height by itself, and the panels below it keep their old tops until
    // Stack runs again.
    FPodlaziFrameVecna1->OnHeightChanged = [this] { Stack(); };
    FJednotkyFrame1 = CreateComponent<TFJednotkyFrame>(this);
    FJednotkyFrame1->SetParent(box);
    FJednotkyFrame1->SetVisible(false);
    // A unit's list of floor areas grows with its rows: the panels below move.
    FJednotkyFrame1->OnHeightChanged = [this] { Stack(); };
    // The bank's additional data; the update shows the pair of the property
    // type.
    FQZAdditional1Stavba1 = CreateComponent<TFQZAdditional1Stavba>(this);
    FQZAdditional1Stavba1->SetName("FQZAdditional1Stavba1");
    FQZAdditional1Stavba1->SetParent(box);
    FQZAdditional2Stavba1 = CreateComponent<TFQZAdditional2Stavba>(this);
    FQZAdditional2Stavba1->SetName("FQZAdditional2Stavba1");
    FQZAdditional2Stavba1->SetParent(box);
    FQZAdditional1Jednotka1 = CreateComponent<TFQZAdditional1Jednotka>(this);
    FQZAdditional1Jednotka1->SetName("FQZAdditional1Jednotka1");
    FQZAdditional1Jednotka1->SetParent(box);
    // Hidden until Update knows the property type: the second unit frame also serves a set of
    // units, the first one only a single unit.
    FQZAdditional1Jednotka1->SetVisible(false);
    FQZAdditional2Jednotka1 = CreateComponent<TFQZAdditional2Jednotka>(this);
    FQZAdditional2Jednotka1->SetName("FQZAdditional2Jednotka1");
    FQZAdditional2Jednotka1->SetParent(box);
    FQZAdditional2Jednotka1->SetVisible(false);
    FOpotrebeniFrame1 = CreateComponent<TFOpotrebeniFrame>(this);
    FOpotrebeniFrame1->SetParent(box);
}

// Budget.
void TFQZVecnaFrame::buildBudgetPanel(TWinControl* box)
{
    KaPanel5 = vecnaPanel(this, box, "KaPanel5", 232);
    KaLabelRozpocet = qzpage::Label(this, KaPanel5, "KaLabel30", "Posouzení nákladů a harmonogramu stavby:", 8, 6, 400);
    KaCheckBox2 = Make<TKaCheckBox>(this, KaPanel5, "KaCheckBox2", 8, 28, 420, 20);
    KaCheckBox2->SetCaption("Současný stav nemovitosti neumožňuje užívání");
    KaCheckBox2->SetReference("AdditionalLD.IsRozpocet");
    // The box decides whether the budget's amount and opinion are shown; KaCheckBox2ChangeData
    // also takes into account whether the box itself is visible.
    KaCheckBox2->OnChangeData = [this](TObject*, bool v, bool) { KaCheckBox2ChangeData(v); };
    KaLabelBudget = qzpage::Label(this, KaPanel5, "KaLabel31", "Rozpočet stavby:", 8, 56, 300);
    KaDoubleEdit3 = Make<TKaDoubleEdit>(this, KaPanel5, "KaDoubleEdit3", 310, 54, 120, 21);
    KaDoubleEdit3->SetReference("AdditionalLD.Rozpocet");
    KaLabelBudgetUnit = qzpage::Label(this, KaPanel5, "KaLabel32", "Kč", 434, 56, 30);
    qzpage::Label(this, KaPanel5, "KaLabel33", "Způsob provedení výstavby:", 8, 82, 300);
    KaSelection9 = vecnaSelection(this, KaPanel5, "KaSelection9", "AdditionalLD.ZpusobProvedeni", 310, 80, 300, true);
    KaSelection9->AutoEraseData = false;
    KaSelection9->OnSetParams = [this](TObject*) {
        KaSelection9->SetParams(const_cast<SelItem*>(ConstructionMethodChoices()));
    };
    qzpage::Label(this, KaPanel5, "KaLabel34", "Relevantnost rozpočtu:", 8, 108, 300);
    KaSelection10 = vecnaSelection(this, KaPanel5, "KaSelection10", "AdditionalLD.RelevantnostRozpoctu", 310, 106, 300, true);
    KaSelection10->AutoEraseData = false;
    KaSelection10->OnSetParams = [this](TObject*) {
        KaSelection10->SetParams(const_cast<SelItem*>(BudgetRelevanceChoices()));
    };
    KaLabelOpinion = qzpage::Label(this, KaPanel5, "KaLabel35", "Stanovisko k rozpočtu a harmonogramu:", 8, 134, 300);
    KaRichText2 = Make<TKaRichText>(this, KaPanel5, "KaRichText2", 8, 154, kVecnaWidth - 16, 72);
    KaRichText2->SetReference("AdditionalLD.Zduvodneni");
    // Same value as kTextContext, so this rich text and the description editor work in one context
    // of the text store. The two must be changed together.
    KaRichText2->OnGetContext = [](TObject*, unsigned short& context) { context = 501; };
    KaPanel5->SetVisible(false);
}

// Other structures.
void TFQZVecnaFrame::buildOtherStructuresPanel(TWinControl* box)
{
    KaPanel6 = vecnaPanel(this, box, "KaPanel6", 190);
    KaCheckBox1 = Make<TKaCheckBox>(this, KaPanel6, "KaCheckBox1", 8, 6, 200, 20);
    KaCheckBox1->SetCaption("Ostatní stavby:");
    KaCheckBox1->SetReference("Is ostatni");
    // The box governs the sheet only on the page of the full future state. For the current state
    // the sheet stays visible whatever "Is ostatni" holds, and Update shows a plain label in place
    // of the box unless the page mode is 3.
    KaCheckBox1->OnChangeData = [this](TObject*, bool v, bool) {
        TKaDataObject* d = DataObject();
        if (d && d->GetBool("Is FullFuture"))
            OstatniSheet->SetVisible(v);
    };
    KaLabelOstatni = qzpage::Label(this, KaPanel6, "KaLabelOstatni", "Věcná hodnota ostatních staveb:", 8, 8, 300);
    OstatniSheet = Make<TKaSheet>(this, KaPanel6, "OstatniSheet", 8, 30, kVecnaWidth - 16, 150);
    OstatniSheet->SetReference("Ostatni stavby");
    OstatniSheet->LineName = "ostatní stavbu";
    const struct {
        const char* caption;
        const char* item;
        TGridColumnType type;
        int width;
    } other[] = {{"Název", "Nazev", gctEdit, 110},
                 {"Parcelní číslo", "PC", gctEdit, 70},
                 {"Popis", "Popis", gctMemo, 110},
                 {"Množství", "Mnozstvi", gctEdit, 60},
                 {"Jednotka", "Jednotka", gctEdit, 50},
                 {"Jedn. cena", "JC", gctEdit, 70},
                 {"Rozestavěnost [%]", "Rozestavenost", gctEdit, 70},
                 {"Repr. cena [Kč]", "RC", gctEdit, 90},
                 {"Opotřebení [%]", "Opotrebeni", gctEdit, 70},
                 {"Věcná hodnota [Kč]", "VH", gctEdit, 100}};
    // The rows must keep the order of the column names oNazev to oVH: the decimal places, the
    // read-only columns and the completion column that Update hides are all addressed by those
    // positions.
    for (const auto& c : other) {
        TGridColumn* col = OstatniSheet->Columns()->Add();
        col->SetCaption(c.caption);
        col->SetReference(c.item);
        col->SetColumnType(c.type);
        col->SetWidth(c.width);
    }
    for (int c : {oMnozstvi, oJC, oRozest, oRC, oOpotrebeni, oVH})
        OstatniSheet->Columns()->GetItem(c)->DblDecimalPlaces = 2;
    // The representative cost and the value are results, so they cannot be typed; the other
    // columns keep the state the sheet passes in.
    OstatniSheet->OnEditControlEnable = [](TObject*, int, int col, const AnsiString&, int& enabled) {
        if (col == oRC || col == oVH)
            enabled = ecReadOnly;
    };
    // A quantity, unit price, completion or wear typed: the estimate
    // computes the costs and values after the edit, and ShowComputed draws
    // them.
}

// The tab "Vybavení", the constructions: the sheet grows with its lines, the
// box scrolls it.
void TFQZVecnaFrame::buildConstructionsTab()
{
    KaScrollBox2 = kacontrols::AddClientScrollBox(this, TabSheet2, "KaScrollBox2");
    TWinControl* const constructions = KaScrollBox2;
    VSGrid1 = Make<TKaSheet>(this, constructions, "VSGrid1", 4, 4, kVecnaWidth + 8, 470);
    VSGrid1->SetReference("Vybaveni");
    // No empty line at the end for typing a new row: rows come from the building type, from
    // splitting and from the add button, so that the vecnaedits functions stay in charge of them.
    VSGrid1->SetShowExtraLine(false);
    const struct {
        const char* caption;
        const char* item;
        TGridColumnType type;
        int width;
        const char* text;
    } grid[cColumns] = {{"", "Image idx", gctStatic, 0, nullptr},
                        {"Název konstrukce:", "Název konstrukce", gctStatic, 150, nullptr},
                        {"Obj. podíl", "ZP", gctStatic, 60, nullptr},
                        {"", "", gctStatic, 16, "%"},
                        {"Popis konstrukce:", "Popis", gctEdit, 118, nullptr},
                        {"", "", gctButton, 20, "..."},
                        {"Podíl:", "Podil", gctEdit, 40, nullptr},
                        {"", "", gctStatic, 16, "%"},
                        {"S", "S1", gctCheck, 22, nullptr},
                        {"N", "S2", gctCheck, 22, nullptr},
                        {"C", "S3", gctCheck, 22, nullptr},
                        {"P", "S4", gctCheck, 22, nullptr},
                        {"Cena:", "Cena", gctEdit, 80, nullptr},
                        {"", "", gctStatic, 22, "Kč"},
                        {"Upr. obj .p.:", "UP", gctStatic, 71, nullptr},
                        {"", "", gctStatic, 16, "%"},
                        {"Rozestav.:", "Rozestavenost", gctEdit, 56, nullptr},
                        {"", "", gctStatic, 16, "%"},
                        {"Bourací p.:", "Bouraci_prace", gctEdit, 56, nullptr},
                        {"", "", gctStatic, 16, "%"},
                        {"", "", gctButton, 130, "Rozdělit konstrukci"}};
    // The widths are recorded as laid out, before any column is hidden or narrowed. Update
    // computes from FColumnWidths and not from the current widths, so running it repeatedly does
    // not shrink a column further each time.
    for (const auto& c : grid) {
        TGridColumn* col = VSGrid1->Columns()->Add();
        col->SetCaption(c.caption);
        col->SetReference(c.item);
        col->SetColumnType(c.type);
        col->SetWidth(c.width);
        if (c.text)
            col->StaticText = c.text;
        FColumnWidths.push_back(c.width);
    }
    for (int c : {cZP, cCena, cUP, cRozest, cBourani})
        VSGrid1->Columns()->GetItem(c)->DblDecimalPlaces = 2;
    // Half a hundredth above 100, so that a full 100 with a small rounding error is still
    // accepted; the column itself shows two decimals.
    VSGrid1->Columns()->GetItem(cRozest)->SetMaxValue(100.005);
    // Decides cell by cell whether an editor may open. Columns that just break keep the state the
    // sheet passed in, and those not listed, such as the name, the shares and the unit signs, end
    // in the default as read-only. The row object is fetched only for a row inside the bound list,
    // so for another row PriceEditable gets null.
    VSGrid1->OnEditControlEnable = [this](TObject*, int row, int col, const AnsiString&, int& enabled) {
        TKaList* list = VSGrid1->BoundList();
        TKaDataObject* c = list && row >= 0 && row < list->GetSize()
                               ? VSGrid1->GetRowDataObject(static_cast<unsigned short>(row))
                               : nullptr;
        const bool added = vecnaedits::IsAddedConstruction(DataObject(), row);
        switch (col) {
        case cPopis: case cPopisMenu: case cPodil: case cSplit: break;
        case cS1: case cS2: case cS3: case cS4:
            // An added construction does not take its standard from the four boxes, so they are
            // locked for it; the other rows stay free.
            if (added)
                enabled = ecReadOnly;
            break;
        case cCena:
            if (!vecnaedits::PriceEditable(c))
                enabled = ecReadOnly;
            break;
        case cRozest: case cBourani:
            // Update hides these columns by setting their width to 0, and the editor follows that
            // width, so the page mode needs no second test here.
            if (VSGrid1->Columns()->GetItem(col)->Width() == 0)
                enabled = ecHidden;
            break;
        default: enabled = ecReadOnly;
        }
    };
    VSGrid1->OnCellSetText = [this](TObject*, int row, int col, const AnsiString&, AnsiString& text) {
        // Only the icon column's text is replaced, with a plus for a construction added by the
        // valuer; the other cells keep the text the sheet has found.
        if (col != cIcon)
            return;
        text = vecnaedits::IsAddedConstruction(DataObject(), row) ? "+" : "";
    };
    VSGrid1->OnButtonClick = [this](TObject*, int row, int col, const AnsiString&) {
        if (col == cSplit)
            SplitClick(row);
        else if (col == cPopisMenu)
            DescriptionMenuClick(row);
    };
    VSGrid1->OnDataChanged = [this](TObject*, int row, int col, const AnsiString&) { GridChanged(row, col); };
    VSGrid1->OnCanDeleteLine = [this](TObject*, int row, bool& can) {
        // The sheet is always refused the deletion, because DeleteConstructionPart has already
        // changed the list itself. A result of 0 means the part is gone and the edit is announced,
        // 1 that it was the construction's last part and the valuer is told; another result passes
        // without a word.
        can = false;
        const int r = vecnaedits::DeleteConstructionPart(DataObject(), row);
        if (r == 1)
            KaMessageBox("Poslední položku dané konstrukce nelze odstranit.", "Chyba!!", KaBox::IconError);
        else if (r == 0)
            DataChanged();
    };
    buildConstructionButtons(constructions);
}

// Below the constructions: the completion and the buttons that add, edit and
// remove a construction.
void TFQZVecnaFrame::buildConstructionButtons(TWinControl* constructions)
{
    KaLabelRozest = qzpage::Label(this, constructions, "KaLabelRozest", "Celková rozestavěnost:", 8, 484, 160);
    KaDoubleEdit9 = Make<TKaDoubleEdit>(this, constructions, "KaDoubleEdit9", 170, 482, 80, 21);
    KaDoubleEdit9->SetReference("Rozestavenost");
    KaDoubleEdit9->SetEnabled(false);
    KaCheckBox3 = Make<TKaCheckBox>(this, constructions, "KaCheckBox3", 270, 482, 240, 20);
    KaCheckBox3->SetCaption("Zadat rozestavěnost manuálně");
    KaCheckBox3->SetReference("IsRozestManualne");
    KaCheckBox3->OnChangeData = [this](TObject*, bool v, bool) { KaDoubleEdit9->SetEnabled(v); };
    KaCheckBox4->OnChangeData = [this](TObject*, bool v, bool) { KaDoubleEdit9->SetEnabled(v); };
    // Shown by Update in page modes 1 and 2 only, together with the grid's completion columns.
    for (TControl* c : std::initializer_list<TControl*>{KaLabelRozest, KaDoubleEdit9, KaCheckBox3})
        c->SetVisible(false);
    AddConstButton = Make<TKaButton>(this, constructions, "AddConstButton", 8, 512, 160, 26);
    AddConstButton->SetCaption("Přidat konstrukci");
    AddConstButton->OnClick = [this](TObject*) { AddConstClick(); };
    EditConstButton = Make<TKaButton>(this, constructions, "EditConstButton", 176, 512, 160, 26);
    EditConstButton->SetCaption("Upravit konstrulci");
    EditConstButton->OnClick = [this](TObject*) { EditConstClick(); };
    // Like the delete button, shown by showConstructionButtons once the list holds an added
    // construction.
    EditConstButton->SetVisible(false);
    DelConstButton = Make<TKaButton>(this, constructions, "DelConstButton", 344, 512, 160, 26);
    DelConstButton->SetCaption("Odstranit konstrulci");
    DelConstButton->OnClick = [this](TObject*) { DelConstClick(); };
    DelConstButton->SetVisible(false);
    // The completion and the buttons stay right below the constructions.
    VSGrid1->OnResize = [this](TObject*) {
        // With the sheet at 4 and 470 high the field lands at 484, the label at 486 and the
        // buttons at 512. The field's top stands for the whole group: if it is already right, the
        // others are too, and nothing is moved.
        const int top = VSGrid1->Top() + VSGrid1->Height() + 10;
        if (KaDoubleEdit9->Top() == top)
            return;
        KaLabelRozest->SetTop(top + 2);
        KaDoubleEdit9->SetTop(top);
        KaCheckBox3->SetTop(top);
        for (TControl* b : std::initializer_list<TControl*>{AddConstButton, EditConstButton, DelConstButton})
            b->SetTop(top + 28);
    };
}

// The tab "Popis": the description of the valued object; the texts of this
// frame come from the text store's context 501.
void TFQZVecnaFrame::buildDescriptionTab()
{
    FTextEditorFrame1 = PlaceDescriptionEditor(this, TabSheet3, [] { return kTextContext; });
    // The recalculation may have run while another tab was in front, so the grid and the
    // completion are reread when "Vybavení" comes up.
    PageControl1->OnChange = [this](TObject*) {
        if (PageControl1->ActivePage() == TabSheet2)
            refreshDerivedFields();
    };
}

TFQZVecnaFrame::~TFQZVecnaFrame() = default;

// One added construction is enough, so the search stops at the first. Without data or without the
// list both buttons are hidden. It has to run after each change of the list, which DataChanged,
// GridChanged and Update take care of.
void TFQZVecnaFrame::showConstructionButtons()
{
    TKaDataObject* d = DataObject();
    TKaList* list = d ? d->GetList("Vybaveni") : nullptr;
    bool added = false;
    for (int i = 0; list && i < list->GetSize() && !added; ++i)
        added = vecnaedits::IsAddedConstruction(d, i);
    EditConstButton->SetVisible(added);
    DelConstButton->SetVisible(added);
}

namespace {

// A column of width 0 is hidden: its text measured in no width would make
// the rows as tall as a column of single letters.
void setSheetColumnWidth(TKaSheet* sheet, int col, int width)
{
    TGridColumn* c = sheet->Columns()->GetItem(col);
    if (!c)
        return;
    // Width and visibility are set only when they differ, so the repeated calls from Update leave
    // an unchanged grid alone. Showing a column again takes no more than a width above 0.
    if (c->Width() != width)
        c->SetWidth(width);
    if (c->Visible() != (width > 0))
        c->SetVisible(width > 0);
}

}  // namespace

void TFQZVecnaFrame::setColumnWidth(int col, int width) { setSheetColumnWidth(VSGrid1, col, width); }

void TFQZVecnaFrame::Stack()
{
    // The panels lie in the box's scrolled content: a box scrolled down keeps
    // its place and its bar tells where the view is.
    int top = -KaScrollBox1->VertScrollBar()->Position();
    // The order of this list is the order on the page, whatever order the panels were created in.
    // Hidden ones take no room: with KaPanel11 and KaPanel1 hidden, KaPanel12 (86 high) lies at 0,
    // KaPanel2 (60 high) at 86 and the next visible one at 146. Scrolled down by 100, the same
    // panels start at -100, -14 and 46. Whoever changes a visibility or a height must call Stack
    // afterwards.
    for (TControl* c : std::initializer_list<TControl*>{KaPanel12, KaPanel11, KaPanel1, KaPanel2, KaPanel3, KaPanel7,
                                                        FPodlaziFrameVecna1, FJednotkyFrame1, FQZAdditional1Stavba1,
                                                        FQZAdditional2Stavba1, FQZAdditional1Jednotka1,
                                                        FQZAdditional2Jednotka1, FOpotrebeniFrame1,
                                                        KaPanel5, KaPanel6})
        if (c && c->Visible()) {
            c->SetLeft(0);
            c->SetTop(top);
            top += c->Height();
        }
}

void TFQZVecnaFrame::refreshCatalogueFlags()
{
    // A database counts as found when its files were found or when its catalogue is already
    // loaded. The flags are set before Update refills the choices.
    SetVecnaCataloguesFound(VecnaRtsFound() || VecnaRtsCatalogue() != nullptr,
                            VecnaUrsFound() || VecnaUrsCatalogue() != nullptr);
    // Browsing needs the loaded catalogue itself; that the database has been found is not enough.
    KaButton1->SetEnabled(VecnaUrsCatalogue() != nullptr);
}

// The argument plays no part: the state shown is worked out from the data and the estimate's page
// each time.
void TFQZVecnaFrame::UpdateFrame(Byte) { Update(); }

// Brings the whole page in line with the data and the estimate's page settings. The order matters:
// the property code and kind first, because the choice tables are built from them, then visibility
// and widths, then the controls' values, and the stacking last. Without a data object nothing is
// touched.
void TFQZVecnaFrame::Update()
{
    TKaDataObject* d = DataObject();
    TKaReview* review = FMethod ? FMethod->GetReview() : nullptr;
    if (!d)
        return;
    // Raised only after the check for data, and lowered at the very end. A return added in between
    // would leave it set.
    FLoading = true;
    const bool future = d->GetBool("Is FullFuture");
    TKaReviewInterfaceItem* page = review ? review->FindPage(future ? QZ_PAGE_VECNA_F : QZ_PAGE_VECNA) : nullptr;
    // Read again each time, since the property type can change while the frame lives. FCode and
    // FKind must be set before the choices below call UpdateParams, whose handlers read them.
    FCode = propertyCode();
    // A missing page or a negative parameter counts as mode 0, the plain current state.
    FPageMode = page && page->Param2 >= 0 ? page->Param2 : 0;
    const int group = FCode / 10;
    FKind = vecnaedits::KindOfGroup(group);
    refreshCatalogueFlags();

    // Codes 102 and 117 belong to the unit groups 10 and 11 by their tens but stand for sets of
    // units, so they are taken out first. For example 101 gives group 10 and a single unit, 102
    // gives group 10 and a set, and 21 gives group 2, a building.
    const bool unitSet = FCode == 102 || FCode == 117;
    const bool unit = !unitSet && (group == 10 || group == 11);
    FJednotkyFrame1->SetVisible(unit);
    if (unit)
        FJednotkyFrame1->SetMode(1);
    FPodlaziFrameVecna1->SetVisible(!unit && !unitSet);
    // The additional data: the unit pair for units (a set of units without
    // the unit's own data), the building pair for buildings.
    FQZAdditional1Stavba1->SetVisible(!unit && !unitSet);
    FQZAdditional2Stavba1->SetVisible(!unit && !unitSet);
    FQZAdditional1Jednotka1->SetVisible(unit);
    FQZAdditional2Jednotka1->SetVisible(unit || unitSet);
    if (unit || unitSet)
        FQZAdditional2Jednotka1->SetMode(unitSet ? 1 : 0);
    else {
        // The first number is the mode of the first additional frame, the second the argument of
        // the other one's update. Single codes are tested before whole groups, and what matches
        // nothing keeps {1, 0}: code 21 takes {0, 1}, code 22 the default, and codes 40 to 49 take
        // {2, 0}.
        struct {
            Byte mode;
            int update;
        } additional = {1, 0};
        if (FCode == 11)
            additional = {3, 1};
        else if (FCode == 12)
            additional = {4, 1};
        else if (FCode == 21)
            additional = {0, 1};
        else if (group == 9)
            additional = {5, 2};
        else if (group == 4)
            additional = {2, 0};
        FQZAdditional1Stavba1->SetMode(additional.mode);
        FQZAdditional2Stavba1->UpdateFrame(additional.update, 0);
    }
    if (unit || unitSet) {
        FPodlaziFrameVecna1->SetMode(4);
        FOpotrebeniFrame1->SetVisible(!unitSet);
        // Units are not priced from a building catalogue and have no house data or building
        // budget, so all of those panels go, whatever Zpusob holds.
        for (TKaPanel* p : {KaPanel1, KaPanel2, KaPanel3, KaPanel5, KaPanel7})
            p->SetVisible(false);
        KaLabel58->SetVisible(!unitSet);
        KaSelection11->SetVisible(!unitSet);
        // The price and the adjusted share go together with their unit columns, or a lone "Kč" and
        // "%" would remain. This is done for a single unit only, not for a set.
        if (unit)
            for (int c : {cCena, cCurrency, cUP, cUPUnit})
                setColumnWidth(c, 0);
    } else {
        FPodlaziFrameVecna1->SetMode(vecnaedits::FloorTotalsMode(static_cast<unsigned>(FCode)));
        if (group == 1)
            for (TKaPanel* p : {KaPanel5, KaPanel6, KaPanel7, KaPanel11})
                p->SetVisible(false);
        KaPanel1->SetVisible(false);
        // The same rule as in KaSelection1ChangeData: 0 shows the RTS panel, 1 the ÚRS panel, and
        // another value neither. It is repeated here so that the panels are right before the
        // choice itself is reread.
        const unsigned char zpusob = d->GetByte("Zpusob");
        KaPanel2->SetVisible(zpusob == 0);
        KaPanel3->SetVisible(zpusob == 1);
    }
    // The title deed's item the object values, as the estimate keeps it
    // (its land and other structures follow from the deeds when the
    // estimate computes itself).
    if (!unitSet) {
        KaSelection11->UpdateParams();
        KaSelection11->GetData();
    }
    // The building type again (a stored type that is not one of this kind's
    // types stays stored and is shown as unknown).
    KaSelection8->UpdateParams();
    KaSelection8->GetData();
    FOpotrebeniFrame1->UpdateFrame(vecnaedits::kWearFrameMode, -1);

    // By the page mode.
    const bool futureMode = FPageMode == 3;
    // The box and the label share one place at the top of the panel, so exactly one of them is
    // shown.
    KaCheckBox1->SetVisible(futureMode);
    KaLabelOstatni->SetVisible(!futureMode);
    const bool completion = FPageMode == 1 || FPageMode == 2;
    // The completion's two columns take their room from the name and the
    // description, so that every column stays inside the grid.
    setColumnWidth(cName, completion ? FColumnWidths[cName] - 36 : FColumnWidths[cName]);
    // The name shrinks from 150 to 114 and the description from 118 to 82, which frees 72, while
    // the completion and its unit take 60 + 16 = 76. The visible columns of a building's grid thus
    // grow from 827 to 831 and still fit the sheet's 848.
    setColumnWidth(cPopis, completion ? FColumnWidths[cPopis] - 36 : FColumnWidths[cPopis]);
    setColumnWidth(cRozest, completion ? FColumnWidths[cZP] : 0);
    setColumnWidth(cRozestUnit, completion ? FColumnWidths[cPodilUnit] : 0);
    // Hidden in each page mode. The zero width also keeps the cell editor away, since
    // OnEditControlEnable tests it.
    setColumnWidth(cBourani, 0);
    setColumnWidth(cBouraniUnit, 0);
    for (TControl* c : std::initializer_list<TControl*>{KaLabelRozest, KaDoubleEdit9, KaCheckBox3})
        c->SetVisible(completion);
    setSheetColumnWidth(OstatniSheet, oRozest, FPageMode == 2 ? 70 : 0);
    KaButton3->SetVisible(futureMode);
    FPodlaziFrameVecna1->KaButton1->SetVisible(futureMode);
    // The budget: its caption beside a future or completed state, the
    // "not usable" box only for the current state alone.
    KaLabelRozpocet->SetVisible(FPageMode != 0);
    KaCheckBox2->SetVisible(FPageMode == 0);
    // Called by hand because the visible state of the budget fields depends on the box being
    // visible as well as on its value; it has to follow the line above, which sets that
    // visibility.
    KaCheckBox2ChangeData(d->GetBool("AdditionalLD.IsRozpocet"));
    // Comes after the budget's parts have been set, and wins over them: a page of mode 3 has no
    // budget at all.
    if (futureMode)
        KaPanel5->SetVisible(false);

    // For each choice the table is refilled first and the value read afterwards, because a stored
    // key can be matched only against the table in force. The characteristic comes after the RTS
    // record it depends on.
    KaSelection1->UpdateParams();
    KaSelection1->GetData();
    KaSelection2->UpdateParams();
    KaSelection2->GetData();
    KaSelection3->UpdateParams();
    KaSelection3->GetData();
    KaSelection4->UpdateParams();
    KaSelection4->GetData();
    KaListView1->GetData();
    FPodlaziFrameVecna1->Refresh();
    VSGrid1->GetData();
    showConstructionButtons();
    OstatniSheet->GetData();
    // False, since showing the page is not an edit: the stored averages are displayed, and neither
    // a new price nor a notification results.
    RefreshComparables(false);
    // Last, when all visibilities are settled; an earlier call would leave gaps or overlaps.
    Stack();
    FLoading = false;
}

void TFQZVecnaFrame::KaSelection1ChangeData(int Value, bool FromLoaded)
{
    TKaDataObject* d = DataObject();
    if (!d)
        return;
    if (Value == 0) {
        // When stored data are shown, only the panels are switched. The default record is written
        // on the user's own change alone; otherwise opening an estimate would replace its stored
        // record.
        if (!FromLoaded)
            if (TVecnaRtsCatalogue* rts = VecnaRtsCatalogue()) {
                const unsigned char db = d->GetByte("DBidx");
                const std::uint32_t record = rts->DefaultRecord(db);
                d->SetDword("rtsJKSOidx", record);
                // The characteristic is set along with the record, since an index kept from the
                // previous record could point to something else in the new one's list.
                d->SetByte("KMCHidx", rts->GetDefaultKmch(db, record));
                KaSelection2->UpdateParams();
                KaSelection2->GetData();
                // Called directly with false so that the rest of the chain runs: the unit text is
                // set there, and the price in KaSelection3ChangeData.
                KaSelection2ChangeData(false);
            }
        KaPanel2->SetVisible(true);
        KaPanel3->SetVisible(false);
    } else if (Value == 1) {
        if (!FromLoaded)
            if (TVecnaUrsCatalogue* urs = VecnaUrsCatalogue()) {
                // Here only the record and its unit are preset; a price for this method comes from
                // the comparables, through RefreshComparables.
                d->SetDword("ursJKSOidx", urs->GetDefaultRecord());
                KaSelection4->UpdateParams();
                KaSelection4->GetData();
                KaSelection4ChangeData(false);
            }
        KaPanel2->SetVisible(false);
        KaPanel3->SetVisible(true);
    } else {
        // No database: both panels go, while the stored records and the price stay in the data.
        KaPanel2->SetVisible(false);
        KaPanel3->SetVisible(false);
    }
    // The panels differ in height, 60 against 196, so a switch from RTS to ÚRS moves everything
    // below by 136.
    Stack();
}

void TFQZVecnaFrame::KaSelection2ChangeData(bool FromLoaded)
{
    TKaDataObject* d = DataObject();
    TVecnaRtsCatalogue* rts = VecnaRtsCatalogue();
    // Acts only on a user's choice and only while RTS is the chosen method, so that this record
    // cannot overwrite the unit and price that belong to another method.
    if (FromLoaded || !d || !rts || d->GetByte("Zpusob") != 0)
        return;
    const unsigned char db = d->GetByte("DBidx");
    const std::uint32_t record = d->GetDword("rtsJKSOidx");
    // The list of characteristics is rebuilt for the new record before its default is stored and
    // shown; the other way round, the new index would be looked up in the old list.
    KaSelection3->UpdateParams();
    d->SetByte("KMCHidx", rts->GetDefaultKmch(db, record));
    KaSelection3->GetData();
    KaSelection3ChangeData(false);
    d->SetString("Jednotka", rts->GetUnitText(db, record));
    FPodlaziFrameVecna1->Refresh();
}

void TFQZVecnaFrame::KaSelection3ChangeData(bool FromLoaded)
{
    TKaDataObject* d = DataObject();
    TVecnaRtsCatalogue* rts = VecnaRtsCatalogue();
    if (FromLoaded || !d || !rts || d->GetByte("Zpusob") != 0)
        return;
    // The unit price belongs to the database, the record and the characteristic together, so a
    // change of either choice must end up here. KaSelection2ChangeData sees to that by calling
    // this method itself.
    d->SetDouble("Jedn_cena", rts->GetValue(d->GetByte("DBidx"), d->GetDword("rtsJKSOidx"), d->GetByte("KMCHidx")));
    FPodlaziFrameVecna1->KaDoubleEdit2->GetData();
}

void TFQZVecnaFrame::KaSelection4ChangeData(bool FromLoaded)
{
    TKaDataObject* d = DataObject();
    TVecnaUrsCatalogue* urs = VecnaUrsCatalogue();
    // The mirror image of the RTS guard. Only the unit text follows from the record; the unit
    // price is left to the comparables' average.
    if (FromLoaded || !d || !urs || d->GetByte("Zpusob") != 1)
        return;
    d->SetString("Jednotka", urs->GetRecordName(d->GetByte("DBidx"), d->GetDword("ursJKSOidx")));
    FPodlaziFrameVecna1->Refresh();
}

void TFQZVecnaFrame::KaSelection8ChangeData(int Value, bool FromLoaded)
{
    TKaDataObject* d = DataObject();
    // Both -1 and 255 are taken as "nothing chosen", so an emptied choice does not apply a type.
    if (!d || Value == -1 || Value == 255)
        return;
    // Showing the stored type applies nothing.
    if (FromLoaded)
        return;
    TKaReview* review = FMethod ? FMethod->GetReview() : nullptr;
    TKaDataObject* estimate = review ? review->GetReviewData() : nullptr;
    // Only the low byte is compared, so a value such as 0x0101 still counts as 1 and the building
    // as unfinished.
    const bool unfinished = estimate && (estimate->GetDword("Typ stavby") & 0xFF) == 1;
    try {
        // An error is reported and the method goes on: the grid is then reread either way and
        // shows what the data really hold after the attempt.
        vecnaedits::ApplyBuildingType(d, unfinished);
    } catch (const EKaException& e) {
        KaMessageBox(e.Message.c_str(), "Chyba!!", KaBox::IconError);
    }
    VSGrid1->GetData();
    // The type chosen has no row of its own in the share tables: the valuer
    // is told here, once, that its shares are the kind's first row's.
    if (vecnaedits::InputSharesFromFirstRow(d))
        KaMessageBox("Zvolený typ stavby nemá v tabulce podílů konstrukcí vlastní řádek; podíly konstrukcí jsou "
                     "převzaty z prvního řádku druhu stavby. Zkontrolujte je v seznamu konstrukcí.",
                     "Upozornění", KaBox::Ok | KaBox::IconInformation);
}

int TFQZVecnaFrame::propertyCode()
{
    TKaDataObject* d = DataObject();
    TKaReview* review = FMethod ? FMethod->GetReview() : nullptr;
    // Without data or an estimate the last known code is kept, so the layout does not fall back to
    // another property type for want of an answer.
    if (!d || !review)
        return FCode;
    TKaReviewInterfaceItem* page = review->FindPage(d->GetBool("Is FullFuture") ? QZ_PAGE_VECNA_F : QZ_PAGE_VECNA);
    // The page's own parameter comes first, with a negative one meaning not given. Next comes the
    // estimate's "Typ nemovitosti", if it has that field, and 0 is the last resort.
    if (page && page->Param1 >= 0)
        return page->Param1;
    TKaDataObject* estimate = review->GetReviewData();
    return estimate && estimate->TestData("Typ nemovitosti") != DT_NONE ? estimate->GetWord("Typ nemovitosti") : 0;
}

void TFQZVecnaFrame::fillTitleDeedChoices()
{
    TKaReview* review = FMethod ? FMethod->GetReview() : nullptr;
    // The choice table holds bare pointers into these strings, which is why they live in a member
    // and not in a local. Clearing them invalidates the previous table's texts, so each call must
    // finish by handing over a new table.
    FDeedTexts.clear();
    std::vector<std::uint32_t> keys;
    // The kind of item listed follows the property type even before the
    // page has been updated for it (the choice is filled when the data are
    // bound): a flat's page never lists buildings, and so never replaces
    // the flat it values with one.
    const int group = propertyCode() / 10;
    const bool units = group == 10 || group == 11;
    // The item the estimate already values stays on the list whatever its
    // verification: verification is not stored, and a reopened estimate
    // keeps the building it values.
    TKaDataObject* input = DataObject();
    // NaN_DWORD means that no item is chosen, and the comparison below then lets none pass as the
    // chosen one.
    const std::uint32_t chosen = input ? input->GetDword("IdStavbaLV") : NaN_DWORD;
    if (review)
        for (TKaDataObject* deed : CountedTitleDeeds(review)) {
            // A unit is named by the deed it is recorded on, a building by
            // the one its building's record names.
            const std::string lv = units ? deed->GetString("Název").c_str() : LVBuildingName(review, deed).c_str();
            EachLVItem(deed, units ? "Jednotky" : "Stavby", [&](TKaDataObject* item) {
                // Tested before the item's being chosen, so an item switched off in "Použít v
                // ocenění" leaves the list even if the estimate values it. The return skips just
                // this item, not the rest of the deed.
                if (!item->GetBool("IsUsed"))
                    return;
                const bool isChosen = chosen != NaN_DWORD && item->GetDword("Index") == chosen;
                std::string text;
                if (units) {
                    // A unit in an unfinished building is listed without verification or hand
                    // entry. The type test comes first because the field need not exist as a
                    // boolean.
                    if (!(isChosen || item->GetBool("IsValidated") || item->GetBool("IsManual") ||
                          (item->TestData("IsStavbaRozestav") == DT_BOOL && item->GetBool("IsStavbaRozestav"))))
                        return;
                    const bool unfinished =
                        item->TestData("IsStavbaRozestav") == DT_BOOL && item->GetBool("IsStavbaRozestav");
                    // Gives, for a deed 12, a municipality part Lhota, building 34 and unit 5, "LV
                    // 12, Lhota, jednotka 34/5". In an unfinished building the auxiliary
                    // identifier takes the place of "34/5".
                    text = "LV " + lv + ", " + item->GetString("CastObce").c_str() + ", jednotka " +
                           (unfinished ? std::string(item->GetString("PomocnaIdent").c_str())
                                       : std::string(item->GetString("CisloStavby").c_str()) + "/" +
                                             item->GetString("CisloJednotky").c_str());
                } else {
                    if (!(isChosen || item->GetBool("IsValidated") || item->GetBool("IsManual")))
                        return;
                    // A building without a number is known by the parcels
                    // it stands on.
                    if (item->GetDword("TypStavbyCode") == 0) {
                        text = item->GetString("CastObce").c_str();
                        // Without this test a building with no municipality part would start its
                        // text with a comma.
                        if (!text.empty())
                            text += ", ";
                        text += "bez čísla na poz. ";
                        text += LVParcelNumbersOfBuilding(review, item->GetDword("Index")).c_str();
                    } else {
                        text = LVBuildingAddressText(review, item).c_str();
                    }
                    text += ", LV " + lv;
                }
                // Key and text are added as a pair, at the same position in both vectors; the
                // table below joins them by index.
                keys.push_back(item->GetDword("Index"));
                FDeedTexts.push_back(text);
            });
        }
    // Built only now, when FDeedTexts has stopped growing: an addition could move the strings and
    // leave the pointers dangling. The two spare entries are for the terminator and the empty
    // choice. Three items give five entries with SEL_END at index 3; no items give the empty
    // choice at 0 and SEL_END at 1.
    auto* table = new SelItem[keys.size() + 2]();
    std::size_t n = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
        table[n++] = {keys[i], FDeedTexts[i].c_str(), nullptr, 0};
    // Nothing to choose: the empty field keeps the width it was laid out
    // with (fitted to its empty text it would shrink to its arrow).
    const bool none = n == 0;
    if (none)
        table[n++] = {0xFFFFFFFFu, "", nullptr, 0};
    table[n].key = SEL_END;
    KaSelection11->SetAutoWidth(!none);
    if (none)
        KaSelection11->SetWidth(kDeedChoiceWidth);
    KaSelection11->SetParams(table);
}

// With recompute the list has really changed: the price is derived again first, then the controls
// are reread, and the edit is announced last. Without it the method only displays. Update and
// ShowComputed must pass false, or drawing the results of one recalculation would announce another
// edit.
void TFQZVecnaFrame::RefreshComparables(bool recompute)
{
    // Comparables taken in or out price the building by their average (the
    // estimate computes the averages after the edit).
    if (recompute)
        vecnaedits::PriceByComparables(DataObject());
    TKaDataObject* d = DataObject();
    char b[64];
    // Pairs each label with its field. Without data all three show "0.00".
    for (auto [l, item] : {std::pair{KaLabelPrum, "Prum_jcena"}, {KaLabelMin, "Min_jcena"}, {KaLabelMax, "Max_jcena"}}) {
        std::snprintf(b, sizeof b, "%.2f", d ? d->GetDouble(item) : 0.0);
        l->SetCaption(b);
    }
    KaListView1->GetData();
    TKaList* comparables = d ? d->GetList("Urs_objekty") : nullptr;
    KaButton2->SetEnabled(comparables && comparables->GetSize() > 0);
    // The unit price is shown in the floors frame, outside this panel, and may just have been set
    // from the comparables.
    FPodlaziFrameVecna1->KaDoubleEdit2->GetData();
    if (recompute)
        NotifyEdit(this);
}

void TFQZVecnaFrame::AddFromDatabaseClick()
{
    TVecnaUrsCatalogue* urs = VecnaUrsCatalogue();
    TKaDataObject* d = DataObject();
    if (!urs || !d)
        return;
    // The catalogue works on the estimate's own list. The price and averages are brought up to
    // date afterwards whether or not something was added.
    urs->BrowseComparables(d->GetList("Urs_objekty"), d->GetDword("ursJKSOidx"));
    RefreshComparables(true);
}

void TFQZVecnaFrame::RemoveComparableClick()
{
    TKaDataObject* d = DataObject();
    TListItem* item = KaListView1->Selected();
    TKaList* list = d ? d->GetList("Urs_objekty") : nullptr;
    const int index = item ? TKaListView::LineIndex(item) : -1;
    // Without a selection the index is -1, which the cast below would turn into 65535, so the
    // range is checked before it.
    if (!list || index < 0 || index >= list->GetSize())
        return;
    list->Remove(list->GetItem(static_cast<unsigned short>(index)));
    RefreshComparables(true);
}

// The common end of edits made by code: splitting, deleting, adding, a chosen description and
// similar steps. The controls are refreshed before NotifyEdit starts what depends on the edit. A
// cell typed in the grid does not come through here, since the sheet announces that itself.
void TFQZVecnaFrame::DataChanged()
{
    showConstructionButtons();
    VSGrid1->GetData();
    VSGrid1->Invalidate();
    NotifyEdit(this);
}

void TFQZVecnaFrame::ShowComputed()
{
    // The constructions' shares and completion, the house data the floors
    // give, the house type's name, the other structures and the comparables'
    // averages as the estimate computed them.
    refreshDerivedFields();
    // Redrawn only, without binding the list again as Update does, because the rows are the same
    // and just their computed values have changed.
    OstatniSheet->Invalidate();
    RefreshComparables(false);
    ShowComputedFields(this);
}

void TFQZVecnaFrame::refreshDerivedFields()
{
    // The recalculation a change starts derives the completion and the
    // rows' shares from the rows: the fields show them at once.
    VSGrid1->GetData();
    VSGrid1->Invalidate();
    ShowComputedItem(KaDoubleEdit9);
}

void TFQZVecnaFrame::SplitClick(int Row)
{
    // Announced only when a split really took place; a refused one leaves the data and the display
    // as they were.
    if (vecnaedits::SplitConstruction(DataObject(), Row))
        DataChanged();
}

// Null for a row outside the bound list or while no list is bound. The callers rely on that and
// test the result instead of checking the row themselves.
TKaDataObject* TFQZVecnaFrame::constructionRow(int Row)
{
    TKaList* list = VSGrid1->BoundList();
    return list && Row >= 0 && Row < list->GetSize() ? VSGrid1->GetRowDataObject(static_cast<unsigned short>(Row))
                                                     : nullptr;
}

std::vector<std::pair<std::string, int>> TFQZVecnaFrame::DescriptionTexts(int Row)
{
    std::vector<std::pair<std::string, int>> texts;
    TKaDataObject* d = DataObject();
    TKaDataObject* c = constructionRow(Row);
    TEditorVybaveni* store = TFKVAMainFrame::EquipmentStore();
    if (!d || !c || !store)
        return texts;
    // The store can only fill a combo box, so an invisible one owned by the frame serves as a
    // buffer. It is made on first need and then reused, hence the reset below before each filling.
    if (!FDescriptionBox) {
        FDescriptionBox = new TKaComboBox(this);
        FDescriptionBox->SetParent(this);
        FDescriptionBox->SetVisible(false);
    }
    FDescriptionBox->ResetContent();
    const std::uint32_t key = d->GetDword("Typ");
    // The data count constructions from 0 and the store from 1, so construction 0 is asked for as
    // 1. The same + 1 must be used wherever a text is added to the store or marked as used. A
    // building with no type stored is looked up under type index 0.
    store->FillComboBox(FDescriptionBox, d->GetByte("Typ stavby"), c->GetByte("Konstrukce") + 1u,
                        key == 0xFFFFFFFFu ? 0u : BuildingTypeIndex(key));
    for (int i = 0; i < FDescriptionBox->GetCount(); ++i) {
        // The text can be read only for the selected entry, so each is selected in turn. The low
        // 16 bits of its data are the level: 0 to 3 name a standard, while a value such as 0xFFFF,
        // 65535, fits none and marks a temporary text.
        FDescriptionBox->SetCurSel(i);
        texts.emplace_back(FDescriptionBox->GetCurSelText().str(),
                           static_cast<int>(FDescriptionBox->GetItemData(i) & 0xFFFF));
    }
    return texts;
}

void TFQZVecnaFrame::ChooseDescription(int Row, const std::string& Text, int Level)
{
    TKaDataObject* c = constructionRow(Row);
    if (!c)
        return;
    c->SetString("Popis", TKaString(Text.c_str()));
    // The level is stored with the text, so that a standard description can later be told from a
    // typed one, which GridChanged stores as 0xFFFF. Levels 0 to 3 become standards 1 to 4 below.
    c->SetWord("Select", static_cast<std::uint16_t>(Level));
    if (TEditorVybaveni* store = TFKVAMainFrame::EquipmentStore())
        store->UseRecentItem(c->GetString("Popis"), DataObject()->GetByte("Typ stavby"), c->GetByte("Konstrukce") + 1u);
    // A standard text sets the construction's standard (a temporary text
    // leaves it).
    if (Level >= 0 && Level <= 3)
        vecnaedits::ChooseStandard(DataObject(), Row, Level + 1);
    DataChanged();
}

void TFQZVecnaFrame::DescriptionMenuClick(int Row)
{
    const std::vector<std::pair<std::string, int>> texts = DescriptionTexts(Row);
    if (!FDescriptionMenu)
        FDescriptionMenu = new TPopupMenu(this);
    // The one menu is reused for all rows, so the entries of the row opened before must go first.
    FDescriptionMenu->Items()->Clear();
    for (const auto& t : texts) {
        auto* item = new TMenuItem(FDescriptionMenu);
        item->Caption = AnsiString(t.first);
        // Row and text are captured by value: the click can come after this method has returned,
        // when texts no longer exists.
        item->OnClick = [this, Row, t](TObject*) { ChooseDescription(Row, t.first, t.second); };
        FDescriptionMenu->Items()->Add(item);
    }
    // Checked after the menu has been emptied, so that it does not keep entries of another row
    // even if it is not opened.
    if (texts.empty())
        return;
    // The menu opens at the left edge of the description column just under the header, whichever
    // row was clicked; Popup needs that point in screen coordinates.
    const TPoint at = VSGrid1->ClientToScreen(
        TPoint(VSGrid1->Columns()->GetItem(cPopis)->Left(), VSGrid1->HeaderHeight()));
    FDescriptionMenu->Popup(at.x, at.y);
}

void TFQZVecnaFrame::GridChanged(int Row, int Col)
{
    if (Col == cPopis) {
        // A typed description is kept as a temporary text of the store.
        if (TKaDataObject* c = constructionRow(Row)) {
            // 0xFFFF says that the text comes from no standard, and the construction's standard is
            // left as it was.
            c->SetWord("Select", 0xFFFF);
            if (TEditorVybaveni* store = TFKVAMainFrame::EquipmentStore())
                store->AddRecentItem(c->GetString("Popis"), DataObject()->GetByte("Typ stavby"),
                                     c->GetByte("Konstrukce") + 1u);
        }
    }
    // Only a box being ticked sets a standard: for cS3 the flag is the one at index 2, "S3", and
    // the standard 3. A box being cleared changes no standard here.
    if (Col >= cS1 && Col <= cS4) {
        TKaList* list = VSGrid1->BoundList();
        TKaDataObject* c = list && Row >= 0 && Row < list->GetSize()
                               ? VSGrid1->GetRowDataObject(static_cast<unsigned short>(Row))
                               : nullptr;
        static const char* const flags[] = {"S1", "S2", "S3", "S4"};
        if (c && c->GetBool(flags[Col - cS1]))
            vecnaedits::ChooseStandard(DataObject(), Row, Col - cS1 + 1);
    }
    // The sheet tells the typed cell's edit.
    showConstructionButtons();
    // Redrawn because choosing a standard can change the other boxes of the row. DataChanged is
    // not used here, as it would announce the same edit a second time.
    VSGrid1->Invalidate();
}

int TFQZVecnaFrame::CurrentRow() const { return const_cast<TKaSheet*>(VSGrid1)->CurrentLineIndex(); }

void TFQZVecnaFrame::AddConstClick()
{
    TKaDataObject* d = DataObject();
    if (!d)
        return;
    // Declared before the dialog, so it is destroyed after it: the dialog works on this temporary
    // object, and an early return drops both in the right order.
    TKaDataClassObject entered(&DC_VECNA_VYBAVENI_ITEM);
    // Must precede the creation of the dialog, which gets its data object this way and not as an
    // argument.
    SetPendingFormData(&entered, nullptr);
    std::unique_ptr<TFVlozKonstr> dialog(CreateComponent<TFVlozKonstr>(static_cast<TComponent*>(nullptr)));
    if (RunConstructionDialog()(dialog.get()) != mrOk)
        return;
    // The dialog goes before its data are copied into the estimate, so the form no longer holds on
    // to entered and is not in the way when the frame refreshes.
    dialog.reset();
    vecnaedits::AddConstruction(d, &entered);
    DataChanged();
}

void TFQZVecnaFrame::EditConstClick()
{
    const int row = CurrentRow();
    // Only constructions the valuer has added can be edited in the dialog; for the others the
    // click does nothing.
    if (!vecnaedits::IsAddedConstruction(DataObject(), row))
        return;
    // Unlike when adding, the dialog gets the row's own object and writes into the estimate
    // directly. Its result is therefore not asked for, and DataChanged follows even after a
    // cancel.
    SetPendingFormData(VSGrid1->GetRowDataObject(static_cast<unsigned short>(row)), nullptr);
    std::unique_ptr<TFVlozKonstr> dialog(CreateComponent<TFVlozKonstr>(static_cast<TComponent*>(nullptr)));
    RunConstructionDialog()(dialog.get());
    dialog.reset();
    DataChanged();
}

void TFQZVecnaFrame::DelConstClick()
{
    if (vecnaedits::RemoveAddedConstruction(DataObject(), CurrentRow()))
        DataChanged();
}

void TFQZVecnaFrame::KaCheckBox2ChangeData(bool Value)
{
    // The fields are hidden only when the box can be seen and is not ticked. Where Update has
    // hidden the box, for page modes other than 0, the valuer could not tick it, so they are shown
    // regardless of the stored value.
    const bool shown = Value || !KaCheckBox2->Visible();
    for (TControl* c : std::initializer_list<TControl*>{KaLabelBudget, KaDoubleEdit3, KaLabelBudgetUnit,
                                                        KaLabelOpinion, KaRichText2})
        c->SetVisible(shown);
}

// Sums the floors into the house's residential and other area. A floor of 80 without rooms, and
// another with a room of 30 of kind 0 and one of 10 of another kind, give 80 + 30 = 110
// residential and 10 other.
void TFQZVecnaFrame::TakeUsableAreaClick()
{
    TKaDataObject* d = DataObject();
    if (!d || d->TestData("Podlazi") != DT_LIST)
        return;
    // A floor without rooms counts whole as residential; a floor with rooms
    // counts each room's converted area by its kind.
    double residential = 0.0, other = 0.0;
    // A single area left unfilled is NaN and would turn the whole sum into NaN, so it is left out.
    const auto add = [](double& sum, double value) {
        if (!std::isnan(value))
            sum += value;
    };
    TKaList* floors = d->GetList("Podlazi");
    for (unsigned short i = 0; i < floors->GetSize(); ++i) {
        auto* floor = dynamic_cast<TKaDataObject*>(floors->GetItem(i));
        if (!floor)
            continue;
        TKaList* rooms = floor->TestData("Jednotky") == DT_LIST ? floor->GetList("Jednotky") : nullptr;
        if (!rooms || rooms->GetSize() == 0) {
            // Used only when the floor has no rooms; adding the floor's own area to that of its
            // rooms would count the same space twice.
            add(residential, floor->GetDouble("UPlocha"));
            continue;
        }
        for (unsigned short r = 0; r < rooms->GetSize(); ++r)
            if (auto* room = dynamic_cast<TKaDataObject*>(rooms->GetItem(r)))
                add(room->GetByte("Typ_vymery") == 0 ? residential : other, room->GetDouble("Prepoctena_plocha"));
    }
    // Both fields are overwritten, even by 0 when no floor has an area, so values typed before do
    // not survive the click.
    d->SetDouble("AdditionalLD.PP obytna", residential);
    d->SetDouble("AdditionalLD.PP nebytova", other);
    KaDoubleEdit4->GetData();
    KaDoubleEdit5->GetData();
    DataChanged();
}

// Looks for the first building method of the current state and copies its whole input over this
// page's. Nothing changes unless an estimate with the Objects bundle and a source of the same data
// class are found.
void TFQZVecnaFrame::TakeOverClick()
{
    TKaReview* review = FMethod ? FMethod->GetReview() : nullptr;
    TKaDataObject* in = DataObject();
    TKaDataObject* estimate = review ? review->GetReviewData() : nullptr;
    if (!in || !estimate || estimate->TestData("Objects") != DT_BUNDLE)
        return;
    TKaList* current = estimate->GetBundle("Objects");
    TKaDataObject* source = nullptr;
    for (unsigned short i = 0; !source && i < current->GetSize(); ++i) {
        auto* o = dynamic_cast<TKaObject*>(current->GetItem(i));
        if (!o || !o->IsOfGroup("SG_OBJEKTY"))
            continue;
        for (unsigned short m = 0; !source && m < o->GetMethodCount(); ++m) {
            TKaMethod* method = o->GetMethod(m);
            // A missing method or variant gets 0xFFFF, which lies beyond the kinds 0 to 6 accepted
            // below.
            const unsigned kind = method && method->GetVariant() ? method->GetVariant()->Kind : 0xFFFF;
            // If this method has no input data, source stays null and the search goes on with the
            // next one.
            if (kind <= 6 || kind == kCostKind)
                source = method->GetInputData();
        }
    }
    auto* from = dynamic_cast<TKaDataClassObject*>(source);
    auto* to = dynamic_cast<TKaDataClassObject*>(in);
    // The data classes must match for the fields to correspond. The search can also arrive at this
    // very page's input, and copying an object onto itself is ruled out here.
    if (!from || !to || from == to || from->GetDataClass() != to->GetDataClass())
        return;
    // The whole input of the current state; the state flags stay this page's.
    const bool future = in->GetBool("IsFuture");
    const bool fullFuture = in->GetBool("Is FullFuture");
    // Overwrites all fields including the two state flags, hence their being saved above and put
    // back below. Both must be right before Update, which picks the estimate's page by "Is
    // FullFuture".
    in->Assign(source);
    in->SetBool("IsFuture", future);
    in->SetBool("Is FullFuture", fullFuture);
    // First the controls reread the replaced data, then Update adapts panels, columns and tables
    // to it, and the edit is announced once the page is consistent.
    TKaCustomFrame::RefreshControls(this);
    Update();
    NotifyEdit(this);
}

TFrame* CreateQZVecnaFrame(TKaMethod* method, TKaForm* owner)
{
    if (owner)
        owner->NextFrameDecree = 0;
    // The owner may be null; the constructor then sets no parent, and the caller has to place the
    // frame itself.
    return CreateComponent<TFQZVecnaFrame>(owner, method);
}

// Registers the creator through which the cost method obtains this frame, so it has to run before
// such a page is first opened.
void InstallQZVecnaFrame() { SetVecnaTHUFrameCreator(&CreateQZVecnaFrame); }
