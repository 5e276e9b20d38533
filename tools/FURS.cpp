/*
 * Drives a browser window that shows one catalogue record with up to six quantities, their unit
 * prices and the volume shares. The form's data object is the shared state: a chosen node loads a
 * record into it, and the bound fields, memo, grid, quantity rows and status bar are then
 * refreshed from it. Editing one of the three price factors recomputes the adjusted price at once.
 * FLoading blocks the tree and database handlers during Open, and FShownNode remembers which node
 * was loaded last.
 */
#include "tools/FURS.h"

#include <cmath>
#include <cstdio>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaTreeView.h"
#include "platform/vcl/BarControls.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/TreeView.h"
#include "tools/URS.h"

TFURS* WURS = nullptr;

namespace {

// The record number sits in the node's Data pointer; the cast keeps its low 32 bits, and
// 0xFFFFFFFF stands for a node without a record.
std::uint32_t nodeData(TTreeNode* node)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(node->Data));
}

}  // namespace

TFURS::TFURS(TComponent* AOwner) : TThuBrowser(AOwner)
{
    WURS = this;
    SetCaption("Databáze dat THU - ÚRS Praha");
    Position = poMainFormCenter;
    OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    MakeCommon(860, 600, 200);

    KaTreeViewObjekty = MakeTree(500, [this](TTreeNode* node) { KaTreeViewObjektyChange(node); });
    KaSelection1 = MakeDatabaseChoice(450, [this]() { KaSelection1ChangeData(); });
    KaStringEditNazev = MakeTextField("Název", "NAZEV", 36, 450);
    KaStringEditJKSO = MakeTextField("JKSO", "JKSO", 62, 200);
    KaMemo1 = new TKaMemo(this);
    KaMemo1->SetParent(this);
    KaMemo1->SetBounds(320, 90, 530, 60);

    Pages = new TKaPageControl(this);
    Pages->SetParent(this);
    Pages->SetBounds(320, 156, 530, 352);
    TTabSheet* prices = MakePage(Pages, "Jednotkové ceny");
    TTabSheet* shares = MakePage(Pages, "Objemové podíly");
    // Row i is bound to element i of the arrays: for i = 2 the references are "MN.#2" and "JC.#2"
    // and y is 8 + 2 * 26 = 60.
    for (int i = 0; i < 6; ++i) {
        const int y = 8 + i * 26;
        char ref[16];
        QuantityLabels[i] = Label(prices, "", 6, y + 2, 170);
        std::snprintf(ref, sizeof ref, "MN.#%d", i);
        Quantities[i] = Number(prices, ref, 180, y, 90, 2);
        Units[i] = Label(prices, "", 274, y + 2, 50);
        std::snprintf(ref, sizeof ref, "JC.#%d", i);
        UnitPrices[i] = Number(prices, ref, 330, y, 100, 2);
        // Unit prices come from the record and are not for typing.
        UnitPrices[i]->SetEnabled(false);
        UnitPriceTexts[i] = Label(prices, "", 434, y + 2, 80);
    }
    Label(prices, "Cenový index:", 6, 172, 200);
    KaDoubleEditCenovyIndex = Number(prices, "C INDEX", 230, 170, 100, 4);
    Label(prices, "Index polohy:", 6, 198, 200);
    KaDoubleEditIndexPlochy = Number(prices, "P INDEX", 230, 196, 100, 4);
    Label(prices, "Vedlejší rozpočtové náklady:", 6, 224, 220);
    KaDoubleEditVRN = Number(prices, "VRN", 230, 222, 100, 2);
    Label(prices, "%", 334, 224, 20);
    Label(prices, "Váha:", 6, 250, 200);
    KaDoubleEditVAHA = Number(prices, "VAHA", 230, 248, 100, 2);
    Label(prices, "Upravená jednotková cena:", 6, 276, 220);
    KaDoubleEditU_CENA = Number(prices, "U CENA", 230, 274, 100, 2);
    UCenaText = Label(prices, "", 334, 276, 80);
    // These three fields are factors of the adjusted price. VAHA does not enter the formula, so it
    // needs no handler here.
    for (TKaDoubleEdit* e : {KaDoubleEditCenovyIndex, KaDoubleEditIndexPlochy, KaDoubleEditVRN})
        e->OnChangeData = [this](TObject*, double, bool fromLoaded) {
            if (!fromLoaded)
                RecalcAdjustedPrice();
        };
    KaGrid1 = MakeSharesGrid(shares);
    Pages->SetActivePageIndex(0);

    FChoices.clear();
    TURS* urs = GetURSDatabase();
    FinishCreation(KaSelection1, urs ? urs->GetCatalogueChoices() : std::vector<SelItem>());
}

TFURS::~TFURS()
{
    // Cleared just when it points to this window, so ShowUrsBrowser makes a new one after closing.
    if (WURS == this)
        WURS = nullptr;
}

void TFURS::RebuildTree()
{
    // The remembered node belongs to the tree contents about to be replaced, so it is forgotten
    // first; Open later compares it with the node it selects.
    FShownNode = nullptr;
    TURS* urs = GetURSDatabase();
    TKaDataObject* d = DataObject();
    FillTree(KaTreeViewObjekty, urs && d ? urs->BuildRecordTree(d->GetByte("ROCNIK")) : std::vector<SelItem>());
}

// Fills the window from the record handed over, then optionally moves to another one. A negative
// preselect leaves the record handed over on show, as does a number without a node in the tree.
void TFURS::Open(int mode, TKaList* target, int preselect)
{
    FMode = mode;
    FTarget = target;
    KaButton1->SetVisible(mode == 1);
    FLoading = true;
    RebuildTree();
    if (TKaDataObject* d = DataObject())
        KaMemo1->Lines()->SetText(d->GetString("POPIS").c_str());
    KaGrid1GetData();
    ShowQuantities();
    ShowStatus();
    if (mode == 2) {
        KaTreeViewObjekty->SetEnabled(false);
        KaSelection1->SetEnabled(false);
    }
    // Has to be lowered before the preselection, since KaTreeViewObjektyChange returns at once
    // while it is raised.
    FLoading = false;
    // The preselected record is chosen as a click on its node chooses it:
    // the fields show it and "Přidat" adds it.
    if (preselect >= 0) {
        if (TTreeNode* n = FindNodeWithData(KaTreeViewObjekty->Items(), static_cast<std::uint32_t>(preselect))) {
            // Its groups open, as choosing a node shows it.
            for (TTreeNode* p = n->Parent(); p; p = p->Parent())
                p->Expand(false);
            KaTreeViewObjekty->SetSelected(n);
            // Selecting may already have run the change handler, which sets FShownNode; the direct
            // call covers the case where it did not, so the record is not loaded twice.
            if (FShownNode != n)
                KaTreeViewObjektyChange(n);
        }
    }
}

void TFURS::KaTreeViewObjektyChange(TTreeNode* node)
{
    if (FLoading || !node || nodeData(node) == 0xFFFFFFFFu)
        return;
    TURS* urs = GetURSDatabase();
    TKaDataObject* d = DataObject();
    if (!urs || !d)
        return;
    // The item read is owned here and deleted on return; a null item leaves the shown record and
    // FShownNode as they were.
    std::unique_ptr<TKaDataClassObject> item(urs->ReadItem(d->GetByte("ROCNIK"), static_cast<int>(nodeData(node))));
    if (!item)
        return;
    d->Assign(item.get());
    FShownNode = node;
    // Rereads the controls bound by reference. The memo has no reference, so its text is set by
    // hand, and ShowQuantities comes afterwards because it recomputes the adjusted price.
    TKaForm::RefreshControls(this, this);
    KaMemo1->Lines()->SetText(d->GetString("POPIS").c_str());
    KaGrid1GetData();
    ShowQuantities();
    ShowStatus();
}

void TFURS::KaSelection1ChangeData()
{
    if (FLoading)
        return;
    RebuildTree();
    // Labels and unit texts are looked up by database number, so they have to follow the new
    // choice even before a node is chosen.
    ShowQuantities();
    ShowStatus();
}

void TFURS::ShowQuantities()
{
    TURS* urs = GetURSDatabase();
    TKaDataObject* d = DataObject();
    if (!urs || !d)
        return;
    const unsigned char db = d->GetByte("ROCNIK");
    for (unsigned short i = 0; i < 6; ++i) {
        // A quantity below 0.001 in absolute value counts as empty: 0.0005 hides the row, 0.001
        // shows it.
        const bool visible = std::fabs(d->GetDouble("MN.%", i)) >= 0.001;
        for (TControl* c : std::initializer_list<TControl*>{QuantityLabels[i], Quantities[i], Units[i], UnitPrices[i],
                                                            UnitPriceTexts[i]})
            c->SetVisible(visible);
        if (!visible)
            continue;
        const unsigned code = d->GetByte("MJ.%", i);
        QuantityLabels[i]->SetCaption(urs->GetQuantityLabel(db, code).c_str());
        Units[i]->SetCaption(urs->GetUnitText(db, code).c_str());
        UnitPriceTexts[i]->SetCaption(urs->GetUnitPriceText(db, code).c_str());
        Quantities[i]->GetData();
        UnitPrices[i]->GetData();
        // The adjusted price is built on the first unit price, so it shares its unit text. With
        // row 0 hidden, both stay as they were.
        if (i == 0) {
            UCenaText->SetCaption(urs->GetUnitPriceText(db, code).c_str());
            RecalcAdjustedPrice();
        }
    }
}

void TFURS::RecalcAdjustedPrice()
{
    TKaDataObject* d = DataObject();
    if (!d)
        return;
    // The overhead is in percent: 4000 * 1.1 * 1 * (5 + 100) * 0.01 = 4620 for a price of 4000,
    // indexes 1.1 and 1 and VRN 5.
    d->SetDouble("U CENA",
                 d->GetDouble("JC.#0") * d->GetDouble("C INDEX") * d->GetDouble("P INDEX") * (d->GetDouble("VRN") + 100) *
                     0.01);
    KaDoubleEditU_CENA->GetData();
}

// Sums the 59 shares and part prices of the record again at each call. Without a data object the
// last sums stay, at first 100 and 0 from the class.
void TFURS::ShowStatus()
{
    TKaDataObject* d = DataObject();
    // The panels follow the shown record.
    if (d) {
        FShareSum = 0;
        FTotal = 0;
        for (unsigned short i = 0; i < 59; ++i) {
            FShareSum += d->GetDouble("OP.%", i);
            FTotal += d->GetDword("PC.%", i);
        }
    }
    const TURS* urs = GetURSDatabase();
    const char* name = urs && d ? urs->GetCatalogueName(d->GetByte("ROCNIK")) : nullptr;
    StatusBar->Panels()->Items(0)->SetText(name ? name : "");
    char sum[64];
    // Five significant digits without trailing zeros: 99.96 stays "99.96", 100.004 becomes "100".
    // The loop below then puts in the decimal separator of the number settings.
    std::snprintf(sum, sizeof sum, "%.5G", FShareSum);
    std::string s = sum;
    for (char& c : s)
        if (c == '.')
            c = NumberFormatSettings().DecimalSeparator;
    StatusBar->Panels()->Items(1)->SetText((" Součet objemových podílů: " + s + " %").c_str());
    StatusBar->Panels()->Items(2)->SetText(" Celková cena: " + FormatNumber(FTotal, 0, 12, true) + " Kč");
}

// Panel 0 holds the catalogue name, 1 the share sum, 2 the total price.
AnsiString TFURS::StatusText(int panel) const { return StatusBar->Panels()->Items(panel)->Text(); }

void ShowUrsBrowser()
{
    TURS* urs = GetURSDatabase();
    if (!urs)
        return;
    if (WURS) {
        WURS->Show();
        WURS->BringToFront();
        return;
    }
    // Set before the form is created, as Open takes the database number and description from the
    // data object.
    SetPendingFormData(urs->ReadItem(255, -1), nullptr);
    auto* form = CreateComponent<TFURS>(Application);
    if (KalixBasedApplication)
        KalixBasedApplication->InsertPopupWnd(form);
    form->Open(0, nullptr, -1);
    form->Show();
}
