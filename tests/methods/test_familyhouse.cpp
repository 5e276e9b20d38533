// Family houses, chalets, secondary structures and garages: data, variants,
// checks and prices.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "methods/Depreciation.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/RDDomky.h"
#include "methods/RDTabulky.h"
#include "methods/Rounding.h"
#include "methods/UnfinishedConstruction.h"
#include "test_building_support.h"

namespace {

using building_test::AddEquipment;
using building_test::AddSpace;
using building_test::AddStorey;
using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;
using building_test::StandardEquipment;

// Prices and checks houses, chalets, secondary structures and garages through their method
// variants and compares the figures with the decrees' tables. Structure builds a new review with
// one method of standard equipment; a test then changes the input, calls Price and reads three
// places: record, the result data through Out, and the input data, into which the calculation
// writes prices and corrected choices. Check runs the consistency check without pricing. record is
// shared by the whole fixture and holds the latest Price, so its figures must be read before the
// next call.
class FamilyHouse : public DecreeReviewTest {
protected:
    // A structure of the variant stem under the decree: 500 m³ of one row,
    // all-standard equipment (K4 1.0), K5 1.0.
    TKaMethod* Structure(const char* stem, unsigned char d, const char* volume = "500")
    {
        NewReview(d);
        // The stem ends in a space because the variant id is the stem plus the short decree
        // number: "Garáž " with index 7 gives "Garáž 325".
        TKaMethod* m = AddMethod(std::string(stem) + DecreeShortNumber(d));
        AddSpace(m->GetInputData(), volume);
        StandardEquipment(m->GetInputData());
        return m;
    }

    double Price(TKaMethod* m)
    {
        // Cleared first, because some tests price the same method repeatedly and a field the
        // calculation does not set would otherwise keep its earlier value.
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    TKaConsistList Check(TKaMethod* m)
    {
        TKaConsistList list;
        // The return value is 0 even for inputs that produce errors, so the findings have to be
        // read from the list. EXPECT is required here: the ASSERT macros return without a value
        // and do not compile in a function that returns a list.
        EXPECT_EQ(CheckFamilyHouse(m, list), 0);
        return list;
    }

    TKaDataObject* Out(TKaMethod* m) { return m->GetResultData(); }

    MethodPriceResult record;
};

TEST(FamilyHouseData, DefaultsOfANewInput)
{
    TKaDataClassObject in(&DC_DOMKY);
    // Zero selects the first entry of each choice, so an untouched input describes a brick house
    // with a pitched roof, no cellar, one storey and no row position.
    for (const char* item : {"D konstrukce", "Krov", "Podsklepena", "Podkrovi", "Strecha", "Radovy", "Patrovy"})
        EXPECT_EQ(in.GetByte(item), 0) << item;
    EXPECT_EQ(in.GetDouble("G vybaveni"), 1.0);
    EXPECT_EQ(in.GetDword("SPodil 1"), 1u);
    EXPECT_EQ(in.GetDword("SPodil 2"), 1u);
    for (const char* sub : {"Nedostavba", "Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos", "KP"})
        EXPECT_NE(in.GetDataObject(sub), nullptr) << sub;
    EXPECT_EQ(static_cast<TKaDataClassObject*>(in.GetDataObject("Opotrebeni"))->GetDataClass(), &DC_OPOTREBENI_ANALYT);
    TKaDataClassObject out(&DC_DOMEK_V);
    EXPECT_NE(out.GetDataObject("K4 table"), nullptr);
}

TEST(FamilyHouseData, VariantsOfEveryDecree)
{
    struct Kind {
        const char* stem;
        unsigned short kind;
        unsigned short image;
        const char* caption;
        const char* group;
        // First decree index that has the variant; for lower ones the lookup must return null.
        // Flats and non-residential spaces start at 3, so "Byt domek" is expected to be missing
        // under indices 1 and 2.
        unsigned char first;
    } kinds[] = {
        {"Domek ", 3, 5, "Rodinný dům", "Domek", 1},
        {"Chata ", 4, 8, "Chata", "Chata", 1},
        {"Garáž ", 6, 9, "Garáž", "Garáž", 1},
        {"Vedlejsi stavba ", 5, 14, "Vedlejší stavba", "Vedlejší stavba", 1},
        {"Byt domek ", 9, 6, "Byt v rodinném domě", "Byt domek", 3},
        {"Nebyt domek ", 12, 7, "Nebyt v rodinném domě", "Byt domek", 3},
    };
    for (const Kind& k : kinds)
        for (unsigned char d = 1; d <= 10; ++d) {
            const std::string id = std::string(k.stem) + DecreeShortNumber(d);
            TKaMVariant* v = TKaRegReviewHierarchy::FindVariant(id.c_str());
            if (d < k.first) {
                EXPECT_EQ(v, nullptr) << id;
                continue;
            }
            ASSERT_NE(v, nullptr) << id;
            EXPECT_EQ(v->Kind, k.kind);
            EXPECT_EQ(v->SecondCode, k.image);
            EXPECT_EQ(v->DecreeIndex, d);
            EXPECT_STREQ(v->Caption, k.caption);
            EXPECT_STREQ(v->TemplateName, k.group);
            EXPECT_EQ(v->InputClass, &DC_DOMKY);
            EXPECT_EQ(v->ResultClass, &DC_DOMEK_V);
        }
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Domek 178")->LongCaption,
                 "Ocenění rodinného domu, rekreační chalupy nebo rekreačního domku podle § 5 vyhl. MF 178/1994 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Chata 640")->LongCaption,
                 "Ocenění rekreační nebo zahrádkářské chaty podle § 6 vyhl. MF 640/2004 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Garáž 295")->LongCaption,
                 "Ocenění garáže podle § 8 vyhl. MF 295/1995 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Vedlejsi stavba 540")->LongCaption,
                 "Ocenění vedlejší stavby podle § 7 vyhl. MF 540/2002 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Byt domek 279")->LongCaption,
                 "Ocenění bytu v rodinném domě podle § 13 vyhl. MF 279/1997 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Nebyt domek 452")->LongCaption,
                 "Ocenění nebytového prostoru v rodinném domě podle § 13 vyhl. MF 452/2003 Sb.");
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Domek 338")->Calculation, &CalcFamilyHouse);
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Chata 338")->Calculation, &CalcChalet);
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Garáž 338")->Calculation, &CalcGarage);
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Vedlejsi stavba 338")->Calculation, &CalcSecondaryStructure);
    // Flats in houses have a check of their own, while garages share the one for houses, which is
    // why the fixture's Check can call CheckFamilyHouse for a garage.
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Byt domek 338")->Check, &CheckFlatInHouse);
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Garáž 338")->Check, &CheckFamilyHouse);
}

TEST(FamilyHouseData, TypeCodes)
{
    TKaDataClassObject in(&DC_DOMKY);
    in.SetByte("D konstrukce", 3);
    in.SetByte("Podsklepena", 1);
    in.SetByte("Patrovy", 1);
    // 3 * 4 + 3 = 15: the construction selects a block of four codes and the two flags fill it.
    // Code 16 is past the end and gives an empty text. The letters follow the Czech alphabet,
    // where CH stands between H and I, so code 8 is CH and code 9 is I.
    EXPECT_EQ(HouseTypeCode(&in), 15u);
    EXPECT_STREQ(HouseTypeText(15), "typ O");
    EXPECT_STREQ(HouseTypeText(8), "typ CH");
    EXPECT_STREQ(HouseTypeText(9), "typ I");
    EXPECT_STREQ(HouseTypeText(0), "typ A");
    EXPECT_STREQ(HouseTypeText(16), "");
    in.SetByte("D konstrukce", 4);
    // Construction 4 has a single code, 2 * 4 = 8, whatever "Krov" holds.
    for (unsigned char krov : {0, 1}) {
        in.SetByte("Krov", krov);
        EXPECT_EQ(ChaletTypeCode(&in), 8u);
    }
    // "Krov" is still 1 from the last pass of the loop. The flag counts inverted: construction 1
    // gives 2 * 1 + 0 = 2 with it set, and 3 once it is cleared.
    in.SetByte("D konstrukce", 1);
    EXPECT_EQ(ChaletTypeCode(&in), 2u);
    in.SetByte("Krov", 0);
    EXPECT_EQ(ChaletTypeCode(&in), 3u);
}

TEST_F(FamilyHouse, BrickHouseUnder295)
{
    TKaMethod* m = Structure("Domek ", 2);
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(price, 1145000.00);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 1145000.00);
    EXPECT_DOUBLE_EQ(record.AdjustedBasePrice, 2290.0);
    EXPECT_DOUBLE_EQ(record.BasePrice, 2290.0);
    EXPECT_DOUBLE_EQ(record.Quantity, 500.0);
    EXPECT_DOUBLE_EQ(record.K4, 1.0);
    EXPECT_DOUBLE_EQ(record.KP, 1.0);
    EXPECT_EQ(record.Count, 5);
    // Index 2 lies below 3, the first decree index for which the KP bit is set, so the result data
    // must report KP and KI as unused too.
    EXPECT_EQ(record.Mask & (MPR_KP | MPR_KI), 0u);
    EXPECT_NE(record.Mask & (MPR_ZC | MPR_ZCU | MPR_OP | MPR_CC | MPR_K4), 0u);
    TKaDataObject* out = Out(m);
    EXPECT_FALSE(out->GetBool("Is KP"));
    EXPECT_FALSE(out->GetBool("Is KI"));
    EXPECT_EQ(out->GetByte("Paragraf"), 6);
    EXPECT_EQ(out->GetByte("Par movita"), 18);
    EXPECT_DOUBLE_EQ(out->GetDouble("Jed cena"), 2290.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Upravena cena"), 2290.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Zakladni cena"), 1145000.0);
    EXPECT_STREQ(out->GetString("Nazev typ").c_str(), "typ A");
    EXPECT_STREQ(out->GetString("Nazev strecha").c_str(), "se sklonitou střechou");
    EXPECT_STREQ(out->GetString("Nazev radovy").c_str(), "neřadový");
    EXPECT_STREQ(out->GetString("Nazev konstr").c_str(), "zděná");
    EXPECT_EQ(out->GetByte("PKI"), 32);
    EXPECT_STREQ(out->GetString("Par KKP").c_str(), "§ 41a odst. 7");
    TKaDataObject* in = m->GetInputData();
    // The calculation writes its prices back into the input. All three agree because nothing
    // separates them here: "NCena" leaves KP out, "ZCena" is the price before the ownership share
    // and "Cena" the one after it.
    EXPECT_DOUBLE_EQ(in->GetDouble("ZCena"), 1145000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("NCena"), 1145000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("Cena"), 1145000.0);
    // The object and alternative sums take the method's final price.
    MethodPriceResult sum;
    EXPECT_DOUBLE_EQ(m->GetObject()->GetPrice(sum), 1145000.0);
}

TEST_F(FamilyHouse, FlatRoofResetsTheAttic)
{
    TKaMethod* m = Structure("Domek ", 2);
    m->GetInputData()->SetByte("Strecha", 1);
    m->GetInputData()->SetByte("Podkrovi", 2);
    Price(m);
    // Pricing corrects the input itself: attic choice 2 is put back to 0 under a flat roof, so the
    // attic coefficient stays 1.0 instead of 1.09. The roof choice alone moves the base price from
    // 2290 to 2495.
    EXPECT_EQ(m->GetInputData()->GetByte("Podkrovi"), 0);
    EXPECT_DOUBLE_EQ(record.BasePrice, 2495.0);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("K podkrovi"), 1.0);
}

TEST_F(FamilyHouse, RowAndAtticCoefficients)
{
    TKaMethod* m = Structure("Domek ", 2, "100");
    m->GetInputData()->SetByte("Radovy", 1);
    m->GetInputData()->SetByte("Podkrovi", 2);
    Price(m);
    // 2290 * 0.9 * 1.09 = 2246.49
    EXPECT_DOUBLE_EQ(record.AdjustedBasePrice, RoundToStepHundredth(2290 * 0.9 * 1.09));
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("K radovy"), 0.9);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("K podkrovi"), 1.09);
    EXPECT_STREQ(Out(m)->GetString("Nazev radovy").c_str(), "řadový vnitřní");
}

TEST_F(FamilyHouse, LimitedK4)
{
    TKaMethod* m = Structure("Domek ", 10, "100");
    TKaDataObject* in = m->GetInputData();
    // Structure has already filled in standard equipment; left in place, it would mix with the new
    // row and K4 would no longer be 1.54.
    in->GetList("Vybaveni")->Clear();
    AddEquipment(in, 0, 100, 100.0, 3);  // above standard: K4 1.54
    in->SetBool("Omezit K4", true);
    Price(m);
    // The limit cuts 1.54 to 1.2 for the price, while "SK4" keeps the uncut value and "Is vetsi
    // K4" records that the upper bound was exceeded.
    EXPECT_DOUBLE_EQ(record.K4, 1.2);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("SK4"), 1.54);
    EXPECT_TRUE(Out(m)->GetBool("Is vetsi K4"));
    EXPECT_FALSE(Out(m)->GetBool("Is mensi K4"));

    // A garage under 325/2002 keeps its K4 within 0.9 to 1.1 (here entered by hand).
    TKaMethod* g = Structure("Garáž ", 7, "100");
    // With this flag the coefficient comes from "G vybaveni" and not from the equipment list, so
    // 1.15 is the value that gets limited to 1.1, and "Is compute K4" ends up false.
    g->GetInputData()->SetBool("Is G vybaveni", true);
    g->GetInputData()->SetDouble("G vybaveni", 1.15);
    g->GetInputData()->SetBool("Omezit K4", true);
    Price(g);
    EXPECT_DOUBLE_EQ(record.K4, 1.1);
    EXPECT_TRUE(Out(g)->GetBool("Is vetsi VK4"));
    EXPECT_FALSE(Out(g)->GetBool("Is compute K4"));
}

TEST_F(FamilyHouse, StructureWithoutFoundations)
{
    // Before 452/2003 the flag is cleared and changes nothing.
    TKaMethod* m = Structure("Domek ", 7);
    m->GetInputData()->SetBool("Stavba movita", true);
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(record.AdjustedBasePrice * 500));
    EXPECT_FALSE(m->GetInputData()->GetBool("Stavba movita"));

    // From 452/2003 on it takes 10 % off the price and the price without KP.
    TKaMethod* later = Structure("Domek ", 9);
    later->GetInputData()->SetBool("Stavba movita", true);
    const double reduced = Price(later);
    // record belongs to the second structure by now, and its AdjustedBasePrice does not contain
    // the reduction. The full price is rounded first and 0.9 is applied to the rounded figure;
    // swapping the two steps can shift the result.
    const double full = RoundToStepHundredth(record.AdjustedBasePrice * 500);
    EXPECT_DOUBLE_EQ(reduced, RoundToStepHundredth(full * 0.9));
    EXPECT_DOUBLE_EQ(later->GetInputData()->GetDouble("ZCena"), RoundToStepHundredth(full * 0.9));
    EXPECT_DOUBLE_EQ(Out(later)->GetDouble("Zakladni cena"), full);
    EXPECT_TRUE(later->GetInputData()->GetBool("Stavba movita"));
}

TEST_F(FamilyHouse, KPCorrectionFrom338)
{
    // The test municipality has its KP row in the 640/2004 table.
    TKaMethod* m = Structure("Domek ", 10);
    TKaDataObject* kp = m->GetInputData()->GetDataObject("KP");
    // With this flag set the correction counts although "Is korekce KP" is not ticked, unlike in
    // the next test.
    kp->SetBool("No automaticky KP", true);
    kp->SetDouble("Korekce KP", -10.0);
    Price(m);
    const double category = CategoryKPOfKind(m, 2, 0);
    // If the category coefficient were 1.0, the test could not tell a KP taken from the table from
    // one that was never applied.
    ASSERT_NE(category, 1.0);
    // A correction of -10 becomes the factor 0.9, and the product is rounded to four decimals: for
    // a category value of 3.019 that is 0.9 * 3.019 = 2.7171. "OKP" keeps the coefficient from
    // before the correction.
    EXPECT_DOUBLE_EQ(record.KP, RoundDecimals(0.9 * category, 4));
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("OKP"), category);
    EXPECT_TRUE(Out(m)->GetBool("Is KKP"));
    EXPECT_TRUE(Out(m)->GetBool("Is KP"));
    EXPECT_NE(record.Mask & MPR_KP, 0u);
    EXPECT_EQ(record.Count, 8);
    EXPECT_DOUBLE_EQ(record.AdjustedBasePrice, RoundToStepHundredth(2290 * record.KI * record.KP));
    // The price without KP is worked out from its own rounded unit price, 2290 * KI, and not by
    // dividing the final price by KP.
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("NCena"),
                     RoundToStepHundredth(RoundToStepHundredth(2290 * record.KI) * 500));
}

// The house frame offers the correction without a manual KP: a correction
// ticked ("Is korekce KP") counts. "Rodinné domy" of the municipality
// 110050 under 640/2004 is 3,019; +10 % gives 3,3209. A value left without
// the tick, or a tick with 0 %, changes nothing.
TEST_F(FamilyHouse, ATickedKPCorrectionCounts)
{
    TKaMethod* m = Structure("Domek ", 10);
    TKaDataObject* kp = m->GetInputData()->GetDataObject("KP");
    kp->SetDouble("Korekce KP", 10.0);
    Price(m);
    EXPECT_DOUBLE_EQ(record.KP, 3.019);
    EXPECT_FALSE(Out(m)->GetBool("Is KKP"));
    kp->SetBool("Is korekce KP", true);
    Price(m);
    EXPECT_DOUBLE_EQ(record.KP, 3.3209);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("OKP"), 3.019);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("KP"), 3.3209);
    EXPECT_TRUE(Out(m)->GetBool("Is KKP"));
    // The tick stays set and just the value goes to 0. The result flag must fall back to false, so
    // each calculation has to rewrite it and not merely set it.
    kp->SetDouble("Korekce KP", 0.0);
    Price(m);
    EXPECT_DOUBLE_EQ(record.KP, 3.019);
    EXPECT_FALSE(Out(m)->GetBool("Is KKP"));
    // Before 338/2001 the decrees know no correction.
    TKaMethod* old = Structure("Domek ", 5);
    old->GetInputData()->SetBool("KP.Is korekce KP", true);
    old->GetInputData()->SetDouble("KP.Korekce KP", 10.0);
    Price(old);
    EXPECT_FALSE(Out(old)->GetBool("Is KKP"));
}

TEST_F(FamilyHouse, SecondaryStructureUnder178)
{
    TKaMethod* m = Structure("Vedlejsi stavba ", 1, "100");
    // A review-wide K5 of 1.2 that must not reach this method: K5 is expected to stay 1.0 below.
    review->GetReviewData()->SetDouble("Koeficient K5", 1.2);
    TKaDataObject* in = m->GetInputData();
    // K4 must still be 1.0 with the list emptied, which shows that this structure's price does not
    // rest on its equipment rows.
    in->GetList("Vybaveni")->Clear();
    TKaDataObject* unfinished = in->GetDataObject("Nedostavba");
    unfinished->SetBool("Is nedostavba", true);
    auto* part = new TKaDataClassObject(&DC_NEDOKONCENA_ITEM);
    part->SetString("Jmeno konstrukce", TKaString("Střecha"));
    // One construction that makes up 100 % of the structure and is 50 % done halves the price:
    // 125000 * 0.5 = 62500. "Zakladni cena" stays at the full 125000.
    part->SetDouble("Obj podil konstrukce", 100.0);
    part->SetDouble("Rozestavenost konstrukce", 50.0);
    unfinished->GetList("Konstrukce")->Insert(part);
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(record.K4, 1.0);
    EXPECT_DOUBLE_EQ(record.K5, 1.0);
    EXPECT_DOUBLE_EQ(record.KI, 1.0);
    EXPECT_DOUBLE_EQ(record.KP, 1.0);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("Zakladni cena"), 125000.0);
    EXPECT_DOUBLE_EQ(price, 62500.0);
    EXPECT_TRUE(Out(m)->GetBool("USED NEDOSTAVBA"));
    EXPECT_FALSE(Out(m)->GetBool("Is table"));
    EXPECT_FALSE(Out(m)->GetBool("Is K5"));
    EXPECT_EQ(Out(m)->GetByte("Paragraf"), 8);
    EXPECT_STREQ(Out(m)->GetString("Nazev typ").c_str(), "typ B");
}

TEST_F(FamilyHouse, ChaletTypeOfTheFifthConstruction)
{
    for (unsigned char d : {7, 8}) {
        TKaMethod* m = Structure("Chata ", d, "100");
        m->GetInputData()->SetByte("D konstrukce", 4);
        m->GetInputData()->SetByte("Krov", 1);
        Price(m);
        EXPECT_DOUBLE_EQ(record.BasePrice, 850.0);
        EXPECT_STREQ(Out(m)->GetString("Nazev typ").c_str(), d >= 8 ? "typ I" : "typ CH");
        EXPECT_STREQ(Out(m)->GetString("Nazev krov").c_str(),
                     d >= 8 ? "neumožňující zřízení podkroví" : "umožňující zřízení podkroví");
        EXPECT_EQ(Out(m)->GetByte("Paragraf"), 6);
        EXPECT_STREQ(Out(m)->GetString("Nazev konstr").c_str(), "dřevěná jednostranně obíjená");
    }
}

TEST_F(FamilyHouse, GarageAndChaletCoefficients)
{
    // A metal garage with cellar: 990 Kč/m³, attic coefficient 1.05.
    TKaMethod* g = Structure("Garáž ", 2, "40");
    g->GetInputData()->SetByte("D konstrukce", 1);
    g->GetInputData()->SetByte("Podsklepena", 1);
    g->GetInputData()->SetByte("Podkrovi", 1);
    const double price = Price(g);
    EXPECT_DOUBLE_EQ(record.BasePrice, 990.0);
    // Rounding happens at the unit price and again at the total: 990 * 1.05 = 1039.5, and times 40
    // m³ that gives 41580.
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(RoundToStepHundredth(990 * 1.05) * 40));
    EXPECT_STREQ(Out(g)->GetString("Nazev typ").c_str(), "typ C");
    EXPECT_EQ(Out(g)->GetByte("Paragraf"), 9);
}

TEST_F(FamilyHouse, DepreciationByEstimate)
{
    TKaMethod* m = Structure("Domek ", 2);
    TKaDataObject* dep = m->GetInputData()->GetDataObject("Opotrebeni");
    // Type 1 takes the percentage as entered: 1145000 * (1 - 0.20) = 916000. The starting price is
    // written back into this child as "Vychozi cena".
    dep->SetByte("Opotrebeni typ", 1);
    dep->SetDouble("Opotrebeni", 20.0);
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(price, 916000.0);
    EXPECT_DOUBLE_EQ(record.DepreciationRate, 20.0);
    EXPECT_NE(record.Mask & MPR_OA, 0u);
    EXPECT_DOUBLE_EQ(record.AdjustedPrice, 916000.0);
    EXPECT_DOUBLE_EQ(record.PriceBeforeDepreciation, 1145000.0);
    EXPECT_DOUBLE_EQ(dep->GetDouble("Vychozi cena"), 1145000.0);
    EXPECT_TRUE(Out(m)->GetBool("USED OPOTREBENI"));
}

TEST_F(FamilyHouse, OwnershipShareGivesTheFinalPrice)
{
    TKaMethod* m = Structure("Domek ", 10);
    TKaDataObject* share = m->GetInputData()->GetDataObject("VPodil");
    share->SetBool("Is vpodil", true);
    share->SetDword("Podil 1", 1);
    share->SetDword("Podil 2", 2);
    const double price = Price(m);
    const double before = m->GetInputData()->GetDouble("ZCena");
    // Compared with "ZCena" instead of a fixed amount, because under index 10 KI and KP enter the
    // price as well. The share 1/2 halves it, and "Cena" carries the halved amount.
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(before / 2));
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), price);
    EXPECT_TRUE(Out(m)->GetBool("USED VPODIL"));
}

TEST_F(FamilyHouse, ChecksFollowWhereK4ComesFrom)
{
    // A garage before 338/2001 with no volume: the volume error and the
    // unfinished-construction check, not the equipment check.
    NewReview(5);
    TKaMethod* g = AddMethod("Garáž 173");
    TKaDataObject* unfinished = g->GetInputData()->GetDataObject("Nedostavba");
    unfinished->SetBool("Is nedostavba", true);
    unfinished->GetList("Konstrukce")->Insert(new TKaDataClassObject(&DC_NEDOKONCENA_ITEM));
    TKaConsistList list = Check(g);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být zadán alespoň jeden obestavěný prostor.", "OP")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněn název konstrukce.", "Jmeno konstrukce"))
        << Findings(list);
    EXPECT_FALSE(HasFinding(list, ciError,
                            "Součet objemových podílů konstrukce č. 1 ve vybavení stavby je 0% a má být 100%",
                            "Vybaveni"))
        << Findings(list);

    // From 338/2001 on (325/2002 included) the equipment table decides.
    NewReview(7);
    TKaMethod* g338 = AddMethod("Garáž 325");
    list = Check(g338);
    EXPECT_TRUE(HasFinding(list, ciError,
                           "Součet objemových podílů konstrukce č. 1 ve vybavení stavby je 0% a má být 100%",
                           "Vybaveni"))
        << Findings(list);

    // With a hand-entered K4 the empty table is not an error.
    g338->GetInputData()->SetBool("Is G vybaveni", true);
    // The same method is checked again; Check starts with an empty list, so an error from the
    // previous run cannot carry over.
    list = Check(g338);
    EXPECT_FALSE(HasFinding(list, ciError,
                            "Součet objemových podílů konstrukce č. 1 ve vybavení stavby je 0% a má být 100%",
                            "Vybaveni"))
        << Findings(list);
}

TEST_F(FamilyHouse, VolumeRowsAndChoicesAreChecked)
{
    // Three volume rows that must each fail: a negative number here, then an empty text and an
    // unfinished expression.
    TKaMethod* m = Structure("Domek ", 10, "-5");
    AddSpace(m->GetInputData(), "");
    AddSpace(m->GetInputData(), "2+");
    // One past the last valid choice, here and in the next line: house constructions run from 0 to
    // 3, row positions from 0 to 2.
    m->GetInputData()->SetByte("D konstrukce", 4);
    m->GetInputData()->SetByte("Radovy", 3);
    TKaConsistList list = Check(m);
    // Counted, since a yes-or-no lookup would not show that each bad row gets its own error.
    unsigned volumeErrors = 0;
    for (const TKaConsistItem& item : list.Items)
        if (item.Message == "Musí být zadán obestavěný prostor.")
            ++volumeErrors;
    EXPECT_EQ(volumeErrors, 3u) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Není zadána konstrukce stavby.", "D konstrukce")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Není zadána poloha řadového domu.", "Radovy")) << Findings(list);

    // Priced anyway: no base price for an unknown construction, never NaN.
    const double price = Price(m);
    EXPECT_TRUE(std::isfinite(price));
    EXPECT_DOUBLE_EQ(price, 0.0);
    EXPECT_STREQ(Out(m)->GetString("Nazev typ").c_str(), "");
    EXPECT_STREQ(Out(m)->GetString("Nazev konstr").c_str(), "");
}

TEST_F(FamilyHouse, RowTextsOfVolumeAndFloors)
{
    TKaMethod* m = Structure("Domek ", 10, "100");
    TKaDataObject* in = m->GetInputData();
    AddSpace(in, "50", 0, 1);
    TKaDataObject* third = AddSpace(in, "20", 1, 2);
    // "Pristavba" is a zero-based index into the list of the same name: 0 picks the extension
    // "Garáž" inserted below, while the first row, left as it is, reads "Původní část".
    third->SetByte("Pristavba", 0);
    auto* ext = new TKaDataClassObject(&DC_PRISTAVBA);
    ext->SetString("Nazev", TKaString("Garáž"));
    in->GetList("Pristavba")->Insert(ext);
    AddStorey(in, 0, "10*10", 3.0);
    Price(m);
    // Read after Price, because the calculation writes these texts and flags into the input rows.
    TKaList* rows = in->GetList("OP");
    TKaDataObject* first = rows->GetItem(0)->GetInternalData();
    TKaDataObject* second = rows->GetItem(1)->GetInternalData();
    EXPECT_STREQ(first->GetString("Typ str").c_str(), "NP");
    EXPECT_TRUE(first->GetBool("Is first item"));
    EXPECT_STREQ(first->GetString("Pristavba str").c_str(), "Původní část");
    EXPECT_STREQ(second->GetString("Typ str").c_str(), "Z");
    EXPECT_FALSE(second->GetBool("Is first item"));
    EXPECT_STREQ(third->GetString("Typ str").c_str(), "PP");
    EXPECT_TRUE(third->GetBool("Is first item"));
    EXPECT_STREQ(third->GetString("Pristavba str").c_str(), "Garáž");
    EXPECT_DOUBLE_EQ(record.Quantity, 170.0);
    EXPECT_TRUE(Out(m)->GetBool("Is true expr"));
}

TEST_F(FamilyHouse, EveryDecreePricesAndRounds)
{
    for (unsigned char d = 1; d <= 10; ++d)
        for (const char* stem : {"Domek ", "Chata ", "Garáž ", "Vedlejsi stavba "}) {
            TKaMethod* m = Structure(stem, d, "123.456");
            const double price = Price(m);
            EXPECT_TRUE(std::isfinite(price)) << stem << int(d);
            EXPECT_GT(price, 0.0) << stem << int(d);
            EXPECT_DOUBLE_EQ(record.Quantity, 123.46) << stem << int(d);
            // Rounding an already rounded price changes nothing, so this line fails for a price
            // left with extra decimals.
            EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(price)) << stem << int(d);
            EXPECT_DOUBLE_EQ(price, record.TotalPrice) << stem << int(d);
            // The KP bit appears from index 3 on, for all four kinds of structure in the loop.
            EXPECT_EQ((record.Mask & MPR_KP) != 0, d >= 3) << stem << int(d);
        }
}

}  // namespace

namespace {

// The house's share row is chosen by its features; a row the decree's table
// lacks is no data, and the check names it.
TEST_F(FamilyHouse, MissingElementShareRowIsWarnedOf)
{
    TKaMethod* m = Structure("Domek ", 10);
    const char* missing =
        "Podíly konstrukcí a vybavení: v tabulce vyhlášky 640/2004 Sb. chybí řádek 3 podílů rodinného domu, "
        "standardní podíly nejsou k dispozici.";
    // The house without a cellar must be free of the warning first; searching for its opening
    // words catches it whatever row number it names.
    EXPECT_EQ(Findings(Check(m)).find("Podíly konstrukcí"), std::string::npos) << Findings(Check(m));
    m->GetInputData()->SetByte("Podsklepena", 1);
    EXPECT_TRUE(HasFinding(Check(m), ciWarning, missing, "Vybaveni")) << Findings(Check(m));
}

}  // namespace
