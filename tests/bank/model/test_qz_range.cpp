// The range check of a bank estimate's results before filing.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bank/model/QZDataClasses.h"
#include "bank/model/QZRangeCheck.h"
#include "bank/model/QZRecapitulation.h"
#include "test_vecna_fixture.h"

namespace {

using vecnatest::AddObject;
using vecnatest::AddRow;
using vecnatest::AddVolume;
using vestora_test::Raw;

// Values are written straight into the recapitulation, which is never recalculated in these tests,
// so each check sees exactly the numbers a test sets. The default estimate is of type 11 with "Typ
// stavby" 1.
class Ranges : public ::testing::Test {
protected:
    void SetUp() override { New(11, 1); }
    // A test may call this again for another type. The old estimate is destroyed with its objects,
    // so pointers taken from it must not be used afterwards.
    void New(unsigned short type, std::uint32_t typStavby)
    {
        review = qztest::NewEstimate();
        Estimate()->SetWord("Typ nemovitosti", type);
        Estimate()->SetDword("Typ stavby", typStavby);
        // Nothing entered: every value not set.
        for (const char* item : kValues)
            Rekap()->SetDouble(item, NAN);
    }
    TKaDataObject* Estimate() { return review->GetReviewData(); }
    TKaDataObject* Rekap() { return Estimate()->GetDataObject("Rekapitulace"); }
    void Set(const char* item, double v) { Rekap()->SetDouble(item, v); }
    void UseComparison(bool future)
    {
        // Adding the comparison object is not enough here; the flag is what marks it as used in
        // that state.
        TKaObject* o = AddObject(review.get(), "QZPorovnání", future);
        o->GetData()->SetBool("Is used", true);
    }
    std::vector<std::string> Findings()
    {
        std::vector<std::string> out;
        // The order of the findings is kept, because the tests compare whole lists and rely on it.
        for (const TKaString& t : CollectRangeFindings(review.get()))
            out.push_back(Raw(t));
        return out;
    }

    static constexpr const char* kValues[] = {
        "Reprodukční hodnota", "VH stavby", "Obvyklá cena stávající", "Porovnávací hodnota",
        "Reprodukční hodnota ostatní", "VH ostatní", "VH pozemku", "Reprodukční hodnota budoucí",
        "VH stavby budoucí", "Obvyklá cena budoucí", "Porovnávací hodnota budoucí",
        "Reprodukční hodnota ostatní budoucí", "VH ostatní budoucí", "VH pozemku budoucí"};
    std::unique_ptr<TKaReview> review;
};

using V = std::vector<std::string>;

TEST_F(Ranges, NothingEnteredGivesNothing) { EXPECT_EQ(Findings(), V()); }

TEST_F(Ranges, UsualPriceOfAFamilyHouse)
{
    // Both limits belong to the range: 100000 and 50000000 pass, 90000 and 50000001 do not. The
    // values 0, 1 and -1 lie below the range and still give no finding.
    struct Case {
        double price;
        V expected;
    } cases[] = {
        {90000, {"Obvyklá cena je mimo povolené meze 100.000,- Kč. až 50.000.000,- Kč."}},
        {0, {}},
        {1, {}},
        {-1, {}},
        {100000, {}},
        {50000000, {}},
        {50000001, {"Obvyklá cena je mimo povolené meze 100.000,- Kč. až 50.000.000,- Kč."}},
    };
    for (const Case& c : cases) {
        Set("Obvyklá cena stávající", c.price);
        EXPECT_EQ(Findings(), c.expected) << c.price;
    }
}

TEST_F(Ranges, BuildingValuesAndCaps)
{
    AddObject(review.get());  // the cost data the building's values come from
    Set("Reprodukční hodnota", 60000000);
    Set("VH stavby", 50000);
    Set("Reprodukční hodnota ostatní", 10000001);
    // This is exactly the cap and passes, while the reproduction value one crown higher is
    // reported. The expected list therefore has no finding for it.
    Set("VH ostatní", 10000000);
    Set("VH pozemku", 12000000);
    EXPECT_EQ(Findings(), (V{
                              "Reprodukční hodnota hlavní stavby je mimo povolené meze 100.000,- Kč. až "
                              "50.000.000,- Kč.",
                              "Věcná hodnota hlavní stavby je mimo povolené meze 100.000,- Kč. až 50.000.000,- Kč.",
                              "Reprodukční hodnota ostatních staveb je mimo povolené meze (max. 10.000.000,- Kč).",
                              "Hodnota pozemků je mimo povolené meze (max. 10.000.000,- Kč).",
                          }));
    // A finished new building: the main building's values are not checked.
    Estimate()->SetDword("Typ stavby", 2);
    EXPECT_EQ(Findings().front(), "Reprodukční hodnota ostatních staveb je mimo povolené meze (max. 10.000.000,- Kč).");
}

TEST_F(Ranges, AFlatChecksOnlyItsPricesAndLand)
{
    New(101, 1);
    // The value 1 is far below a building's range and the next is twice the cap for other
    // buildings, yet neither is reported for type 101. Only the land, one crown over its cap, is.
    Set("Reprodukční hodnota", 1);
    Set("VH ostatní", 20000000);
    Set("VH pozemku", 10000001);
    EXPECT_EQ(Findings(), V{"Hodnota pozemků je mimo povolené meze (max. 10.000.000,- Kč)."});
}

TEST_F(Ranges, LandHasItsOwnRange)
{
    New(131, 1);
    // The parcel gives the land something to be valued from: 1000 * 30000 = 30000000, the same
    // amount as set below. That is over the 25000000 allowed for land, where other types meet a
    // cap of 10000000.
    TKaDataObject* parcel = AddRow(Estimate()->GetDataObject("Ocenění pozemku"), "Pozemky", &DC_QZ_POZEMEK);
    parcel->SetDouble("Rozloha", 1000.0);
    parcel->SetDouble("Jednotková cena", 30000.0);
    Set("VH pozemku", 30000000);
    Set("VH ostatní", 10000001);
    V f = Findings();
    // The size is asserted before indexing, so a short list fails the test instead of being read
    // past its end. Further findings are allowed.
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f[0], "Hodnota pozemků je mimo povolené meze 100.000,- Kč až 25.000.000,- Kč.");
    EXPECT_EQ(f[1], "Věcná hodnota ostatních staveb je mimo povolené meze (max. 10.000.000,- Kč).");
}

TEST_F(Ranges, UsualPriceAgainstTheComparisonValue)
{
    // The lower of the two prices is held against half of the higher. For 2000000 the half is
    // 1000000 and 900000 is below it; 400000 is below 450000, the half of 900000.
    struct Case {
        double usual;
        V expected;
    } cases[] = {
        {2000000, {"Porovnávací hodnota je o více než 50% nižší než stanovená obvyklá cena."}},
        {400000, {"Stanovená obvyklá cena je o více než 50% nižší než porovnávací hodnota ."}},
        {900000, {}},
    };
    Set("Porovnávací hodnota", 900000);
    // Without the comparison method used nothing is compared.
    Set("Obvyklá cena stávající", 2000000);
    EXPECT_EQ(Findings(), V());
    // Used for the current state only, which is why the query for the future state below is still
    // false.
    UseComparison(false);
    for (const Case& c : cases) {
        Set("Obvyklá cena stávající", c.usual);
        EXPECT_EQ(Findings(), c.expected) << c.usual;
    }
    EXPECT_TRUE(IsComparisonUsed(review.get(), false));
    EXPECT_FALSE(IsComparisonUsed(review.get(), true));
}

TEST_F(Ranges, FutureStateWhereverTheRecapitulationUsesIt)
{
    // An existing building (0) has "Obvyklá cena budoucí" on its
    // recapitulation too; one under construction (1) or reconstruction (3)
    // has none.
    for (std::uint32_t typStavby : {1u, 3u, 0u, 2u, 4u, 5u}) {
        New(11, typStavby);
        // Each value breaks its limit, the price by 10000000 and the land by a single crown, so a
        // silent result means the future state was not checked at all.
        Set("Obvyklá cena budoucí", 60000000);
        Set("VH pozemku budoucí", 10000001);
        const V f = Findings();
        if (typStavby == 1 || typStavby == 3) {
            EXPECT_EQ(f, V()) << typStavby;
        } else {
            EXPECT_EQ(f, (V{"Obvyklá cena budoucí je mimo povolené meze 100.000,- Kč. až 50.000.000,- Kč.",
                            "Budoucí hodnota pozemků je mimo povolené meze (max. 10.000.000,- Kč)."}))
                << typStavby;
        }
    }
}

TEST_F(Ranges, AGroupOutsideTheTableMeetsOnlyTheCaps)
{
    // These types have no price range, so neither 5 nor 1e12 is reported. The cap on other
    // buildings holds regardless of type.
    for (unsigned short type : {1u, 170u}) {
        New(type, 1);
        Set("Obvyklá cena stávající", 5);
        Set("Reprodukční hodnota", 1e12);
        Set("VH ostatní", 10000001);
        EXPECT_EQ(Findings(), V{"Věcná hodnota ostatních staveb je mimo povolené meze (max. 10.000.000,- Kč)."})
            << type;
    }
}

// Estimates as the model leaves them: nothing set by hand, the recapitulation
// recalculated. A value it had nothing to compute from is no finding; a value
// it computed is judged.
TEST(RecalculatedRanges, OnlyComputedValuesAreJudged)
{
    // The two prices are for the current and the future state. NAN leaves that state without a
    // price, so no value is judged for it.
    struct Parcel {
        double area, price, priceB;
    };
    struct Case {
        const char* name;
        unsigned short type;
        std::uint32_t typStavby;
        const char* volume;  // the cost object's built-up volume; none: no cost object
        std::vector<Parcel> parcels;
        V expected;
    } cases[] = {
        {"house without cost data", 11, 1, nullptr, {}, {}},
        {"house of 300 m3", 11, 1, "300", {{800, 200, NAN}}, {}},
        {"house of 10 m3",
         11,
         1,
         "10",
         {},
         {"Reprodukční hodnota hlavní stavby je mimo povolené meze 100.000,- Kč. až 50.000.000,- Kč.",
          "Věcná hodnota hlavní stavby je mimo povolené meze 100.000,- Kč. až 50.000.000,- Kč."}},
        {"finished new house of 10 m3",
         11,
         2,
         "10",
         {},
         {"Budoucí reprodukční hodnota hlavní stavby je mimo povolené meze 100.000,- Kč. až 50.000.000,- Kč.",
          "Budoucí věcná hodnota hlavní stavby je mimo povolené meze 100.000,- Kč. až 50.000.000,- Kč."}},
        {"land without parcels", 131, 0, nullptr, {}, {}},
        {"land priced for the current state only", 131, 0, nullptr, {{1000, 500, NAN}}, {}},
        {"land of 5 000 Kč in both states",
         131,
         0,
         nullptr,
         {{100, 50, 60}},
         {"Hodnota pozemků je mimo povolené meze 100.000,- Kč až 25.000.000,- Kč.",
          "Budoucí hodnota pozemků je mimo povolené meze 100.000,- Kč až 25.000.000,- Kč."}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh estimate, so no cost object or parcel carries over to the
        // next.
        std::unique_ptr<TKaReview> review = qztest::NewEstimate();
        TKaDataObject* estimate = review->GetReviewData();
        estimate->SetWord("Typ nemovitosti", c.type);
        estimate->SetDword("Typ stavby", c.typStavby);
        if (c.volume) {
            TKaDataObject* input = AddObject(review.get())->GetMethod(0)->GetInputData();
            input->SetDouble("Jedn_cena", 5000.0);
            AddVolume(input, c.volume);
            input->SetDouble("Opotrebeni.Opotrebeni", 20.0);
            // The degree of completion is entered by hand as 100, so that it does not lower the
            // values being judged.
            input->SetBool("IsRozestManualne", true);
            input->SetDouble("Rozestavenost", 100.0);
        }
        for (const Parcel& p : c.parcels) {
            TKaDataObject* row = AddRow(estimate->GetDataObject("Ocenění pozemku"), "Pozemky", &DC_QZ_POZEMEK);
            row->SetDouble("Rozloha", p.area);
            row->SetDouble("Jednotková cena", p.price);
            row->SetDouble("Jednotková cena B", p.priceB);
        }
        // This must follow all the input: the findings are read from the recapitulation, and only
        // this call carries the cost data and parcels into it.
        RecalculateRecapitulation(review.get());
        V findings;
        for (const TKaString& t : CollectRangeFindings(review.get()))
            findings.push_back(Raw(t));
        EXPECT_EQ(findings, c.expected) << c.name;
    }
}

}  // namespace
