// The price indicators of the recapitulation.
#include <cmath>

#include "bank/model/PriceIndicators.h"
#include "bank/model/QZDataClasses.h"
#include "test_vecna_fixture.h"

namespace {

using vecnatest::AddObject;
using vecnatest::VecnaEstimate;

// Runs ComputePriceIndicators on a prepared estimate. A test puts prices and areas into input, the
// estimate and recap, then checks both the returned unit price and the "JCZP" fields written back
// to recap. The unit price is the usual price less garage, outdoor works and land, divided by the
// area.
class PriceIndicators : public VecnaEstimate {
protected:
    void SetUp() override
    {
        // The base must come first, because recap is looked up in the estimate it prepares.
        VecnaEstimate::SetUp();
        recap = Estimate()->GetDataObject("Rekapitulace");
    }
    // Belongs to the estimate and is not freed here; a test that replaced the review would have to
    // look it up again.
    TKaDataObject* recap = nullptr;
};

TEST_F(PriceIndicators, FamilyHouse)
{
    input->SetDouble("Cena garáže", 300000.0);
    input->SetDouble("AdditionalQZ.UP celkem", 100.0);
    recap->SetDouble("Obvyklá cena stávající", 3000000.0);
    recap->SetDouble("JCZP Venkovni upravy sazba", 5.0);
    Estimate()->SetDouble("Ocenění pozemku.Celková cena", 500000.0);
    // 3,000,000 less 300,000 for the garage, 150,000 for outdoor works (5 % of the usual price)
    // and 500,000 for land leaves 2,050,000; over 100 of area that is 20,500.
    EXPECT_DOUBLE_EQ(ComputePriceIndicators(review.get(), recap, 0), 20500.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Obvykla cena"), 3000000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Garaze"), 300000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Venkovni upravy"), 150000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Pozemky"), 500000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Cena"), 2050000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Plocha"), 100.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Jednotkova cena"), 20500.0);

    // Land worth more than the usual price.
    Estimate()->SetDouble("Ocenění pozemku.Celková cena", 5000000.0);
    // The deductions now exceed the usual price, so the adjusted price stops at 0 instead of going
    // negative, and the unit price follows it.
    EXPECT_DOUBLE_EQ(ComputePriceIndicators(review.get(), recap, 0), 0.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Cena"), 0.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Jednotkova cena"), 0.0);
}

TEST_F(PriceIndicators, FutureStateSources)
{
    Estimate()->SetDword("Typ stavby", 4);
    TKaDataObject* future = AddObject(review.get(), "ObjektyQZ", true)->GetMethod(0)->GetInputData();
    future->SetDouble("Cena garáže", 100000.0);
    future->SetDouble("AdditionalQZ.UP celkem", 200.0);
    // A decoy: with the future state valued, the price must come from the "budoucí" field, the
    // land from "Celková cena B" and garage and area from the second object. (4,100,000 - 100,000
    // - 1,000,000) / 200 = 15,000.
    recap->SetDouble("Obvyklá cena stávající", 1.0);
    recap->SetDouble("Obvyklá cena budoucí", 4100000.0);
    Estimate()->SetDouble("Ocenění pozemku.Celková cena B", 1000000.0);
    EXPECT_DOUBLE_EQ(ComputePriceIndicators(review.get(), recap, 0), 15000.0);
}

TEST_F(PriceIndicators, FlatIgnoresOutdoorWorks)
{
    Estimate()->SetWord("Typ nemovitosti", 101);
    input->SetDouble("Predzahradka cena", 60000.0);
    input->SetDouble("Zapocitatelna plocha", 64.0);
    input->SetDouble("Cena garáže", 200000.0);
    recap->SetDouble("JCZP Obvykla cena", 3500000.0);
    recap->SetDouble("JCZP Venkovni upravy sazba", 5.0);
    recap->SetDouble("JCZP Venkovni upravy", 99999.0);
    // In mode 1 the front garden takes the place of the land and the outdoor works are neither
    // computed nor deducted: (3,500,000 - 200,000 - 60,000) / 64 = 50,625.
    EXPECT_DOUBLE_EQ(ComputePriceIndicators(review.get(), recap, 1), 50625.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Cena"), 3240000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Venkovni upravy"), 99999.0) << "left alone";
    EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Pozemky"), 60000.0);
}

TEST_F(PriceIndicators, NoAreaGivesNoUnitPrice)
{
    recap->SetDouble("Obvyklá cena stávající", 3000000.0);
    // A stale value that must not survive: without a usable area the field becomes NaN, while the
    // function itself returns 0.
    recap->SetDouble("JCZP Jednotkova cena", 777.0);
    for (double area : {0.0, std::nan("")}) {
        input->SetDouble("AdditionalQZ.UP celkem", area);
        EXPECT_DOUBLE_EQ(ComputePriceIndicators(review.get(), recap, 0), 0.0);
        EXPECT_DOUBLE_EQ(recap->GetDouble("JCZP Cena"), 3000000.0);
        EXPECT_TRUE(std::isnan(recap->GetDouble("JCZP Jednotkova cena"))) << "not the adjusted price";
    }
}

TEST_F(PriceIndicators, WithoutAnObjectTheEnteredValuesCount)
{
    std::unique_ptr<TKaReview> empty = qztest::NewEstimate();
    TKaDataObject* r = empty->GetReviewData()->GetDataObject("Rekapitulace");
    r->SetDouble("JCZP Obvykla cena", 1000000.0);
    // Empty amounts are NaN and count as zero here, so the result is 1,000,000 / 50 = 20,000.
    r->SetDouble("JCZP Garaze", std::nan(""));
    r->SetDouble("JCZP Pozemky", std::nan(""));
    r->SetDouble("JCZP Venkovni upravy sazba", std::nan(""));
    r->SetDouble("JCZP Venkovni upravy", std::nan(""));
    r->SetDouble("JCZP Plocha", 50.0);
    EXPECT_DOUBLE_EQ(ComputePriceIndicators(empty.get(), r, 0), 20000.0);
    EXPECT_DOUBLE_EQ(ComputePriceIndicators(nullptr, nullptr, 0), 0.0);
}

TEST(PriceIndicatorModes, ByPropertyType)
{
    // Mode 1 is the unit calculation, 0 the building one, and -1 marks types that have no price
    // indicators.
    const struct {
        unsigned type;
        int mode;
    } cases[] = {{101, 1}, {103, 1}, {102, -1}, {111, 1}, {116, 1}, {117, -1}, {11, 0}, {12, 0}, {21, -1}, {131, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(PriceIndicatorMode(c.type), c.mode) << c.type;
}

TEST(PriceIndicatorRate, OutdoorWorksOfTheRate)
{
    TKaDataClassObject r(&DC_QZ_REKAPITULACE);
    r.SetDouble("JCZP Obvykla cena", 2500000.0);
    r.SetDouble("JCZP Venkovni upravy sazba", 3.3);
    ApplyOutdoorWorksRate(&r);
    // 3.3 % of 2,500,000.
    EXPECT_DOUBLE_EQ(r.GetDouble("JCZP Venkovni upravy"), 82500.0);
    r.SetDouble("JCZP Obvykla cena", std::nan(""));
    r.SetDouble("JCZP Venkovni upravy sazba", 10.0);
    ApplyOutdoorWorksRate(&r);
    EXPECT_DOUBLE_EQ(r.GetDouble("JCZP Venkovni upravy"), 82500.0) << "no usual price: unchanged";
}

}  // namespace
