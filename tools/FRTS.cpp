/*
 * Drives a browser window over one catalogue record held in the form's data object. Choosing a
 * tree node reads a record into that object, choosing a characteristic recomputes the price and
 * the 59 shares in it, and the controls then reread it. FLoading is raised while code fills the
 * controls, so the tree and database handlers return at once instead of loading again. The
 * starting record is set as pending data before the form is made, and Open has to follow the
 * constructor to fill the tree.
 */
#include "tools/FRTS.h"

#include <cmath>
#include <cstdio>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaTreeView.h"
#include "methods/Rounding.h"
#include "platform/vcl/BarControls.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/TreeView.h"
#include "tools/RTS.h"
#include "tools/ThuTables.h"

// Set by the constructor and cleared by the destructor; ShowRtsBrowser uses it to bring an open
// window forward instead of making a second one.
TFRTS* WRTS = nullptr;


TFRTS::TFRTS(TComponent* AOwner) : TThuBrowser(AOwner)
{
    WRTS = this;
    SetCaption("Databáze dat THU - RTS Brno");
    Position = poMainFormCenter;
    // caFree deletes the form after closing, and its destructor then clears WRTS.
    OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    MakeCommon(900, 620, 250);

    KaTV = MakeTree(520, [this](TTreeNode* node) { KaTVChange(node); });
    KaSelection1 = MakeDatabaseChoice(490, [this]() { KaSelection1ChangeData(); });
    KaStringEdit1 = MakeTextField("Název:", "NAZEV", 36, 490);
    KaStringEdit2 = MakeTextField("JKSO:", "JKSO", 62, 200);

    KaGroupBox1 = new TKaGroupBox(this);
    KaGroupBox1->SetParent(this);
    KaGroupBox1->SetCaption("Konstrukční materiálová charakteristika");
    KaGroupBox1->SetReference("KMCH");
    KaGroupBox1->SetBounds(320, 90, 570, 150);
    // Changes that come from loading the data object are skipped; a choice by the user recomputes
    // the price and shares.
    KaGroupBox1->OnChangeData = [this](TObject*, std::int32_t, bool fromLoaded) {
        if (!fromLoaded)
            KaGroupBox1ChangeData();
    };
    // Two columns by five rows: button 7 stands at x = 10 + 1 * 280 = 290, y = 20 + 3 * 25 = 95.
    for (int i = 0; i < 10; ++i) {
        Radio[i] = new TKaRadioButton(this);
        Radio[i]->SetParent(KaGroupBox1);
        Radio[i]->Index = i;
        Radio[i]->SetCaption(i == 9 ? "Neuvedeno" : "Nepoužito");
        Radio[i]->SetBounds(10 + (i % 2) * 280, 20 + (i / 2) * 25, 270, 22);
    }

    Pages = new TKaPageControl(this);
    Pages->SetParent(this);
    Pages->SetBounds(320, 246, 570, 282);
    TTabSheet* price = MakePage(Pages, "Jednotková cena");
    TTabSheet* shares = MakePage(Pages, "Objemové podíly");
    Label(price, "Jednotková cena:", 8, 12, 220);
    KaDoubleEdit1 = Number(price, "JC.#0", 230, 10, 110, 2);
    // The unit price and the adjusted price are results, so both fields are shown but cannot be
    // typed into.
    KaDoubleEdit1->SetEnabled(false);
    PriceTexts[0] = Label(price, "", 344, 12, 80);
    Label(price, "Upravená jednotková cena:", 8, 40, 220);
    KaDoubleEdit3 = Number(price, "U CENA", 230, 38, 110, 2);
    KaDoubleEdit3->SetEnabled(false);
    PriceTexts[1] = Label(price, "", 344, 40, 80);
    Label(price, "Koeficient úpravy ceny:", 8, 68, 220);
    KaDoubleEdit4 = Number(price, "KOEFICIENT", 230, 66, 110, 4);
    Label(price, "Vedlejší rozpočtové náklady:", 8, 96, 220);
    KaDoubleEdit5 = Number(price, "VRN", 230, 94, 110, 2);
    Label(price, "%", 344, 96, 20);
    Label(price, "Váha:", 8, 124, 220);
    KaDoubleEdit6 = Number(price, "VAHA", 230, 122, 110, 2);
    KaGrid1 = MakeSharesGrid(shares);
    Pages->SetActivePageIndex(0);

    TRTS* rts = GetRTSDatabase();
    FinishCreation(KaSelection1, rts ? rts->GetCatalogueChoices() : std::vector<SelItem>());
}

TFRTS::~TFRTS()
{
    // The test keeps the pointer intact if it already belongs to another window.
    if (WRTS == this)
        WRTS = nullptr;
}

// The database number comes from ROCNIK in the data object; without a catalogue or data object the
// tree is filled with an empty list.
void TFRTS::RebuildTree()
{
    TRTS* rts = GetRTSDatabase();
    TKaDataObject* d = DataObject();
    FillTree(KaTV, rts && d ? rts->BuildChoiceTable(d->GetByte("ROCNIK")) : std::vector<SelItem>());
}

void TFRTS::Open(int mode, TKaList* target)
{
    FMode = mode;
    FTarget = target;
    KaButton1->SetVisible(mode == 1);
    // Raised before the tree is filled, so a selection event cannot replace the record handed
    // over.
    FLoading = true;
    RebuildTree();
    ShowRecord();
    if (mode == 2) {
        KaTV->SetEnabled(false);
        KaSelection1->SetEnabled(false);
    }
    FLoading = false;
}

void TFRTS::ShowRecord()
{
    TRTS* rts = GetRTSDatabase();
    TKaDataObject* d = DataObject();
    if (!rts || !d)
        return;
    const unsigned char db = d->GetByte("ROCNIK");
    const unsigned record = d->GetDword("INDEX");
    const std::array<std::string, 9> names = rts->GetKmchNames(db, record);
    for (unsigned j = 0; j < 9; ++j) {
        const bool available = rts->IsAvailable(db, record, j);
        Radio[j]->SetEnabled(available);
        Radio[j]->SetCaption(available ? names[j].c_str() : "Nepoužito");
    }
    // Button 9 has no name in the list; it is offered when value 9 of the record is not zero.
    Radio[9]->SetEnabled(rts->GetValue(db, record, 9) != 0);
    const TRTSRecord* r = rts->GetRecord(db, record);
    // The unit is looked up by the low byte of Unit alone; without a unit both price texts are
    // blank.
    const TRtsUnit* unit = r ? RtsUnit(r->Unit & 0xFF) : nullptr;
    for (TKaLabel* l : PriceTexts)
        l->SetCaption(unit ? unit->UnitPrice : "");
    TKaForm::RefreshControls(this, this);
    KaGrid1GetData();
}

void TFRTS::KaTVChange(TTreeNode* node)
{
    if (FLoading || !node)
        return;
    // The node carries the record number itself in its pointer-sized Data; 0xFFFFFFFF marks a node
    // without a record.
    const std::uint32_t record = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(node->Data));
    if (record == 0xFFFFFFFFu)
        return;
    TRTS* rts = GetRTSDatabase();
    TKaDataObject* d = DataObject();
    if (!rts || !d)
        return;
    std::unique_ptr<TKaDataClassObject> item(rts->ReadItem(d->GetByte("ROCNIK"), record));
    if (!item)
        return;
    d->Assign(item.get());
    FLoading = true;
    ShowRecord();
    FLoading = false;
}

void TFRTS::KaSelection1ChangeData()
{
    if (FLoading)
        return;
    // Here just the tree is rebuilt; the fields are refilled when a node is chosen.
    RebuildTree();
}

void TFRTS::KaGroupBox1ChangeData()
{
    TRTS* rts = GetRTSDatabase();
    TKaDataObject* d = DataObject();
    if (!rts || !d)
        return;
    const unsigned kmch = d->GetByte("KMCH");
    const unsigned record = d->GetDword("INDEX");
    const unsigned char db = d->GetByte("ROCNIK");
    const std::uint32_t price = rts->GetValue(db, record, kmch);
    d->SetDouble("JC.#0", price);
    const std::array<std::uint16_t, 59> shares = rts->GetShares(db, record, kmch);
    const double rounded = RoundHundredths(price);
    for (unsigned short i = 0; i < 59; ++i) {
        // Shares come in tenths of a percent. With a share of 125 and a rounded price of 4010, OP
        // is 12.5 and PC is 4010 * 12.5 * 0.01 = 501.25, stored as 501; because of the truncation
        // the parts may add up to less than the price.
        const double op = shares[i] * 0.1;
        d->SetDouble("OP.%", op, i);
        d->SetDword("PC.%", static_cast<std::uint32_t>(std::trunc(rounded * op * 0.01)), i);
    }
    d->SetDouble("U CENA", rounded);
    KaDoubleEdit1->GetData();
    KaDoubleEdit3->GetData();
    KaGrid1GetData();
}

void ShowRtsBrowser()
{
    TRTS* rts = GetRTSDatabase();
    if (!rts)
        return;
    if (WRTS) {
        WRTS->Show();
        WRTS->BringToFront();
        return;
    }
    // The record is handed over before the form is created, because Open already reads the data
    // object.
    SetPendingFormData(rts->ReadItem(255, 0xFFFF), nullptr);
    auto* form = CreateComponent<TFRTS>(Application);
    if (KalixBasedApplication)
        KalixBasedApplication->InsertPopupWnd(form);
    form->Open(0, nullptr);
    form->Show();
}
