#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "methods/Pozemky.h"
#include "model/DecreeIndex.h"
#include "support/ItemMissCheck.h"
#include "test_land_fixture.h"

namespace {

using land_testing::LandReviewTest;

class LandTest : public LandReviewTest {
protected:
    TKaMethod* Land(unsigned char decree, double buildingPrice = 100.0, double agriculturalPrice = 5.0)
    {
        TKaMethod* m = AddMethod(decree, "SG_POZEMKY");
        NeutralKP(m);
        ReviewData()->SetDouble("Cena SPoz", buildingPrice);
        ReviewData()->SetDouble("Cena ZPoz", agriculturalPrice);
        return m;
    }

    TKaDataObject* StRow(TKaMethod* m, const char* list, unsigned key, double area)
    {
        TKaDataObject* row = NewRow(m, list);
        row->SetByte("Typ", static_cast<unsigned char>(key));
        row->SetDouble("Rozloha", area);
        return row;
    }

    double Calc(TKaMethod* m)
    {
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    std::vector<std::string> Texts(const char* list)
    {
        std::vector<std::string> texts;
        TKaDataObject* result = method->GetResultData();
        for (unsigned short i = 0; i < Count(result, list); ++i)
            texts.push_back(Element(result, list, i)->GetString("Srazky text").c_str());
        return texts;
    }

    std::vector<int> Values(const char* list)
    {
        std::vector<int> values;
        TKaDataObject* result = method->GetResultData();
        for (unsigned short i = 0; i < Count(result, list); ++i)
            values.push_back(Element(result, list, i)->GetInt16("Srazky value"));
        return values;
    }

    void SetStav1(unsigned short element, unsigned char value)
    {
        method->GetInputData()->SetByte("Stav1 srazky.%", value, element);
    }

    TKaMethod* method = nullptr;
    MethodPriceResult record;
};

// ---------------------------------------------------------------------------
// Variants and data

TEST_F(LandTest, VariantsOfEveryDecreeAreRegistered)
{
    const char* const ids[10] = {"Pozemky 178", "Pozemky 295", "Pozemky 279", "Pozemky 127", "Pozemky 173",
                                 "Pozemky 338", "Pozemky 325", "Pozemky 540", "Pozemky 452", "Pozemky 640"};
    for (unsigned char d = 1; d <= 10; ++d) {
        TKaMVariant* v = TKaRegReviewHierarchy::FindVariant(ids[d - 1]);
        ASSERT_NE(v, nullptr) << ids[d - 1];
        EXPECT_EQ(v, LandVariant(d));
        EXPECT_EQ(v->DecreeIndex, d);
        EXPECT_EQ(v->Kind, 19);
        EXPECT_EQ(v->SecondCode, 17);
        EXPECT_STREQ(v->Caption, "Pozemky");
        EXPECT_STREQ(v->TemplateName, "Pozemek");
        EXPECT_EQ(v->InputClass, &DC_POZEMKY);
        EXPECT_EQ(v->ResultClass, &DC_POZEMKY_V);
        EXPECT_EQ(v->Calculation, CalcLand);
        EXPECT_EQ(v->Check, CheckLand);
        // The land section of the decree's review type offers it.
        TKaMethod* m = AddMethod(d, "SG_POZEMKY");
        EXPECT_EQ(m->GetVariant(), v);
    }
    EXPECT_STREQ(LandVariant(1)->LongCaption, "Ocenění pozemků podle § 22 až § 27 vyhl. MF 178/1994 Sb.");
    EXPECT_STREQ(LandVariant(10)->LongCaption, "Ocenění pozemků podle § 27 až § 31 vyhl. MF 640/2004 Sb.");
    EXPECT_EQ(LandVariant(1)->FrameFactory, CreatePozemky1Frame);
    EXPECT_EQ(LandVariant(2)->FrameFactory, CreatePozemky1Frame);
    EXPECT_EQ(LandVariant(5)->FrameFactory, CreatePozemky4Frame);
    EXPECT_EQ(LandVariant(9)->FrameFactory, CreatePozemky5Frame);
    EXPECT_EQ(LandVariant(10)->FrameFactory, CreatePozemky6Frame);
    EXPECT_EQ(LandVariant(0), nullptr);
    EXPECT_EQ(DC_POZEMKY_V.GetCount(), 83u);
}

TEST_F(LandTest, InputDefaults)
{
    method = Land(10);
    TKaDataObject* in = method->GetInputData();
    EXPECT_EQ(in->GetByte("Near pozemek"), 1);
    EXPECT_EQ(in->GetByte("Stav1 srazky B"), 0);
    EXPECT_EQ(in->GetByte("Stav1 srazky.%", 29), 0);
    EXPECT_EQ(in->GetByte("Les srazky.%", 12), 0);
    EXPECT_FALSE(in->GetBool("Stav2 srazky B.%", 6));
    EXPECT_NE(in->GetDataObject("KP"), nullptr);
    EXPECT_NE(in->GetDataObject("VPodil"), nullptr);
}

TEST_F(LandTest, NewRowsTakeThePricesOfTheirOwnReview)
{
    method = Land(10, 320.0, 6.5);
    TKaDataObject* st = AddLandRow(method, "Stav2");
    ASSERT_NE(st, nullptr);
    EXPECT_DOUBLE_EQ(st->GetDouble("Jedn cena"), 320.0);
    EXPECT_EQ(st->GetByte("Typ"), 0);
    TKaDataObject* zem = AddLandRow(method, "Zem");
    EXPECT_DOUBLE_EQ(zem->GetDouble("Jedn cena"), 6.5);
    EXPECT_EQ(Count(method->GetInputData(), "Stav2"), 1);

    // A second review's prices never leak into this one's rows.
    auto other = std::make_unique<TKaReview>(GetDecreeReviewType(10));
    other->GetReviewData()->SetDouble("Cena ZPoz", 99.0);
    TKaDataObject* zem2 = AddLandRow(method, "Zem", 0);
    EXPECT_DOUBLE_EQ(zem2->GetDouble("Jedn cena"), 6.5);

    // A price that is not a number is not copied.
    ReviewData()->SetDouble("Cena ZPoz", std::nan(""));
    TKaDataObject* zem3 = AddLandRow(method, "Zem");
    EXPECT_FALSE(std::isnan(zem3->GetDouble("Jedn cena")));

    // A row made without a method keeps the class defaults.
    TKaDataClassObject plain(&DC_ZEM);
    EXPECT_DOUBLE_EQ(plain.GetDouble("Jedn cena"), 0.0);
    vestora_test::ItemMissCheckOff off;  // a list the class lacks, on purpose
    EXPECT_EQ(AddLandRow(method, "Nothing"), nullptr);
}

// ---------------------------------------------------------------------------
// Check

TEST_F(LandTest, EmptyMethodGivesOneError)
{
    method = Land(10);
    TKaConsistList list;
    EXPECT_EQ(method->CheckConsistency(list), 0);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).Type, ciError);
    EXPECT_STREQ(list.GetItem(0).Message.c_str(), "Musí být zadán alespoň jeden pozemek");
    EXPECT_STREQ(list.GetItem(0).Reference.c_str(), "Stav1");
}

TEST_F(LandTest, AreaAndUnitPriceChecks)
{
    method = Land(10);
    StRow(method, "Stav1", 0, 0.1);
    StRow(method, "Stav2", 0, 0.09);
    NewRow(method, "Stav3");  // area unset (0)
    TKaDataObject* les = NewRow(method, "Les");
    les->SetDouble("Rozloha", 0.05);
    les->SetDouble("Jedn cena", 0.0);
    StRow(method, "Jine", 0, 10.0)->SetDouble("Jedn cena", 0.0);
    StRow(method, "Vodni", 0, 10.0);
    TKaConsistList list;
    method->CheckConsistency(list);
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_STREQ(list.GetItem(0).Message.c_str(), "Chybí zadat výměru pozemku");
    EXPECT_STREQ(list.GetItem(1).Message.c_str(), "Chybí zadat výměru pozemku");
    EXPECT_STREQ(list.GetItem(2).Message.c_str(), "Chybí zadat výměru pozemku");
    EXPECT_STREQ(list.GetItem(2).Reference.c_str(), "Rozloha");
    // The row without a price is named: its list and its number (and its
    // name, when it has one).
    EXPECT_STREQ(list.GetItem(3).Message.c_str(), "Chybí zadat jedn. cenu pozemku (lesní pozemky, řádek 1)");
    EXPECT_STREQ(list.GetItem(3).Reference.c_str(), "Jedn cena");
    for (unsigned i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetItem(i).Type, ciError);
}

TEST_F(LandTest, MissingBuildingLandPriceIsAnErrorNotANaN)
{
    method = Land(10, std::nan(""));
    TKaDataObject* row = StRow(method, "Stav1", 0, 100.0);
    TKaConsistList list;
    method->CheckConsistency(list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_STREQ(list.GetItem(0).Message.c_str(), "Chybí zadat cenu stavebního pozemku obce");
    EXPECT_STREQ(list.GetItem(0).Reference.c_str(), "Cena SPoz");
    // No window of this edition enters the municipality's prices.
    EXPECT_EQ(list.GetItem(0).Kind, cikNotMendable);
    EXPECT_FALSE(list.IsErrorToCorrect());
    const double price = Calc(method);
    EXPECT_FALSE(std::isnan(price));
    // The price counts as 0; the statutory minimum of 7 Kč/m² remains.
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), 700.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 0.0);

    // Land that does not use the price needs none.
    method = Land(10, 0.0);
    TKaDataObject* map = StRow(method, "Stav3", 3, 10.0);
    map->SetDouble("Jedn cena", 500.0);
    TKaConsistList list2;
    method->CheckConsistency(list2);
    // Nor does it use KP (land of a price map is priced without it): the
    // municipality's missing KP row is no gap of this valuation.
    EXPECT_TRUE(list2.IsEmpty()) << list2.AsText().c_str();
    EXPECT_DOUBLE_EQ(Calc(method), 5000.0);
}

TEST_F(LandTest, MissingAgriculturalPriceIsAnError)
{
    method = Land(10, 100.0, std::nan(""));
    TKaDataObject* zem = NewRow(method, "Zem");
    zem->SetDouble("Rozloha", 100.0);
    zem->SetDouble("Jedn cena", 5.0);
    zem->SetDword("Kod BPEJ", 99999);
    TKaConsistList list;
    method->CheckConsistency(list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_STREQ(list.GetItem(0).Reference.c_str(), "Cena ZPoz");
    EXPECT_EQ(list.GetItem(0).Kind, cikNotMendable);
    // Other land of § 31 odst. 3 (key 0) is priced from the same price.
    method = Land(8, 100.0, std::nan(""));
    TKaDataObject* other = NewRow(method, "Jine");
    other->SetByte("Typ", 0);
    other->SetDouble("Rozloha", 100.0);
    TKaConsistList otherList;
    method->CheckConsistency(otherList);
    ASSERT_EQ(otherList.Count(), 1u) << otherList.AsText().c_str();
    EXPECT_STREQ(otherList.GetItem(0).Message.c_str(), "Chybí zadat cenu zemědělského pozemku obce");
    EXPECT_EQ(otherList.GetItem(0).Kind, cikNotMendable);
    EXPECT_FALSE(otherList.IsErrorToCorrect());
    method = Land(10, 100.0, std::nan(""));
    zem = NewRow(method, "Zem");
    zem->SetDouble("Rozloha", 100.0);
    zem->SetDouble("Jedn cena", 5.0);
    // A priced BPEJ code needs no municipality price.
    zem->SetDword("Kod BPEJ", 100);
    TKaConsistList list2;
    method->CheckConsistency(list2);
    EXPECT_FALSE(list2.IsError());
}

// ---------------------------------------------------------------------------
// Building land

TEST_F(LandTest, FirstAdjustmentsOf640)
{
    method = Land(10);
    StRow(method, "Stav1", 0, 100.0);
    SetStav1(23, 5);
    SetStav1(24, 3);
    SetStav1(26, 2);
    Calc(method);
    TKaDataObject* r = method->GetResultData();
    EXPECT_EQ(r->GetInt16("First value"), 10);
    SetStav1(21, 20);
    Calc(method);
    EXPECT_EQ(r->GetInt16("First value"), -10);
    EXPECT_EQ(Texts("First srazky"),
              (std::vector<std::string>{"Velmi dobré přírodní podmínky:",
                                        "Dobré klimatické podmínky s ohledem na sezónní provoz:",
                                        "Vhodná dostupnost:", "Srážka vzhledem k nevýznamnosti obce:"}));
    EXPECT_EQ(Values("First srazky"), (std::vector<int>{5, 3, 2, -20}));
    EXPECT_TRUE(r->GetBool("Is any srazka"));
    EXPECT_DOUBLE_EQ(r->GetDouble("C srazka"), -10.0);
    // Unit price 100 * 0.9 = 90 over 100 m².
    EXPECT_DOUBLE_EQ(r->GetDouble("K cena 1"), 9000.0);
}

TEST_F(LandTest, ClassDeductionOf127AndCombinedPercentage)
{
    method = Land(4);
    StRow(method, "Stav1", 0, 10.0);
    method->GetInputData()->SetByte("Stav1 srazky B", 1);
    Calc(method);
    TKaDataObject* r = method->GetResultData();
    EXPECT_EQ(Texts("First srazky"), (std::vector<std::string>{"v hlavním městě Praze"}));
    EXPECT_EQ(Values("First srazky"), (std::vector<int>{60}));
    EXPECT_EQ(r->GetInt16("First value"), -60);
    EXPECT_DOUBLE_EQ(r->GetDouble("C srazka"), -60.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("K cena 1"), 400.0);

    // S1 = 10 and S2 = -10 give C = -1.
    method = Land(10);
    StRow(method, "Stav1", 0, 10.0);
    SetStav1(23, 10);
    SetStav1(0, 10);
    Calc(method);
    EXPECT_DOUBLE_EQ(method->GetResultData()->GetDouble("C srazka"), -1.0);
    EXPECT_EQ(method->GetResultData()->GetInt16("Second value"), -10);
}

TEST_F(LandTest, NumberedDeductionsByDecree)
{
    method = Land(2);
    StRow(method, "Stav1", 0, 10.0);
    SetStav1(14, 5);
    Calc(method);
    EXPECT_TRUE(Texts("Srazky").empty());

    method = Land(5);
    StRow(method, "Stav1", 0, 10.0);
    SetStav1(14, 5);
    SetStav1(15, 4);
    SetStav1(20, 3);
    Calc(method);
    EXPECT_EQ(Texts("Srazky"), (std::vector<std::string>{"Omezení užívání pozemku - záplavové území:",
                                                         "Možnost napojení na plynovod:", "Stavební uzávěra:"}));
    EXPECT_EQ(Values("Srazky"), (std::vector<int>{-5, 4, -3}));
    EXPECT_EQ(method->GetResultData()->GetInt16("Second value"), -4);

    // Element 17 is the first adjustment from 540/2002 on.
    method = Land(8);
    StRow(method, "Stav1", 0, 10.0);
    SetStav1(17, 6);
    Calc(method);
    EXPECT_EQ(Texts("First srazky"), (std::vector<std::string>{"Pozemek ve výhodně položených částech obce"}));
    EXPECT_TRUE(Texts("Srazky").empty());
}

TEST_F(LandTest, RowsOfOneTypeShareOnePriceEntry)
{
    method = Land(9, 200.0);
    StRow(method, "Stav1", 2, 10.0);
    StRow(method, "Stav1", 2, 20.0);
    StRow(method, "Stav1", 0, 5.0);
    Calc(method);
    TKaDataObject* r = method->GetResultData();
    ASSERT_EQ(Count(r, "Ceny1"), 2);
    TKaDataObject* e = Element(r, "Ceny1", 0);
    EXPECT_EQ(e->GetByte("Typ"), 2);
    EXPECT_STREQ(e->GetString("Jmeno").c_str(), "§ 28 odstavec 4");
    EXPECT_DOUBLE_EQ(e->GetDouble("Zcena"), 200.0);
    EXPECT_DOUBLE_EQ(e->GetDouble("Koef"), 0.5);
    EXPECT_DOUBLE_EQ(e->GetDouble("Ucena"), 100.0);
    EXPECT_DOUBLE_EQ(e->GetDouble("Mcena"), 7.0);
    EXPECT_STREQ(e->GetString("Text min cena").c_str(), "7,- Kč / m{/super 2}");
    EXPECT_DOUBLE_EQ(r->GetDouble("K cena 1"), 1000.0 + 2000.0 + 1000.0);
}

TEST_F(LandTest, PartlyBuiltUpLand)
{
    // 452/2003 without "Min" and a built-up part of 0.05 m²: a single line
    // at 80 % over the whole area.
    method = Land(9, 100.0);
    TKaDataObject* row = StRow(method, "Stav1", 1, 50.0);
    row->SetDouble("Zastavenost", 0.05);
    Calc(method);
    EXPECT_FALSE(row->GetBool("Is double line"));
    EXPECT_DOUBLE_EQ(row->GetDouble("Jcena"), 80.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), 4000.0);
    // Three entries for key 1; the rows use the one without coefficient.
    TKaDataObject* r = method->GetResultData();
    ASSERT_EQ(Count(r, "Ceny1"), 3);
    EXPECT_DOUBLE_EQ(Element(r, "Ceny1", 0)->GetDouble("Koef"), 0.4);
    EXPECT_DOUBLE_EQ(Element(r, "Ceny1", 1)->GetDouble("Koef"), 0.8);
    EXPECT_DOUBLE_EQ(Element(r, "Ceny1", 2)->GetDouble("Koef"), 1.0);

    // With a built-up part: two lines, 80 % and 40 %.
    row->SetDouble("Zastavenost", 20.0);
    Calc(method);
    EXPECT_TRUE(row->GetBool("Is double line"));
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena1"), 1600.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena2"), 1200.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Jcena2"), 40.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Zbytek"), 30.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), 2800.0);

    // "Min": the built-up part in full.
    row->SetBool("Min", true);
    Calc(method);
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), 2000.0 + 1200.0);

    // Before 540/2002 with a low price the minimum applies per m².
    method = Land(5, 10.0);
    row = StRow(method, "Stav2", 1, 100.0);
    row->SetDouble("Zastavenost", 10.0);
    Calc(method);
    EXPECT_TRUE(row->GetBool("Is double line"));
    // Base 7.5, coefficient 0.8: U = 6, P1 = 60, P2 = 216; no minimum for key 1.
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), 276.0);
}

TEST_F(LandTest, ThirdGroup)
{
    method = Land(5, 100.0);
    TKaDataObject* map = StRow(method, "Stav3", 3, 10.0);
    map->SetDouble("Jedn cena", 123.0);
    TKaDataObject* forty = StRow(method, "Stav3", 0, 10.0);
    forty->SetBool("Min", true);
    TKaDataObject* plain = StRow(method, "Stav3", 1, 10.0);
    Calc(method);
    TKaDataObject* r = method->GetResultData();
    EXPECT_DOUBLE_EQ(map->GetDouble("Jedn cena"), 123.0);
    EXPECT_DOUBLE_EQ(map->GetDouble("Item cena"), 1230.0);
    EXPECT_DOUBLE_EQ(forty->GetDouble("Jcena"), 40.0);
    EXPECT_DOUBLE_EQ(plain->GetDouble("Jcena"), 50.0);
    EXPECT_DOUBLE_EQ(plain->GetDouble("Jedn cena"), 100.0);
    ASSERT_EQ(Count(r, "Ceny3"), 2);  // none for the price map
    EXPECT_DOUBLE_EQ(r->GetDouble("K cena 3"), 1230.0 + 400.0 + 500.0);
}

TEST_F(LandTest, SecondGroupDeductionsServeTheThirdGroup)
{
    method = Land(10, 100.0);
    StRow(method, "Stav2", 0, 10.0);
    StRow(method, "Stav3", 1, 10.0);
    TKaDataObject* in = method->GetInputData();
    in->SetByte("Stav2 srazky.%", 10, 0);   // position 0
    in->SetBool("Stav2 srazky B.%", true, 0);  // position 4: 5 %
    in->SetByte("Stav2 srazky.%", 7, 7);    // position 14: never under 640/2004
    Calc(method);
    TKaDataObject* r = method->GetResultData();
    EXPECT_EQ(Values("Srazky2"), (std::vector<int>{-10, -5}));
    EXPECT_EQ(r->GetInt16("Srazky2 value"), -15);
    // Base 75, coefficient 1: 63.75.
    EXPECT_DOUBLE_EQ(r->GetDouble("K cena 2"), 637.5);
    // Third group: 100 * 0.5 * 0.85.
    EXPECT_DOUBLE_EQ(r->GetDouble("K cena 3"), 425.0);
}

TEST_F(LandTest, EmptiedListsDoNotReportEarlierCalculations)
{
    method = Land(10);
    StRow(method, "Stav1", 0, 10.0);
    StRow(method, "Stav2", 0, 10.0);
    SetStav1(23, 5);
    method->GetInputData()->SetByte("Stav2 srazky.%", 10, 0);
    Calc(method);
    TKaDataObject* r = method->GetResultData();
    EXPECT_EQ(Count(r, "First srazky"), 1);
    EXPECT_EQ(Count(r, "Ceny1"), 1);
    EXPECT_EQ(Count(r, "Srazky2"), 1);
    method->GetInputData()->GetList("Stav1")->Clear();
    method->GetInputData()->GetList("Stav2")->Clear();
    Calc(method);
    EXPECT_EQ(Count(r, "First srazky"), 0);
    EXPECT_EQ(Count(r, "Ceny1"), 0);
    EXPECT_EQ(Count(r, "Srazky2"), 0);
    EXPECT_EQ(Count(r, "Ceny2"), 0);
    EXPECT_DOUBLE_EQ(r->GetDouble("K cena 1"), 0.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("C srazka"), 0.0);
    EXPECT_EQ(r->GetInt16("First value"), 0);
    EXPECT_EQ(r->GetInt16("Second value"), 0);
}

TEST_F(LandTest, DeductionsAboveAHundredPerCentGiveNoNegativePrice)
{
    method = Land(10, 100.0);
    TKaDataObject* row = StRow(method, "Stav1", 0, 10.0);
    SetStav1(21, 150);
    SetStav1(0, 150);
    Calc(method);
    EXPECT_GE(row->GetDouble("Item cena"), 0.0);
    EXPECT_DOUBLE_EQ(method->GetResultData()->GetDouble("C srazka"), -100.0);
}

// ---------------------------------------------------------------------------
// Agricultural, forest, other and water land

TEST_F(LandTest, AgriculturalSurchargeOfPrague)
{
    method = Land(10, 100.0, 10.0);
    ReviewData()->SetByte("Prirazka ZP", 1);
    TKaDataObject* row = NewRow(method, "Zem");
    row->SetDouble("Rozloha", 100.4);
    row->SetDword("Kod BPEJ", 0xFFFFFFFFu);
    Calc(method);
    TKaDataObject* r = method->GetResultData();
    EXPECT_EQ(Texts("Zem srazky list"), (std::vector<std::string>{"Hlavní město Praha - vlastní území"}));
    EXPECT_EQ(Values("Zem srazky list"), (std::vector<int>{560}));
    EXPECT_DOUBLE_EQ(r->GetDouble("Zem srazka full"), 560.0);
    EXPECT_FALSE(row->GetBool("Is BPEJ"));
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 10.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("UC"), 66.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), 6600.0);  // 100 whole m²
    EXPECT_FALSE(r->GetBool("Korekce zem prirazky"));
    EXPECT_TRUE(r->GetBool("Is zem srazky"));

    // A satellite municipality: no item, 65 % of the surcharge.
    ReviewData()->SetBool("Is satelit", true);
    Calc(method);
    EXPECT_TRUE(Texts("Zem srazky list").empty());
    EXPECT_DOUBLE_EQ(r->GetDouble("Zem srazka full"), 364.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("Zem srazka U"), 364.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("Zem srazka P"), 560.0);
    EXPECT_STREQ(r->GetString("Zem srazka prvni text").c_str(), "Hlavní město Praha - vlastní území");
    EXPECT_TRUE(r->GetBool("Korekce zem prirazky"));
    EXPECT_TRUE(r->GetBool("Is zem srazky"));
}

TEST_F(LandTest, AgriculturalPriceFromBPEJ)
{
    method = Land(10, 100.0, 3.0);
    TKaDataObject* row = NewRow(method, "Zem");
    row->SetDouble("Rozloha", 1000.0);
    row->SetDword("Kod BPEJ", 100);
    Calc(method);
    EXPECT_TRUE(row->GetBool("Is BPEJ"));
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 12.52);
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), 12520.0);
    EXPECT_DOUBLE_EQ(method->GetResultData()->GetDouble("Zem cena U"), 12520.0);
}

// A BPEJ code the decree's table does not hold takes the object's price of
// agricultural land, and the check and the report say so; no code is the
// ordinary case and says nothing.
TEST_F(LandTest, ABPEJCodeMissingFromTheTableIsWarnedOf)
{
    method = Land(10, 100.0, 3.0);
    TKaDataObject* row = NewRow(method, "Zem");
    row->SetDouble("Rozloha", 1000.0);
    row->SetDword("Kod BPEJ", 99999);
    row->SetDouble("Jedn cena", 3.0);  // as the frame shows it
    const std::string warning =
        "Zemědělské pozemky: kód BPEJ 99999 není v tabulce vyhlášky, použita cena zemědělských pozemků objektu 3,00 Kč/m2.";
    auto warned = [&] {
        TKaConsistList list;
        method->CheckConsistency(list);
        for (unsigned i = 0; i < list.Count(); ++i)
            if (list.GetItem(i).Type == ciWarning && std::string(list.GetItem(i).Message.c_str()) == warning)
                return true;
        return false;
    };
    EXPECT_TRUE(warned());
    Calc(method);
    EXPECT_FALSE(row->GetBool("Is BPEJ"));
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 3.0);
    EXPECT_NE(std::string(method->GetResultData()->GetString("Upozorneni").c_str()).find("Upozornění: " + warning),
              std::string::npos);
    row->SetDword("Kod BPEJ", 0xFFFFFFFFu);
    EXPECT_FALSE(warned());
}

TEST_F(LandTest, AgriculturalDeductions)
{
    method = Land(10, 100.0, 10.0);
    method->GetInputData()->SetByte("Zem srazky B2", 4);
    method->GetInputData()->SetByte("Zem srazky.%", 20, 5);
    NewRow(method, "Zem")->SetDouble("Rozloha", 10.0);
    Calc(method);
    EXPECT_DOUBLE_EQ(method->GetResultData()->GetDouble("Zem srazka full"), -35.0);
    EXPECT_EQ(Texts("Zem srazky list"),
              (std::vector<std::string>{"Vzdálenost od souvisle zastavěné části obce nad 5 km",
                                        "vlivem imisního zatížení - při silném znečištění"}));
    EXPECT_EQ(Values("Zem srazky list"), (std::vector<int>{-15, -20}));
}

TEST_F(LandTest, AgriculturalMinimumAndDeductionsAboveAHundred)
{
    method = Land(6, 100.0, 0.5);
    TKaDataObject* row = NewRow(method, "Zem");
    row->SetDouble("Rozloha", 10.0);
    Calc(method);
    EXPECT_DOUBLE_EQ(row->GetDouble("UC"), 0.7);
    EXPECT_TRUE(row->GetBool("M"));

    method = Land(5, 100.0, 0.5);
    row = NewRow(method, "Zem");
    row->SetDouble("Rozloha", 10.0);
    Calc(method);
    EXPECT_DOUBLE_EQ(row->GetDouble("UC"), 0.5);
    EXPECT_FALSE(row->GetBool("M"));

    // 130 % of deductions: no negative unit price.
    method->GetInputData()->SetByte("Zem srazky.%", 100, 0);
    method->GetInputData()->SetByte("Zem srazky.%", 30, 1);
    Calc(method);
    TKaDataObject* r = method->GetResultData();
    EXPECT_DOUBLE_EQ(r->GetDouble("Zem srazka full"), -130.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("Zem srazka"), 100.0);
    EXPECT_TRUE(r->GetBool("Is zem max srazky"));
    EXPECT_DOUBLE_EQ(row->GetDouble("UC"), 0.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), 0.0);
}

TEST_F(LandTest, ForestDeductions)
{
    for (unsigned char d : {5, 6}) {
        method = Land(d);
        TKaDataObject* row = NewRow(method, "Les");
        row->SetDouble("Rozloha", 10.0);
        row->SetDouble("Jedn cena", 2.0);
        method->GetInputData()->SetByte("Les srazky.%", 100, 0);
        method->GetInputData()->SetByte("Les srazky.%", 30, 3);
        Calc(method);
        TKaDataObject* r = method->GetResultData();
        EXPECT_DOUBLE_EQ(r->GetDouble("Les srazka full"), -100.0);
        EXPECT_DOUBLE_EQ(r->GetDouble("Les srazka"), 100.0);
        EXPECT_TRUE(r->GetBool("Is les max srazky"));
        EXPECT_DOUBLE_EQ(row->GetDouble("UC"), d >= 6 ? 0.7 : 0.0);
        EXPECT_EQ(Texts("Les srazky list").size(), 2u);
    }
    // Elements 11 and 12 count from 540/2002.
    for (unsigned char d : {7, 8}) {
        method = Land(d);
        TKaDataObject* row = NewRow(method, "Les");
        row->SetDouble("Rozloha", 100.0);
        row->SetDouble("Jedn cena", 2.0);
        method->GetInputData()->SetByte("Les srazky.%", 10, 11);
        method->GetInputData()->SetByte("Les srazky.%", 10, 12);
        Calc(method);
        EXPECT_DOUBLE_EQ(method->GetResultData()->GetDouble("Les srazka full"), d >= 8 ? -20.0 : 0.0);
        EXPECT_DOUBLE_EQ(row->GetDouble("UC"), d >= 8 ? 1.6 : 2.0);
    }
}

TEST_F(LandTest, OtherLand)
{
    method = Land(9, 200.0, 5.0);
    TKaDataObject* zero = StRow(method, "Jine", 0, 10.0);
    zero->SetByte("Srazka", 255);
    Calc(method);
    TKaDataObject* e = Element(method->GetResultData(), "Ceny4", 0);
    EXPECT_DOUBLE_EQ(e->GetDouble("Zcena"), 5.0);
    EXPECT_DOUBLE_EQ(e->GetDouble("Ucena"), 1.5);
    EXPECT_DOUBLE_EQ(zero->GetDouble("Jcena"), 1.5);
    EXPECT_DOUBLE_EQ(zero->GetDouble("Item cena"), 15.0);

    // Key 1: 200 * 0.07 = 14, a 60 % deduction takes it below the minimum 7.
    TKaDataObject* one = StRow(method, "Jine", 1, 10.0);
    one->SetByte("Srazka", 60);
    Calc(method);
    EXPECT_TRUE(one->GetBool("Is mincena"));
    EXPECT_DOUBLE_EQ(one->GetDouble("Mcena"), 7.0);
    EXPECT_DOUBLE_EQ(one->GetDouble("Item cena"), 70.0);

    // A deduction above 100 % gives no negative price.
    one->SetByte("Srazka", 200);
    method->GetInputData()->GetList("Jine")->Clear();
    one = StRow(method, "Jine", 2, 10.0);
    one->SetByte("Srazka", 200);
    Calc(method);
    EXPECT_GE(one->GetDouble("Item cena"), 0.0);

    // Older decrees: fixed prices.
    method = Land(3);
    TKaDataObject* old = StRow(method, "Jine", 1, 10.0);
    old->SetByte("Srazka", 255);
    Calc(method);
    EXPECT_DOUBLE_EQ(old->GetDouble("Item cena"), 50.0);
}

TEST_F(LandTest, WaterLand)
{
    method = Land(6, 1000.0);
    TKaDataObject* marsh = StRow(method, "Vodni", 3, 10.0);
    TKaDataObject* pond = StRow(method, "Vodni", 0, 10.5);
    Calc(method);
    EXPECT_DOUBLE_EQ(marsh->GetDouble("Jcena"), 7.0);
    EXPECT_DOUBLE_EQ(marsh->GetDouble("Item cena"), 70.0);
    EXPECT_DOUBLE_EQ(pond->GetDouble("Jcena"), 50.0);
    EXPECT_DOUBLE_EQ(pond->GetDouble("Item cena"), 525.0);  // exact area
    TKaDataObject* e = Element(method->GetResultData(), "Ceny5", 0);
    EXPECT_TRUE(e->GetBool("Is mincena"));
    EXPECT_STREQ(e->GetString("Text min cena").c_str(),
                 "Cena pozemku vedeného jako močál je nejvýše 7,- Kč/m{\\super 2}");
}

TEST_F(LandTest, SummaryAndTotal)
{
    method = Land(8, 100.0, 10.0);
    StRow(method, "Stav1", 0, 10.0);        // 1000
    NewRow(method, "Zem")->SetDouble("Rozloha", 10.6);  // 11 m² * 10
    TKaDataObject* les = NewRow(method, "Les");
    les->SetDouble("Rozloha", 10.4);       // 10 m² * 2
    les->SetDouble("Jedn cena", 2.0);
    const double total = Calc(method);
    EXPECT_DOUBLE_EQ(total, 1000.0 + 110.0 + 20.0);
    EXPECT_DOUBLE_EQ(method->GetInputData()->GetDouble("Cena"), total);
    EXPECT_EQ(record.Count, 1);
    EXPECT_EQ(record.Mask, MPR_CC);
    EXPECT_DOUBLE_EQ(record.TotalPrice, total);
    TKaDataObject* r = method->GetResultData();
    EXPECT_EQ(r->GetByte("PAR ST"), 28);
    EXPECT_EQ(r->GetByte("PKI"), 35);
    EXPECT_EQ(r->GetByte("Priloha LES"), 22);
    EXPECT_STREQ(r->GetString("ODST1").c_str(), "1 a 2");
    EXPECT_TRUE(r->GetBool("Is KP"));
    EXPECT_DOUBLE_EQ(r->GetDouble("KP"), 1.0);

    method = Land(2);
    StRow(method, "Stav1", 0, 1.0);
    Calc(method);
    r = method->GetResultData();
    EXPECT_EQ(r->GetByte("PAR ZEM"), 25);
    EXPECT_STREQ(r->GetString("ODST2").c_str(), "2");
    EXPECT_EQ(r->GetByte("PKP"), 33);

    // Without a result object the calculation still prices.
    MethodPriceResult scratch;
    EXPECT_DOUBLE_EQ(CalcLand(method, scratch, nullptr), 100.0);
}

TEST_F(LandTest, StagePricesForTheRecapitulations)
{
    // A corrected KP of 1.1 raises the building land and the forest; the
    // stages without KP keep the prices before it, the other stages are
    // the total (land has no wear and no later adjustment).
    method = Land(8, 100.0, 10.0);
    method->GetInputData()->SetDouble("KP.Korekce KP", 10.0);
    StRow(method, "Stav1", 0, 10.0);
    TKaDataObject* les = NewRow(method, "Les");
    les->SetDouble("Rozloha", 10.0);
    les->SetDouble("Jedn cena", 2.0);
    const double total = Calc(method);
    ASSERT_DOUBLE_EQ(method->GetResultData()->GetDouble("KP"), 1.1);
    EXPECT_DOUBLE_EQ(total, 1100.0 + 22.0);
    EXPECT_EQ(record.Mask, MPR_CC);
    for (int stage : {0, 2, 4})
        EXPECT_DOUBLE_EQ(MethodPriceStage(record, stage), total) << stage;
    for (int stage : {1, 3, 5})
        EXPECT_DOUBLE_EQ(MethodPriceStage(record, stage), 1000.0 + 20.0) << stage;
    // The rows keep what the priced pass wrote.
    TKaDataObject* row = Element(method->GetInputData(), "Stav1", 0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), 1100.0);
}

// A co-owner's land: the share ticked in the land frame is applied last, as
// every other method applies it. A total of 1 122 Kč (1 100 of building land
// with KP 1,1 and 22 of forest) at a share of 1/4 is 280,50 Kč; the stages
// without adjustments stay the whole parcel's (1 122 with KP, 1 020 without),
// the later ones are the share's (280,50 and 1 020 / 4 = 255 without KP).
// Without the tick the same land keeps its whole price.
TEST_F(LandTest, TheOwnershipShareIsAppliedLast)
{
    struct Case {
        bool ticked;
        double price, withoutKP;
    } cases[] = {{true, 280.5, 255.0}, {false, 1122.0, 1020.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticked);
        method = Land(8, 100.0, 10.0);
        TKaDataObject* in = method->GetInputData();
        in->SetDouble("KP.Korekce KP", 10.0);
        in->SetBool("VPodil.Is vpodil", c.ticked);
        in->SetDword("VPodil.Podil 1", 1);
        in->SetDword("VPodil.Podil 2", 4);
        StRow(method, "Stav1", 0, 10.0);
        TKaDataObject* les = NewRow(method, "Les");
        les->SetDouble("Rozloha", 10.0);
        les->SetDouble("Jedn cena", 2.0);
        EXPECT_DOUBLE_EQ(Calc(method), c.price);
        EXPECT_DOUBLE_EQ(in->GetDouble("Cena"), c.price);
        EXPECT_DOUBLE_EQ(in->GetDouble("ZCena"), 1122.0);
        EXPECT_DOUBLE_EQ(in->GetDouble("VPodil.Vychozi cena"), 1122.0);
        EXPECT_EQ(method->GetResultData()->GetBool("USED VPODIL"), c.ticked);
        EXPECT_DOUBLE_EQ(record.CoefficientPrice, 1122.0);
        EXPECT_DOUBLE_EQ(record.PriceWithoutKP, 1020.0);
        for (int stage : {2, 4})
            EXPECT_DOUBLE_EQ(MethodPriceStage(record, stage), c.price) << stage;
        for (int stage : {3, 5})
            EXPECT_DOUBLE_EQ(MethodPriceStage(record, stage), c.withoutKP) << stage;
    }
    // A share above 1 is the check's error, as for the other methods.
    method = Land(8);
    StRow(method, "Stav1", 0, 10.0);
    method->GetInputData()->SetBool("VPodil.Is vpodil", true);
    method->GetInputData()->SetDword("VPodil.Podil 1", 3);
    method->GetInputData()->SetDword("VPodil.Podil 2", 2);
    TKaConsistList list;
    method->CheckConsistency(list);
    ASSERT_TRUE(list.IsError());
    EXPECT_STREQ(list.GetItem(0).Message.c_str(), "Vlastnický podíl musí být menší než 1.");
}

// The price without KP follows from the printed figures: the building land's
// prices, which carry KP, divided by it, and not the rows priced again with
// unit prices without KP (4358.97 / 1.07 = 4073.80, where 33 m2 at 123.45
// would give 4073.85).
TEST_F(LandTest, PriceWithoutKPIsThePrintedPriceDividedByKP)
{
    method = Land(8, 123.45, 10.0);
    method->GetInputData()->SetDouble("KP.Korekce KP", 7.0);
    StRow(method, "Stav1", 0, 33.0);
    TKaDataObject* les = NewRow(method, "Les");
    les->SetDouble("Rozloha", 10.0);
    les->SetDouble("Jedn cena", 2.0);
    const double total = Calc(method);
    ASSERT_DOUBLE_EQ(method->GetResultData()->GetDouble("KP"), 1.07);
    EXPECT_DOUBLE_EQ(Element(method->GetInputData(), "Stav1", 0)->GetDouble("Item cena"), 4358.97);
    EXPECT_DOUBLE_EQ(total, 4358.97 + 21.4);
    EXPECT_DOUBLE_EQ(record.PriceWithoutKP, 4073.80 + 20.0);
    EXPECT_DOUBLE_EQ(record.TotalPriceWithoutKP, 4073.80 + 20.0);
}

TEST_F(LandTest, PricesOfThePartInPartsMode)
{
    method = Land(10, 100.0, 5.0);
    TKaPart* part = review->AddPart();
    part->GetData()->SetDouble("Cena SPoz", 300.0);
    part->GetData()->SetDouble("Cena ZPoz", 9.0);
    method->GetObject()->GetData()->SetWord("Part index", 0);
    EXPECT_DOUBLE_EQ(BuildingLandPriceOfObject(method), 100.0);
    ReviewData()->SetByte("Druh casti", 2);
    EXPECT_DOUBLE_EQ(BuildingLandPriceOfObject(method), 300.0);
    EXPECT_DOUBLE_EQ(AgriculturalLandPriceOfObject(method), 9.0);
    StRow(method, "Stav1", 0, 2.0);
    EXPECT_DOUBLE_EQ(Calc(method), 600.0);
    EXPECT_DOUBLE_EQ(AddLandRow(method, "Zem")->GetDouble("Jedn cena"), 9.0);
}

TEST_F(LandTest, BasePriceTables)
{
    LandBasePrice p = Stav1BasePrice(2, 100.0, 3);
    EXPECT_DOUBLE_EQ(p.k, 0.4);
    EXPECT_DOUBLE_EQ(p.minimum, 5.0);
    EXPECT_STREQ(p.minimumText, "cena zjištěná podle § 27 odst. 2");
    p = Stav1BasePrice(10, 200.0, 6);
    EXPECT_DOUBLE_EQ(p.base, 75.0);
    p = Stav1BasePrice(1, 200.0, 4);
    EXPECT_DOUBLE_EQ(p.minimum, 0.0);
    EXPECT_EQ(p.minimumText, nullptr);
    EXPECT_TRUE(std::isnan(p.k2));

    p = Stav2BasePrice(2, 1000.0, true, 2);
    EXPECT_DOUBLE_EQ(p.base, 100.0);
    p = Stav2BasePrice(3, 1000.0, true, 1);
    EXPECT_DOUBLE_EQ(p.base, 500.0);
    EXPECT_DOUBLE_EQ(p.k, 0.8);
    EXPECT_TRUE(std::isnan(p.k2));
    p = Stav2BasePrice(8, 100.0, false, 0);
    EXPECT_DOUBLE_EQ(p.minimum, 3.0);
    p = Stav2BasePrice(9, 100.0, true, 3);
    EXPECT_DOUBLE_EQ(p.minimum, 7.0);
    EXPECT_STREQ(p.minimumText, "cena zjištěná podle § 31 odst. 4");
    p = Stav2BasePrice(9, 100.0, true, 2);
    EXPECT_STREQ(p.minimumText, "7,- Kč / m{/super 2}");

    p = Stav3BasePrice(9, 100.0, true, 0);
    EXPECT_DOUBLE_EQ(p.minimum, 50.0);
    p = Stav3BasePrice(9, 100.0, false, 2);
    EXPECT_DOUBLE_EQ(p.base, 60.0);
    EXPECT_DOUBLE_EQ(p.minimum, 5.0);
    p = Stav3BasePrice(7, 100.0, false, 0);
    EXPECT_DOUBLE_EQ(p.k, 0.7);

    p = JineBasePrice(8, 100.0, 5.0, 20, 0);
    EXPECT_DOUBLE_EQ(p.base, 6.0);  // 5 * 1.2
    EXPECT_DOUBLE_EQ(p.minimum, 0.7);
    EXPECT_DOUBLE_EQ(JineBasePrice(0, 100.0, 5.0, 0, 1).base, 0.0);
    EXPECT_DOUBLE_EQ(JineBasePrice(11, 100.0, 5.0, 0, 1).base, 0.0);
    EXPECT_DOUBLE_EQ(VodniBasePrice(4, 100.0, 2).base, 0.7);
    EXPECT_DOUBLE_EQ(VodniBasePrice(9, 100.0, 1).k, 0.04);
    EXPECT_DOUBLE_EQ(VodniBasePrice(0, 100.0, 1).base, 0.0);

    // For a method: the object's prices (a satellite municipality's building
    // land at 65 %) and the method's "Near pozemek".
    method = Land(8, 100.0, 5.0);
    ReviewData()->SetBool("Is satelit", true);
    method->GetInputData()->SetByte("Near pozemek", 0);
    double k = 0, k2 = 0, minimum = 0;
    const char* text = nullptr;
    EXPECT_DOUBLE_EQ(Stav2BasePrice(method, 1, k, k2, minimum, text), 48.75);
    EXPECT_DOUBLE_EQ(k, 0.4);
    EXPECT_DOUBLE_EQ(k2, 0.8);
    EXPECT_DOUBLE_EQ(minimum, 1.95);
    EXPECT_STREQ(text, "cena zjištěná podle § 31 odst. 4");
    EXPECT_DOUBLE_EQ(JineBasePrice(method, 2, k, minimum, text), 65.0);
    EXPECT_DOUBLE_EQ(k, 0.03);
    EXPECT_DOUBLE_EQ(VodniBasePrice(method, 0, k), 65.0);
    EXPECT_DOUBLE_EQ(k, 0.06);
}

}  // namespace
