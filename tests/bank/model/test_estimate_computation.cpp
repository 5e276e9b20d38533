// The estimate's one routine of derived items: what it derives (the wear of
// a method and its ages, land's flood insurance, the units' and front
// gardens' prices, the comparables' averages, the sent purchase values) and
// what stays the valuer's (the comparison, a typed wear, a typed price, the
// purchase values stated by hand).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "QZTestSupport.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZRangeCheck.h"
#include "bank/model/QZSentPurchase.h"
#include "bank/model/VecnaTHU.h"
#include "methods/BuildingElements.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Streams.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {

class EstimateComputation : public ::testing::Test {
protected:
    void SetUp() override { review = qztest::NewEstimate(); }
    TKaDataClassObject* Estimate() { return review->GetReviewData(); }
    TKaDataObject* Recap() { return Estimate()->GetDataObject("Rekapitulace"); }
    // A family house valued at 5 000 Kč/m3 for 500 m3, computed.
    TKaDataObject* House()
    {
        Estimate()->SetWord("Typ nemovitosti", 11);
        Estimate()->SetDword("Typ stavby", 1);
        review->ComputeDerived();
        TKaDataObject* house = review->FindObjectMethodData("SG_OBJEKTY", false);
        EXPECT_NE(house, nullptr);
        if (!house)
            return nullptr;
        house->SetDouble("Jedn_cena", 5000.0);
        auto* volume = new TKaDataClassObject(&DC_OP);
        volume->SetExpression("OP", TKaExpression("500"));
        house->GetList("OP")->Insert(volume);
        review->ComputeDerived();
        return house;
    }
    TKaDataObject* Comparison() { return review->FindObjectDataInBundle("SG_POROVNANI", "Objects"); }
    TKaMethod* ComparisonMethod()
    {
        TKaObject* object = review->FindObjectBySection("SG_POROVNANI", false);
        return object ? MethodOfVariantKind(object, kComparisonKind) : nullptr;
    }
    // A comparable of the price over 100 m2 of usable area.
    void AddComparable(double price)
    {
        TKaMethod* method = ComparisonMethod();
        ASSERT_NE(method, nullptr);
        auto* row = new TKaDataClassObject(&DC_POROV_TRH_ITEM);
        row->SetString("Nazev", "RD");
        row->SetDouble("Cena", price);
        row->SetDouble("Plocha", 100.0);
        row->SetDouble("KC", 1.0);
        method->GetInputData()->GetList("Seznam")->Insert(row);
        SyncComparableCoefficients(method->GetInputData(), row);
    }
    bool FindingNamesTheComparison()
    {
        for (const TKaString& f : CollectRangeFindings(review.get()))
            if (Raw(f).find("Porovnávací hodnota") != std::string::npos)
                return true;
        return false;
    }
    std::unique_ptr<TKaReview> review;
};

// The review type's own hook is the bank's routine: the review runs it
// itself.
TEST_F(EstimateComputation, IsTheBankReviewTypesHook)
{
    EXPECT_EQ(GetReviewTypeQuorvia()->ComputeCallback, &ComputeEstimate);
    Estimate()->SetWord("Typ nemovitosti", 131);
    Estimate()->SetByte("Místopis a rizika.Pojištění proti povodni", 1);
    review->ComputeDerived();
    EXPECT_EQ(Estimate()->GetByte("Místopis a rizika.Pojištění proti povodni"), 0);
}

// A house without a comparable has a comparison object for the valuer to
// fill, which counts nowhere: no value in the recapitulation, no range
// finding, whatever its area gives. A comparable added (as the page adds
// one) makes it count; unticked it counts no more.
TEST_F(EstimateComputation, TheComparisonCountsOnlyOnceTheValuerMakesIt)
{
    ASSERT_NE(House(), nullptr);
    ASSERT_NE(Comparison(), nullptr) << "made for the valuer to fill";
    EXPECT_FALSE(Comparison()->GetBool("Is used"));
    ASSERT_NE(ComparisonMethod(), nullptr);
    EXPECT_FALSE(ComparisonMethod()->IsUsed());
    EXPECT_FALSE(IsComparisonCounted(review.get()));
    EXPECT_TRUE(std::isnan(Recap()->GetDouble("Porovnávací hodnota")));
    Recap()->SetDouble("Obvyklá cena stávající", 2400000.0);
    review->ComputeDerived();
    EXPECT_FALSE(FindingNamesTheComparison());

    // 3 000 000 Kč for 100 m2 of a comparable; the house's usable area is
    // the comparison's own (typed: 80 m2): 30 000 x 80 = 2 400 000 Kč.
    AddComparable(3000000.0);
    UseComparison(ComparisonMethod());
    TKaDataObject* input = ComparisonMethod()->GetInputData();
    input->SetBool("Plochy automaticky", false);
    input->SetDouble("Plocha", 80.0);
    review->ComputeDerived();
    EXPECT_TRUE(Comparison()->GetBool("Is used"));
    EXPECT_TRUE(IsComparisonCounted(review.get()));
    EXPECT_DOUBLE_EQ(Recap()->GetDouble("Porovnávací hodnota"), 2400000.0);
    EXPECT_FALSE(FindingNamesTheComparison());
    // Over 2 m2 only: 60 000 Kč, below the bank's range, and ranged.
    input->SetDouble("Plocha", 2.0);
    review->ComputeDerived();
    EXPECT_DOUBLE_EQ(Recap()->GetDouble("Porovnávací hodnota"), 60000.0);
    EXPECT_TRUE(FindingNamesTheComparison());

    // "Použít v ocenění" unticked: the value goes.
    Comparison()->SetBool("Is used", false);
    review->ComputeDerived();
    EXPECT_FALSE(ComparisonMethod()->IsUsed());
    EXPECT_FALSE(IsComparisonCounted(review.get()));
    EXPECT_TRUE(std::isnan(Recap()->GetDouble("Porovnávací hodnota")));
    EXPECT_FALSE(FindingNamesTheComparison());
}

// An estimate stored with its comparison ticked keeps it when read.
TEST_F(EstimateComputation, AStoredTickedComparisonStaysTicked)
{
    ASSERT_NE(House(), nullptr);
    Comparison()->SetBool("Is used", true);
    ComparisonMethod()->Used = 1;
    TMemoryStream stream;
    review->Write(&stream);
    stream.SetPosition(0);
    auto read = std::make_unique<TKaReview>();
    read->Read(&stream);
    TKaDataObject* comparison = read->FindObjectDataInBundle("SG_POROVNANI", "Objects");
    ASSERT_NE(comparison, nullptr);
    EXPECT_TRUE(comparison->GetBool("Is used"));
    EXPECT_TRUE(IsComparisonCounted(read.get()));
}

// Land is not insured against floods, whatever a record or the page held;
// a house keeps the valuer's choice.
TEST_F(EstimateComputation, LandHasNoFloodInsurance)
{
    const struct {
        unsigned short type;
        unsigned char stored, computed;
    } cases[] = {{131, 1, 0}, {141, 2, 0}, {131, 0, 0}, {11, 1, 1}, {101, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        review = qztest::NewEstimate();
        Estimate()->SetWord("Typ nemovitosti", c.type);
        Estimate()->SetByte("Místopis a rizika.Pojištění proti povodni", c.stored);
        review->ComputeDerived();
        EXPECT_EQ(Estimate()->GetByte("Místopis a rizika.Pojištění proti povodni"), c.computed);
    }
}

// The wear that follows from the method and the ages is computed, as the
// wear frame shows it; a wear typed by hand, and one the ages do not give,
// stay as stored.
TEST_F(EstimateComputation, TheWearFollowsFromTheMethodAndTheAges)
{
    TKaDataObject* house = House();
    ASSERT_NE(house, nullptr);
    TKaDataObject* wear = house->GetDataObject("Opotrebeni");
    const struct {
        unsigned char kind;  // "Opotrebeni typ"
        unsigned short age, life;
        double stored, computed;
    } cases[] = {
        {0, 25, 100, 20.0, 25.0},     // linear: 25 of 100 years
        {0, 90, 100, 20.0, 85.0},     // linear, at most 85 %
        {1, 25, 100, 20.0, 20.0},     // typed by hand
        {0, 0xFFFF, 100, 20.0, 20.0}, // no age: nothing follows
        {3, 50, 100, 20.0, 37.5},     // semi-quadratic: 50 x (1/4 + 1/2)
        {4, 50, 100, 20.0, 25.0},     // quadratic: 100 x 1/4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.age));
        wear->SetByte("Opotrebeni typ", c.kind);
        wear->SetWord("Stari", c.age);
        wear->SetWord("Celkova zivotnost", c.life);
        wear->SetWord("Dalsi zivotnost", 0xFFFF);
        wear->SetDouble("Opotrebeni", c.stored);
        review->ComputeDerived();
        EXPECT_DOUBLE_EQ(wear->GetDouble("Opotrebeni"), c.computed);
    }
    // The recapitulation takes the linear figure: 2 500 000 Kč less 25 %.
    wear->SetByte("Opotrebeni typ", 0);
    wear->SetWord("Stari", 25);
    wear->SetDouble("Opotrebeni", 20.0);
    review->ComputeDerived();
    EXPECT_DOUBLE_EQ(Recap()->GetDouble("Reprodukční hodnota"), 2500000.0);
    EXPECT_DOUBLE_EQ(Recap()->GetDouble("VH stavby"), 1875000.0);
    // And the quadratic one the page shows: 50 of 100 years give 25 %, not
    // the stored 20 % nor none at all.
    wear->SetByte("Opotrebeni typ", 4);
    wear->SetWord("Stari", 50);
    wear->SetDouble("Opotrebeni", 20.0);
    review->ComputeDerived();
    EXPECT_DOUBLE_EQ(wear->GetDouble("Opotrebeni"), 25.0);
    EXPECT_DOUBLE_EQ(Recap()->GetDouble("VH stavby"), 1875000.0);
}

// A unit listed with its rooms is priced by the estimate (its counted area
// at its unit price, its garage and its front garden); a price the valuer
// typed stays through an edit of the rooms.
TEST_F(EstimateComputation, AUnitsTypedPriceStaysTheOthersArePriced)
{
    Estimate()->SetWord("Typ nemovitosti", 21);
    Estimate()->SetBool("Is Přehled jednotek", true);
    TKaDataObject* table = Estimate()->GetDataObject("Tabulka jednotek");
    auto unit = [&](const char* number, double jc) {
        auto* u = new TKaDataClassObject(&DC_QZ_JEDNOTKY_ITEM);
        u->SetString("Číslo", number);
        u->SetDouble("JC jednotka", jc);
        u->SetDouble("Cena garáže", 200000.0);
        auto* room = new TKaDataClassObject(u->GetListClass("Jednotky"));
        // A room counted in full, as the room list counts it.
        room->SetByte("Typ_vymery", 2);
        room->SetDouble("Koeficient", 1.0);
        room->SetExpression("Plocha", TKaExpression("60"));
        room->SetDouble("Prepoctena_plocha", 60.0);
        u->GetList("Jednotky")->Insert(room);
        table->GetList("Jednotky")->Insert(u);
        return u;
    };
    TKaDataObject* priced = unit("1", 50000.0);
    TKaDataObject* typed = unit("2", 50000.0);
    typed->SetDouble("Cena jednotky", 3500000.0);
    typed->SetBool("IsCenaJednotkyMan", true);
    review->ComputeDerived();
    // 60 m2 x 50 000 Kč + 200 000 Kč.
    EXPECT_DOUBLE_EQ(priced->GetDouble("Cena jednotky"), 3200000.0);
    EXPECT_DOUBLE_EQ(typed->GetDouble("Cena jednotky"), 3500000.0);
    EXPECT_DOUBLE_EQ(table->GetDouble("Cena celkem stávající"), 6700000.0);
    // A room of each grows to 70 m2.
    for (TKaDataObject* u : {priced, typed}) {
        TKaDataObject* room = u->GetList("Jednotky")->GetItem(0)->GetInternalData();
        room->SetExpression("Plocha", TKaExpression("70"));
        room->SetDouble("Prepoctena_plocha", 70.0);
    }
    review->ComputeDerived();
    EXPECT_DOUBLE_EQ(priced->GetDouble("Cena jednotky"), 3700000.0);
    EXPECT_DOUBLE_EQ(typed->GetDouble("Cena jednotky"), 3500000.0);
    EXPECT_DOUBLE_EQ(typed->GetDouble("Cena plochy jednotky"), 3500000.0);
    EXPECT_DOUBLE_EQ(table->GetDouble("Cena celkem stávající"), 7200000.0);
}

// The front garden's derived figure follows what the valuer typed last; a
// garden the valuer typed nothing of keeps what it holds.
TEST_F(EstimateComputation, TheFrontGardensPriceOrUnitPrice)
{
    Estimate()->SetWord("Typ nemovitosti", 21);
    TKaDataObject* table = Estimate()->GetDataObject("Tabulka jednotek");
    auto* u = new TKaDataClassObject(&DC_QZ_JEDNOTKY_ITEM);
    table->GetList("Jednotky")->Insert(u);
    const struct {
        unsigned char typed;
        double area, unitPrice, price;
        double unitPriceAfter, priceAfter;
    } cases[] = {
        {1, 12.5, 400.0, 1.0, 400.0, 5000.0},    // area and unit price typed
        {2, 12.5, 1.0, 5125.0, 410.0, 5125.0},   // price typed
        {2, NAN, 1.0, 5125.0, 0.0, 5125.0},      // price typed, no area
        {0, 12.5, 400.0, 1.0, 400.0, 1.0},       // nothing typed: as stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        u->SetByte("Predzahradka zadani", c.typed);
        u->SetDouble("Predzahradka vymera", c.area);
        u->SetDouble("Predzahradka jcena", c.unitPrice);
        u->SetDouble("Predzahradka cena", c.price);
        review->ComputeDerived();
        EXPECT_DOUBLE_EQ(u->GetDouble("Predzahradka jcena"), c.unitPriceAfter);
        EXPECT_DOUBLE_EQ(u->GetDouble("Predzahradka cena"), c.priceAfter);
    }
}

// The averages of a building's comparables from the catalogue.
TEST_F(EstimateComputation, TheComparablesAverages)
{
    TKaDataObject* house = House();
    ASSERT_NE(house, nullptr);
    for (double price : {4000.0, double(NAN), 6500.0, 5500.0}) {
        auto* c = new TKaDataClassObject(house->GetListClass("Urs_objekty"));
        c->SetDouble("U CENA", price);
        house->GetList("Urs_objekty")->Insert(c);
    }
    review->ComputeDerived();
    EXPECT_DOUBLE_EQ(house->GetDouble("Prum_jcena"), 5333.3333333333333);
    EXPECT_DOUBLE_EQ(house->GetDouble("Min_jcena"), 4000.0);
    EXPECT_DOUBLE_EQ(house->GetDouble("Max_jcena"), 6500.0);
    EXPECT_DOUBLE_EQ(house->GetDouble("Jedn_cena"), 5000.0) << "the valuer's unit price stays";
}

// The purchase values sent: the document of the best rank, unless stated
// by hand.
TEST_F(EstimateComputation, TheSentPurchaseValuesByOneRule)
{
    TKaDataObject* recap = Recap();
    auto document = [&](const char* kind, const char* date, double price) {
        auto* d = new TKaDataClassObject(recap->GetListClass("Nabývací doklady"));
        d->SetBookCode("Druh dokladu code", kind);
        d->SetString("Datum", date);
        d->SetDouble("Cena", price);
        recap->GetList("Nabývací doklady")->Insert(d);
    };
    document("SDEL", "1.3.2021", 1000000.0);
    document("KSKN", "1.1.2019", 500000.0);
    review->ComputeDerived();
    EXPECT_EQ(Raw(recap->GetBookCode("KCDruhDokladu")), "KSKN");
    EXPECT_EQ(Raw(recap->GetString("KCDatum")), "1.1.2019");
    EXPECT_DOUBLE_EQ(recap->GetDouble("KCCena"), 500000.0);
    // Stated by hand: as typed.
    recap->SetBool("IsKupniCenaMan", true);
    recap->SetDouble("KCCena", 42.0);
    review->ComputeDerived();
    EXPECT_DOUBLE_EQ(recap->GetDouble("KCCena"), 42.0);
    EXPECT_EQ(Raw(recap->GetBookCode("KCDruhDokladu")), "KSKN");
}

// The figures the pages computed before are steps of the routine: an
// accessory's reproduction cost and value, an other structure's cost (by
// its completion while the estimate values a building under construction)
// and value, an inspection protocol's computed completion. No page is open.
TEST_F(EstimateComputation, TheAccessoriesOtherStructuresAndProtocolsCompletion)
{
    TKaDataObject* house = House();
    ASSERT_NE(house, nullptr);
    TKaDataObject* e = Estimate();
    // An accessory valued in its detail (kind 2): 25.5 m3 at 3 000 Kč/m3 =
    // 76 500 Kč, 40 % wear: 45 900 Kč. One whose cost is typed: 100 000 Kč,
    // no wear entered: 100 000 Kč.
    auto* detailed = new TKaDataClassObject(&DC_QZ_PRISLUSENSTVI_ITEM);
    detailed->SetDword("Typ", 2);
    detailed->SetDouble("Množství", 25.5);
    detailed->SetDouble("Jednotková cena", 3000.0);
    detailed->SetDouble("Opotřebení", 40.0);
    e->GetList("Ocenění pozemku.Příslušenství")->Insert(detailed);
    auto* typed = new TKaDataClassObject(&DC_QZ_PRISLUSENSTVI_ITEM);
    typed->SetDword("Typ", 4);
    typed->SetDouble("Reprodukční cena", 100000.0);
    typed->SetDouble("Opotřebení", std::nan(""));
    e->GetList("Ocenění pozemku.Příslušenství")->Insert(typed);
    // An other structure: 12.34 m at 100.05 Kč = 1 234.617, 1 234.62 Kč;
    // wear 50 %: 617.31 Kč.
    auto* other = new TKaDataClassObject(&DC_VECNA_OSTATNI);
    other->SetDouble("Mnozstvi", 12.34);
    other->SetDouble("JC", 100.05);
    other->SetDouble("Rozestavenost", 50.0);
    other->SetDouble("Opotrebeni", 50.0);
    house->GetList("Ostatni stavby")->Insert(other);
    // A protocol computed from its constructions: 40 % x 100 % + 60 % x 50 %
    // = 70 %; one the valuer estimated at 33.5 % stays.
    const auto protocol = [e](unsigned char kind, double done) {
        auto* p = new TKaDataClassObject(&DC_QZ_PROTOKOLY_ITEM);
        p->SetByte("Rozestavěnost typ", kind);
        p->SetDouble("Rozestavěnost", done);
        p->GetList("Konstrukce")->Clear();
        for (const auto& [share, completion] : {std::pair{40.0, 100.0}, std::pair{60.0, 50.0}}) {
            auto* c = new TKaDataClassObject(&DC_QZ_KONSTRUKCE);
            c->SetDouble("Podíl", share);
            c->SetDouble("Rozestavěnost", completion);
            p->GetList("Konstrukce")->Insert(c);
        }
        e->GetList("Protokoly")->Insert(p);
        return p;
    };
    TKaDataObject* computed = protocol(0, 0.0);
    TKaDataObject* estimated = protocol(1, 33.5);
    review->ComputeDerived();
    EXPECT_DOUBLE_EQ(detailed->GetDouble("Reprodukční cena"), 76500.0);
    EXPECT_DOUBLE_EQ(detailed->GetDouble("Věcná hodnota"), 45900.0);
    EXPECT_DOUBLE_EQ(typed->GetDouble("Reprodukční cena"), 100000.0);
    EXPECT_DOUBLE_EQ(typed->GetDouble("Věcná hodnota"), 100000.0);
    EXPECT_DOUBLE_EQ(Recap()->GetDouble("VH ostatní"), 145900.0);
    // The house as it stands: the completion does not apply.
    EXPECT_DOUBLE_EQ(other->GetDouble("RC"), 1234.62);
    EXPECT_DOUBLE_EQ(other->GetDouble("VH"), 617.31);
    EXPECT_DOUBLE_EQ(computed->GetDouble("Rozestavěnost"), 70.0);
    EXPECT_DOUBLE_EQ(estimated->GetDouble("Rozestavěnost"), 33.5);
    // A building under construction valued in its current state: half of
    // 1 234.62 is 617.31 Kč, its value at 50 % wear 308.655 Kč.
    e->SetDword("Typ stavby", 2);
    review->ComputeDerived();
    EXPECT_DOUBLE_EQ(other->GetDouble("RC"), 617.31);
    EXPECT_DOUBLE_EQ(other->GetDouble("VH"), 308.655);
    // Computed once more: nothing changes.
    review->ComputeDerived();
    EXPECT_DOUBLE_EQ(other->GetDouble("RC"), 617.31);
    EXPECT_DOUBLE_EQ(computed->GetDouble("Rozestavěnost"), 70.0);
}

}  // namespace

namespace {

// Whether a deed's unit lies in a building without a number or under
// construction follows its building's kind, in whichever deed the building
// is entered, whatever the unit held before (an import, an edit of the
// building on another deed, a file of an earlier version).
TEST_F(EstimateComputation, AUnitInABuildingWithoutNumberFollowsItsBuildingsKind)
{
    Estimate()->SetWord("Typ nemovitosti", 101);
    TKaDataObject* first = review->GetPartCount() ? review->GetPart(0)->GetData() : review->AddPart()->GetData();
    TKaDataObject* second = review->AddPart()->GetData();
    auto* building = new TKaDataClassObject(&DC_LV_STAVBA);
    building->SetDword("Index", 5);
    second->GetList("Stavby")->Insert(building);
    auto* unit = new TKaDataClassObject(&DC_LV_JEDNOTKA);
    unit->SetDword("StavbaIdx", 5);
    first->GetList("Jednotky")->Insert(unit);
    auto* stray = new TKaDataClassObject(&DC_LV_JEDNOTKA);
    stray->SetDword("StavbaIdx", 6);
    stray->SetBool("IsStavbaRozestav", true);
    first->GetList("Jednotky")->Insert(stray);
    struct Case {
        std::uint32_t kind;
        bool without;
    } cases[] = {{3, true}, {2, false}, {0, true}, {1, false}};
    for (const Case& c : cases) {
        building->SetDword("TypStavbyCode", c.kind);
        unit->SetBool("IsStavbaRozestav", !c.without);
        review->ComputeDerived();
        EXPECT_EQ(unit->GetBool("IsStavbaRozestav"), c.without) << c.kind;
        EXPECT_FALSE(stray->GetBool("IsStavbaRozestav")) << "a unit of no building entered";
    }
}

}  // namespace
