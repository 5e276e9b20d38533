// Structures to be demolished.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "methods/Demolice.h"
#include "test_building_support.h"

namespace {

using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;

// NewDemolition fills the two amounts the price is made of, the value of the remaining material
// and the cost of removal. Price then runs the calculation and leaves its parts in `record`.
class Demolition : public DecreeReviewTest {
protected:
    TKaMethod* NewDemolition(unsigned char d, double material, double removal)
    {
        NewReview(d);
        TKaMethod* m = AddMethod(std::string("Demolice ") + DecreeShortNumber(d));
        m->GetInputData()->SetDouble("Zbyt cena materialu", material);
        m->GetInputData()->SetDouble("Naklady na odstraneni", removal);
        return m;
    }

    double Price(TKaMethod* m)
    {
        // A blank record keeps parts of an earlier pricing out of the next expectation.
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    MethodPriceResult record;
};

TEST(DemolitionData, DefaultsAndVariants)
{
    TKaDataClassObject in(&DC_DEMOLICE);
    EXPECT_NE(in.GetDataObject("VPodil"), nullptr);
    // The method exists under all ten decree indexes with the same kind and caption; the cited
    // section is what differs.
    for (unsigned char d = 1; d <= 10; ++d) {
        TKaMVariant* v = TKaRegReviewHierarchy::FindVariant((std::string("Demolice ") + DecreeShortNumber(d)).c_str());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Kind, 17);
        EXPECT_EQ(v->SecondCode, 11);
        EXPECT_STREQ(v->Caption, "Stavba určená k odstranění");
    }
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Demolice 178")->LongCaption,
                 "Ocenění stavby určené k odstranění podle § 16 vyhl. MF 178/1994 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Demolice 640")->LongCaption,
                 "Ocenění stavby určené k odstranění podle § 15 vyhl. MF 640/2004 Sb.");
}

TEST_F(Demolition, NeverNegative)
{
    TKaMethod* m = NewDemolition(10, 50000.0, 80000.0);
    // 50 000 − 80 000 would be −30 000; the residual value stops at zero.
    EXPECT_DOUBLE_EQ(Price(m), 0.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("ZCena"), 0.0);
    m->GetInputData()->SetDouble("Naklady na odstraneni", std::nan(""));
    // A removal cost that is not a number must not pass into the price. A plain "less than zero"
    // test would let it through, since comparisons with it are false.
    EXPECT_DOUBLE_EQ(Price(m), 0.0);
}

TEST_F(Demolition, ShareOfTheResidualValue)
{
    TKaMethod* m = NewDemolition(3, 80000.0, 50000.0);
    TKaDataObject* share = m->GetInputData()->GetDataObject("VPodil");
    share->SetBool("Is vpodil", true);
    share->SetDword("Podil 1", 1);
    share->SetDword("Podil 2", 2);
    // The residual value is 80 000 − 50 000 = 30 000, and half of it is 15 000. "ZCena" and the
    // record's coefficient price keep the amount before the share, while "Cena", "NCena" and the
    // total hold the amount after it.
    EXPECT_DOUBLE_EQ(Price(m), 15000.0);
    EXPECT_EQ(record.Count, 1);
    EXPECT_EQ(record.Mask, MPR_CC);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 15000.0);
    EXPECT_DOUBLE_EQ(record.CoefficientPrice, 30000.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("ZCena"), 30000.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), 15000.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("NCena"), 15000.0);
    EXPECT_TRUE(m->GetResultData()->GetBool("USED VPODIL"));
    EXPECT_EQ(m->GetResultData()->GetByte("Paragraf"), 15);
    TKaMethod* older = NewDemolition(2, 1.0, 0.0);
    Price(older);
    // The section changes from 16 to 15 between decree indexes 2 and 3, so these two cases guard
    // both sides of the switch.
    EXPECT_EQ(older->GetResultData()->GetByte("Paragraf"), 16);
}

TEST_F(Demolition, Check)
{
    TKaMethod* m = NewDemolition(10, 100.0, -5.0);
    TKaConsistList list;
    CheckDemolition(m, list);
    EXPECT_TRUE(HasFinding(list, ciError,
                           "Náklady nutné k odstranění stávající demoliční stavby nesmí být záporné.",
                           "Naklady na odstraneni"))
        << Findings(list);
    // Each amount is checked on its own, so a faulty cost does not blame the material value.
    EXPECT_FALSE(HasFinding(list, ciError, "Cena materiálu po demolici nesmí být záporná.", "Zbyt cena materialu"));
    // Priced anyway, a negative removal cost raises the price.
    EXPECT_DOUBLE_EQ(Price(m), 105.0);
    // A missing number is reported with the same message as a negative one, so the check has to
    // catch both.
    m->GetInputData()->SetDouble("Zbyt cena materialu", std::nan(""));
    TKaConsistList second;
    CheckDemolition(m, second);
    EXPECT_TRUE(HasFinding(second, ciError, "Cena materiálu po demolici nesmí být záporná.", "Zbyt cena materialu"))
        << Findings(second);
}

}  // namespace
