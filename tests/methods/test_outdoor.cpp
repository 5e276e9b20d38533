// Outdoor improvements: variants, check and price.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Kalix/core/Kaexpression.h"
#include "methods/Rounding.h"
#include "methods/VenkovniUpravy.h"
#include "test_building_support.h"

namespace {

using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;

// Holds the record of the last pricing beside the review that the base fixture keeps.
// NewImprovement builds a review of one decree with a single improvement in it, a test adjusts the
// inputs, and Price then fills the record that the expectations read.
class Outdoor : public DecreeReviewTest {
protected:
    // The quantity is handed over as expression text, so a decimal comma as in "12,345" is part of
    // the input. A unitPrice of NaN stands for a price not entered, which the check reports, while
    // 0.0 would be a number.
    TKaMethod* NewImprovement(unsigned char d, unsigned short code, const char* quantity, double unitPrice)
    {
        NewReview(d);
        TKaMethod* m = AddMethod(std::string("Uprava ") + DecreeShortNumber(d));
        TKaDataObject* in = m->GetInputData();
        in->SetWord("Druh", code);
        in->SetExpression("Mnozstvi", TKaExpression(quantity));
        in->SetDouble("Jed cena", unitPrice);
        return m;
    }

    double Price(TKaMethod* m)
    {
        // Starts from an empty record, so no coefficient or mask bit of an earlier pricing in the
        // same test can satisfy an expectation.
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    MethodPriceResult record;
};

TEST(OutdoorData, DefaultsAndVariants)
{
    TKaDataClassObject in(&DC_UPRAVA);
    EXPECT_EQ(in.GetWord("Druh"), 0);
    for (const char* sub : {"KP", "Pamatka", "Opotrebeni", "Nedostavba", "Radon", "VPodil"})
        EXPECT_NE(in.GetDataObject(sub), nullptr) << sub;
    for (unsigned char d = 1; d <= 10; ++d) {
        TKaMVariant* v = TKaRegReviewHierarchy::FindVariant((std::string("Uprava ") + DecreeShortNumber(d)).c_str());
        // This must be an ASSERT: the lines below dereference v, so a missing variant has to stop
        // the test here.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Kind, 15);
        EXPECT_EQ(v->SecondCode, 15);
        EXPECT_STREQ(v->Caption, "Venkovní úprava");
        EXPECT_STREQ(v->TemplateName, "Uprava");
    }
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Uprava 127")->LongCaption,
                 "Ocenění venkovní úpravy podle § 10 vyhl. MF 127/1999 Sb.");
}

TEST_F(Outdoor, FenceUnder178)
{
    review.reset();
    TKaMethod* m = NewImprovement(1, 123, "12,345", 240.0);
    // K5 belongs to the review, not to the improvement, so it can only be set once NewImprovement
    // has created that review, and before Price reads it.
    review->GetReviewData()->SetDouble("Koeficient K5", 1.2);
    const double price = Price(m);
    // The quantity is rounded to hundredths before the multiplication.
    EXPECT_DOUBLE_EQ(record.Quantity, 12.35);
    // 12,35 × 240 = 2964. With the unrounded 12,345 it would be 2962,80, so this value also proves
    // that rounding comes first. K5 then gives 2964 × 1,2 = 3556,80.
    EXPECT_DOUBLE_EQ(record.BasePrice, 2964.0);
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(2964.0 * 1.2));
    EXPECT_EQ(record.Count, 7);
    EXPECT_EQ(record.Mask, 0xC033u | MPR_K5);
    TKaDataObject* out = m->GetResultData();
    EXPECT_STREQ(out->GetString("Titulek").c_str(), "Výměra");
    EXPECT_STREQ(out->GetString("PJednotka").c_str(), "m{\\super 2} pohledové polochy");
    EXPECT_STREQ(out->GetString("Nazev typ").c_str(),
                 "13.1. Plot ze strojového pletiva na ocelové sloupky do betonových patek, nátěr");
    EXPECT_EQ(out->GetByte("Paragraf"), 11);
    EXPECT_TRUE(out->GetBool("No jine"));
    EXPECT_TRUE(out->GetBool("Is K5"));
    EXPECT_FALSE(out->GetBool("Is KP"));
}

TEST_F(Outdoor, OtherItemUnder640TakesOnlyKP)
{
    TKaMethod* m = NewImprovement(10, 1000, "3", 1000.0);
    // Code 1000 is the free "other, by count" row, so the unit shown in the result is the one
    // typed here, whereas the fence gets its unit text from its table row.
    m->GetInputData()->SetString("Jednotka", TKaString("kus"));
    review->GetReviewData()->SetDouble("Koeficient K5", 1.3);
    const double price = Price(m);
    // The review carries a K5 of 1,3, yet the record must report a neutral 1,0 and the price must
    // leave it out: 3 × 1000 = 3000, multiplied by KP alone.
    EXPECT_DOUBLE_EQ(record.K5, 1.0);
    EXPECT_DOUBLE_EQ(record.KI, 1.0);
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(3000.0 * record.KP));
    // Without this, a KP of 1,0 would let the price expectation above pass even if KP were never
    // applied.
    EXPECT_NE(record.KP, 1.0);
    TKaDataObject* out = m->GetResultData();
    EXPECT_FALSE(out->GetBool("No jine"));
    EXPECT_FALSE(out->GetBool("Is K5"));
    EXPECT_FALSE(out->GetBool("Is KI"));
    EXPECT_TRUE(out->GetBool("Is KP"));
    EXPECT_STREQ(out->GetString("Titulek").c_str(), "Počet");
    EXPECT_STREQ(out->GetString("PJednotka").c_str(), "kus");
    EXPECT_EQ(out->GetByte("Paragraf"), 10);
}

TEST_F(Outdoor, OtherItemUnder295)
{
    TKaMethod* m = NewImprovement(2, 2000, "10", 100.0);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.5);
    const double price = Price(m);
    // Two results part here: NCena takes K5 (10 × 100 × 1,5 = 1500), while ZCena and the returned
    // price stay at 1000. The record still reports K5 and its mask bit.
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("NCena"), 1500.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("ZCena"), 1000.0);
    EXPECT_DOUBLE_EQ(price, 1000.0);
    EXPECT_DOUBLE_EQ(record.K5, 1.5);
    EXPECT_NE(record.Mask & MPR_K5, 0u);
}

TEST_F(Outdoor, MovableStructure)
{
    TKaMethod* m = NewImprovement(2, 7, "1", 12000.0);
    m->GetInputData()->SetBool("Stavba movita", true);
    const double price = Price(m);
    // A movable structure is priced at nine tenths: 12000 × 0,9 = 10800. The reduction shows in
    // MCena, NCena and the returned price, but ZCena keeps the full 12000.
    EXPECT_DOUBLE_EQ(price, 10800.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("ZCena"), 12000.0);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("MCena"), 10800.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("NCena"), 10800.0);
}

TEST_F(Outdoor, Check)
{
    struct Case {
        unsigned short code;
        const char* text;
    } cases[] = {{1, "Není zadaná délka"}, {6, "Není zadaná výměra"}, {2000, "Není zadaná výměra"},
                 {1000, "Není zadán počet"}};
    for (const Case& c : cases) {
        // A quantity of 0 counts as missing, and the unit of the chosen row decides the wording:
        // length for code 1, area for codes 6 and 2000, count for code 1000.
        TKaMethod* m = NewImprovement(1, c.code, "0", 10.0);
        TKaConsistList list;
        CheckOutdoorImprovement(m, list);
        EXPECT_TRUE(HasFinding(list, ciError, c.text, "Mnozstvi")) << c.code << Findings(list);
    }
    // 0xFFFF means that no kind has been chosen. The quantity is filled in, so the two findings
    // looked for are the kind and the NaN unit price.
    TKaMethod* none = NewImprovement(1, 0xFFFF, "5", std::nan(""));
    TKaConsistList list;
    CheckOutdoorImprovement(none, list);
    EXPECT_TRUE(HasFinding(list, ciError, "Není zadán druh stavby", "Druh")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Chybí jednotková cena.", "Jed cena")) << Findings(list);

    // A new object: code 0 holds no row, only the unit price is missing.
    NewReview(10);
    TKaMethod* fresh = AddMethod("Uprava 640");
    TKaConsistList second;
    CheckOutdoorImprovement(fresh, second);
    EXPECT_TRUE(HasFinding(second, ciError, "Chybí jednotková cena.", "Jed cena")) << Findings(second);
    EXPECT_FALSE(HasFinding(second, ciError, "Není zadaná výměra", "Mnozstvi"));
    EXPECT_FALSE(HasFinding(second, ciError, "Není zadán druh stavby", "Druh"));
    // Pricing an incomplete improvement must not fail: it gives 0 and leaves the title of the
    // quantity empty, as code 0 has no row to take a unit from.
    const double price = Price(fresh);
    EXPECT_DOUBLE_EQ(price, 0.0);
    EXPECT_STREQ(fresh->GetResultData()->GetString("Titulek").c_str(), "");
}

}  // namespace
