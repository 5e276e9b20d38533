// Engineering structures: data, variants, check and price.
#include <cmath>

#include <gtest/gtest.h>

#include "methods/Depreciation.h"
#include "methods/InzenyrskeStavby.h"
#include "methods/Rounding.h"
#include "test_building_support.h"

namespace {

using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;

// Prices engineering structures under several decrees and compares the result data, the price
// record and the findings with worked amounts. The fixture makes one plain structure, and each
// test changes the inputs it is about, then calculates again or runs the check. A calculation
// fills the result data and also writes prices back into the input. Tests fetch the result data
// once and read it again after later calculations, so they count on the same object being
// refilled.
class Engineering : public DecreeReviewTest {
protected:
    // A tower of 100 m³ at 1000 Kč per m³ with an expert depreciation of 0 %.
    TKaMethod* Structure(unsigned char d, const char* quantity = "100")
    {
        // The review is opened for the decree and the variant is named by the short number of the
        // same decree, so both follow from d.
        NewReview(d);
        TKaMethod* m = AddMethod(std::string("Ing stavba ") + DecreeShortNumber(d));
        TKaDataObject* in = m->GetInputData();
        in->SetByte("Objekt", 1);
        in->SetByte("Konstrukce", 2);
        in->SetDouble("Jed cena", 1000.0);
        // The quantity is an expression given as text, which lets a test pass a negative amount or
        // one without a value.
        in->SetExpression("Mnozstvi", TKaExpression(quantity));
        // The percentage is taken as typed in the record. At 0 % the price passes through
        // depreciation unchanged, so the effect of the other inputs can be read directly.
        in->SetByte("Opotrebeni.Opotrebeni typ", 1);
        in->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
        in->SetDouble("Opotrebeni.Opotrebeni", 0.0);
        return m;
    }
};

TEST(EngineeringData, DefaultsAndVariants)
{
    TKaDataClassObject in(&DC_ING_STAVBA);
    EXPECT_EQ(in.GetByte("Typ"), 1);
    EXPECT_EQ(in.GetByte("Objekt"), 0);
    EXPECT_EQ(in.GetByte("Konstrukce"), 0);
    EXPECT_EQ(in.GetByte("MainTyp"), 0);
    // No price until the kind, object and construction give one or the
    // valuer types it: the check asks for it.
    EXPECT_TRUE(std::isnan(in.GetDouble("Jed cena")));
    for (const char* sub : {"KP", "Pamatka", "Opotrebeni", "Radon", "VPodil"})
        EXPECT_NE(in.GetDataObject(sub), nullptr) << sub;
    // The structure carries the basic depreciation record, not the analytic one. The cast is
    // needed because the class is asked of TKaDataClassObject.
    EXPECT_EQ(dynamic_cast<TKaDataClassObject*>(in.GetDataObject("Opotrebeni"))->GetDataClass(), &DC_OPOTREBENI_BASE);
    // Each decree has its own variant, found by the decree's short number and told apart by
    // DecreeIndex; kind, code, caption and template are shared.
    for (unsigned char d = 1; d <= 10; ++d) {
        TKaMVariant* v = TKaRegReviewHierarchy::FindVariant((std::string("Ing stavba ") + DecreeShortNumber(d)).c_str());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Kind, 2);
        EXPECT_EQ(v->SecondCode, 10);
        EXPECT_EQ(v->DecreeIndex, d);
        EXPECT_STREQ(v->Caption, "Inženýrská stavba");
        EXPECT_STREQ(v->TemplateName, "Inženýrská stavba");
    }
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Ing stavba 540")->LongCaption,
                 "Ocenění inženýrské stavby podle § 4 vyhl. MF 540/2002 Sb.");
}

TEST(EngineeringData, DepthSurcharge)
{
    // A boundary belongs to the lower step: 2.0 m still gives 1.0 and 2.5 m still 1.1, while 2.01
    // m and 2.6 m already give the next one.
    EXPECT_DOUBLE_EQ(EngineeringDepthSurcharge(2.6), 1.2);
    EXPECT_DOUBLE_EQ(EngineeringDepthSurcharge(2.0), 1.0);
    EXPECT_DOUBLE_EQ(EngineeringDepthSurcharge(2.01), 1.1);
    EXPECT_DOUBLE_EQ(EngineeringDepthSurcharge(2.5), 1.1);
    // A depth not entered gives the neutral factor, so NaN does not spread into the price.
    EXPECT_DOUBLE_EQ(EngineeringDepthSurcharge(std::nan("")), 1.0);
}

TEST_F(Engineering, WaterMainAtDepth)
{
    TKaMethod* m = Structure(10);
    TKaDataObject* in = m->GetInputData();
    in->SetByte("Typ", 11);
    in->SetDouble("Hloubka", 2.6);
    MethodPriceResult r;
    m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    EXPECT_DOUBLE_EQ(out->GetDouble("Prirazka"), 1.2);
    EXPECT_TRUE(out->GetBool("Is hloubka"));
    // KP of category 9 for the area 110050 under 640/2004 is 0.952; the water
    // main has no classification in the KI table, so KI is the neutral 1 and
    // the check says so.
    EXPECT_DOUBLE_EQ(out->GetDouble("KP"), 0.952);
    EXPECT_DOUBLE_EQ(out->GetDouble("KI"), 1.0);
    TKaConsistList findings;
    m->IsConsistent(findings);
    EXPECT_TRUE(HasFinding(findings, ciWarning,
                           "Index ceny KI: pro inženýrskou stavbu druhu „11. Vodovody trubní“ (Profil potrubí DN v mm: "
                           "80 mm) chybí zatřídění SKP v tabulkách vyhlášky 640/2004 Sb., použito KI = 1,000.",
                           ""))
        << Findings(findings);
    // 1 000 Kč × 1.2 (depth above 2.5 m) × 1 × 0.952.
    EXPECT_DOUBLE_EQ(out->GetDouble("Upravena cena"), 1142.40);
    EXPECT_EQ(out->GetString("Nazev typu"), "11.  Vodovody trubní");
    EXPECT_EQ(out->GetString("Nazev titulek1"), "Profil potrubí DN v mm");
    EXPECT_EQ(out->GetString("Nazev titulek2"), "Konstrukční charakteristika (materiál potrubí):");
    in->SetDouble("Hloubka", 2.0);
    m->Calculate(r);
    EXPECT_DOUBLE_EQ(out->GetDouble("Prirazka"), 1.0);
    // Other kinds ignore the depth.
    in->SetByte("Typ", 4);
    // A water main this deep would carry a surcharge, so the 1.0 shows that the kind switches the
    // depth off.
    in->SetDouble("Hloubka", 5.0);
    m->Calculate(r);
    EXPECT_DOUBLE_EQ(out->GetDouble("Prirazka"), 1.0);
    EXPECT_FALSE(out->GetBool("Is hloubka"));
    EXPECT_EQ(out->GetString("Nazev titulek2"), "Konstrukční charakteristika:");
}

TEST_F(Engineering, MovableStructure)
{
    TKaMethod* m = Structure(2);
    TKaDataObject* in = m->GetInputData();
    // A movable structure counts at 90 %: 100 × 1000 = 100000 stays in M cena, and 90000 becomes
    // the price and is written into ZCena, NCena and Cena of the input.
    in->SetBool("Stavba movita", true);
    MethodPriceResult r;
    const double price = m->Calculate(r);
    EXPECT_DOUBLE_EQ(price, 90000.0);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("M cena"), 100000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("ZCena"), 90000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("NCena"), 90000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("Cena"), 90000.0);
}

TEST_F(Engineering, NoKIOrKPUnder295)
{
    TKaMethod* m = Structure(2);
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(m->Calculate(r), 100000.0);
    TKaDataObject* out = m->GetResultData();
    EXPECT_FALSE(out->GetBool("Is KI"));
    EXPECT_FALSE(out->GetBool("Is KP"));
    EXPECT_EQ(out->GetByte("Paragraf"), 5);
    EXPECT_EQ(out->GetByte("Par movita"), 18);
    // Without KI and KP the count is 4; under index 6, where KP applies, it is 7. The mask has to
    // agree and leave both coefficients out.
    EXPECT_EQ(r.Count, 4);
    EXPECT_EQ(r.Mask & (MPR_KI | MPR_KP), 0u);
    EXPECT_DOUBLE_EQ(r.Quantity, 100.0);
    EXPECT_DOUBLE_EQ(r.BasePrice, 1000.0);
    EXPECT_NE(r.Mask & MPR_OL, 0u);
    EXPECT_EQ(out->GetString("Nazev typu"), " 1.  Věže, stožáry, komíny, odplynovače");
    EXPECT_EQ(out->GetString("Jednotka"), "m{\\super 3}");
}

TEST_F(Engineering, CorrectedCategoryKPUnder338)
{
    TKaMethod* m = Structure(6);
    TKaDataObject* in = m->GetInputData();
    MethodPriceResult r;
    m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    // Read before the correction is set, so the expected value follows from whatever the table
    // gives and no coefficient is fixed here.
    const double kp = out->GetDouble("KP");
    EXPECT_TRUE(out->GetBool("Is KP"));
    EXPECT_EQ(r.Count, 7);
    EXPECT_NE(r.Mask & MPR_KP, 0u);
    // The manual KP is switched on while the tick for the correction is left alone, and the
    // correction still counts. The next test sets the opposite pair.
    in->SetBool("KP.No automaticky KP", true);
    in->SetDouble("KP.Korekce KP", -10.0);
    m->Calculate(r);
    // A correction of -10 % is a factor of 0.9, rounded to four places. OKP keeps the coefficient
    // from before the correction.
    EXPECT_DOUBLE_EQ(out->GetDouble("KP"), RoundDecimals(kp * 0.9, 4));
    EXPECT_DOUBLE_EQ(out->GetDouble("OKP"), kp);
    EXPECT_TRUE(out->GetBool("Is KKP"));
    EXPECT_EQ(out->GetByte("PKI"), 32);
}

// A main structure's correction ticked in its sub-frame counts without the
// manual KP: "Inženýrské stavby" of the municipality 110050 under 640/2004
// is 0,952; -10 % gives 0,8568.
TEST_F(Engineering, ATickedKPCorrectionCountsWithoutTheManualKP)
{
    TKaMethod* m = Structure(10);
    TKaDataObject* in = m->GetInputData();
    MethodPriceResult r;
    m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    // Ends the test if the starting coefficient differs, since 0.8568 is worked from 0.952.
    ASSERT_DOUBLE_EQ(out->GetDouble("KP"), 0.952);
    in->SetBool("KP.Is korekce KP", true);
    in->SetDouble("KP.Korekce KP", -10.0);
    m->Calculate(r);
    EXPECT_DOUBLE_EQ(out->GetDouble("KP"), 0.8568);
    EXPECT_DOUBLE_EQ(r.KP, 0.8568);
    EXPECT_DOUBLE_EQ(out->GetDouble("OKP"), 0.952);
    EXPECT_TRUE(out->GetBool("Is KKP"));
}

TEST_F(Engineering, QuantityWithoutValue)
{
    TKaMethod* m = Structure(10, "");
    MethodPriceResult r;
    // A quantity without a value counts as 0 in the price and does not turn it into NaN; the check
    // is what tells the user about it.
    EXPECT_DOUBLE_EQ(m->Calculate(r), 0.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("NCena"), 0.0);
    TKaConsistList list;
    m->IsConsistent(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Chybí množství.", "Mnozstvi")) << Findings(list);
}

TEST_F(Engineering, CheckFindings)
{
    TKaMethod* m = Structure(10, "-5");
    TKaDataObject* in = m->GetInputData();
    // The check takes 255 in these three choices as nothing chosen. It is set by hand because the
    // defaults 1, 0 and 0 are valid choices.
    in->SetByte("Typ", 255);
    in->SetByte("Objekt", 255);
    in->SetByte("Konstrukce", 255);
    in->SetDouble("Jed cena", 0.0);
    TKaConsistList list;
    m->IsConsistent(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Není určen typ stavy.", "Typ")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Není určena specifikace typu stavy.", "Objekt"));
    EXPECT_TRUE(HasFinding(list, ciError, "Není určena konstrukce.", "Konstrukce"));
    EXPECT_TRUE(HasFinding(list, ciError, "Množství nesmí být záporné.", "Mnozstvi"));
    EXPECT_TRUE(HasFinding(list, ciError, "Chybí jednotková cena.", "Jed cena"));
    // A negative quantity never gives a negative price.
    in->SetDouble("Jed cena", 1000.0);
    MethodPriceResult r;
    // -5 × 1000 would be -5000, but the price stops at 0.
    EXPECT_DOUBLE_EQ(m->Calculate(r), 0.0);
}

TEST_F(Engineering, AdjustmentsInOrder)
{
    TKaMethod* m = Structure(10);
    TKaDataObject* in = m->GetInputData();
    MethodPriceResult r;
    // Taken while depreciation is 0 % and radon and the share are off, so it is the amount the
    // three adjustments start from.
    const double base = m->Calculate(r);
    in->SetDouble("Opotrebeni.Opotrebeni", 40.0);
    in->SetBool("Radon.Is radon", true);
    in->SetBool("VPodil.Is vpodil", true);
    in->SetDword("VPodil.Podil 1", 1);
    in->SetDword("VPodil.Podil 2", 4);
    const double price = m->Calculate(r);
    // Depreciation comes first, then radon, then the share, with a rounding after each step. From
    // 1000 this gives 600, then 558, then 139.50. Rounding only once at the end could differ by a
    // heller.
    const double expected = RoundToStepHundredth(RoundToStepHundredth(RoundToStepHundredth(base * 0.6) * 0.93) / 4);
    EXPECT_NEAR(price, expected, 0.005);
    EXPECT_DOUBLE_EQ(r.DepreciationRate, 40.0);
    // The price before depreciation already includes radon and the share: from 1000 it is 930 and
    // then 232.50, of which the remaining 60 % is the same 139.50.
    EXPECT_NEAR(r.PriceBeforeDepreciation, RoundHundredths(RoundHundredths(base * 0.93) * 0.25), 0.005);
    EXPECT_DOUBLE_EQ(r.AdjustedPrice, price);
    TKaDataObject* out = m->GetResultData();
    EXPECT_TRUE(out->GetBool("USED OPOTREBENI"));
    EXPECT_TRUE(out->GetBool("USED RADON"));
    EXPECT_TRUE(out->GetBool("USED VPODIL"));
    // The structure is the one method this test adds, so the price of the review's first
    // alternative has to equal the method's own.
    EXPECT_NEAR(review->GetAlternative(0)->GetPrice(), expected, 0.005);
}

}  // namespace
