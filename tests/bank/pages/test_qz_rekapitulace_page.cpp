// Page 9 "Rekapitulace, obvyklá cena" in the estimate's window: the purchase
// values sent from the acquisition documents, the manual box, the price
// indicators of a family house and of a flat, and the panels by property.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/CodeBooks.h"
#include "methods/BuildingElements.h"
#include "bank/pages/FCenoveUkazatele.h"
#include "bank/model/QZSentPurchase.h"
#include "bank/pages/FQZRekapitulace.h"
#include "QZPageWindow.h"

namespace {

using qzpages::EstimateWindow;
using qzpages::NoValue;
using vestora_test::Raw;

class RecapPage : public EstimateWindow {
protected:
    void SetUp() override
    {
        EstimateWindow::SetUp();
        // The object's cost method gives the garages and the counted area.
        ASSERT_FALSE(VecnaTHUDataClasses().empty());
        object = AddObject();
        ASSERT_GE(object->GetMethodCount(), 1);
        input = object->GetMethod(0)->GetInputData();
        recap = Estimate()->GetDataObject("Rekapitulace");
        LoadCodeBooksFrom(TKaString(VESTORA_PROGRAM_DIR "/"));
    }
    TFQZRekapitulace* Open(int propertyType, int state = 1)
    {
        Estimate()->SetWord("Typ nemovitosti", static_cast<unsigned short>(propertyType));
        Estimate()->SetDword("Typ stavby", static_cast<unsigned>(state));
        auto* page = dynamic_cast<TFQZRekapitulace*>(Show(QZ_PAGE_REKAPITULACE, propertyType, state));
        EXPECT_NE(page, nullptr);
        return page;
    }
    // A parcel of the land valuation entered by hand (no title deed names
    // it): its area and unit price.
    void AddParcel(double area, double unitPrice)
    {
        auto* parcel = new TKaDataClassObject(&DC_QZ_POZEMEK);
        parcel->SetDouble("Rozloha", area);
        parcel->SetDouble("Jednotková cena", unitPrice);
        Estimate()->GetList("Ocenění pozemku.Pozemky")->Insert(parcel);
    }
    // One above-ground floor of the house whose usable area is typed.
    TKaDataObject* AddFloor(double usable)
    {
        auto* floor = new TKaDataClassObject(&DC_PODLAZI_VECNA);
        floor->SetByte("Typ", 0);
        floor->SetDouble("UPlocha", usable);
        input->GetList("Podlazi")->Insert(floor);
        return floor;
    }
    TKaDataObject* AddDocument(const char* kind, const char* date, double price)
    {
        auto* doc = new TKaDataClassObject(&DC_QZ_NAKLAD_ITEM);
        recap->GetList("Nabývací doklady")->Insert(doc);
        doc->SetBookCode("Druh dokladu code", kind);
        doc->SetString("Datum", date);
        doc->SetDouble("Cena", price);
        return doc;
    }
    TKaObject* object = nullptr;
    TKaDataObject* input = nullptr;
    TKaDataObject* recap = nullptr;
};

TEST_F(RecapPage, TheBestRankedDocumentIsSent)
{
    struct Doc {
        const char* kind;
        const char* date;
        double price;
    };
    const struct {
        std::vector<Doc> docs;
        const char* kind;
        const char* date;
        double price;
    } cases[] = {
        // A purchase contract with the deposit outranks a contract for work.
        {{{"SDEL", "1.1.2020", 2000000}, {"KSKN", "1.1.2019", 1500000}}, "KSKN", "1.1.2019", 1500000},
        // Of two of one kind the later one with a lower price does not replace the first.
        {{{"KSKN", "1.1.2020", 1000000}, {"KSKN", "1.6.2020", 900000}}, "KSKN", "1.1.2020", 1000000},
        // A later one with a price not lower does.
        {{{"KSN", "1.1.2020", 1000000}, {"KSN", "1.6.2020", 1000000}}, "KSN", "1.6.2020", 1000000},
        // An earlier one does not, whatever its price; nor one without a price.
        {{{"KSP", "1.6.2020", 800000}, {"KSP", "1.1.2020", 900000}, {"KSP", "", NAN}}, "KSP", "1.6.2020", 800000},
        // A listed kind outranks an unlisted one; of unlisted kinds the last wins.
        {{{"ROZP", "1.1.2020", 5}, {"JINY", "", 7}}, "JINY", "", 7},
        {{{"JINY", "1.1.2020", 5}, {"BKSN", "", 3}, {"ROZP", "", 9}}, "BKSN", "", 3},
    };
    for (const auto& c : cases) {
        recap->GetList("Nabývací doklady")->Clear();
        for (const Doc& d : c.docs)
            AddDocument(d.kind, d.date, d.price);
        QZSentPurchase sent = ChooseSentPurchase(recap->GetList("Nabývací doklady"));
        EXPECT_EQ(Raw(sent.Kind), c.kind);
        EXPECT_EQ(Raw(sent.Date), c.date);
        EXPECT_DOUBLE_EQ(sent.Price, c.price);
    }
}

TEST_F(RecapPage, EditingADocumentSendsItsValues)
{
    recap->SetBool("Nabývací ceny", true);
    AddDocument("SDEL", "1.1.2020", 2000000);
    AddDocument("KSKN", "1.1.2019", 1400000);
    TFQZRekapitulace* page = Open(11);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->KaSheet1->Visible());
    EXPECT_FALSE(page->KaDoubleEditKCCena->Enabled()) << "sent values are derived";
    // The valuer corrects the purchase contract's price.
    TypeCell(page->KaSheet1, 3, 1, "1500000");
    EXPECT_DOUBLE_EQ(recap->GetDouble("KCCena"), 1500000.0);
    EXPECT_EQ(Raw(recap->GetBookCode("KCDruhDokladu")), "KSKN");
    EXPECT_EQ(Raw(recap->GetString("KCDatum")), "1.1.2019");
    EXPECT_EQ(Raw(page->KaStringEditKCDatum->Text()), "1.1.2019");
    ASSERT_NE(CodeBookTable(cbKupniCenaN), nullptr);
    EXPECT_NE(FindBookCodeByCodeText("KSKN", CodeBookTable(cbKupniCenaN)), nullptr);
    EXPECT_EQ(Raw(page->KaSelectionKC->Text()), "kupní smlouva s vkladem do katastru nemovitostí");
    Shot("qz_rekapitulace_documents");
}

// Unticked, the sent values are the estimate's again, by the one rule it
// applies after every edit: the document of the best rank (the purchase
// contract with the deposit), not the sum of the prices.
TEST_F(RecapPage, UntickingTheManualBoxSendsTheBestRankedDocument)
{
    recap->SetBool("Nabývací ceny", true);
    recap->SetBool("IsKupniCenaMan", true);
    recap->SetDouble("KCCena", 42);
    AddDocument("SDEL", "1.3.2021", 1000000);
    AddDocument("KSKN", "1.1.2019", 500000);
    TFQZRekapitulace* page = Open(11);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->KaDoubleEditKCCena->Enabled());
    EXPECT_DOUBLE_EQ(recap->GetDouble("KCCena"), 42.0) << "opening changes nothing";
    page->KaCheckBox8->SetFocus();
    VclTest::PressKey(VK_SPACE);
    VclTest::ProcessMessages();
    EXPECT_FALSE(recap->GetBool("IsKupniCenaMan"));
    EXPECT_DOUBLE_EQ(recap->GetDouble("KCCena"), 500000.0);
    EXPECT_EQ(Raw(recap->GetString("KCDatum")), "1.1.2019");
    EXPECT_EQ(Raw(recap->GetBookCode("KCDruhDokladu")), "KSKN");
    EXPECT_EQ(Raw(page->KaStringEditKCDatum->Text()), "1.1.2019");
    EXPECT_FALSE(page->KaDoubleEditKCCena->Enabled());
}

// The indicators are the estimate's, computed after each edit and shown by
// the page: the counted area is the house's floors', the land price its
// parcels'.
TEST_F(RecapPage, PriceIndicatorsOfAFamilyHouse)
{
    input->SetDouble("Cena garáže", 250000.0);
    TKaDataObject* floor = AddFloor(123.4);
    AddParcel(1000.0, 600.0);
    TFQZRekapitulace* page = Open(11);
    ASSERT_NE(page, nullptr);
    TFCenoveUkazatele* pi = page->FCenoveUkazatele1;
    ASSERT_TRUE(pi->Visible());
    EXPECT_EQ(pi->Mode(), 0);
    EXPECT_TRUE(pi->KaDoubleEdit2->Visible());
    EXPECT_EQ(Raw(pi->KaLabel6->Caption()), "Obvyklá cena pozemků:");

    Type(page->KaDoubleEdit5, "2400000");
    ASSERT_DOUBLE_EQ(recap->GetDouble("Obvyklá cena stávající"), 2400000.0) << Raw(page->KaDoubleEdit5->Text()) << " focus " << (VclTest::FocusedControl() ? Raw(VclTest::FocusedControl()->Name()) : "none");
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Obvykla cena"), 2400000.0);
    Type(pi->KaDoubleEdit2, "4");
    // 4 % of 2 400 000 = 96 000 outdoor works; 2 400 000 - 250 000 garages
    // - 96 000 - 600 000 land = 1 454 000; / 123.4 m2 = 11 782.820 -> 11 782.82.
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Venkovni upravy"), 96000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Garaze"), 250000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Pozemky"), 600000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Cena"), 1454000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Plocha"), 123.4);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Jednotkova cena"), 11782.82);
    EXPECT_NE(Shown(pi->KaDoubleEdit7).find("11"), std::string::npos) << Shown(pi->KaDoubleEdit7);
    EXPECT_NE(Shown(pi->KaDoubleEdit7).find(",82"), std::string::npos) << Shown(pi->KaDoubleEdit7);
    Shot("qz_rekapitulace_house");

    // Without a counted area the unit price stays empty.
    floor->SetDouble("UPlocha", 0.0);
    Type(pi->KaDoubleEdit2, "5");
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Venkovni upravy"), 120000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Cena"), 1430000.0);
    EXPECT_TRUE(NoValue(recap->GetDouble("JCZP Jednotkova cena")));
    EXPECT_EQ(Shown(pi->KaDoubleEdit7), "");
}

TEST_F(RecapPage, AFlatHidesTheOutdoorWorks)
{
    input->SetDouble("Predzahradka cena", 60000.0);
    // The flat's one room of 64 m2, counted in full.
    auto* room = new TKaDataClassObject(&DC_JEDNOTKA);
    room->SetByte("Typ_vymery", 4);
    room->SetExpression("Plocha", TKaExpression("64"));
    room->SetDouble("Koeficient", 1.0);
    room->SetDouble("Prepoctena_plocha", 64.0);
    input->GetList("Jednotky")->Insert(room);
    input->SetDouble("Cena garáže", 200000.0);
    recap->SetDouble("Obvyklá cena stávající", 3500000.0);
    TFQZRekapitulace* page = Open(101);
    ASSERT_NE(page, nullptr);
    TFCenoveUkazatele* pi = page->FCenoveUkazatele1;
    ASSERT_TRUE(pi->Visible());
    EXPECT_EQ(pi->Mode(), 1);
    for (TControl* c : std::initializer_list<TControl*>{pi->KaLabel3, pi->KaDoubleEdit2, pi->KaLabel4, pi->KaDoubleEdit3,
                                                          pi->KaLabel5})
        EXPECT_FALSE(c->Visible()) << Raw(c->Name());
    EXPECT_EQ(Raw(pi->KaLabel6->Caption()), "Obvyklá cena předzahrádek:");
    // 3 500 000 - 200 000 - 60 000 = 3 240 000; / 64 = 50 625.
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Cena"), 3240000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Jednotkova cena"), 50625.0);
    // Units show no cost, land or other-structures panel.
    for (TKaPanel* p : page->ShownPanels())
        EXPECT_TRUE(p != page->KaPanel1 && p != page->KaPanel17 && p != page->KaPanel19) << Raw(p->Name());
    Shot("qz_rekapitulace_flat");

    // Other properties show no price indicators.
    page = Open(61);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->FCenoveUkazatele1->Visible());
}

// The yield value is shown where the estimate has a yield page: a flat not
// valued by its yield shows no "Výnosová hodnota" line (it would read 0 / 0),
// the same flat valued by its yield shows it.
TEST_F(RecapPage, TheYieldValueShowsOnlyWithTheYieldPage)
{
    Estimate()->SetBool("Is Výnosová metoda", false);
    TFQZRekapitulace* page = Open(101, 4);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->KaPanel2->Visible());
    for (TKaPanel* p : page->ShownPanels())
        EXPECT_NE(p, page->KaPanel2);
    // The comparison's panel closes up under the usual price's place.
    EXPECT_TRUE(page->KaPanel21->Visible());
    EXPECT_EQ(page->KaPanel21->Top(), 0);
    Shot("qz_rekapitulace_flat_without_yield");

    Estimate()->SetBool("Is Výnosová metoda", true);
    page = Open(101, 4);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->KaPanel2->Visible());
    EXPECT_EQ(page->KaPanel2->Top(), 0);
    EXPECT_EQ(page->KaPanel21->Top(), page->KaPanel2->Height());
}

TEST_F(RecapPage, PanelsAndFutureStateByProperty)
{
    // Land: the land and the other-structures panels first, no cost panel.
    TFQZRekapitulace* page = Open(131);
    ASSERT_NE(page, nullptr);
    std::vector<TKaPanel*> shown = page->ShownPanels();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], page->KaPanel17);
    EXPECT_EQ(shown[1], page->KaPanel19);
    EXPECT_FALSE(page->KaPanel1->Visible());
    EXPECT_FALSE(page->KaPanel12->Visible()) << "current state only";

    // A house with a future state: cost panel first, the future blocks shown
    // and the other structures editable; the future usual price drives the
    // indicators.
    recap->SetDouble("Obvyklá cena stávající", 1000000.0);
    recap->SetDouble("Obvyklá cena budoucí", 2000000.0);
    page = Open(11, 4);
    ASSERT_NE(page, nullptr);
    shown = page->ShownPanels();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], page->KaPanel1);
    EXPECT_TRUE(page->KaPanel12->Visible());
    EXPECT_TRUE(page->KaDoubleEdit17->Visible());
    EXPECT_TRUE(page->KaDoubleEdit8->Enabled());
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Obvykla cena"), 2000000.0);
    // The house's 500 m3 at 2 400 Kč/m3, finished and without wear, and a
    // parcel of 1 000 m2 at 300 Kč/m2; the other structures' value typed:
    // 1 200 000 + 300 000 + 55 000.
    input->SetDouble("Jedn_cena", 2400.0);
    input->SetBool("IsRozestManualne", true);
    input->SetDouble("Rozestavenost", 100.0);
    auto* volume = new TKaDataClassObject(&DC_OP);
    volume->SetExpression("OP", TKaExpression("500"));
    input->GetList("OP")->Insert(volume);
    AddParcel(1000.0, 300.0);
    Type(page->KaDoubleEdit8, "55000");
    EXPECT_DOUBLE_EQ(recap->GetDouble("VH ostatní"), 55000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("VH stavby"), 1200000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("VH pozemku"), 300000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("Věcná hodnota"), 1555000.0);
    EXPECT_EQ(Shown(page->KaDoubleEditVH), "1\xA0" "555\xA0" "000");
    Shot("qz_rekapitulace_future");
}

// The comparison value comes to this page rounded to whole thousands (its
// own page shows it in crowns): the page says so under it, inside its panel.
TEST_F(RecapPage, TheComparisonValueSaysItIsRoundedToThousands)
{
    TFQZRekapitulace* page = Open(11, 4);
    ASSERT_NE(page, nullptr);
    auto* note = dynamic_cast<TKaLabel*>(page->FindComponent("KaDoubleEdit13R"));
    auto* amount = dynamic_cast<TControl*>(page->FindComponent("KaDoubleEdit13"));
    ASSERT_NE(note, nullptr);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(note->Parent(), page->KaPanel21);
    EXPECT_EQ(std::string(note->Caption().c_str()), "Porovnávací hodnota je zaokrouhlena na celé tisíce Kč.");
    EXPECT_GE(note->Top(), amount->Top() + amount->Height());
    EXPECT_LE(note->Top() + note->Height(), page->KaPanel21->Height());
}

TEST_F(RecapPage, ABadDocumentDateIsRefused)
{
    recap->SetBool("Posouzení nákladů", true);
    TFQZRekapitulace* page = Open(11);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->KaStringEdit9->Visible());
    Type(page->KaStringEdit9, "32.13.2020");
    ASSERT_FALSE(refusals.Boxes.empty());
    EXPECT_EQ(Raw(refusals.Boxes.back().Text), "Chybně zadané datum!");
    EXPECT_EQ(Raw(recap->GetString("Doklad ze dne")), "");
}

}  // namespace
