/*
 * Checks how a structure's municipality coefficient KP and price index KI are found, and how the
 * lexicon's data become a base price of building land. Most tests put structures into the
 * fixture's review with AddStructure, whose second argument is the decree index, then set fields
 * of the input data by name and ask the functions under test for the coefficient. Automatic choice
 * looks at the other structures of the review as well, so the structures a test adds, and their
 * order relative to the calls, are part of its input. The land price tests need no review: they
 * put a lexicon object behind TCOMILexikonT and compare the price and the findings. The option
 * group tests share one static options object, so a value set there outlasts the test that set it.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "ReviewFixture.h"
#include "Kalix/core/Kaconsistlist.h"
#include "methods/BuildingLandPrice.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/lexicon/LexikonDate.h"
#include "methods/Rounding.h"
#include "support/ScopedHook.h"

namespace {

using testing_review::ReviewTest;

// Category texts of the decree 640/2004 row of code 110050.
const double kKP640[] = {1.217, 2.832, 1.540, 1.561, 1.653, 0.244, 2.404, 2.362, 0.952, 2.642, 3.019, 1.000, 2.842};
// Twelve values, indexes 0 to 11, where the 640/2004 row has thirteen. Index 12 must not be read
// here. Index 10 is the family house value in both rows.
const double kKP279[] = {1.914, 2.711, 2.006, 1.956, 1.953, 0.244, 2.331, 2.142, 0.352, 2.135, 2.485, 0.497};

// ---------------------------------------------------------------------------
// Locality

TEST_F(ReviewTest, MunicipalityAndK5OfTheReviewOrThePart)
{
    // No part exists yet, so both lookups must answer from the review: its own code and the 1.2
    // set below.
    TKaMethod* m = AddStructure(0, 10, 9);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.2);
    EXPECT_EQ(MunicipalityCodeOfObject(m), 110050);
    EXPECT_DOUBLE_EQ(ReviewCoefficientK5(m), 1.2);

    TKaPart* part0 = review->AddPart();
    TKaPart* part1 = review->AddPart();
    // The two parts get different codes, so the result shows which part was picked. Part 0 is a
    // decoy: its 123456 must not appear.
    part0->GetData()->SetDword("Kód obce", 123456);
    part1->GetData()->SetDword("Kód obce", 654321);
    part1->GetData()->SetDouble("Koeficient K5", 0.85);
    review->GetReviewData()->SetByte("Druh casti", 2);
    // The index counts from zero, so 1 picks part1 with 654321 and 0.85.
    m->GetObject()->GetData()->SetWord("Part index", 1);
    EXPECT_EQ(MunicipalityCodeOfObject(m), 654321);
    EXPECT_DOUBLE_EQ(ReviewCoefficientK5(m), 0.85);
    // A part index the review does not have leaves the review's locality.
    m->GetObject()->GetData()->SetWord("Part index", 7);
    EXPECT_EQ(MunicipalityCodeOfObject(m), 110050);
    EXPECT_DOUBLE_EQ(ReviewCoefficientK5(m), 1.2);

    // Without a method the code is 0 and the coefficient is a neutral 1.0, so a caller can
    // multiply by it.
    EXPECT_EQ(MunicipalityCodeOfObject(nullptr), 0);
    EXPECT_DOUBLE_EQ(ReviewCoefficientK5(nullptr), 1.0);
}

TEST_F(ReviewTest, KPOfKindAndCategory)
{
    TKaMethod* m = AddStructure(0, 10, 9);
    // The last argument is the building type, not the KP category. Type 9 leads to category 6,
    // which is 2.404 in kKP640, while category 9 would be 2.642.
    EXPECT_DOUBLE_EQ(MunicipalityKPOfKind(m, kpkBuilding, 9), 2.404);
    EXPECT_DOUBLE_EQ(CategoryKPOfKind(m, kpkFamilyHouse, 0), 3.019);
    // Here the number is the category itself: index 5 of kKP640 is 0.244.
    EXPECT_DOUBLE_EQ(MunicipalityKPOfCategory(m, 5), 0.244);
    EXPECT_FALSE(IsKPExempt(m, true));
    EXPECT_FALSE(IsKPExempt(m, false));
    review->GetReviewData()->SetDword("Kód obce", 999999);
    // A municipality without a row in the table gives 1.0 and not an error.
    EXPECT_DOUBLE_EQ(MunicipalityKPOfKind(m, kpkBuilding, 9), 1.0);
}

TEST_F(ReviewTest, MinimumOverACategoryMask)
{
    TKaMethod* m = AddStructure(0, 10);
    // An empty mask falls back to the family house value, index 10 of the row.
    EXPECT_DOUBLE_EQ(MinMunicipalityKP(m, 10, 0), 3.019);
    // The smaller of 2.832 (category 1) and 2.642 (category 9). The family house value takes no
    // part once a category is ticked.
    EXPECT_DOUBLE_EQ(MinMunicipalityKP(m, 10, KPCategoryBit(1) | KPCategoryBit(9)), 2.642);
    EXPECT_DOUBLE_EQ(MinMunicipalityKP(m, 10, KPCategoryBit(0) | KPCategoryBit(5)), 0.244);
    // KPCategoryBit(0) is therefore not 1u: category 0 would give 1.217, but the lone lowest bit
    // counts as an empty mask.
    EXPECT_DOUBLE_EQ(MinMunicipalityKP(m, 10, 1u), 3.019);  // bit 0 is never used
}

// ---------------------------------------------------------------------------
// Manual choice

TEST_F(ReviewTest, ManualWithoutTicksGivesFamilyHouses)
{
    TKaMethod* m = AddStructure(0, 10);
    TKaDataObject* in = m->GetInputData();
    in->SetBool("KP.No automaticky KP", true);
    // Both outputs start with values that differ from the expected ones, so the checks below prove
    // that manual mode writes them.
    double uncorrected = 1.0;
    bool corrected = true;
    // A new record holds no mask at all: nothing is ticked.
    EXPECT_EQ(in->GetDword("KP.Map KP"), 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(MethodKP(m, uncorrected, corrected), 3.019);
    EXPECT_DOUBLE_EQ(uncorrected, 3.019);
    EXPECT_FALSE(corrected);
    // A mask of zero must act like the unset value 0xFFFFFFFF. Read as plain bits, the unset value
    // would tick every category and give the row's minimum, 0.244.
    in->SetDword("KP.Map KP", 0);
    EXPECT_DOUBLE_EQ(MethodKP(m, uncorrected, corrected), 3.019);
}

TEST_F(ReviewTest, ManualTakesTheSmallestTickedCategory)
{
    TKaMethod* m = AddStructure(0, 10);
    TKaDataObject* in = m->GetInputData();
    in->SetBool("KP.No automaticky KP", true);
    // The candidates are 2.832, 2.404 and 2.842, so category 6 decides.
    in->SetDword("KP.Map KP", KPCategoryBit(1) | KPCategoryBit(6) | KPCategoryBit(12));
    double uncorrected = 1.0;
    bool corrected = false;
    EXPECT_DOUBLE_EQ(MethodKP(m, uncorrected, corrected), 2.404);
}

TEST_F(ReviewTest, ManualFlatsCategoryOnlyFrom173)
{
    // Under 279/1997 (12 categories) a tick of "Byty" alone counts as no tick.
    TKaMethod* m279 = AddStructure(0, 3);
    m279->GetInputData()->SetBool("KP.No automaticky KP", true);
    m279->GetInputData()->SetDword("KP.Map KP", KPCategoryBit(12));
    double u = 1.0;
    bool c = false;
    // The fallback is the family house value, 2.485. Reading index 12 of this row would run past
    // its end.
    EXPECT_DOUBLE_EQ(MethodKP(m279, u, c), kKP279[10]);
    TKaMethod* m640 = AddStructure(0, 10);
    m640->GetInputData()->SetBool("KP.No automaticky KP", true);
    m640->GetInputData()->SetDword("KP.Map KP", KPCategoryBit(12));
    // Under 640/2004 the same tick is valid and gives 2.842, which differs from the family house
    // 3.019, so the fallback cannot hide a lost tick.
    EXPECT_DOUBLE_EQ(MethodKP(m640, u, c), kKP640[12]);
}

TEST_F(ReviewTest, ManualCorrectionFrom540)
{
    TKaMethod* m = AddStructure(0, 10);
    TKaDataObject* in = m->GetInputData();
    in->SetBool("KP.No automaticky KP", true);
    in->SetDword("KP.Map KP", KPCategoryBit(6));
    // The correction is in percent: -10 turns 2.404 into 2.1636. It applies in manual mode
    // although "KP.Is korekce KP" is not set here; the automatic tests below set that flag.
    in->SetDouble("KP.Korekce KP", -10.0);
    double uncorrected = 0;
    bool corrected = false;
    EXPECT_DOUBLE_EQ(MethodKP(m, uncorrected, corrected), RoundDecimals(2.404 * 0.9, 4));
    EXPECT_DOUBLE_EQ(uncorrected, 2.404);
    EXPECT_TRUE(corrected);

    // A correction of 0.05 % counts as none. Applied, it would give 2.4052 and set the flag.
    in->SetDouble("KP.Korekce KP", 0.05);
    EXPECT_DOUBLE_EQ(MethodKP(m, uncorrected, corrected), 2.404);
    EXPECT_FALSE(corrected);

    // Before 540/2002 no correction applies.
    TKaMethod* old = AddStructure(0, 3);
    old->GetInputData()->SetBool("KP.No automaticky KP", true);
    old->GetInputData()->SetDword("KP.Map KP", KPCategoryBit(1));
    old->GetInputData()->SetDouble("KP.Korekce KP", 20.0);
    // With the 20 % applied the result would be 3.2532. The flag was already false from the call
    // before, so the value is the stronger proof here.
    EXPECT_DOUBLE_EQ(MethodKP(old, uncorrected, corrected), 2.711);
    EXPECT_FALSE(corrected);
}

TEST_F(ReviewTest, ManualKIOfTheChosenClass)
{
    TKaMethod* m = AddStructure(0, 10);
    TKaDataObject* in = m->GetInputData();
    in->SetBool("KP.No automaticky KP", true);
    // A new record already holds a chosen class, so the KI output has a class to start from even
    // when the user has picked nothing.
    EXPECT_EQ(in->GetDword("KP.Sel Ki"), 463999000u);
    EXPECT_DOUBLE_EQ(in->GetDouble("KP.Korekce KP"), 0.0);
    double u = 1, ki = 0;
    bool c = false;
    MethodKP(m, u, c, &ki);
    EXPECT_DOUBLE_EQ(ki, 1.828);  // no value kept: the class's KI
    // A value kept in the record takes precedence over the KI looked up for the class.
    in->SetDouble("KP.Val Ki", 1.75);
    MethodKP(m, u, c, &ki);
    EXPECT_DOUBLE_EQ(ki, 1.75);
}

// ---------------------------------------------------------------------------
// Automatic choice

TEST_F(ReviewTest, AutomaticProductionBeatsFamilyHouseEvenWhenHigher)
{
    // The family house alone would give 2.485. The building's 2.711 must win although it is
    // higher, so a plain minimum would fail here.
    TKaMethod* house = AddStructure(3, 3);
    AddStructure(0, 3, 1);  // a building of type 1: category "Obchod"
    double ki = 0;
    EXPECT_DOUBLE_EQ(AutomaticKP(house, &ki), kKP279[1]);
    EXPECT_DOUBLE_EQ(ki, 1.0);  // no KI row of its class in the table
    // Without a KI output under 279/1997 the same rule.
    EXPECT_DOUBLE_EQ(AutomaticKP(house), kKP279[1]);
}

TEST_F(ReviewTest, AutomaticTwoFamilyHousesTakeTheSmaller)
{
    TKaMethod* a = AddStructure(3, 10);
    TKaMethod* b = AddStructure(3, 10);
    // The correction turns b's 3.019 into 2.7171. The question is asked through a, so the answer
    // shows that a neighbouring structure's own correction is used.
    b->GetInputData()->SetBool("KP.Is korekce KP", true);
    b->GetInputData()->SetDouble("KP.Korekce KP", -10.0);
    double ki = 0;
    EXPECT_DOUBLE_EQ(AutomaticKP(a, &ki), RoundDecimals(3.019 * 0.9, 4));
    EXPECT_DOUBLE_EQ(ki, 1.828);
}

TEST_F(ReviewTest, AutomaticStrongCategoriesTakeTheirMinimum)
{
    TKaMethod* m = AddStructure(0, 10, 9);  // "Bytové domy" 2.404
    AddStructure(0, 10, 1);                 // "Obchod" 2.832
    AddStructure(3, 10);                    // a family house 3.019, weak
    double ki = 0;
    EXPECT_DOUBLE_EQ(AutomaticKP(m, &ki), 2.404);
    // KI comes from the structure that decided KP, here the building of type 9, and not from a
    // separate minimum over the indexes.
    EXPECT_DOUBLE_EQ(ki, PriceIndexForKind(10, kikBuilding, 9, 0));
}

TEST_F(ReviewTest, AutomaticWithoutKIOutputIsAPlainMinimumFrom338)
{
    TKaMethod* m = AddStructure(3, 10);      // family house 3.019
    AddStructure(0, 10, 1);                  // "Obchod" 2.832
    TKaMethod* h = AddStructure(3, 10);
    h->GetInputData()->SetBool("KP.Is korekce KP", true);
    h->GetInputData()->SetDouble("KP.Korekce KP", -20.0);  // 2.4152
    double ki = 0;
    EXPECT_DOUBLE_EQ(AutomaticKP(m, &ki), 2.832);  // the strong category wins
    // Without the KI output, strong and weak categories compete as equals: 2.4152 is below both
    // 3.019 and 2.832. The same structures therefore give two answers, depending on whether the
    // caller passes the pointer.
    EXPECT_DOUBLE_EQ(AutomaticKP(m), RoundDecimals(3.019 * 0.8, 4));
}

TEST_F(ReviewTest, AutomaticGarageDecidesOnlyBefore540)
{
    // Under 325/2002 the garage decides (its class has no KI in the table);
    // under 540/2002 it is passed over and the family-house class decides.
    TKaMethod* g325 = AddStructure(6, 7);
    double ki = 0;
    AutomaticKP(g325, &ki);
    EXPECT_DOUBLE_EQ(ki, 1.0);
    // The first garage has to leave the review, or the next call would weigh structures of both
    // decrees. The pointer g325 is not used after this.
    review->GetAlternative(0)->Objects.Clear();
    TKaMethod* g540 = AddStructure(6, 8);
    AutomaticKP(g540, &ki);
    EXPECT_DOUBLE_EQ(ki, 1.736);
}

TEST_F(ReviewTest, AutomaticWithoutStructures)
{
    // Only a structure of a kind that takes no part.
    TKaMethod* m = AddStructure(13, 10);
    double ki = 0;
    // With the KI output the fallback is the family house, for KP and KI alike; without it the
    // fallback two lines below is another category.
    EXPECT_DOUBLE_EQ(AutomaticKP(m, &ki), 3.019);
    EXPECT_DOUBLE_EQ(ki, 1.828);
    EXPECT_DOUBLE_EQ(AutomaticKP(m), 0.952);  // "Inženýrské stavby" from 338/2001 on
    TKaMethod* old = AddStructure(13, 4);
    EXPECT_DOUBLE_EQ(AutomaticKP(old), 1.0);  // no 127/1999 row for the municipality
    // No method gives the neutral 1.0, even when a KI output is passed.
    EXPECT_DOUBLE_EQ(AutomaticKP(nullptr, &ki), 1.0);
}

TEST_F(ReviewTest, AutomaticSkipsOtherSectionsAndParts)
{
    TKaMethod* m = AddStructure(3, 10);
    // Its 1.217 is far below 3.019, so counting it by mistake would change the result.
    AddStructure(0, 10, 11, true);  // "Výroba" in the land section: skipped
    EXPECT_DOUBLE_EQ(AutomaticKP(m), 3.019);

    TKaMethod* other = AddStructure(0, 10, 11);  // "Výroba" 1.217 in part 1
    // The method m keeps its part index, so the two structures differ in it. With "Druh casti" 1
    // that keeps them apart; with 0 the index is disregarded and 1.217 decides for m too.
    other->GetObject()->GetData()->SetWord("Part index", 1);
    review->GetReviewData()->SetByte("Druh casti", 1);
    double ki = 0;
    EXPECT_DOUBLE_EQ(AutomaticKP(m, &ki), 3.019);
    review->GetReviewData()->SetByte("Druh casti", 0);
    EXPECT_DOUBLE_EQ(AutomaticKP(m, &ki), 1.217);
}

TEST_F(ReviewTest, MethodKPInAutomaticModeLeavesTheOutputs)
{
    TKaMethod* m = AddStructure(0, 10, 9);
    // Neither value can come from the calculation, so finding them unchanged proves that automatic
    // mode does not write them. A caller must set both before the call.
    double uncorrected = 7.0;
    bool corrected = true;
    EXPECT_DOUBLE_EQ(MethodKP(m, uncorrected, corrected), 2.404);
    EXPECT_DOUBLE_EQ(uncorrected, 7.0);
    EXPECT_TRUE(corrected);
}

TEST(KPParagraphs, ByDecree)
{
    // The paragraph numbers shift between index 7 and index 8, so the pairs stand on both sides of
    // that step.
    EXPECT_EQ(KIParagraph(7), 32);
    EXPECT_EQ(KPParagraph(7), 33);
    EXPECT_EQ(KIParagraph(8), 35);
    EXPECT_EQ(KPParagraph(10), 36);
    EXPECT_STREQ(KPCorrectionParagraph(7), "§ 41a odst. 7");
    // 0x88 is index 8 with the high bit set; the function must accept an index carrying that flag.
    EXPECT_STREQ(KPCorrectionParagraph(0x88), "§ 47 odst. 7");
}

// ---------------------------------------------------------------------------
// KI of a method

TKaDataClassObject* CountOptions()
{
    // All three objects are static because each refers to the one before it: the options use the
    // class, and the class uses the item table. Every call returns the same object, so a test can
    // change a value that the code under test then reads through the provider. The row with a null
    // name ends the table.
    static DataItem items[] = {
        {"Is fixed KI", DT_BOOL, 0, 0, 0, 1, nullptr},
        {"Koeficient inflace", DT_DOUBLE, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TKaDataClass cls("DC_TEST_COUNT_OPTIONS", 0, items, 0, nullptr, nullptr, false);
    static TKaDataClassObject options(&cls);
    return &options;
}

TKaDataObject* TestOptionGroup(int group)
{
    // Groups other than 7 get a null pointer.
    return group == 7 ? CountOptions() : nullptr;
}

TEST_F(ReviewTest, PriceIndexOfAMethod)
{
    TKaMethod* m = AddStructure(0, 10, 9);
    EXPECT_EQ(MethodDecreeIndex(m), 10);
    // The kind is turned into a class code first, and the index is then looked up for that code:
    // 462111000 gives 1.828.
    EXPECT_EQ(MethodClassificationCodeOfKind(m, kikFamilyHouse, 0, 0), 462111000u);
    EXPECT_DOUBLE_EQ(MethodPriceIndexForKind(m, kikFamilyHouse, 0, 0), 1.828);
    EXPECT_DOUBLE_EQ(PriceIndexOfKind(m, kikFamilyHouse, 0, 0), 1.828);
    EXPECT_DOUBLE_EQ(MethodPriceIndexForCode(m, 462112010), 1.809);
    EXPECT_EQ(ClassificationCodeText(m, kikBuilding, 9, 0), "46.21.12.1..1");
    // The trailing zeros of 462111000 are left out of the text, while an empty group inside a code
    // stays visible as two dots, as in the line above.
    EXPECT_EQ(ClassificationCodeText(m, kikFamilyHouse, 0, 0), "46.21.11");
    EXPECT_DOUBLE_EQ(StructurePriceIndex(m, kikFamilyHouse, 0, 0), 1.828);
    TKaMethod* old = AddStructure(0, 2);
    // Decree index 2 gives the neutral 1.0, whatever class is asked for.
    EXPECT_DOUBLE_EQ(StructurePriceIndex(old, kikFamilyHouse, 0, 0), 1.0);
    EXPECT_EQ(MethodDecreeCode(nullptr), 16);
}

TEST_F(ReviewTest, FixedPriceIndexOption)
{
    // Installs TestOptionGroup as the provider of option groups, so the code under test reads
    // CountOptions().
    vestora_test::ScopedHook hook(SetOptionGroupProvider, TestOptionGroup);
    CountOptions()->SetBool("Is fixed KI", true);
    CountOptions()->SetDouble("Koeficient inflace", 1.5);
    TKaMethod* m = AddStructure(0, 10);
    // 0x8A is decree index 10 with the high bit set. The two methods differ in this flag alone.
    TKaMethod* flagged = AddStructure(0, 0x8A);
    EXPECT_DOUBLE_EQ(EffectivePriceIndexForCode(10, 462111010), 1.5);
    // The fixed index does not depend on the class, so even code 0 gets 1.5.
    EXPECT_DOUBLE_EQ(EffectivePriceIndexForCode(10, 0), 1.5);
    // The functions without "Effective" in their name ignore the option and keep giving the
    // table's 1.828.
    EXPECT_DOUBLE_EQ(PriceIndexForCode(10, 462111010), 1.828);
    EXPECT_DOUBLE_EQ(MethodEffectivePriceIndexForKind(m, kikFamilyHouse, 0, 0), 1.5);
    EXPECT_DOUBLE_EQ(MethodPriceIndexForKind(m, kikFamilyHouse, 0, 0), 1.828);
    EXPECT_DOUBLE_EQ(StructurePriceIndex(m, kikFamilyHouse, 0, 0), 1.828);
    // StructurePriceIndex follows the option for the flagged method and the table for the plain
    // one.
    EXPECT_DOUBLE_EQ(StructurePriceIndex(flagged, kikFamilyHouse, 0, 0), 1.5);
    // Also clears the flag in the shared object, which would otherwise stay set for later users of
    // CountOptions().
    CountOptions()->SetBool("Is fixed KI", false);
    EXPECT_DOUBLE_EQ(EffectivePriceIndexForCode(10, 462111010), 1.828);
    hook.Restore();
}

// ---------------------------------------------------------------------------
// K4 with constructions priced by the method itself

TEST_F(ReviewTest, EquipmentSharesFromTheMethodsOwnPrice)
{
    TKaMethod* m = AddStructure(0, 10);
    TKaList* rows = m->GetInputData()->GetList("Vybaveni");
    TKaDataClassObject* standard = new TKaDataClassObject(&DC_VYBAVENI_ITEM);
    // This row alone makes K4 0.9, the value the expected share below is built on.
    standard->SetDouble("ZP", 90.0);
    rows->Insert(standard);
    TKaDataClassObject* extra = new TKaDataClassObject(&DC_VYBAVENI_ITEM);
    extra->SetBool("S2", false);
    extra->SetBool("S5", true);
    extra->SetBool("Přepočíst podíl", true);
    extra->SetDouble("Cena konstrukce", 100.0);
    extra->SetDouble("ZP", 0.0);
    rows->Insert(extra);

    // The share of 100 Kč in a price of 1,000 Kč at K4 0.9: 9 %.
    extra->SetBool("Přepočíst podíl", false);
    // 100 x 0.9 / 1,000 = 0.09, which is returned as 9 percent. The call only computes the share:
    // the row's "ZP" is still 0 in the next check.
    EXPECT_DOUBLE_EQ(MethodResultShare(m, 100.0), 9.0);
    EXPECT_DOUBLE_EQ(extra->GetDouble("ZP"), 0.0);
    extra->SetBool("Přepočíst podíl", true);
    TKaDataClassObject report(&DC_VYBAVENI_V);
    // The evaluation writes the computed share into the row before summing, so K4 rises from 0.9
    // by 0.09 to 0.99. The check allows a tiny difference because this sum is not exact in binary.
    const double k4 = EquipmentEvaluation(m, &report, 10);
    EXPECT_DOUBLE_EQ(extra->GetDouble("ZP"), 9.0);
    EXPECT_NEAR(k4, 0.99, 1e-12);
    EXPECT_EQ(report.GetList("Tabulka vybavení")->GetSize(), 2);
    EXPECT_DOUBLE_EQ(MethodResultShare(nullptr, 100.0), 0.0);
}

// ---------------------------------------------------------------------------
// Base price of building land from the lexicon

TEST(BuildingLandFromLexicon, ReadsTheCurrentMunicipality)
{
    // The pointer is shared with the lexicon below, so changes made to the fake later, such as
    // Fail, take effect without building the lexicon again.
    auto fake = std::make_shared<FakeLexikon>();
    fake->Region = 52;
    fake->District = 1;
    fake->Code = 599999;
    fake->Population = 11000;
    fake->PriceClass = 21;
    TCOMILexikonT lexicon(fake);
    EXPECT_DOUBLE_EQ(BuildingLandBasePrice(6, lexicon), 300.0);
    // The count guards against repeated lexicon calls: one price needs one read.
    EXPECT_EQ(fake->PopulationReads, 1);
    // A population given by the caller is not read.
    EXPECT_DOUBLE_EQ(BuildingLandBasePrice(3, lexicon, 30000), 250.0);
    EXPECT_EQ(fake->PopulationReads, 1);
    // A failing lexicon call reaches the caller.
    fake->Fail = true;
    EXPECT_THROW(BuildingLandBasePrice(10, lexicon), ELexikonError);
    // Decree index 1 gives 0 although the lexicon is still set to fail, so that failure must not
    // reach the caller here.
    EXPECT_DOUBLE_EQ(BuildingLandBasePrice(1, lexicon), 0.0);
}

// A municipality whose population the lexicon does not hold: where the
// population decides the price the check says so; where a list, the region
// or the class fixes it nothing is said.
TEST(BuildingLandFromLexicon, AnUnknownPopulationIsReportedWhereItDecides)
{
    // Each case fixes what the lexicon knows besides the population, and "warned" tells whether
    // the price still depends on the population. Class 21 alone gives 300 without a warning, but
    // class 11 gives 140 with one. A new case must set both the price and the flag.
    struct Case {
        const char* what;
        unsigned char decree;
        std::uint8_t region, district;
        std::uint32_t code;
        std::int8_t status, priceClass;
        double price;
        bool warned;
    } const cases[] = {
        {"279/1997, no list", 3, 71, 1, 599999, 0, 0, 35.0, true},
        {"279/1997, Praha", 3, 11, 0, 554782, 5, 1, 1700.0, false},
        {"279/1997, status 4", 4, 62, 2, 582786, 4, 2, 800.0, false},
        {"338/2001, no class", 6, 71, 1, 599999, 0, 0, 35.0, true},
        {"338/2001, class 21", 6, 71, 1, 599999, 0, 21, 300.0, false},
        {"338/2001, seat of a district", 7, 71, 1, 599999, 3, 0, 400.0, false},
        {"540/2002, class 11", 8, 71, 1, 599999, 0, 11, 140.0, true},
        {"640/2004, class 3", 10, 71, 1, 599999, 0, 3, 800.0, false},
        {"640/2004, list C", 10, 71, 1, 599051, 0, 0, 400.0, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own lexicon, so nothing carries over from the one before.
        auto fixed = std::make_shared<FixedLexikon>();
        fixed->KodKraje = c.region, fixed->KodOkresu = c.district, fixed->KodObce = c.code;
        fixed->Statut = c.status, fixed->KodCenySP = c.priceClass;
        fixed->NazevObce = "Lhota";
        fixed->MaPocetObyvatel = 0;
        TCOMILexikonT lexicon(fixed);
        TKaConsistList list;
        // The -1 stands for a population the caller does not give, so the lexicon is asked for it.
        EXPECT_DOUBLE_EQ(BuildingLandBasePrice(c.decree, lexicon, -1, list), c.price) << c.what;
        EXPECT_EQ(list.IsWarning(), c.warned) << c.what;
        if (c.warned)
            EXPECT_EQ(std::string(list.AsText().c_str()),
                      "Upozornění: Lexikon obcí neuvádí počet obyvatel obce Lhota. Základní cena stavebního pozemku je "
                      "stanovena jako pro obec bez obyvatel.")
                << c.what;
        // With the population known nothing is said.
        fixed->MaPocetObyvatel = 1;
        // A fresh list is needed, because the first one may still hold the warning.
        TKaConsistList known;
        BuildingLandBasePrice(c.decree, lexicon, -1, known);
        EXPECT_FALSE(known.IsWarning()) << c.what;
    }
}

// The shipped lexicon's population at the valuation date prices the land:
// Bouzov (Olomouc district, no price class) had 1,482 inhabitants on
// 1 January 2005, so under 640/2004 F = (1482 - 1000) x 0.007414 + 35.
TEST(BuildingLandFromLexicon, TheShippedPopulationAtTheValuationDate)
{
    // Points the lexicon at the program's own database for this test; the getter passed first lets
    // the hook put the earlier path back.
    vestora_test::ScopedHook database(LexikonDatabasePath, SetLexikonDatabasePath, std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    TCOMILexikonT lexicon = TCOMILexikonT::Create();
    // The date is set before the municipality is selected, and the selection is repeated after the
    // date changes below.
    lexicon.put_Datum(lexikon::SerialFromDate(2005, 6, 30));
    lexicon.SelectCode(500861);
    // Stops the test here if the municipality was not found, since the prices below would then
    // mean nothing.
    ASSERT_EQ(lexicon.get_ValidData(), 1);
    TKaConsistList list;
    // 482 x 0.007414 + 35 = 38.573548, rounded to hundredths 38.57.
    EXPECT_DOUBLE_EQ(BuildingLandBasePrice(10, lexicon, -1, list), 38.57);
    EXPECT_TRUE(list.IsEmpty());
    // Under 279/1997 (a date before the first figure reads the earliest,
    // 1,490 inhabitants): more than 999, so 50 Kč/m2.
    lexicon.put_Datum(lexikon::SerialFromDate(1999, 6, 30));
    lexicon.SelectCode(500861);
    EXPECT_DOUBLE_EQ(BuildingLandBasePrice(3, lexicon, -1, list), 50.0);
}

}  // namespace
