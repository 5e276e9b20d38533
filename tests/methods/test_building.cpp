// Buildings and halls: data, variants, check and price.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "methods/BudovyAHaly.h"
#include "methods/BudovyHalyTabulky.h"
#include "methods/Depreciation.h"
#include "methods/Rounding.h"
#include "test_building_support.h"

namespace {

using building_test::AddEquipment;
using building_test::AddSpace;
using building_test::AddStorey;
using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;
using building_test::StandardEquipment;

// Each test builds its own review through the base fixture, which installs the fake lexicon before
// the first review exists and drops the review before restoring the factory. A further
// SimpleBuilding call in the same test replaces the review, so finish with the earlier method and
// its result data before making the next one.
class Building : public DecreeReviewTest {
protected:
    // A building (or hall) of one storey of 100 m² at 3 m, 300 m³, kind 0,
    // construction 0, all-standard equipment.
    TKaMethod* SimpleBuilding(unsigned char d, const char* stem = "Budova ")
    {
        // The review has to come first: AddMethod makes one of decree 10 when none exists, and the
        // variant would then be looked up in the wrong review type.
        NewReview(d);
        // The variant id is the stem, with its trailing space, plus the decree's short number:
        // decree 1 gives "Budova 178", or "Hala 178" with the other stem.
        TKaMethod* m = AddMethod(std::string(stem) + DecreeShortNumber(d));
        TKaDataObject* in = m->GetInputData();
        AddStorey(in, 0, "100", 3.0);
        AddSpace(in, "300");
        StandardEquipment(in);
        return m;
    }
};

TEST(BuildingData, DefaultsOfANewInput)
{
    // The object is built straight from its data class, with no method or review behind it, so the
    // values read below are those a new input starts with.
    TKaDataClassObject in(&DC_BUDOVA_A_HALA);
    EXPECT_EQ(in.GetDword("Typ"), 0u);
    EXPECT_EQ(in.GetByte("Konstrukce"), 0);
    EXPECT_EQ(in.GetByte("Manual"), 1);
    EXPECT_EQ(in.GetDword("SPodil 1"), 1u);
    EXPECT_EQ(in.GetDword("SPodil 2"), 1u);
    for (const char* sub : {"Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos", "KP", "Nedostavba"})
        EXPECT_NE(in.GetDataObject(sub), nullptr) << sub;
    EXPECT_EQ(dynamic_cast<TKaDataClassObject*>(in.GetDataObject("Opotrebeni"))->GetDataClass(), &DC_OPOTREBENI_ANALYT);
    TKaDataClassObject out(&DC_BUDOVA_A_HALA_V);
    EXPECT_NE(out.GetDataObject("K4 table"), nullptr);
}

TEST(BuildingData, VariantsOfEveryDecree)
{
    for (unsigned char d = 1; d <= 10; ++d) {
        const std::string n = DecreeShortNumber(d);
        TKaMVariant* b = TKaRegReviewHierarchy::FindVariant(("Budova " + n).c_str());
        TKaMVariant* h = TKaRegReviewHierarchy::FindVariant(("Hala " + n).c_str());
        // Both pointers are dereferenced below, so a missing variant has to end the test here
        // instead of crashing it.
        ASSERT_NE(b, nullptr);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(b->DecreeIndex, d);
        EXPECT_EQ(b->Kind, 0);
        EXPECT_EQ(b->SecondCode, 1);
        EXPECT_EQ(h->Kind, 1);
        EXPECT_EQ(h->SecondCode, 2);
        EXPECT_STREQ(b->TemplateName, "Budova a hala");
        EXPECT_EQ(b->InputClass, &DC_BUDOVA_A_HALA);
        EXPECT_EQ(h->ResultClass, &DC_BUDOVA_A_HALA_V);
        EXPECT_EQ(b->Calculation, &CalcBuilding);
        EXPECT_EQ(h->Calculation, &CalcHall);
        EXPECT_EQ(h->Check, &CheckBuilding);
    }
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Budova 178")->LongCaption,
                 "Ocenění budovy dle § 3 vyhl. MF 178/1994 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Hala 178")->LongCaption, "Ocenění haly dle § 3 vyhl. 178/1994 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Budova 640")->LongCaption,
                 "Ocenění budovy dle § 3 vyhl. MF 640/2004 Sb.");
    // Building variants first, then halls, in decree order.
    const auto& all = TKaRegReviewHierarchy::Instance().Variants;
    std::vector<std::string> ours;
    // Flats in buildings and halls use the same input class, so this filter collects them too. The
    // registry order is kept, which is what the index checks below rely on.
    for (TKaMVariant* v : all)
        if (v->InputClass == &DC_BUDOVA_A_HALA)
            ours.push_back(v->Id);
    // 36 is 10 buildings, 10 halls, 8 flats in buildings and 8 flats in halls, as flats start only
    // with 279/1997, decree 3. The groups therefore begin at 0, 10, 20 and 28. The count is
    // asserted because index 35 is read below.
    ASSERT_EQ(ours.size(), 36u);
    EXPECT_EQ(ours[0], "Budova 178");
    EXPECT_EQ(ours[10], "Hala 178");
    EXPECT_EQ(ours[20], "Byt v budově 279");
    EXPECT_EQ(ours[28], "Byt v hale 279");
    EXPECT_EQ(ours[35], "Byt v hale 640");
}

TEST(BuildingData, RegistrationOfTheUnitsBuildsTheDescriptorsOnce)
{
    // The first call makes sure the units are registered whatever ran before, so the count taken
    // next is already complete. The second call must then leave it unchanged.
    RegisterBuildingMethodUnits();
    const std::size_t descriptors = TKaRegReviewHierarchy::Instance().MethodDescs.size();
    RegisterBuildingMethodUnits();
    EXPECT_EQ(TKaRegReviewHierarchy::Instance().MethodDescs.size(), descriptors);
    for (const char* name : {"Byt279PrislusenstviObjektyMD", "Vyhl540VynosAdminMD", "Vyhl178Multi"})
        EXPECT_NE(TKaRegReviewHierarchy::FindMethodDesc(name), nullptr) << name;
    // Classes are found by their registered name, which need not look like an identifier: the last
    // one is written with spaces.
    for (const char* cls : {"DC_BUDOVA_A_HALA", "DC_ING_STAVBA", "DC_VYNOSOVA", "DC_MULTISTAVBA", "DC KOREKCE CENY"})
        EXPECT_NE(TKaDataClass::FindDataClass(cls), nullptr) << cls;
}

TEST_F(Building, WorkedCaseUnderDecree178)
{
    TKaMethod* m = SimpleBuilding(1);
    MethodPriceResult r;
    const double price = m->Calculate(r);
    // The unit price is 2740 × 0.939 × 0.986 × 1.1333 = 2875.0007, rounded to 2875.00, and times
    // 300 m³ this gives 862500.00. Multiplying the unrounded value would give about 862500.22,
    // outside the tolerance, so the rounding before the volume matters. K4, K5, KI and KP are all
    // 1.0 here.
    EXPECT_NEAR(price, 862500.00, 1e-6);
    TKaDataObject* out = m->GetResultData();
    EXPECT_DOUBLE_EQ(out->GetDouble("Prumer vyska"), 3.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Prumer ZP"), 100.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("K1"), 0.939);
    EXPECT_DOUBLE_EQ(out->GetDouble("K2"), 0.986);
    // K3 is K3K divided by the average height, plus 0.3, to four decimals: 2.5 / 3.0 + 0.3 =
    // 1.1333.
    EXPECT_DOUBLE_EQ(out->GetDouble("K3"), 1.1333);
    EXPECT_DOUBLE_EQ(out->GetDouble("K3K"), 2.5);
    EXPECT_DOUBLE_EQ(out->GetDouble("K4"), 1.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("KI"), 1.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("KP"), 1.0);
    EXPECT_NEAR(out->GetDouble("Upravena cena"), 2875.00, 1e-9);
    EXPECT_DOUBLE_EQ(out->GetDouble("Jed cena"), 2740.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Celkem OP"), 300.0);
    EXPECT_EQ(out->GetWord("Summa pater"), 1);
    EXPECT_EQ(out->GetByte("Paragraf"), 4);
    EXPECT_EQ(out->GetByte("Par movita"), 18);
    EXPECT_FALSE(out->GetBool("Is KI"));
    EXPECT_FALSE(out->GetBool("Is KP"));
    EXPECT_TRUE(out->GetBool("Is compute K4"));
    EXPECT_EQ(out->GetString("Nazev typu"), "A. zdravotní péče a služby");
    EXPECT_EQ(out->GetString("Nazev konstr"), "zděná");
    EXPECT_EQ(out->GetByte("PKI"), 32);
    EXPECT_EQ(out->GetString("Par KKP"), "§ 41a odst. 7");
    // A depreciation record without data is not applied.
    EXPECT_TRUE(out->GetBool("USED OPOTREBENI"));
    // The flag above is set although nothing is deducted, so the flag alone does not show that the
    // price was reduced; the rate does.
    EXPECT_DOUBLE_EQ(r.DepreciationRate, 0.0);
    EXPECT_EQ(r.Count, 10);
    EXPECT_EQ(r.Mask & (MPR_KI | MPR_KP), 0u);
    // The masked comparison demands these nine bits and lets others be set as well. Only the KI
    // and KP bits are required to be absent, by the line before.
    EXPECT_EQ(r.Mask & 0x7E7u, 0x7E7u);
    EXPECT_NEAR(r.TotalPrice, 862500.0, 1e-6);
    EXPECT_DOUBLE_EQ(r.BasePrice, 2740.0);
    EXPECT_NEAR(r.AdjustedBasePrice, 2875.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.Quantity, 300.0);
    EXPECT_NEAR(r.CoefficientPrice, 862500.0, 1e-6);
    // The calculation also writes the price back into the input object, not only into the result
    // and the record.
    EXPECT_NEAR(m->GetInputData()->GetDouble("Cena"), 862500.0, 1e-6);
    EXPECT_NEAR(m->GetInputData()->GetDouble("ZCena"), 862500.0, 1e-6);
    // The object and alternative totals take the method's final price.
    EXPECT_NEAR(review->GetAlternative(0)->GetPrice(), 862500.0, 1e-6);
}

TEST_F(Building, RecordLinesFromDecree279)
{
    TKaMethod* m = SimpleBuilding(3);
    MethodPriceResult r;
    m->Calculate(r);
    // These are the 10 lines of the same building under 178/1994 plus one each for KI and KP.
    EXPECT_EQ(r.Count, 12);
    EXPECT_EQ(r.Mask & (MPR_KI | MPR_KP), MPR_KI | MPR_KP);
    TKaDataObject* out = m->GetResultData();
    EXPECT_TRUE(out->GetBool("Is KI"));
    EXPECT_TRUE(out->GetBool("Is KP"));
    EXPECT_EQ(out->GetByte("Paragraf"), 3);
    EXPECT_DOUBLE_EQ(out->GetDouble("K3K"), 2.1);
    // With K3K 2.1 the same 3 m storey gives 2.1 / 3.0 + 0.3 = 1.0, against 1.1333 under 178/1994.
    EXPECT_DOUBLE_EQ(out->GetDouble("K3"), RoundDecimals(2.1 / 3.0 + 0.3, 4));
}

TEST_F(Building, SplitStoreyCountsOnceWithTheLargerPartsHeight)
{
    NewReview(1);
    TKaMethod* m = AddMethod("Budova 178");
    TKaDataObject* in = m->GetInputData();
    // Rows with the same index are parts of one storey. The first two rows together make storey 0
    // with 100 m², and the third is storey 1.
    TKaDataObject* a = AddStorey(in, 0, "60", 3.0);
    TKaDataObject* b = AddStorey(in, 0, "40", 2.5);
    TKaDataObject* c = AddStorey(in, 1, "100", 2.8);
    AddSpace(in, "500");
    StandardEquipment(in);
    MethodPriceResult r;
    m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    EXPECT_EQ(out->GetWord("Summa pater"), 2);
    EXPECT_DOUBLE_EQ(out->GetDouble("Summa ploch"), 200.0);
    // This sum takes every row at its own height: 60 × 3.0 + 40 × 2.5 + 100 × 2.8 = 560.
    EXPECT_DOUBLE_EQ(out->GetDouble("Summa soucin"), 180.0 + 100.0 + 280.0);
    // Here the whole area of a storey is taken at the height of its largest part: 100 × 3.0 + 100
    // × 2.8 = 580.
    EXPECT_DOUBLE_EQ(out->GetDouble("Summa soucin max"), 100.0 * 3.0 + 100.0 * 2.8);
    // The average height comes from the second sum, 580 / 200 = 2.9; the first would give 2.8. The
    // average area divides by storeys, not rows: 200 / 2 = 100.
    EXPECT_DOUBLE_EQ(out->GetDouble("Prumer vyska"), 2.9);
    EXPECT_DOUBLE_EQ(out->GetDouble("Prumer ZP"), 100.0);
    // The calculation marks the input rows themselves. Only the first row of each storey index
    // carries the flag, so the second part of storey 0 does not.
    EXPECT_TRUE(a->GetBool("Is first item"));
    EXPECT_FALSE(b->GetBool("Is first item"));
    EXPECT_TRUE(c->GetBool("Is first item"));
    EXPECT_DOUBLE_EQ(b->GetDouble("Soucin"), 100.0);
    EXPECT_EQ(a->GetString("Pristavba str"), "Původní část");
    // Plain numbers do not count as formulas; entries such as "50*2" turn this flag on.
    EXPECT_FALSE(out->GetBool("Is true expr"));
}

TEST_F(Building, EnclosedSpaceRowsAndFormulas)
{
    NewReview(10);
    TKaMethod* m = AddMethod("Budova 640");
    TKaDataObject* in = m->GetInputData();
    AddStorey(in, 0, "50*2", 3.0);
    TKaDataObject* r1 = AddSpace(in, "200", 0, 0);
    TKaDataObject* r2 = AddSpace(in, "100", 0, 2);
    // A division by zero is a formula a user can type. The row must add nothing to the volume and
    // still be labelled like the others.
    TKaDataObject* r3 = AddSpace(in, "1/0", 1, 1);
    // An extension index beyond the list names nothing.
    r3->SetByte("Pristavba", 7);
    StandardEquipment(in);
    MethodPriceResult r;
    m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    // 200 + 100 from the first two rows, and 0 from the row that cannot be evaluated.
    EXPECT_DOUBLE_EQ(out->GetDouble("Celkem OP"), 300.0);
    EXPECT_TRUE(out->GetBool("Is true expr"));
    // The type numbers do not follow the usual reading order: 0 is "NP", 1 is "Z" and 2 is "PP".
    EXPECT_EQ(r1->GetString("Typ str"), "NP");
    EXPECT_EQ(r2->GetString("Typ str"), "PP");
    EXPECT_EQ(r3->GetString("Typ str"), "Z");
    EXPECT_TRUE(r1->GetBool("Is first item"));
    EXPECT_FALSE(r2->GetBool("Is first item"));
    EXPECT_TRUE(r3->GetBool("Is first item"));
    EXPECT_EQ(r3->GetString("Pristavba str"), "");
    // An infinity or NaN from the bad row would spread through every later product, so the final
    // price is checked as well as the sum.
    EXPECT_TRUE(std::isfinite(r.TotalPrice));
}

TEST_F(Building, HallHeightCoefficientHasAFloor)
{
    NewReview(4);
    TKaMethod* m = AddMethod("Hala 127");
    TKaDataObject* in = m->GetInputData();
    AddStorey(in, 0, "1000", 10.0);
    AddSpace(in, "10000");
    StandardEquipment(in);
    MethodPriceResult r;
    m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    // At 10 m the formula gives 2.8 / 10 + 0.3 = 0.58, which is raised to the floor of 0.6.
    EXPECT_DOUBLE_EQ(out->GetDouble("K3"), 0.6);
    EXPECT_DOUBLE_EQ(out->GetDouble("K3K"), 2.8);
    EXPECT_DOUBLE_EQ(out->GetDouble("K1"), 1.075);
    EXPECT_DOUBLE_EQ(out->GetDouble("Jed cena"), 2055.0);
    EXPECT_EQ(out->GetString("Nazev typu"), "A. kulturní účely");
    // The same hall under 178/1994 takes 2.5 / v + 0.3 without the floor.
    TKaMethod* old = SimpleBuilding(1, "Hala ");
    MethodPriceResult r2;
    old->Calculate(r2);
    EXPECT_DOUBLE_EQ(old->GetResultData()->GetDouble("K3"), RoundDecimals(2.5 / 3.0 + 0.3, 4));
}

TEST_F(Building, K4Limit)
{
    TKaMethod* m = SimpleBuilding(1);
    TKaDataObject* in = m->GetInputData();
    // The standard row from SimpleBuilding has to go first, or it would be weighed together with
    // the row added next and K4 would no longer be 1.54.
    in->GetList("Vybaveni")->Clear();
    AddEquipment(in, 0, 100, 100.0, 3);  // above standard: 1.54
    MethodPriceResult r;
    const double unlimited = m->Calculate(r);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("K4"), 1.54);
    // The flag tells that the upper limit was applied, not merely that K4 is high: it stays false
    // at 1.54 while limiting is switched off.
    EXPECT_FALSE(m->GetResultData()->GetBool("Is vetsi K4"));
    in->SetBool("Omezit K4", true);
    const double limited = m->Calculate(r);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("K4"), 1.2);
    // The value before limiting is kept beside the limited one, so 1.54 can still be shown when
    // 1.2 is used for the price.
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("SK4"), 1.54);
    EXPECT_TRUE(m->GetResultData()->GetBool("Is vetsi K4"));
    EXPECT_LT(limited, unlimited);
    EXPECT_DOUBLE_EQ(r.K4, 1.2);
    // Below standard everywhere: 0.46 raised to 0.8.
    in->GetList("Vybaveni")->Clear();
    // "Omezit K4" is still set from the step above, which is why the lower limit takes effect here
    // without setting it again.
    AddEquipment(in, 0, 100, 100.0, 1);
    m->Calculate(r);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("K4"), 0.8);
    EXPECT_TRUE(m->GetResultData()->GetBool("Is mensi K4"));
}

TEST_F(Building, BuildingWithoutFoundations)
{
    TKaMethod* m540 = SimpleBuilding(8);
    MethodPriceResult r;
    const double full = m540->Calculate(r);
    m540->GetInputData()->SetBool("Stavba movita", true);
    const double reduced = m540->Calculate(r);
    // Under decree 8 a building without foundations is priced at nine tenths of the full price,
    // and the input keeps the flag.
    EXPECT_NEAR(reduced, RoundToStepHundredth(full * 0.9), 0.005);
    EXPECT_TRUE(m540->GetInputData()->GetBool("Stavba movita"));

    TKaMethod* m452 = SimpleBuilding(9);
    const double full9 = m452->Calculate(r);
    m452->GetInputData()->SetBool("Stavba movita", true);
    // Under decree 9 the flag has no effect on the price, and the calculation clears it in the
    // input. The check of the flag therefore has to follow this call.
    EXPECT_DOUBLE_EQ(m452->Calculate(r), full9);
    EXPECT_FALSE(m452->GetInputData()->GetBool("Stavba movita"));
}

TEST_F(Building, MissingKindPricesNothing)
{
    TKaMethod* m = SimpleBuilding(10);
    // No kind has the index 40. The calculation must answer with a price of 0 and leave it to the
    // check to report the missing kind.
    m->GetInputData()->SetDword("Typ", 40);
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(m->Calculate(r), 0.0);
    TKaConsistList list;
    m->IsConsistent(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Není zadán účel užití stavby.", "Typ")) << Findings(list);
}

TEST_F(Building, DepreciationAndOwnershipShare)
{
    TKaMethod* m = SimpleBuilding(10);
    TKaDataObject* in = m->GetInputData();
    MethodPriceResult r;
    const double base = m->Calculate(r);
    // Expert estimate of 20 %.
    in->SetByte("Opotrebeni.Opotrebeni typ", 1);
    in->SetDouble("Opotrebeni.Opotrebeni", 20.0);
    in->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
    TKaConsistList scratch;
    // The estimate is proved complete before it is used. A depreciation record without data is not
    // applied, so a mistake in this setup would otherwise show up only as an unchanged price.
    CheckDepreciation(in->GetDataObject("Opotrebeni"), scratch);
    ASSERT_FALSE(scratch.IsError()) << Findings(scratch);
    const double depreciated = m->Calculate(r);
    EXPECT_NEAR(depreciated, RoundToStepHundredth(base * 0.8), 0.005);
    EXPECT_DOUBLE_EQ(r.DepreciationRate, 20.0);
    EXPECT_NE(r.Mask & MPR_OA, 0u);
    EXPECT_EQ(r.Mask & MPR_OL, 0u);
    EXPECT_NEAR(r.PriceBeforeDepreciation, base, 0.005);
    // The calculation stores the price before depreciation in the depreciation record inside the
    // input; the dotted name reaches into that nested object.
    EXPECT_DOUBLE_EQ(in->GetDouble("Opotrebeni.Vychozi cena"), base);
    // A half share.
    in->SetBool("VPodil.Is vpodil", true);
    in->SetDword("VPodil.Podil 1", 1);
    in->SetDword("VPodil.Podil 2", 2);
    // The estimate stays in force, so both reductions combine: a base of 1000 would become 800
    // after depreciation and 400 for the half share.
    const double share = m->Calculate(r);
    EXPECT_NEAR(share, RoundToStepHundredth(depreciated / 2), 0.005);
    EXPECT_TRUE(m->GetResultData()->GetBool("USED VPODIL"));
    // The share also applies to the price before depreciation, so with a base of 1000 the record
    // holds 500 here, not 1000.
    EXPECT_NEAR(r.PriceBeforeDepreciation, RoundHundredths(base / 2), 0.005);
    EXPECT_NEAR(r.AdjustedPrice, RoundHundredths(depreciated / 2), 0.01);
}

TEST_F(Building, NoResultObjectStillPricesTheInput)
{
    TKaMethod* m = SimpleBuilding(1);
    MethodPriceResult r;
    // The function is called directly in order to pass no result object. It must price as usual
    // and still write the price into the input.
    EXPECT_NEAR(CalcBuilding(m, r, nullptr), 862500.0, 1e-6);
    EXPECT_NEAR(m->GetInputData()->GetDouble("Cena"), 862500.0, 1e-6);
}

TEST_F(Building, CheckOfAnEmptyBuilding)
{
    NewReview(10);
    TKaMethod* m = AddMethod("Budova 640");
    TKaConsistList list;
    m->IsConsistent(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněno alespoň jedno podlaží.", "Podlazi")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněno alespoň jeden obestavěný prostor.", "OP"));
    // Findings about a single storey come only from existing rows, so an empty list yields just
    // the one error about the list itself.
    EXPECT_FALSE(HasFinding(list, ciError, "Musí být vyplněna zastavěná plocha podlaží", "Plocha"));
    // The depreciation record without data is reported by the method's own check.
    EXPECT_TRUE(HasFinding(list, ciError, "Chybí uvedena celková předpokládaná životnost objektu",
                           "Celkova zivotnost"))
        << Findings(list);
}

TEST_F(Building, CheckOfStoreysAndSpaces)
{
    NewReview(10);
    TKaMethod* m = AddMethod("Budova 640");
    TKaDataObject* in = m->GetInputData();
    // An area is judged by its value, not its text: "5-5" is filled in but evaluates to 0 and
    // counts as missing. The height of 0 in the same row is reported separately.
    AddStorey(in, 0, "5-5", 0.0);
    AddStorey(in, 1, "-20", 3.0);
    AddStorey(in, 2, "20", -3.0);
    AddSpace(in, "0");
    AddSpace(in, "-10");
    StandardEquipment(in);
    TKaConsistList list;
    m->IsConsistent(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněna zastavěná plocha podlaží", "Plocha")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněna výška podlaží.", "Vyska"));
    EXPECT_TRUE(HasFinding(list, ciError, "Zastavěná plocha podlaží nesmí být záporná.", "Plocha"));
    EXPECT_TRUE(HasFinding(list, ciError, "Výška podlaží nesmí být záporná.", "Vyska"));
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být zadán obestavěný prostor.", "OP"));
    EXPECT_TRUE(HasFinding(list, ciError, "Obestavěný prostor nesmí být záporný.", "OP"));
    // Negative entries never make a negative price.
    MethodPriceResult r;
    EXPECT_GE(m->Calculate(r), 0.0);
    in->GetList("Podlazi")->Clear();
    in->GetList("OP")->Clear();
    AddStorey(in, 0, "100", 3.0);
    AddSpace(in, "-300");
    // With a volume of -300 as the only space, a plain product would be negative; the price is
    // held at 0 instead.
    EXPECT_DOUBLE_EQ(m->Calculate(r), 0.0);
}

TEST_F(Building, CheckReportsTheAdjustments)
{
    TKaMethod* m = SimpleBuilding(1);
    TKaDataObject* in = m->GetInputData();
    in->SetBool("VPodil.Is vpodil", true);
    // 3/2 makes a share of 1.5, which must be refused. The income adjustment is switched on below
    // without a yearly rent, so both faults have to appear in the same run of the check.
    in->SetDword("VPodil.Podil 1", 3);
    in->SetDword("VPodil.Podil 2", 2);
    in->SetBool("Vynos.Is vynos", true);
    TKaConsistList list;
    m->IsConsistent(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Vlastnický podíl musí být menší než 1.", "Podil 1")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněna položka roční nájemné.", "Rocni najemne"))
        << Findings(list);
}

TEST_F(Building, KPAndKIFromDecree279)
{
    TKaMethod* m = SimpleBuilding(10);
    MethodPriceResult r;
    m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    // KP is saved now because the later calculations overwrite it in the same result object. Its
    // value is not fixed by the test; what follows is compared relative to it.
    const double kp = out->GetDouble("KP");
    EXPECT_TRUE(out->GetBool("Is KP"));
    EXPECT_DOUBLE_EQ(r.KP, kp);
    EXPECT_EQ(out->GetByte("PKI"), 35);
    EXPECT_EQ(out->GetByte("PKP"), 36);
    EXPECT_EQ(out->GetString("Par KKP"), "§ 47 odst. 7");
    // A kind the classification tables hold no code for prints none, never
    // the empty code "0.0.0".
    EXPECT_NE(out->GetString("Kod SKP"), "0.0.0");
    // A manual correction of KP under 338/2001 and later.
    m->GetInputData()->SetBool("KP.No automaticky KP", true);
    m->GetInputData()->SetDouble("KP.Korekce KP", -10.0);
    m->Calculate(r);
    EXPECT_DOUBLE_EQ(out->GetDouble("OKP"), kp);
    // The correction is in percent: -10 leaves 0.9 of the automatic KP, rounded to four decimals,
    // while "OKP" keeps the uncorrected value.
    EXPECT_DOUBLE_EQ(out->GetDouble("KP"), RoundDecimals(0.9 * kp, 4));
    EXPECT_TRUE(out->GetBool("Is KKP"));
    // Merged with the next object from 540/2002 on: KP of the ticked categories.
    m->GetInputData()->SetBool("Keep next", true);
    // The test adds only this one object, so none was added after it to merge with. The
    // calculation has to cope with that and still give a finite KP.
    m->Calculate(r);
    EXPECT_TRUE(std::isfinite(out->GetDouble("KP")));
}

}  // namespace

namespace {

// The equipment table starts from the statutory element shares of the
// kind: a kind whose row the decree's table lacks is told, with the kind
// whose row stands in for it.
TEST_F(Building, MissingElementShareRowIsWarnedOf)
{
    TKaMethod* m = SimpleBuilding(10);
    TKaConsistList own;
    m->CheckConsistency(own);
    // Only the text about element shares is searched for, so other findings about this sparse
    // building do not matter. Kind 0 has its own row and must not raise the warning.
    EXPECT_EQ(Findings(own).find("Podíly konstrukcí"), std::string::npos) << Findings(own);
    // Kinds are numbered from 0 in the order of their letters, so 9 is the kind "J." named in the
    // expected text.
    m->GetInputData()->SetDword("Typ", 9);
    TKaConsistList list;
    m->CheckConsistency(list);
    EXPECT_TRUE(HasFinding(list, ciWarning,
                           "Podíly konstrukcí a vybavení: v tabulce vyhlášky 640/2004 Sb. chybí řádek druhu „J. domy "
                           "vícebytové (typové)“, použity podíly druhu „A. zdravotní péče“.",
                           "Typ"))
        << Findings(list);
    // An empty text means that there is no gap to report.
    EXPECT_STREQ(ElementShareRowWarning(10, 0, false).c_str(), "");
    // In this case no other kind's row stands in, so the message ends differently: it says that
    // the standard shares are not available instead of naming the kind used.
    EXPECT_STREQ(ElementShareRowWarning(10, 4, true).c_str(),
                 "Podíly konstrukcí a vybavení: v tabulce vyhlášky 640/2004 Sb. chybí řádek druhu „E. průmysl (bez "
                 "jeřábových drah)“, standardní podíly nejsou k dispozici.");
}


// The same gap reaches the report: the calculation notes it in the result's
// "Upozorneni" as every table fall-back, and the check lists it once, as a
// gap of the tables (no window mends it), not as a value to correct.
TEST_F(Building, TheBorrowedElementSharesReachTheReport)
{
    // The calculation's remark carries the prefix "Upozornění: ", whereas the finding of the check
    // starts directly with "Podíly konstrukcí". The two are therefore matched in different ways
    // below.
    const std::string gap = "Upozornění: Podíly konstrukcí a vybavení: v tabulce vyhlášky 540/2002 Sb. chybí řádek "
                            "druhu „J. domy vícebytové (typové)“, použity podíly druhu „A. zdravotní péče“.";
    struct Case {
        std::uint32_t kind;
        bool told;
    } cases[] = {{9, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TKaMethod* m = SimpleBuilding(8);
        m->GetInputData()->SetDword("Typ", c.kind);
        MethodPriceResult r;
        m->Calculate(r);
        const std::string remark = m->GetResultData()->GetString("Upozorneni").c_str();
        // The remark may hold other notes too, so the text is looked for anywhere in it. Kind 0
        // guards the opposite case, where the note must be absent.
        EXPECT_EQ(remark.find(gap) != std::string::npos, c.told) << remark;
        TKaConsistList list;
        m->CheckConsistency(list);
        unsigned n = 0;
        for (const TKaConsistItem& item : list.Items)
            if (std::string(item.Message.c_str()).rfind("Podíly konstrukcí", 0) == 0) {
                ++n;
                EXPECT_EQ(item.Kind, cikTableGap);
            }
        // Exactly one finding is wanted for kind 9: a second would mean that the gap is listed
        // twice, once as a remark and once as a finding.
        EXPECT_EQ(n, c.told ? 1u : 0u) << Findings(list);
    }
}

}  // namespace
