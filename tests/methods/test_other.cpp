// Other structures: data, variants, check and price.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "methods/JineStavby.h"
#include "methods/Rounding.h"
#include "test_building_support.h"

namespace {

using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;

// The tests build a structure from a starting price and two coefficients, run Price and then look
// both at the record and at the fields written back to the input data.
class OtherStructure : public DecreeReviewTest {
protected:
    // With the default coefficients of 1 the price depends on the starting price alone. Each call
    // starts a new review, so a test with two structures finishes with the first before making the
    // second.
    TKaMethod* NewStructure(unsigned char d, double start, double ki = 1.0, double kp = 1.0)
    {
        NewReview(d);
        TKaMethod* m = AddMethod(std::string("Jina stavba ") + DecreeShortNumber(d));
        TKaDataObject* in = m->GetInputData();
        in->SetDouble("Vychozi cena", start);
        in->SetDouble("Ki", ki);
        in->SetDouble("Kp", kp);
        return m;
    }

    double Price(TKaMethod* m)
    {
        // A fresh record for each calculation keeps values of the previous one from passing a
        // check by accident.
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    // Holds the outcome of the latest Price call only; read it before pricing again.
    MethodPriceResult record;
};

TEST(OtherStructureData, DefaultsAndVariants)
{
    TKaDataClassObject in(&DC_JINA_STAVBA);
    EXPECT_EQ(in.GetDouble("Ki"), 1.0);
    EXPECT_EQ(in.GetDouble("Kp"), 1.0);
    // A new record must already contain these nested objects, as other tests write into them
    // without creating them.
    for (const char* sub : {"KP", "Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos"})
        EXPECT_NE(in.GetDataObject(sub), nullptr) << sub;
    for (unsigned char d = 1; d <= 10; ++d) {
        TKaMVariant* v =
            TKaRegReviewHierarchy::FindVariant((std::string("Jina stavba ") + DecreeShortNumber(d)).c_str());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Kind, 18);
        EXPECT_EQ(v->SecondCode, 12);
        EXPECT_STREQ(v->Caption, "Jiná stavba");
        EXPECT_EQ(v->DecreeIndex, d);
    }
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Jina stavba 295")->LongCaption,
                 "Ocenění jiné stavby podle § 17 vyhl. MF 295/1995 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Jina stavba 279")->LongCaption,
                 "Ocenění jiné stavby podle § 16 vyhl. MF 279/1997 Sb.");
}

TEST_F(OtherStructure, CoefficientsOnlyFrom279)
{
    TKaMethod* older = NewStructure(2, 100000.0, 1.5, 1.2);
    EXPECT_DOUBLE_EQ(Price(older), 100000.0);
    // The entered Ki still shows in "NCENA", 100,000 x 1.5, although the price itself stays at
    // 100,000 under index 2.
    EXPECT_DOUBLE_EQ(older->GetInputData()->GetDouble("NCENA"), 150000.0);
    EXPECT_DOUBLE_EQ(older->GetInputData()->GetDouble("ZCENA"), 100000.0);
    // Three here against five from 279/1997 on, where both coefficients apply.
    EXPECT_EQ(record.Count, 3);
    EXPECT_EQ(older->GetResultData()->GetByte("Paragraf"), 17);
    EXPECT_FALSE(older->GetResultData()->GetBool("Is Ki"));

    TKaMethod* later = NewStructure(3, 100000.0, 1.5, 1.2);
    // 100,000 x 1.5 x 1.2 = 180,000. Leaving out KP gives the 150,000 checked below.
    EXPECT_DOUBLE_EQ(Price(later), 180000.0);
    EXPECT_DOUBLE_EQ(record.KI, 1.5);
    EXPECT_DOUBLE_EQ(record.KP, 1.2);
    EXPECT_EQ(record.Count, 5);
    EXPECT_DOUBLE_EQ(record.PriceWithoutKP, 150000.0);
    EXPECT_DOUBLE_EQ(record.TotalPriceWithoutKP, 150000.0);
    EXPECT_EQ(later->GetResultData()->GetByte("Paragraf"), 16);
    EXPECT_TRUE(later->GetResultData()->GetBool("Is Ki"));
    EXPECT_TRUE(later->GetResultData()->GetBool("Is Kp"));
}

TEST_F(OtherStructure, StartingPriceRoundedToHundredths)
{
    TKaMethod* m = NewStructure(10, 1234.567);
    // Coefficients of 1 keep the rounding of the starting price visible: 1,234.567 becomes
    // 1,234.57 before anything else is applied.
    EXPECT_DOUBLE_EQ(Price(m), 1234.57);
    EXPECT_DOUBLE_EQ(record.BasePrice, 1234.57);
}

TEST_F(OtherStructure, ReturnsTheFinalPrice)
{
    TKaMethod* m = NewStructure(10, 200000.0, 1.0, 1.1);
    // Depreciation is set in the nested object and not in the input data itself.
    TKaDataObject* dep = m->GetInputData()->GetDataObject("Opotrebeni");
    dep->SetByte("Opotrebeni typ", 1);
    dep->SetDouble("Opotrebeni", 25.0);
    const double price = Price(m);
    // "ZCENA" is the price before depreciation: 200,000 x 1.1 = 220,000. Taking off 25 % gives the
    // 165,000 that is returned and stored in "Cena".
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("ZCENA"), 220000.0);
    EXPECT_DOUBLE_EQ(price, 165000.0);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 165000.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), 165000.0);
    EXPECT_DOUBLE_EQ(record.DepreciationRate, 25.0);
    EXPECT_NE(record.Mask & MPR_OA, 0u);
    // Without the income method the stage prices stay.
    EXPECT_DOUBLE_EQ(record.PriceBeforeDepreciation, 220000.0);
    EXPECT_DOUBLE_EQ(record.CoefficientPrice, 220000.0);
    // The object's own price must agree with the method's, so depreciation may not be lost or
    // taken twice on the way up.
    MethodPriceResult sum;
    EXPECT_DOUBLE_EQ(m->GetObject()->GetPrice(sum), 165000.0);
}

TEST_F(OtherStructure, ZeroKpIsACheckErrorNotADivision)
{
    TKaMethod* m = NewStructure(10, 50000.0, 1.0, 0.0);
    TKaConsistList list;
    CheckOtherStructure(m, list);
    EXPECT_TRUE(HasFinding(list, ciError, "Koeficient Kp musí být větší než 0.", "Kp")) << Findings(list);
    // The check reports the zero but does not stop the calculation. The price is 0, and the values
    // without KP must stay finite, which a division by KP would not give.
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(price, 0.0);
    EXPECT_TRUE(std::isfinite(record.TotalPriceWithoutKP));
    EXPECT_TRUE(std::isfinite(record.PriceBeforeDepreciationWithoutKP));

    // A missing coefficient counts as 1 in the price.
    m->GetInputData()->SetDouble("Kp", std::nan(""));
    EXPECT_DOUBLE_EQ(Price(m), 50000.0);
}

TEST_F(OtherStructure, Check)
{
    // Only the starting price is wrong; Kp keeps its default 1, so its finding must not appear.
    TKaMethod* m = NewStructure(10, 0.0);
    TKaConsistList list;
    CheckOtherStructure(m, list);
    EXPECT_TRUE(HasFinding(list, ciError, "Chybí uvedena cena stavby.", "Vychozi cena")) << Findings(list);
    EXPECT_FALSE(HasFinding(list, ciError, "Koeficient Kp musí být větší než 0.", "Kp"));
    // The smallest amount in hundredths is already enough to count as a price.
    m->GetInputData()->SetDouble("Vychozi cena", 0.01);
    TKaConsistList second;
    CheckOtherStructure(m, second);
    EXPECT_FALSE(HasFinding(second, ciError, "Chybí uvedena cena stavby.", "Vychozi cena")) << Findings(second);
    // The entered coefficients are not used before 279/1997.
    TKaMethod* older = NewStructure(2, 100.0, 0.0, 0.0);
    TKaConsistList third;
    CheckOtherStructure(older, third);
    EXPECT_FALSE(HasFinding(third, ciError, "Koeficient Kp musí být větší než 0.", "Kp")) << Findings(third);
}

}  // namespace
