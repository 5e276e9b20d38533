// The income method of the decrees from 338/2001 on.
#include <cmath>

#include <gtest/gtest.h>

#include "methods/Depreciation.h"
#include "methods/Pozemky.h"
#include "methods/Rounding.h"
#include "methods/VynosovaMetoda.h"
#include "test_building_support.h"

namespace {

using building_test::AddObjectRow;
using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;
using building_test::NewPricedObject;

// A stand-in land method: its "Cena" is its price, its parcels are rows of
// its lists ("Stav1" and "Zem" are filled) with their "Rozloha".
TKaDataClass& LandRowClass()
{
    // Both objects are static because the class is built on this array and is returned by
    // reference. The entry with a null name closes the array.
    static DataItem items[] = {
        {"Rozloha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TKaDataClass cls("DC_TEST_LAND_ROW", 0, items, 0, nullptr, nullptr, false);
    return cls;
}

TKaDataClass& LandClass()
{
    // Taking the address of LandRowClass() here builds the row class before the class that refers
    // to it. Lists that no test fills are declared as well, so they can be looked up by name and
    // are simply empty.
    static DataItem items[] = {
        {"Stav1", DT_LIST, &LandRowClass(), 0, 0, 1, nullptr},
        {"Zem", DT_LIST, &LandRowClass(), 0, 0, 1, nullptr},
        {"Stav2", DT_LIST, &LandRowClass(), 0, 0, 1, nullptr},
        {"Stav3", DT_LIST, &LandRowClass(), 0, 0, 1, nullptr},
        {"Les", DT_LIST, &LandRowClass(), 0, 0, 1, nullptr},
        {"Jine", DT_LIST, &LandRowClass(), 0, 0, 1, nullptr},
        {"Vodni", DT_LIST, &LandRowClass(), 0, 0, 1, nullptr},
        {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
        {"Chyba", DT_BOOL, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TKaDataClass cls("DC_TEST_LAND", 0, items, 0, nullptr, nullptr, false);
    return cls;
}

// Reports failure only through the list; the return value is 0 in both cases. The "Chyba" flag
// lets a test choose whether the land counts as faulty.
int LandCheck(TKaMethod* method, TKaConsistList& list)
{
    if (method->GetInputData()->GetBool("Chyba"))
        list.AddError("Chyba pozemku.", "Cena");
    return 0;
}

// Hands back the entered price unchanged, both in the record and as the return value, so the
// expected sums in the tests depend on the income method alone.
double LandCalculation(TKaMethod* method, MethodPriceResult& record, TKaDataObject*)
{
    record.Count = 1;
    record.Mask = MPR_CC;
    record.TotalPrice = method->GetInputData()->GetDouble("Cena");
    return record.TotalPrice;
}

// Built on the first call and kept for the rest of the run, so the land objects of all tests share
// one variant and nothing here deletes it.
TKaMVariant* LandStandIn()
{
    static TKaMVariant* v = new TKaMVariant("Test land", LAND_VARIANT_KIND, 17, "Pozemky", "Pozemky", "Pozemek", 10,
                                            &LandClass(), nullptr, LandCheck, nullptr, LandCalculation);
    return v;
}

// Builds small valuations around one income method. Method() starts a new review, so land has to
// be added after it; AddLand() puts its object into the same alternative, where the income method
// finds it during Calculate.
class Income : public DecreeReviewTest {
protected:
    // An income method with one income of `income` Kč and administration
    // costs of `costs` Kč, no structures and no land.
    TKaMethod* Method(unsigned char d, double income, double costs, unsigned char kind)
    {
        NewReview(d);
        // The review types offer the method from 540/2002 on; its variants
        // exist from 338/2001.
        TKaMethod* m = AddMethod(std::string("Výnosová metoda ") + DecreeShortNumber(d), "SG_OBJEKTY", d >= 8);
        TKaDataObject* in = m->GetInputData();
        AddIncome(in, "Vynosy", income);
        in->SetDouble("Sprava", costs);
        in->SetByte("Druh kap", kind);
        // Both flags are on by default. Switched off, they keep the entered land and structure
        // figures in use, so a test that wants them collected has to switch the flag on again.
        in->SetBool("Is auto stavba", false);
        in->SetBool("Is auto poz", false);
        return m;
    }

    // Appends one income row to the named list. A new row has NaN as its "Hodnota", which the
    // check reports as a missing income, so the value is set before the row goes in.
    static TKaDataObject* AddIncome(TKaDataObject* in, const char* list, double value)
    {
        auto* row = new TKaDataClassObject(&DC_VYNOS_ITEM);
        row->SetDouble("Hodnota", value);
        in->GetList(list)->Insert(row);
        return row;
    }

    // A land stand-in priced at `price` with parcels of the areas.
    TKaMethod* AddLand(double price, std::initializer_list<double> areas, bool error = false)
    {
        TKaMSection* section = review->GetReviewType()->FindSectionByGroup("SG_POZEMKY");
        TKaObject* object = review->GetAlternative(0)->AddObject(section);
        TKaMethod* m = object->GetMethod(0);
        m->SetVariant(LandStandIn());
        m->GetInputData()->SetDouble("Cena", price);
        m->GetInputData()->SetBool("Chyba", error);
        // The first area goes to "Stav1" and the others to "Zem": with {600, 300} the lists get
        // 600 and 300. A total area is therefore right only if more than one list is summed.
        bool first = true;
        for (double a : areas) {
            auto* row = new TKaDataClassObject(&LandRowClass());
            row->SetDouble("Rozloha", a);
            m->GetInputData()->GetList(first ? "Stav1" : "Zem")->Insert(row);
            first = false;
        }
        return m;
    }
};

TEST(IncomeData, DefaultsVariantsAndRates)
{
    TKaDataClassObject in(&DC_VYNOSOVA);
    EXPECT_EQ(in.GetByte("Druh kap"), 0);
    EXPECT_EQ(in.GetByte("Oceneni"), 0);
    EXPECT_TRUE(in.GetBool("Poz same owner"));
    EXPECT_TRUE(in.GetBool("Is auto poz"));
    EXPECT_TRUE(in.GetBool("Is auto stavba"));
    // The depreciation test below relies on these two defaults: a life of 30 years and upkeep of
    // 0.5 %.
    EXPECT_EQ(in.GetWord("Zivotnost"), 30);
    EXPECT_DOUBLE_EQ(in.GetDouble("Opravy"), 0.5);
    EXPECT_NE(in.GetDataObject("VPodil"), nullptr);
    TKaDataClassObject item(&DC_VYNOS_ITEM);
    // An amount that has not been entered is NaN, not 0, so that the check can tell a missing
    // income from an income of nothing.
    EXPECT_TRUE(std::isnan(item.GetDouble("Hodnota")));
    EXPECT_TRUE(std::isnan(item.GetDouble("Vymera")));
    EXPECT_TRUE(item.GetBool("Take"));

    // Decree indexes used throughout: 6 is 338/2001, 7 is 325, 8 is 540/2002 and 10 is 640.
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Výnosová metoda 325")->DecreeIndex, 7);
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Výnosová metoda 540")->LongCaption,
                 "Ocenění výnosovou metodou § 21 a § 23 vyhl. MF 540/2002 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Výnosová metoda 338")->TemplateName, "VynosAdmin1");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Výnosová metoda 640")->TemplateName, "VynosAdmin2");
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Výnosová metoda 640")->Kind, 103);
    // The method starts with 338/2001, so a lookup for an earlier decree finds nothing and returns
    // null.
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Výnosová metoda 173"), nullptr);

    EXPECT_DOUBLE_EQ(IncomeCapitalisationRate(6, 0), 11.0);
    EXPECT_DOUBLE_EQ(IncomeCapitalisationRate(7, 4), 13.0);
    // Under the older decrees a key of the later list (the review's decree
    // was changed) counts as the earlier kind of its name, as the income
    // window shows it; any other key above 4 as 0.
    struct Older {
        unsigned char d;
        unsigned kind;
        double rate;
        const char* text;
    };
    // For example, key 10 under index 7 becomes the older kind 4 and gives 13.0, the same rate as
    // key 4 above. Key 8 becomes "Bytové domy", which is key 3 in the older list. Keys 6 and 11
    // have no such counterpart and fall back to kind 0 with 11.0.
    for (const Older& c : {Older{6, 9, 8.0, "Ostatní nemovitosti"}, Older{7, 10, 13.0, "Majetková práva"},
                           Older{6, 8, 5.0, "Bytové domy"}, Older{7, 5, 8.0, "Ostatní nemovitosti"},
                           Older{6, 6, 11.0, "Nemovitosti pro výrobu, skladování a garážování"},
                           Older{6, 11, 11.0, "Nemovitosti pro výrobu, skladování a garážování"}}) {
        // Adds the key to any failure message, since the cases share the same two expectations.
        SCOPED_TRACE(c.kind);
        EXPECT_DOUBLE_EQ(IncomeCapitalisationRate(c.d, c.kind), c.rate);
        EXPECT_STREQ(IncomeCapitalisationKindText(c.d, c.kind), c.text);
    }
    EXPECT_DOUBLE_EQ(IncomeCapitalisationRate(8, 8), 4.0);
    EXPECT_DOUBLE_EQ(IncomeCapitalisationRate(10, 10), 12.0);
    // Under the later decrees a key past the list is not mapped to another kind: the rate is 0
    // and, for 255, the text is null. Callers must handle a rate of 0 before dividing by it.
    EXPECT_DOUBLE_EQ(IncomeCapitalisationRate(10, 11), 0.0);
    EXPECT_STREQ(IncomeCapitalisationKindText(9, 7), "Nemovitosti pro skladování");
    EXPECT_STREQ(IncomeCapitalisationKindText(6, 3), "Bytové domy");
    EXPECT_EQ(IncomeCapitalisationKindText(10, 255), nullptr);
}

TEST(IncomeData, Descriptors)
{
    // The descriptors are registered first because the lookup by name at the end searches the
    // registered ones.
    RegisterIncomeAdminDescriptors();
    EXPECT_EQ(IncomeAdminDesc(5), nullptr);
    TKaMethodDesc* d = IncomeAdminDesc338();
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->Name, "Vyhl338VynosAdminMD");
    EXPECT_STREQ(d->Caption, "Výnosová metoda - náklady pro odpisy");
    EXPECT_EQ(d->AlwaysUsed, 1);
    EXPECT_EQ(d->Methodology, GetDecreeMethodology(6));
    // Stops the test before indexes 0 and 2 are read from a shorter vector.
    ASSERT_GE(d->Variants.size(), 3u);
    EXPECT_STREQ(d->Variants[0]->Id, "Budova 338");
    EXPECT_STREQ(d->Variants[2]->Id, "Ing stavba 338");
    EXPECT_EQ(TKaRegReviewHierarchy::FindMethodDesc("Vyhl640VynosAdminMD"), IncomeAdminDesc640());
}

TEST(IncomeData, DepreciationAllowance)
{
    // The tolerance is far below a hundredth, so the result must already be rounded to two
    // decimals.
    EXPECT_NEAR(IncomeDepreciationAllowance(1000000.0, 30), 21019.26, 1e-9);
    // A life of 0 years gives no allowance rather than a division by zero.
    EXPECT_DOUBLE_EQ(IncomeDepreciationAllowance(1000000.0, 0), 0.0);
}

TEST_F(Income, WorkedCaseUnder640)
{
    TKaMethod* m = Method(10, 120000.0, 30000.0, 8);
    MethodPriceResult r;
    const double price = m->Calculate(r);
    // The profit is 120 000 - 30 000 = 90 000, and at a rate of 4 % that is 90 000 × 100 / 4 = 2
    // 250 000.
    EXPECT_DOUBLE_EQ(price, 2250000.0);
    TKaDataObject* out = m->GetResultData();
    EXPECT_DOUBLE_EQ(out->GetDouble("Zisk"), 90000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("HZisk"), 90000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Naklady"), 30000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Kapitalizace"), 4.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Vynos c"), 120000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Vynosova hodnota"), 2250000.0);
    EXPECT_EQ(out->GetString("Druh kap"), "Bytové domy");
    EXPECT_FALSE(out->GetBool("Is min"));
    EXPECT_EQ(r.Count, 1);
    EXPECT_EQ(r.Mask, MPR_CC);
    EXPECT_DOUBLE_EQ(r.TotalPrice, 2250000.0);
    EXPECT_DOUBLE_EQ(r.CoefficientPrice, 2250000.0);
    // Calculate also writes the price back into the input data, and the alternative's total
    // follows it, so input, record and total have to agree.
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), 2250000.0);
    EXPECT_DOUBLE_EQ(review->GetAlternative(0)->GetPrice(), 2250000.0);
    // A half share of the income value.
    m->GetInputData()->SetBool("VPodil.Is vpodil", true);
    m->GetInputData()->SetDword("VPodil.Podil 1", 1);
    m->GetInputData()->SetDword("VPodil.Podil 2", 2);
    // 2 250 000 × 1/2 = 1 125 000. `out` was fetched before this second run and is read again
    // after it, so the test relies on Calculate refilling the same result object.
    EXPECT_DOUBLE_EQ(m->Calculate(r), 1125000.0);
    EXPECT_TRUE(out->GetBool("USED VPODIL"));
}

TEST_F(Income, DepreciationAllowanceOfTheCostPrice)
{
    TKaMethod* m = Method(10, 200000.0, 0.0, 9);
    TKaDataObject* in = m->GetInputData();
    // The two prices feed different costs. The allowance comes from the first, 1 000 000 over the
    // default 30 years. The upkeep comes from the second: 0.5 % of 2 000 000 is 10 000. With
    // different amounts, a mix-up of the two would show.
    in->SetDouble("Nakl cena", 1000000.0);
    in->SetDouble("Nakl cena bez opot", 2000000.0);
    MethodPriceResult r;
    m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    EXPECT_NEAR(out->GetDouble("Odpisy"), 21019.26, 1e-9);
    EXPECT_DOUBLE_EQ(out->GetDouble("Udrzba"), 10000.0);
    // 21 019.26 + 10 000, as no administration costs were entered.
    EXPECT_NEAR(out->GetDouble("Naklady"), 31019.26, 1e-9);
}

TEST_F(Income, MinimumProfit)
{
    // 540/2002: costs above 60 % leave 40 % of the incomes.
    TKaMethod* m = Method(8, 100000.0, 70000.0, 9);
    MethodPriceResult r;
    m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    // Costs of 70 000 would leave 30 000, less than 40 % of 100 000, so the profit is raised to 40
    // 000 and marked as the minimum. The price 500 000 is that profit at 8 %.
    EXPECT_DOUBLE_EQ(out->GetDouble("Zisk"), 40000.0);
    EXPECT_TRUE(out->GetBool("Is min"));
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), 500000.0);
    // 338/2001: 20 % of the incomes and the land rent; 30 % at least.
    TKaMethod* old = Method(6, 100000.0, 0.0, 2);
    // The costs are 20 % of 100 000 plus the rent of 60 000, together 80 000. The remaining 20 000
    // is below 30 % of the incomes, so 30 000 is used, and at 8 % that gives 375 000.
    old->GetInputData()->SetDouble("Najemne z pozemku", 60000.0);
    old->Calculate(r);
    // The result has to be fetched again, because `out` still points to the data of the first
    // method.
    out = old->GetResultData();
    EXPECT_DOUBLE_EQ(out->GetDouble("Naklady"), 80000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Zisk"), 30000.0);
    EXPECT_TRUE(out->GetBool("Is min"));
    EXPECT_DOUBLE_EQ(old->GetInputData()->GetDouble("Cena"), 375000.0);
}

TEST_F(Income, UsualIncomesRaiseTheRate)
{
    TKaMethod* m = Method(10, 100000.0, 0.0, 9);
    TKaDataObject* in = m->GetInputData();
    // With this type of valuation the second list of incomes counts as well: 100 000 + 20 000 =
    // 120 000. The rate then comes out as 8.5.
    in->SetByte("Oceneni", 1);
    AddIncome(in, "Vynosy obvykle", 20000.0);
    MethodPriceResult r;
    m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    EXPECT_DOUBLE_EQ(out->GetDouble("Kapitalizace"), 8.5);
    EXPECT_DOUBLE_EQ(out->GetDouble("Vynos2"), 20000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Vynos c"), 120000.0);
    EXPECT_TRUE(out->GetBool("Is vynosy obvykle"));
    // 120 000 × 100 / 8.5 is about 1 411 764.71, not a whole amount, so the expectation has to be
    // rounded the same way as the price.
    EXPECT_DOUBLE_EQ(m->Calculate(r), RoundInt(120000.0 * 100 / 8.5));
}

TEST_F(Income, LandPriceFromTheValuationsLandMethods)
{
    TKaMethod* m = Method(10, 120000.0, 0.0, 8);
    TKaDataObject* in = m->GetInputData();
    // Turns the collecting of land back on, which Method() had switched off.
    in->SetBool("Is auto poz", true);
    in->SetDouble("Real vymera", 250.0);
    AddLand(600000.0, {600.0, 300.0});
    AddLand(400000.0, {100.0});
    AddLand(999999.0, {1000.0}, true);  // its check fails: left out
    MethodPriceResult r;
    m->Calculate(r);
    // 600 000 + 400 000, with 600 + 300 + 100 = 1 000 m². Had the faulty land been counted, the
    // figures would be 1 999 999 and 2 000. The sums are written into the input data, where they
    // replace what was entered.
    EXPECT_DOUBLE_EQ(in->GetDouble("Cena poz"), 1000000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("Celk vymera"), 1000.0);
    TKaDataObject* out = m->GetResultData();
    // 1 000 000 / 1 000 m² is 1 000 per m², so the 250 m² cost 250 000. The cost deducted for the
    // land is 5 % of that, 12 500.
    EXPECT_DOUBLE_EQ(out->GetDouble("Real cena"), 250000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Minus poz"), 12500.0);
    EXPECT_TRUE(out->GetBool("Is minus poz"));
    EXPECT_TRUE(out->GetBool("Is poz z oceneni"));
    EXPECT_DOUBLE_EQ(out->GetDouble("Naklady"), 12500.0);
    TKaConsistList list;
    m->IsConsistent(list);
    // Land that fails its own check does not make the income method fail.
    EXPECT_FALSE(list.IsError()) << Findings(list);
}

TEST_F(Income, LandPriceOfTheRealLandMethod)
{
    TKaMethod* m = Method(10, 120000.0, 0.0, 8);
    review->GetReviewData()->SetDouble("Cena SPoz", 500.0);
    m->GetInputData()->SetBool("Is auto poz", true);
    m->GetInputData()->SetDouble("Real vymera", 100.0);
    TKaMethod* land = AddMethod("Pozemky 640", "SG_POZEMKY");
    TKaDataObject* row = AddLandRow(land, "Stav1");
    // AddLandRow can return null, and the next lines write through the pointer.
    ASSERT_NE(row, nullptr);
    row->SetDouble("Rozloha", 400.0);
    row->SetDouble("Jedn cena", 500.0);
    TKaConsistList landCheck;
    land->IsConsistent(landCheck);
    // Land whose check reports an error is left out by the income method, so the comparison below
    // would say nothing. GTEST_SKIP also returns from the test at this point.
    if (landCheck.IsError())
        GTEST_SKIP() << "the land entry is not complete for its check: " << Findings(landCheck);
    MethodPriceResult lr;
    // The expected price is taken from the land method itself and not written as a number, so this
    // test covers only the hand-over between the two methods.
    const double landPrice = land->Calculate(lr);
    MethodPriceResult r;
    m->Calculate(r);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena poz"), landPrice);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Celk vymera"), 400.0);
}

// A land object valued at its co-owner's half (1 000 m² at 1 000 Kč/m²,
// 1/2): the income method takes the price and the area of the same thing,
// the whole parcel, 1 000 000 Kč for 1 000 m², so that the 200 m² under the
// building cost 200 000 Kč and their 5 % 10 000 Kč (not 500 000 Kč for
// 1 000 m², which halves the price per m²). The land object is named.
TEST_F(Income, ACoOwnedLandCountsWithThePriceOfItsWholeArea)
{
    TKaMethod* m = Method(10, 120000.0, 0.0, 8);
    review->GetReviewData()->SetDouble("Cena SPoz", 500.0);
    TKaDataObject* in = m->GetInputData();
    in->SetBool("Is auto poz", true);
    in->SetDouble("Real vymera", 200.0);
    TKaMethod* land = AddMethod("Pozemky 640", "SG_POZEMKY");
    land->GetObject()->GetData()->SetString("Name", "Zahrada");
    TKaDataObject* row = AddLandRow(land, "Stav3");
    ASSERT_NE(row, nullptr);
    row->SetByte("Typ", 3);
    row->SetDouble("Rozloha", 1000.0);
    row->SetDouble("Jedn cena", 1000.0);
    TKaDataObject* share = land->GetInputData()->GetDataObject("VPodil");
    ASSERT_NE(share, nullptr);
    share->SetBool("Is vpodil", true);
    share->SetDword("Podil 1", 1);
    share->SetDword("Podil 2", 2);
    MethodPriceResult lr;
    // Confirms the starting point: the land object's own price is only the half, 500 000. Without
    // that, the whole price expected below would prove nothing about the share.
    ASSERT_DOUBLE_EQ(land->Calculate(lr), 500000.0);
    MethodPriceResult r;
    m->Calculate(r);
    EXPECT_DOUBLE_EQ(in->GetDouble("Cena poz"), 1000000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("Celk vymera"), 1000.0);
    TKaDataObject* out = m->GetResultData();
    // 1 000 000 / 1 000 m² × 200 m² = 200 000, and 5 % of it is 10 000. The fields ending in "V"
    // repeat the price and areas used, here the same values as in the input.
    EXPECT_DOUBLE_EQ(out->GetDouble("Real cena"), 200000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Minus poz"), 10000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Cena poz V"), 1000000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Celk vymera V"), 1000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Real vymera V"), 200.0);
    EXPECT_EQ(out->GetString("Pozemky z oceneni"), "„Zahrada“");
}

TEST_F(Income, WithoutLandTheValuerEntersIt)
{
    TKaMethod* m = Method(10, 120000.0, 0.0, 8);
    TKaDataObject* in = m->GetInputData();
    // No land object is added in this test, so the automatic setting has nothing to collect.
    in->SetBool("Is auto poz", true);
    in->SetDouble("Cena poz", 800000.0);
    in->SetDouble("Celk vymera", 400.0);
    in->SetDouble("Real vymera", 100.0);
    TKaConsistList list;
    m->IsConsistent(list);
    EXPECT_TRUE(list.IsError());
    bool found = false;
    // Matches the type and the field of the finding but not its wording, so the message may be
    // rephrased without breaking the test.
    for (const TKaConsistItem& item : list.Items)
        found = found || (item.Type == ciError && item.Reference == "Is auto poz");
    EXPECT_TRUE(found) << Findings(list);
    // No figure is made up: the entered price and area stay and count.
    MethodPriceResult r;
    m->Calculate(r);
    EXPECT_DOUBLE_EQ(in->GetDouble("Cena poz"), 800000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("Celk vymera"), 400.0);
    // 800 000 / 400 m² × 100 m² = 200 000, worked out from the entered figures. The flag below
    // stays off because the land did not come from the valuation.
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Real cena"), 200000.0);
    EXPECT_FALSE(m->GetResultData()->GetBool("Is poz z oceneni"));
    // Entered by the valuer: no finding about the land.
    in->SetBool("Is auto poz", false);
    // Emptied first, so that the error found above is not counted again.
    list.Clear();
    m->IsConsistent(list);
    EXPECT_FALSE(list.IsError()) << Findings(list);
}

TEST_F(Income, CostPriceOfTheStructures)
{
    TKaMethod* m = Method(10, 120000.0, 0.0, 8);
    TKaDataObject* in = m->GetInputData();
    in->SetBool("Is auto stavba", true);
    // The sum is 500 000 + 300 000 = 800 000. The "kůlna" with its 900 000 is left out because its
    // own check fails, while the "garáž" only has a warning and still counts.
    AddObjectRow(in, "Seznam", NewPricedObject(500000.0), "dům");
    AddObjectRow(in, "Seznam", NewPricedObject(300000.0, false, true), "garáž");
    AddObjectRow(in, "Seznam", NewPricedObject(900000.0, true), "kůlna");
    MethodPriceResult r;
    m->Calculate(r);
    EXPECT_DOUBLE_EQ(in->GetDouble("Nakl cena"), 800000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("Nakl cena bez opot"), 800000.0);
    TKaConsistList list;
    m->IsConsistent(list);
    // The error of a structure arrives as a warning of the income method, with the structure part
    // named in front of it. That is why the list holds no error at the end.
    EXPECT_TRUE(HasFinding(list, ciWarning, "Nákladové ocenění - stavby - Chyba stavby.", "Cena")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciWarning, "Nákladové ocenění - stavby - Varování stavby.", "Cena"));
    EXPECT_FALSE(list.IsError()) << Findings(list);
    EXPECT_EQ(in->GetString("Seznam.#0.Name"), "dům");
}

TEST_F(Income, CheckFindings)
{
    NewReview(8);
    // Added without the Method() helper, which would fill in an income and a kind; this test needs
    // both missing.
    TKaMethod* m = AddMethod("Výnosová metoda 540");
    TKaDataObject* in = m->GetInputData();
    // 255 stands for a choice not made, both here and for the kind below.
    in->SetByte("Oceneni", 255);
    in->SetByte("Druh kap", 255);
    in->SetBool("Is auto poz", false);
    TKaConsistList list;
    m->IsConsistent(list);
    EXPECT_TRUE(HasFinding(list, ciError, "není zadán typ(paragraf) ocenění", "Oceneni")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "není vyplněn žádný výnos", "Vynosy"));
    EXPECT_TRUE(HasFinding(list, ciError, "není zadán účel užití stavby", "Druh kap"));
    list.Clear();
    in->SetByte("Oceneni", 1);
    // A key outside the list is reported with the same finding as a kind that was never chosen.
    in->SetByte("Druh kap", 20);
    auto* row = new TKaDataClassObject(&DC_VYNOS_ITEM);
    in->GetList("Vynosy")->Insert(row);
    // Both rows are inserted without a value, so their incomes are still NaN when the check runs.
    in->GetList("Vynosy obvykle")->Insert(new TKaDataClassObject(&DC_VYNOS_ITEM));
    m->IsConsistent(list);
    // A row without its income is named by its list and place.
    EXPECT_TRUE(HasFinding(list, ciError, "není vyplněn výnos v 1. řádku seznamu „Výnosy z pronajatých prostor“",
                           "Vynosy"))
        << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError,
                           "není vyplněn výnos v 1. řádku seznamu „Výnosy s nepronajatých částí (obvyklé nájemné)“",
                           "Vynosy obvykle"));
    EXPECT_TRUE(HasFinding(list, ciError, "není zadán účel užití stavby", "Druh kap"));
    // A kind without a rate gives no income value rather than an infinite one.
    row->SetDouble("Hodnota", 1000.0);
    // Only the first list has received an income by now; the row in the second is still NaN. A NaN
    // result would fail the comparison with 0, so the missing rate has to win over the missing
    // income as well.
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(m->Calculate(r), 0.0);
}

}  // namespace
