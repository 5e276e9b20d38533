// Page 12 "Supervize" (coefficient, pledge values, client number) and page 3
// "Místopis a rizika" (risks, the lease, a land estimate) of a bank estimate,
// chosen in the side bar of its review window.
#include <cmath>

#include "QZPagesFixture.h"

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/VecnaTHU.h"
#include "bank/model/QZSupervision.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZNalez.h"
#include "bank/pages/QZLVPlace.h"
#include "bank/pages/FQZSupervize.h"
#include "platform/lexicon/LexikonDate.h"
#include "platform/lexicon/LexikonFixture.h"
#include "support/ScopedHook.h"
#include "bank/model/QZReviewType.h"

using qzpagestest::CurrentLexikon;
using qzpagestest::PlacesLexikon;
using qzpagestest::QZPages;
using vestora_test::Raw;

namespace {

// The estimate's place chosen on its title deed (as the deed page chooses
// it): the estimate keeps its municipality's population and class.
void PlaceChosen(TKaReview* review, std::uint32_t area = 738557)
{
    TKaDataObject* deed = (review->GetPartCount() ? review->GetPart(0) : review->AddPart())->GetData();
    deed->SetDword("Kód KU", area);
    QZKeepMunicipality(review);
}

}  // namespace

TEST(QZSupervisionTable, CoefficientsByTypeClassAndWear)
{
    const double none = std::nan("");
    struct Case {
        unsigned type;
        int cls;
        double wear;
        bool found;
        double coefficient;
    } cases[] = {
        {101, 2, 70.0, true, 0.95}, {101, 2, 65.0, true, 1.00}, {101, 2, none, true, 1.00},
        {83, 1, none, true, 0.0},   {83, 1, 80.0, true, 0.0},   {83, 2, 66.0, true, 0.80},
        {54, 3, none, true, 0.60},  {142, 2, 90.0, true, 0.45}, {167, 3, none, true, 0.75},
        {103, 1, none, false, 0.0}, {0xFFFF, 2, none, false, 0.0},
    };
    for (const Case& c : cases) {
        double k = -1.0;
        EXPECT_EQ(QZSupervisionCoefficient(c.type, c.cls, c.wear, k), c.found) << c.type;
        if (c.found)
            EXPECT_NEAR(k, c.coefficient, 1e-9) << c.type << " class " << c.cls << " wear " << c.wear;
    }
    // Classes: the listed cities whatever their population, then towns over
    // 1 000 inhabitants and the listed districts.
    EXPECT_EQ(QZMunicipalityClass(554782, 300, 19, 1), 1);
    EXPECT_EQ(QZMunicipalityClass(500001, 1001, 32, 2), 2);
    EXPECT_EQ(QZMunicipalityClass(500001, 1000, 32, 2), 3);
    EXPECT_EQ(QZMunicipalityClass(500001, 200, 21, 9), 2);
    EXPECT_EQ(QZMunicipalityClass(500001, 200, 21, 10), 2);
    EXPECT_EQ(QZMunicipalityClass(500001, 200, 21, 11), 3);
    EXPECT_EQ(QZMunicipalityClass(500001, 200, 62, 3), 2);
    EXPECT_EQ(QZMunicipalityClass(500001, 200, 62, 4), 3);
    // Pledge values: thousands rounded half up.
    EXPECT_EQ(QZPledgeValue(2345678, 0.85), 1994000);
    EXPECT_EQ(QZPledgeValue(1000, 0.5), 1000);  // 500 rounds up
    EXPECT_EQ(QZPledgeValue(998, 0.5), 0);
    EXPECT_EQ(QZPledgeValue(none, 0.9), 0);
}

// The class of a municipality from the shipped lexicon at the valuation
// date: Bouzov (Olomouc district) had 1,522 inhabitants on 1 January 2021,
// Služovice (Opava district) 818.
TEST(QZSupervisionTable, ClassFromTheShippedLexiconsPopulation)
{
    vestora_test::ScopedHook database(LexikonDatabasePath, SetLexikonDatabasePath, std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    TCOMILexikonT lex = TCOMILexikonT::Create();
    lex.put_Datum(lexikon::SerialFromDate(2021, 6, 1));
    const struct {
        std::uint32_t code;
        std::uint32_t population;
        int cls;
    } towns[] = {{500861, 1522, 2}, {510297, 818, 3}, {554782, 1335084, 1}};
    for (const auto& t : towns) {
        lex.SelectCode(t.code);
        ASSERT_EQ(lex.get_ValidData(), 1) << t.code;
        EXPECT_EQ(lex.get_PocetObyvatel(), t.population) << t.code;
        EXPECT_EQ(lex.get_MaPocetObyvatel(), 1) << t.code;
        EXPECT_EQ(QZMunicipalityClass(lex.get_KodObce(), lex.get_PocetObyvatel(), lex.get_KodKraje(),
                                      lex.get_KodOkresu()),
                  t.cls)
            << t.code;
    }
}

// A municipality without a population in the lexicon: where the population
// decides the class the valuer is warned; a listed city or district needs
// none.
TEST_F(QZPages, SupervisionWarnsOfAMunicipalityWithoutPopulation)
{
    TKaReview* review = NewEstimate(101);
    PlacesLexikon& lex = *CurrentLexikon();
    lex.KodObce = 500001, lex.KodKraje = 32, lex.KodOkresu = 2, lex.PocetObyvatel = 0;
    lex.NazevObce = "Lhota";
    lex.MaPocetObyvatel = 0;
    PlaceChosen(review);
    TFPosudekBar* w = Show(review);
    ASSERT_TRUE(ClickPage(w, "Supervize"));
    auto* page = dynamic_cast<TFQZSupervize*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    boxes.texts.clear();
    boxes.captions.clear();
    VclTest::Click(page->KaCheckBox7, 4, 8);
    VclTest::ProcessMessages();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.captions[0], "Upozornění");
    EXPECT_EQ(boxes.texts[0], "Lexikon obcí neuvádí počet obyvatel obce Lhota. Obec je zařazena do kategorie 3 "
                              "(nejvýše 1 000 obyvatel); koeficient nemovitosti ověřte.");

    // In a listed district the population decides nothing.
    VclTest::Click(page->KaCheckBox7, 4, 8);
    lex.KodKraje = 21, lex.KodOkresu = 9;
    PlaceChosen(review);
    boxes.texts.clear();
    VclTest::Click(page->KaCheckBox7, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(QZPages, SupervisionShowsPledgeValuesAndDeterminesTheCoefficient)
{
    TKaReview* review = NewEstimate(101);
    TKaDataObject* e = review->GetReviewData();
    e->SetDouble("Rekapitulace.Obvyklá cena stávající", 2345678);
    e->SetDouble("Supervize.Koeficient nemovitosti", 0.85);
    // The wear of the valued building, typed by hand on its page.
    review->ComputeDerived();
    TKaDataObject* cost = review->FindObjectMethodData("SG_OBJEKTY", false);
    ASSERT_NE(cost, nullptr);
    cost->SetByte("Opotrebeni.Opotrebeni typ", 1);
    cost->SetDouble("Opotrebeni.Opotrebeni", 70);
    PlacesLexikon& lex = *CurrentLexikon();
    lex.KodObce = 500001, lex.PocetObyvatel = 5000, lex.KodKraje = 32, lex.KodOkresu = 2;
    PlaceChosen(review);
    TFPosudekBar* w = Show(review);
    ASSERT_TRUE(ClickPage(w, "Supervize"));
    auto* page = dynamic_cast<TFQZSupervize*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Raw(page->PledgeValue[0][0]->Caption()), "1 994 000 Kč");
    EXPECT_EQ(Raw(page->UsualPrice[0][0]->Caption()), "2 345 678 Kč");
    EXPECT_FALSE(page->PledgeValue[1][0]->Visible()) << "no future state";
    EXPECT_FALSE(page->RowLabels[0][2]->Visible()) << "no minimal price";
    EXPECT_FALSE(page->VariantHeads[0]->Visible());
    Screenshot(page, "qz_supervision_page");

    // Class 2, wear 70 %: 1.00 less 0.05.
    EXPECT_TRUE(page->KaDoubleEdit2->Enabled());
    VclTest::Click(page->KaCheckBox7, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_TRUE(e->GetBool("Supervize.Koeficient automaticky"));
    EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), 0.95, 1e-9);
    EXPECT_FALSE(page->KaDoubleEdit2->Enabled());
    // The pledge value follows at once: 2 345 678 × 0,95 = 2 228 394,1.
    EXPECT_EQ(Raw(page->PledgeValue[0][0]->Caption()), "2 228 000 Kč");
    EXPECT_EQ(Raw(page->UsualPrice[0][0]->Caption()), "2 345 678 Kč");
    // Wear of exactly 65 %: no reduction.
    cost->SetDouble("Opotrebeni.Opotrebeni", 65);
    VclTest::Click(page->KaCheckBox7, 4, 8);
    VclTest::Click(page->KaCheckBox7, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), 1.0, 1e-9);
    EXPECT_EQ(Raw(page->PledgeValue[0][0]->Caption()), "2 346 000 Kč");

    // The client number.
    const struct {
        const char* text;
        const char* message;
    } numbers[] = {
        {"123456/12", ""},
        {"123456", "Klientské číslo je ve špatném tvaru. Klientské číslo neobsahuje povinný znak lomítko."},
        {"0/5", "Klientské číslo je ve špatném tvaru. Část před lomítkem musí být v intervalu 1 až 999999."},
        {"1000000/5", "Klientské číslo je ve špatném tvaru. Část před lomítkem musí být v intervalu 1 až 999999."},
        {"12/1000", "Klientské číslo je ve špatném tvaru. Část za lomítkem musí být v intervalu 1 až 999."},
        {"12a/5", "Klientské číslo je ve špatném tvaru. Část před lomítkem musí obsahovat pouze číslice."},
        {"12/", "Klientské číslo je ve špatném tvaru. Část za lomítkem musí obsahovat pouze číslice."},
    };
    for (const auto& n : numbers) {
        boxes.texts.clear();
        const bool stored = Commit(page->KaStringEdit1, n.text);
        if (!*n.message) {
            EXPECT_TRUE(stored) << n.text;
            EXPECT_EQ(Raw(e->GetString("Supervize.Klientské číslo")), n.text);
        } else {
            EXPECT_FALSE(stored) << n.text;
            ASSERT_EQ(boxes.texts.size(), 1u) << n.text;
            EXPECT_EQ(boxes.texts[0], n.message) << n.text;
        }
    }
}

TEST_F(QZPages, SupervisionOfTypeWithoutCoefficientInAListedCity)
{
    TKaReview* review = NewEstimate(83);
    TKaDataObject* e = review->GetReviewData();
    e->SetDouble("Supervize.Koeficient nemovitosti", 0.5);
    CurrentLexikon()->KodObce = 554782;
    CurrentLexikon()->PocetObyvatel = 1200000;
    PlaceChosen(review);
    TFPosudekBar* w = Show(review);
    ASSERT_TRUE(ClickPage(w, "Supervize"));
    auto* page = dynamic_cast<TFQZSupervize*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    VclTest::Click(page->KaCheckBox7, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_EQ(e->GetDouble("Supervize.Koeficient nemovitosti"), 0.0);

    // A type the table does not list keeps what was there.
    e->SetWord("Typ nemovitosti", 103);
    e->SetDouble("Supervize.Koeficient nemovitosti", 0.7);
    VclTest::Click(page->KaCheckBox7, 4, 8);
    VclTest::Click(page->KaCheckBox7, 4, 8);
    EXPECT_EQ(e->GetDouble("Supervize.Koeficient nemovitosti"), 0.7);

    // "Klient je objednatel" hides the client's address.
    EXPECT_TRUE(page->KaPanel8->Visible());
    VclTest::Click(page->KaCheckBox1, 4, 8);
    EXPECT_FALSE(page->KaPanel8->Visible());
}

// "Klient stejný objednatele" ticked: the client is the orderer, so the
// client's address panel is hidden and the panels below close up under the
// client panel (the box itself stays where it was clicked); unticked, the
// address comes back right below the client panel, read afresh. An estimate
// stored with the box ticked opens without the panel.
TEST_F(QZPages, TheClientsAddressIsHiddenWhenTheClientIsTheOrderer)
{
    TKaReview* review = NewEstimate(101);
    TKaDataObject* e = review->GetReviewData();
    e->SetString("Objednatel.Prijmeni", "Malý");
    e->SetString("Supervize.Klient.Prijmeni", "Dvořák");
    TFPosudekBar* w = Show(review);
    ASSERT_TRUE(ClickPage(w, "Supervize"));
    auto* page = dynamic_cast<TFQZSupervize*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->KaPanel8->Visible());
    // The panels' tops with the address (84 pixels high) and without it.
    const int withAddress[] = {34, 118, 358, 548, 744};
    const int withoutAddress[] = {-1, 34, 274, 464, 660};
    auto expectTops = [&](const int* tops) {
        TKaPanel* panels[] = {page->KaPanel8, page->KaPanel2, page->KaPanel3, page->KaPanel5, page->KaPanel4};
        for (int i = 0; i < 5; ++i)
            if (tops[i] >= 0)
                EXPECT_EQ(panels[i]->Top(), tops[i]) << i;
    };
    expectTops(withAddress);
    const int boxTop = page->KaCheckBox1->Top();
    VclTest::Click(page->KaCheckBox1, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_TRUE(e->GetBool("Supervize.Klient je objednatel"));
    EXPECT_FALSE(page->KaPanel8->Visible());
    expectTops(withoutAddress);
    EXPECT_EQ(page->KaCheckBox1->Top(), boxTop);
    EXPECT_GE(page->Height(), page->KaPanel4->Top() + page->KaPanel4->Height());
    Screenshot(page, "qz_supervision_without_client");
    // The client's own data stay as they were; the outputs take the
    // orderer's in their place.
    EXPECT_EQ(Raw(e->GetString("Supervize.Klient.Prijmeni")), "Dvořák");
    VclTest::Click(page->KaCheckBox1, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_TRUE(page->KaPanel8->Visible());
    expectTops(withAddress);
    EXPECT_GE(page->Height(), page->KaPanel4->Top() + page->KaPanel4->Height());
    Screenshot(page, "qz_supervision_with_client");

    // Stored with the box ticked: the page opens without the address.
    e->SetBool("Supervize.Klient je objednatel", true);
    ASSERT_TRUE(ClickPage(w, "Titulní strana"));
    ASSERT_TRUE(ClickPage(w, "Supervize"));
    page = dynamic_cast<TFQZSupervize*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->KaCheckBox1->GetChecked());
    EXPECT_FALSE(page->KaPanel8->Visible());
    expectTops(withoutAddress);
    Screenshot(page, "qz_supervision_opened_without_client");
}

TEST_F(QZPages, LocationRisksShowTheirDescriptionsAndLandHasNoFloodInsurance)
{
    TKaReview* review = NewEstimate(101);
    TKaDataObject* e = review->GetReviewData();
    e->SetString("Místopis a rizika.RPZ txt", "zóna 2");
    e->SetDword("Místopis a rizika.Počet obyvatel", 31000);
    TFPosudekBar* w = Show(review);
    ASSERT_TRUE(ClickPage(w, "Místopis a rizika"));
    auto* page = dynamic_cast<TFQZNalez*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Raw(page->KaLabelObyvatel->Caption()), "31000");
    TFQZNalez::Risk& flood = page->Risks[0];
    EXPECT_FALSE(flood.Description->Visible());
    EXPECT_FALSE(flood.Included->Visible());
    for (TControl* c : page->FloodExtras)
        EXPECT_FALSE(c->Visible());
    EXPECT_FALSE(page->Risks[4].Panel->Visible()) << "\"Evidence v KN\" is not asked";
    const int below = page->Risks[1].Panel->Top();
    VclTest::Click(flood.Check, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_EQ(e->GetDword("Místopis a rizika.Druhy rizik") & 1u, 1u);
    EXPECT_TRUE(flood.Description->Visible());
    EXPECT_TRUE(flood.Included->Visible());
    for (TControl* c : page->FloodExtras)
        EXPECT_TRUE(c->Visible());
    EXPECT_GT(page->Risks[1].Panel->Top(), below) << "the panels below make room";
    Screenshot(page, "qz_location_page");
    // The year of damage is a whole number.
    boxes.texts.clear();
    EXPECT_FALSE(Commit(page->KaStringEdit4, "20x5"));
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(Commit(page->KaStringEdit4, "2013"));
    VclTest::Click(flood.Check, 4, 8);
    VclTest::ProcessMessages();
    for (TControl* c : page->FloodExtras)
        EXPECT_FALSE(c->Visible());
    EXPECT_EQ(Raw(e->GetString("Místopis a rizika.RPZ txt")), "zóna 2") << "hiding keeps the values";
    // The lease's details show for a leased property only.
    EXPECT_FALSE(page->LeaseControls[0]->Visible());
    std::int32_t leased = 1;
    page->KaGroupBox4->SetData(&leased, sopWrite);
    EXPECT_TRUE(page->LeaseControls[0]->Visible());
    EXPECT_TRUE(page->KaGroupBox3->Enabled());
    review->Saved = true;
    VclTest::CloseWindow(review->Window);
    VclTest::ProcessMessages();

    // A land estimate holding a flood insurance (as an older file may): the
    // estimate, computed as reading computes it, has none; the page shows
    // it so, disabled, and writes nothing.
    TKaReview* land = NewEstimate(131);
    land->GetReviewData()->SetByte("Místopis a rizika.Pojištění proti povodni", 1);
    land->ComputeDerived();
    EXPECT_EQ(land->GetReviewData()->GetByte("Místopis a rizika.Pojištění proti povodni"), 0);
    land->Saved = true;
    w = Show(land);
    ASSERT_TRUE(ClickPage(w, "Místopis a rizika"));
    page = dynamic_cast<TFQZNalez*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->KaGroupBox3->Enabled());
    EXPECT_EQ(page->KaGroupBox3->GetCurSel(), 0);
    EXPECT_TRUE(land->Saved);
}

TEST_F(QZPages, TheCoefficientTakesTheWearOfTheCostValue)
{
    RegisterQuorviaReviewType();
    TKaReview* review = NewEstimate(101);
    TKaDataObject* e = review->GetReviewData();
    e->SetDouble("Ocenění.Opotrebeni.Opotrebeni", 10);  // the item of older estimates
    auto* object = new TKaObject();
    object->GetData()->SetString("Section id", "ObjektyQZ");
    object->GetData()->SetBool("Is used", true);
    e->GetBundle("Objects")->Insert(object);
    object->AttachToReview(review);
    TKaDataObject* cost = review->FindObjectMethodData("SG_OBJEKTY", false);
    ASSERT_NE(cost, nullptr);
    ASSERT_EQ(cost->TestData("Opotrebeni.Opotrebeni"), DT_DOUBLE);
    cost->SetDouble("Opotrebeni.Opotrebeni", 70);
    CurrentLexikon()->PocetObyvatel = 5000;
    PlaceChosen(review);
    TFPosudekBar* w = Show(review);
    ASSERT_TRUE(ClickPage(w, "Supervize"));
    auto* page = dynamic_cast<TFQZSupervize*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    VclTest::Click(page->KaCheckBox7, 4, 8);
    EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), 0.95, 1e-9);
    // Without the cost value's wear the older item counts.
    cost->SetDouble("Opotrebeni.Opotrebeni", std::nan(""));
    VclTest::Click(page->KaCheckBox7, 4, 8);
    VclTest::Click(page->KaCheckBox7, 4, 8);
    EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), 1.0, 1e-9);
}

// The customer's town on the title page gives the estimate the population
// of its municipality; where the lexicon has none it is not stated (shown
// empty on the location page), never 0 inhabitants.
TEST_F(QZPages, APopulationTheLexiconDoesNotGiveIsNotStated)
{
    TKaReview* review = NewEstimate(101);
    review->AddPart();
    TKaDataObject* e = review->GetReviewData();
    PlacesLexikon& lex = *CurrentLexikon();
    lex.KodKU = 666, lex.KodObce = 533165, lex.KodKraje = 21, lex.KodOkresu = 4;
    lex.places = {{"Kolín", 7, 28002}};
    TFPosudekBar* w = Show(review);
    TFQZTitulniStrana* title = Title(w);
    ASSERT_NE(title, nullptr);
    const struct {
        std::uint32_t population;
        std::uint8_t known;
        std::uint32_t stored;
        const char* shown;
    } cases[] = {
        {31000, 1, 31000u, "31000"},
        {0, 0, 0xFFFFFFFFu, ""},
        {0, 1, 0u, "0"},  // a figure of 0 the lexicon does give
        {818, 1, 818u, "818"},
        {0, 0, 0xFFFFFFFFu, ""},
    };
    for (const auto& c : cases) {
        lex.PocetObyvatel = c.population;
        lex.MaPocetObyvatel = c.known;
        ASSERT_TRUE(ClickPage(w, "Titulní strana"));
        title = Title(w);
        ASSERT_NE(title, nullptr);
        // Typed again as a new entry.
        ASSERT_TRUE(Commit(title->KaStringEdit19, ""));
        ASSERT_TRUE(Commit(title->KaStringEdit19, "Kolín"));
        EXPECT_EQ(e->GetDword("Místopis a rizika.Počet obyvatel"), c.stored) << c.population << "/" << int(c.known);
        ASSERT_TRUE(ClickPage(w, "Místopis a rizika"));
        auto* page = dynamic_cast<TFQZNalez*>(w->CurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Raw(page->KaLabelObyvatel->Caption()), c.shown) << c.population << "/" << int(c.known);
    }
}

// The class of the municipality is taken from the population valid at the
// estimate's valuation date ("Podle stavu ke dni"), not today's: Lhota (in
// Brno-město, a district the population decides in) counted 800
// inhabitants from 2001 and 1,500 from 2004.
TEST_F(QZPages, SupervisionClassFollowsThePopulationAtTheValuationDate)
{
    lexikon_test::TempFolder folder;
    auto files = lexikon_test::FixtureFiles();
    files["municipalities.csv"] += "500070,Lhota,3702\n";
    files["cadastral_areas.csv"] += "620070,Lhota,500070,702\n";
    files["populations.csv"] =
        "municipality_code,population,working_age,valid_from,valid_to\n"
        "500070,800,500,2001-01-01,2003-12-31\n"
        "500070,1500,900,2004-01-01,\n";
    lexikon_test::WriteSources(folder.Path(), files);
    const std::string db = folder.Path() + "/Lexikon.db";
    std::string error;
    ASSERT_TRUE(lexikon::BuildLexikonDatabase(folder.Path(), db, error)) << error;
    const std::string previousDatabase = LexikonDatabasePath();
    SetLexikonDatabasePath(db);
    SetReviewLexikonFactory(&CreateLexikon);

    // Type 54: 0.75 in class 2, 0.60 in class 3.
    TKaReview* review = NewEstimate(54);
    TKaDataObject* e = review->GetReviewData();
    // Lhota's cadastral area is the place of the estimate's title deed.
    review->AddPart()->GetData()->SetDword("Kód KU", 620070);
    TFPosudekBar* w = Show(review);
    const struct {
        const char* date;
        double coefficient;
    } cases[] = {
        {"30.6.2003", 0.60},  // between the figures: 800, class 3
        {"1.6.2010", 0.75},   // after both: 1,500, class 2
        {"1.1.2002", 0.60},
        {"1.1.2004", 0.75},
    };
    for (const auto& c : cases) {
        // The valuation date typed on the title page.
        ASSERT_TRUE(ClickPage(w, "Titulní strana"));
        TFQZTitulniStrana* title = Title(w);
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(Commit(title->KaStringEdit13, c.date)) << c.date;
        e->SetDouble("Supervize.Koeficient nemovitosti", 0.1);
        ASSERT_TRUE(ClickPage(w, "Supervize"));
        auto* page = dynamic_cast<TFQZSupervize*>(w->CurrentPage());
        ASSERT_NE(page, nullptr);
        if (page->KaCheckBox7->GetChecked())
            VclTest::Click(page->KaCheckBox7, 4, 8);
        boxes.texts.clear();
        VclTest::Click(page->KaCheckBox7, 4, 8);
        VclTest::ProcessMessages();
        EXPECT_TRUE(boxes.texts.empty()) << c.date << (boxes.texts.empty() ? "" : boxes.texts[0]);
        EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), c.coefficient, 1e-9) << c.date;
    }
    review->Saved = true;
    VclTest::CloseWindow(review->Window);
    VclTest::ProcessMessages();
    SetLexikonDatabasePath(previousDatabase);
}

// The coefficient reads the municipality the estimate keeps of its place,
// chosen on the title deed: where the lexicon was left afterwards (another
// window, the title page's town) changes nothing, and an edit computes the
// coefficient without asking the lexicon.
TEST_F(QZPages, TheSupervisionCoefficientFollowsThePlaceChosenNotWhereTheLexiconWasLeft)
{
    InstallQZLVPage();
    // Type 54: 0.75 in class 2, 0.60 in class 3.
    TKaReview* review = NewEstimate(54);
    review->AddPart();
    TKaDataObject* e = review->GetReviewData();
    PlacesLexikon& lex = *CurrentLexikon();
    lex.KodKU = 738557, lex.KodObce = 500001, lex.KodKraje = 31, lex.KodOkresu = 1;
    lex.PocetObyvatel = 5000;
    TFPosudekBar* w = Show(review);
    ASSERT_TRUE(ClickPage(w, "Identifikace nemovitosti"));
    auto* deedPage = dynamic_cast<TFQZLVFrame*>(w->CurrentPage());
    ASSERT_NE(deedPage, nullptr);
    // The place by its code, as a new user types it.
    deedPage->Place->KaIntEdit3->SetFocus();
    VclTest::ProcessMessages();
    deedPage->Place->KaIntEdit3->SelectAll();
    VclTest::TypeText("738557");
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_EQ(e->GetByte("Místopis a rizika.Kategorie obce"), 2);
    EXPECT_EQ(e->GetDword("Místopis a rizika.Počet obyvatel"), 5000u);

    ASSERT_TRUE(ClickPage(w, "Supervize"));
    auto* page = dynamic_cast<TFQZSupervize*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    VclTest::Click(page->KaCheckBox7, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), 0.75, 1e-9);

    // The lexicon left at a village of 300 (class 3): an edit's computation
    // neither asks it nor follows it.
    lex.PocetObyvatel = 300;
    const int selections = lex.Selections;
    e->SetDouble("Supervize.Koeficient nemovitosti", 0.1);
    review->ComputeDerived();
    EXPECT_EQ(lex.Selections, selections);
    EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), 0.75, 1e-9);
    review->Saved = true;
}
