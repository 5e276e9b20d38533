// The administrative comparison method: variants, classification, check and
// price.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Kalix/core/Kaexpression.h"
#include "methods/PorovnavaciMetoda.h"
#include "methods/Rounding.h"
#include "methods/UnfinishedConstruction.h"
#include "test_building_support.h"

namespace {

using building_test::AddArea;
using building_test::AddSpace;
using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;
using building_test::PricedCalculation;
using building_test::PricedCheck;
using building_test::PricedInputClass;

// A land valuation standing in for the land method of a flat's alternative.
TKaMVariant* LandStub()
{
    // Built on the first call and kept for the rest of the run, so repeated calls hand out the
    // same variant. It takes the priced test classes and callbacks of the building tests, which
    // lets a land method get its price simply by having "Cena" written into its input.
    static TKaMVariant* v = new TKaMVariant("Test land stub", 19, 0, "Test", "Test", "Test", 10, &PricedInputClass(),
                                            nullptr, PricedCheck, nullptr, PricedCalculation);
    return v;
}

// A test first builds a review and a method through NewComparison, then fills the method's input,
// and then calls Price. The figures are afterwards read from three places: `record`, the method's
// result data, and the input data, into which the calculation writes the final "Cena".
class Comparison : public DecreeReviewTest {
protected:
    // A method of the stem under the decree with `criteria` criteria at
    // step `step`.
    TKaMethod* NewComparison(const char* stem, unsigned char d, unsigned criteria, unsigned char step = 2)
    {
        // The review has to exist first, since the method is added to it. The stem must end with a
        // space, because the decree number is appended directly: "PorovAdminGaraz " with decree
        // index 9 gives the variant "PorovAdminGaraz 452".
        NewReview(d);
        TKaMethod* m = AddMethod(std::string(stem) + DecreeShortNumber(d));
        for (unsigned i = 0; i < criteria; ++i) {
            auto* row = new TKaDataClassObject(&DC_POROV_ADMIN_ITEM);
            row->SetByte("Hodnota", step);
            m->GetInputData()->GetList("Porovnani")->Insert(row);
        }
        return m;
    }

    TKaDataObject* Criterion(TKaMethod* m, unsigned short n)
    {
        // The index counts from zero while the printed criteria count from one, so Criterion(m, 8)
        // is the ninth criterion, "Právní vztahy".
        return m->GetInputData()->GetList("Porovnani")->GetItem(n)->GetInternalData();
    }

    double Price(TKaMethod* m)
    {
        // Several tests price the same method repeatedly. Starting from a blank record keeps a
        // figure of an earlier pricing from satisfying a later expectation.
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    // Holds the parts of the latest Price call only; the next call overwrites them.
    MethodPriceResult record;
};

TEST(ComparisonData, DefaultsAndVariants)
{
    // The stored kind is 0 for a garage, 1 for a flat and 2 for a chalet. Each input class has to
    // start with its own kind, since the criteria and price tables are chosen by it.
    TKaDataClassObject b(&DC_POROV_ADMIN_B), g(&DC_POROV_ADMIN_G), ch(&DC_POROV_ADMIN_CH);
    EXPECT_EQ(b.GetByte("Typ porov"), 1);
    EXPECT_EQ(g.GetByte("Typ porov"), 0);
    EXPECT_EQ(ch.GetByte("Typ porov"), 2);
    EXPECT_TRUE(b.GetBool("Take zatrideni"));
    EXPECT_EQ(b.GetByte("Opotrebeni ID"), 1);
    // These parts come into being with the input object. The later tests fetch them by name and
    // set their flags without creating anything.
    for (const char* sub : {"Nedostavba", "VPodil", "SPodil"})
        EXPECT_NE(b.GetDataObject(sub), nullptr) << sub;
    TKaDataClassObject item(&DC_POROV_ADMIN_ITEM);
    // A new row starts at III, the middle step, which leaves the price unchanged wherever the
    // criterion has such a step.
    EXPECT_EQ(item.GetByte("Hodnota"), 2);
    EXPECT_TRUE(item.GetBool("Default popis"));

    struct Case {
        const char* id;
        unsigned short kind;
        unsigned char decree;
        const char* caption;
        const char* longCaption;
    } cases[] = {
        {"PorovAdminByt 540", 50, 8, "Byt", "Ocenění bytu podle § 26 vyhl. MF 540/2002 Sb."},
        {"PorovAdminByt 640", 50, 10, "Byt", "Ocenění bytu podle § 26 vyhl. MF 640/2004 Sb."},
        {"PorovAdminGaraz 452", 51, 9, "Garáž", "Ocenění garáže podle § 25 vyhl. MF 452/2003 Sb."},
        {"PorovAdminChata 452", 52, 9, "Chata", "Ocenění chat podle § 26a vyhl. MF 452/2003 Sb."},
        {"PorovAdminChata 640", 52, 10, "Chata", "Ocenění chat podle § 26a vyhl. MF 640/2004 Sb."},
    };
    // The cited section follows from the kind, § 25 for garages, § 26 for flats and § 26a for
    // chalets, while the template, the second code and the result class are the same in every row
    // of this table.
    for (const Case& c : cases) {
        TKaMVariant* v = TKaRegReviewHierarchy::FindVariant(c.id);
        ASSERT_NE(v, nullptr) << c.id;
        EXPECT_EQ(v->Kind, c.kind);
        EXPECT_EQ(v->SecondCode, 24);
        EXPECT_EQ(v->DecreeIndex, c.decree);
        EXPECT_STREQ(v->Caption, c.caption);
        EXPECT_STREQ(v->LongCaption, c.longCaption);
        EXPECT_STREQ(v->TemplateName, "PorovAdmin");
        EXPECT_EQ(v->ResultClass, &DC_POROV_ADMIN_V);
    }
    // Chalets have no variant under 540/2002, in line with the tables, which hold no chalet
    // criteria or prices for decree index 8.
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("PorovAdminChata 540"), nullptr);
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("PorovAdminByt 325"), nullptr);
}

TEST_F(Comparison, GarageInPrague1)
{
    TKaMethod* m = NewComparison("PorovAdminGaraz ", 9, 10);
    AddSpace(m->GetInputData(), "50");
    const double price = Price(m);
    // Every criterion at III, but criterion 9 ("Právní vztahy", weight 4)
    // has steps I and V only: its III counts as I (0,78). Kcp = (48 + 3,12)
    // / 52 = 0,9831; ZCU = 6 000 × 0,9831 = 5 898,60 Kč/m3; × 50 m3.
    EXPECT_DOUBLE_EQ(price, 294930.00);
    // The coefficient is rounded to four places before it is used: 51,12 / 52 is 0,98307…, and
    // multiplying by the unrounded value would give about 5 898,46 instead of 5 898,60.
    EXPECT_DOUBLE_EQ(record.BasePrice, 6000.0);
    EXPECT_DOUBLE_EQ(record.AdjustedBasePrice, 5898.60);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 294930.0);
    // Three parts are filled, one for each bit expected in the mask below.
    EXPECT_EQ(record.Count, 3);
    EXPECT_EQ(record.Mask, MPR_ZC | MPR_ZCU | MPR_CC);
    // The class was found from the municipality for this pricing, yet the input keeps its own
    // value.
    EXPECT_EQ(m->GetInputData()->GetWord("Zatrideni"), 0);
    TKaDataObject* out = m->GetResultData();
    EXPECT_DOUBLE_EQ(out->GetDouble("KCR"), 0.22);
    EXPECT_DOUBLE_EQ(out->GetDouble("KCPR"), 0.9831);
    EXPECT_DOUBLE_EQ(out->GetDouble("SV"), 52.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("KCPX.#0"), 0.78);
    EXPECT_DOUBLE_EQ(out->GetDouble("KCPX.#4"), 1.22);
    // No criterion carries a correction here, which is what this flag reports; the correction test
    // below sees it turn false.
    EXPECT_TRUE(out->GetBool("Simple"));
    EXPECT_TRUE(out->GetBool("Is OP"));
    EXPECT_STREQ(out->GetString("Nazev typ").c_str(), "Garáž");
    EXPECT_STREQ(out->GetString("Paragraf").c_str(), "25");
    EXPECT_STREQ(out->GetString("PNum").c_str(), "16");
    EXPECT_STREQ(out->GetString("Opotrebeni text").c_str(), "neovlivňující cenu");
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), 294930.0);
    EXPECT_STREQ(Criterion(m, 8)->GetString("Znak").c_str(), "I");
    EXPECT_EQ(Criterion(m, 8)->GetByte("Hodnota"), 2) << "the stored step stays";
    TKaDataObject* first = Criterion(m, 0);
    EXPECT_STREQ(first->GetString("Text znak").c_str(), "  1. Trh s nemovitostmi");
    EXPECT_STREQ(first->GetString("Znak").c_str(), "III");
    EXPECT_EQ(first->GetByte("Vaha"), 10);
    // Weight 10 times the neutral factor 1 of step III.
    EXPECT_DOUBLE_EQ(first->GetDouble("Soucin"), 10.0);
    EXPECT_STREQ(ComparisonCriterionOption(m, 0, 4), "poptávka je výrazně vyšší než nabídka");
    // Options run from 0 to 4 and criteria of a garage from 0 to 9. One past either end yields a
    // null text, or a weight of 0, so a caller can walk the list until it runs out.
    EXPECT_EQ(ComparisonCriterionOption(m, 0, 5), nullptr);
    EXPECT_EQ(ComparisonCriterionOption(m, 10, 0), nullptr);
    EXPECT_EQ(ComparisonCriterionWeight(m, 10), 0u);
    EXPECT_TRUE(ComparisonCriterionCorrectable(m, 9));
    EXPECT_STREQ(ComparisonCriterionName(m, 8), "  9. Právní vztahy");
}

// Criterion 9 does have a step V, so unlike at III no row is counted as another step. The base
// price becomes 6 000 × 1,22 = 7 320, and 50 m3 of it cost 366 000 Kč.
TEST_F(Comparison, AllCriteriaAtTheTopStep)
{
    // Every product is 1.22 times its weight, so KCPR is 1 + KCR = 1.22.
    TKaMethod* m = NewComparison("PorovAdminGaraz ", 9, 10, 4);
    AddSpace(m->GetInputData(), "50");
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("KCPR"), 1.22);
    EXPECT_DOUBLE_EQ(record.AdjustedBasePrice, 7320.0);
    EXPECT_DOUBLE_EQ(price, 366000.0);
    EXPECT_STREQ(Criterion(m, 3)->GetString("Znak").c_str(), "V");
}

TEST_F(Comparison, CorrectionAtAnExtremeStep)
{
    TKaMethod* m = NewComparison("PorovAdminGaraz ", 9, 10);
    AddSpace(m->GetInputData(), "10");
    TKaDataObject* first = Criterion(m, 0);
    // Step 4 is V, one of the two ends at which a correction may be given.
    first->SetByte("Hodnota", 4);
    first->SetInt8("Korekce", 10);
    Price(m);
    TKaDataObject* out = m->GetResultData();
    // The product is weight 10 times correction 10. KD comes back to 10, which is a percentage: it
    // raises ZCU by a tenth.
    EXPECT_DOUBLE_EQ(first->GetDouble("Soucin D"), 100.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("SD"), 100.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("KD"), 10.0);
    EXPECT_FALSE(out->GetBool("Simple"));
    // Compared with the calculated ZCU and not with a fixed price, because moving the first
    // criterion to V changes ZCU as well.
    EXPECT_DOUBLE_EQ(out->GetDouble("ZCK"), 1.1 * out->GetDouble("ZCU"));

    // At a middle step, or on a criterion without the flag, it is ignored.
    first->SetByte("Hodnota", 3);
    Criterion(m, 2)->SetByte("Hodnota", 0);
    Criterion(m, 2)->SetInt8("Korekce", -10);
    Price(m);
    // `out` was fetched after the first pricing, so this relies on the calculation refilling the
    // same result object.
    EXPECT_TRUE(out->GetBool("Simple"));
    EXPECT_DOUBLE_EQ(out->GetDouble("SD"), 0.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("ZCK"), out->GetDouble("ZCU"));
}

// Under 540/2002 the class is derived from the wear in percent, and the upper bounds are
// inclusive: 25 still gets 4 028, 25,01 already gets 3 914, and 50 keeps that price while 50,5
// falls to 2 018.
TEST_F(Comparison, DepreciationClassUnder540)
{
    TKaMethod* m = NewComparison("PorovAdminGaraz ", 8, 10);
    AddSpace(m->GetInputData(), "1");
    struct Case {
        double wear;
        double price;
    } cases[] = {{10.0, 6000.0}, {25.0, 4028.0}, {25.01, 3914.0}, {50.0, 3914.0}, {50.5, 2018.0}};
    for (const Case& c : cases) {
        m->GetInputData()->SetDouble("Opotrebeni", c.wear);
        Price(m);
        EXPECT_DOUBLE_EQ(record.BasePrice, c.price) << c.wear;
    }
    // With the class derived from the wear there is no entered class to report, so its flag is off
    // and its text empty.
    EXPECT_FALSE(m->GetResultData()->GetBool("Is opotrebeni ID"));
    EXPECT_STREQ(m->GetResultData()->GetString("Opotrebeni text").c_str(), "");
    // From 452/2003 the class is entered; any other value is class 4.
    TKaMethod* later = NewComparison("PorovAdminGaraz ", 10, 10);
    AddSpace(later->GetInputData(), "1");
    // The wear classes run from 1 to 4. The 9 is therefore priced like class 4, whose price for
    // this location under 640/2004 is 2 500.
    later->GetInputData()->SetByte("Opotrebeni ID", 9);
    Price(later);
    EXPECT_DOUBLE_EQ(record.BasePrice, 2500.0);
}

// Balconies count at 17 % and terraces at 10 %: 60 + 10 × 0,17 + 10 × 0,10 = 62,7 m2. With all 22
// criteria at III the coefficient is 1, so the price is the plain base price times this area.
TEST_F(Comparison, FlatAreas)
{
    TKaMethod* m = NewComparison("PorovAdminByt ", 10, 22);
    TKaDataObject* in = m->GetInputData();
    AddArea(in, "Plocha", "60");
    AddArea(in, "Plocha B", "10");
    AddArea(in, "Plocha T", "10");
    const double price = Price(m);
    TKaDataObject* out = m->GetResultData();
    EXPECT_DOUBLE_EQ(out->GetDouble("PP BU"), 1.7);
    EXPECT_DOUBLE_EQ(out->GetDouble("PP TU"), 1.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("PP C"), 62.7);
    EXPECT_DOUBLE_EQ(out->GetDouble("Vymera"), 62.7);
    EXPECT_TRUE(out->GetBool("Is plocha"));
    // A flat is measured by floor area, a garage by enclosed space; the two flags are the reverse
    // of those in the garage case.
    EXPECT_FALSE(out->GetBool("Is OP"));
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(49083.0 * 62.7));
    EXPECT_STREQ(out->GetString("Nazev typ").c_str(), "Bytový prostor");
    EXPECT_STREQ(out->GetString("PNum").c_str(), "17");
}

// Outside Prague and Brno a class is built from the region's ordinal and the population band, four
// classes to a region from 28 on. Region 62 has ordinal 10, and 60 000 people are band 0: 28 + 4 ×
// 9 + 0 = 64. The twelve Brno classes 68 to 79 come next, so later regions shift by 12: region 81
// with ordinal 13 and band 1 gives 28 + 4 × 12 + 1 + 12 = 89.
TEST_F(Comparison, MunicipalityClasses)
{
    TKaMethod* m = NewComparison("PorovAdminByt ", 10, 22);
    TKaDataObject* data = review->GetReviewData();
    data->SetByte("Region", 62);
    data->SetDword("Kód obce", 620250);
    // Class 68 is Brno1 in the location table. Here the municipality code decides, and no
    // population has been set yet.
    EXPECT_EQ(ComparisonMunicipalityClass(m), 68u);
    data->SetDword("Kód obce", 582786);
    data->SetDword("Počet obyvatel", 60000);
    EXPECT_EQ(ComparisonMunicipalityClass(m), 64u);
    data->SetByte("Region", 21);
    data->SetDword("Počet obyvatel", 1500);
    EXPECT_EQ(ComparisonMunicipalityClass(m), 31u);
    data->SetByte("Region", 81);
    data->SetDword("Počet obyvatel", 12000);
    EXPECT_EQ(ComparisonMunicipalityClass(m), 89u);
    data->SetByte("Region", 71);
    EXPECT_EQ(ComparisonMunicipalityClass(m), 81u);
    data->SetByte("Region", 11);
    // Class 0 is a real class, Praha1, so a zero must not be read as "not found".
    EXPECT_EQ(ComparisonMunicipalityClass(m), 0u);
    // Every calculation prices by the municipality's class (Praha 1: 49 083
    // Kč/m2) unless it is switched off, and writes none into the input; the
    // valuer's class 5 has no price in the program's tables.
    data->SetByte("Region", 11);
    m->GetInputData()->SetWord("Zatrideni", 5);
    Price(m);
    EXPECT_EQ(m->GetInputData()->GetWord("Zatrideni"), 5);
    EXPECT_DOUBLE_EQ(record.BasePrice, 49083.0);
    // Now the entered class 5 is used. A class without a price gives a base price of zero and the
    // calculation still runs through.
    m->GetInputData()->SetBool("Take zatrideni", false);
    Price(m);
    EXPECT_EQ(m->GetInputData()->GetWord("Zatrideni"), 5);
    EXPECT_DOUBLE_EQ(record.BasePrice, 0.0);
}

TEST_F(Comparison, UnfinishedOnlyUnder540)
{
    // Both decrees get identical input, so any difference comes from the decree alone. The index
    // is converted to int for the messages, since an unsigned char would be printed as a
    // character.
    for (unsigned char d : {8, 9}) {
        TKaMethod* m = NewComparison("PorovAdminGaraz ", d, 10);
        AddSpace(m->GetInputData(), "10");
        TKaDataObject* unfinished = m->GetInputData()->GetDataObject("Nedostavba");
        unfinished->SetBool("Is nedostavba", true);
        auto* part = new TKaDataClassObject(&DC_NEDOKONCENA_ITEM);
        part->SetString("Jmeno konstrukce", TKaString("Vrata"));
        part->SetDouble("Obj podil konstrukce", 20.0);
        part->SetDouble("Rozestavenost konstrukce", 0.0);
        unfinished->GetList("Konstrukce")->Insert(part);
        const double price = Price(m);
        // 10 m3 at 5 898,60 Kč (criterion 9 counts as I, see above); under
        // 540/2002 80 % of it (the gate of 20 % not built).
        EXPECT_DOUBLE_EQ(price, d == 8 ? 47188.80 : 58986.0) << int(d);
        // Under 452/2003 the part is ignored although its own flag is set, and the result says so;
        // these flags, not the input, tell whether the reduction was applied.
        EXPECT_EQ(m->GetResultData()->GetBool("USED NEDOSTAVBA"), d == 8);
        EXPECT_EQ(m->GetResultData()->GetBool("Is result"), d == 8);
    }
}

TEST_F(Comparison, ReturnsThePriceAfterTheOwnershipShare)
{
    TKaMethod* m = NewComparison("PorovAdminGaraz ", 9, 10);
    AddSpace(m->GetInputData(), "50");
    TKaDataObject* share = m->GetInputData()->GetDataObject("VPodil");
    share->SetBool("Is vpodil", true);
    // "Podil 1" is the numerator and "Podil 2" the denominator.
    share->SetDword("Podil 1", 1);
    share->SetDword("Podil 2", 3);
    const double price = Price(m);
    // A third of 294 930 Kč (criterion 9 counts as I, see above).
    EXPECT_DOUBLE_EQ(price, 98310.0);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 98310.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), 98310.0);
    // The price of the whole stays readable here, while "Cena", the returned value and the
    // record's total hold the share.
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("P cena"), 294930.0);
    EXPECT_DOUBLE_EQ(record.AdjustedPrice, 98310.0);
    MethodPriceResult sum;
    // The object has to report the reduced price too, otherwise totals over objects would count
    // the whole garage.
    EXPECT_DOUBLE_EQ(m->GetObject()->GetPrice(sum), 98310.0);
}

TEST_F(Comparison, LandShareOfAFlat)
{
    TKaMethod* m = NewComparison("PorovAdminByt ", 10, 22);
    AddArea(m->GetInputData(), "Plocha", "10");
    // The land object goes into the same alternative as the flat, which is where the flat's
    // calculation picks up the land price.
    TKaObject* land = review->GetAlternative(0)->AddObject(review->GetReviewType()->FindSectionByGroup("SG_OBJEKTY"));
    TKaMethod* landMethod = land->GetMethod(0);
    // The variant is set before the input is written, because it brings the input class that holds
    // "Cena".
    landMethod->SetVariant(LandStub());
    landMethod->GetInputData()->SetDouble("Cena", 90000.0);
    m->GetInputData()->SetBool("Is SPodil", true);
    TKaDataObject* share = m->GetInputData()->GetDataObject("SPodil");
    share->SetDword("Podil 1", 1);
    share->SetDword("Podil 2", 3);
    const double price = Price(m);
    // The flat costs 49 083 × 10 = 490 830 and a third of the land 30 000. Only the land price is
    // shared; the flat itself enters in full.
    EXPECT_DOUBLE_EQ(price, 490830.0 + 30000.0);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Cena pozemku"), 90000.0);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("SPodil cena"), 30000.0);
    EXPECT_TRUE(m->GetResultData()->GetBool("USED SPODIL"));
    EXPECT_DOUBLE_EQ(record.PriceBeforeDepreciation, 520830.0);

    // A zero denominator counts as 1; no land price: not applied.
    share->SetDword("Podil 2", 0);
    // The share is then 1 / 1, so the whole 90 000 is added and no division by zero takes place.
    EXPECT_DOUBLE_EQ(Price(m), 490830.0 + 90000.0);
    landMethod->GetInputData()->SetDouble("Cena", 0.0);
    EXPECT_DOUBLE_EQ(Price(m), 490830.0);
    EXPECT_FALSE(m->GetResultData()->GetBool("USED SPODIL"));
}

// Without rows the sum of weights is zero and the weighted average would be 0 / 0. The check
// reports the missing criteria, but pricing can run without it and must still yield a finite
// result.
TEST_F(Comparison, EmptyCriteriaAreACheckErrorNotNaN)
{
    TKaMethod* m = NewComparison("PorovAdminGaraz ", 9, 0);
    AddSpace(m->GetInputData(), "50");
    TKaConsistList list;
    CheckAdminComparison(m, list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněny porovnávací znaky.", "Porovnani")) << Findings(list);
    const double price = Price(m);
    EXPECT_TRUE(std::isfinite(price));
    EXPECT_DOUBLE_EQ(price, 0.0);
    EXPECT_TRUE(std::isfinite(m->GetResultData()->GetDouble("KCPR")));
}

TEST_F(Comparison, Check)
{
    TKaMethod* flat = NewComparison("PorovAdminByt ", 10, 22);
    TKaConsistList list;
    CheckAdminComparison(flat, list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněno alespoň jedna podlahová plocha.", "Plocha"))
        << Findings(list);
    // A flat is asked for its floor area only; the missing enclosed space is an error for garages.
    EXPECT_FALSE(HasFinding(list, ciError, "Musí být vyplněn alespoň jeden obestavěný prostor.", "OP"));
    // A row alone is not enough: neither "x" nor an empty text yields an area, so both rows are
    // reported as missing theirs.
    AddArea(flat->GetInputData(), "Plocha B", "x");
    AddArea(flat->GetInputData(), "Plocha T", "");
    Criterion(flat, 3)->SetByte("Hodnota", 7);
    // A separate list for each check keeps findings of an earlier call from satisfying a later
    // expectation.
    TKaConsistList second;
    CheckAdminComparison(flat, second);
    EXPECT_TRUE(HasFinding(second, ciError, "Musí být vyplněna podlahová plocha u balkonů.", "Plocha"))
        << Findings(second);
    EXPECT_TRUE(HasFinding(second, ciError, "Musí být vyplněna podlahová plocha u teras a sklepů.", "Plocha"))
        << Findings(second);
    EXPECT_TRUE(HasFinding(second, ciError, "Hodnota porovnávacího znaku musí být I až V.", "Hodnota"))
        << Findings(second);
    // A step outside I to V takes no part in the score.
    Price(flat);
    // Criterion 4 weighs 9, so the sum of weights drops from 145 to 136. Leaving it in the divisor
    // would count the faulty row as zero and lower the price.
    EXPECT_DOUBLE_EQ(flat->GetResultData()->GetDouble("SV"), 145.0 - 9.0);
    EXPECT_STREQ(Criterion(flat, 3)->GetString("Znak").c_str(), "");

    TKaMethod* garage = NewComparison("PorovAdminGaraz ", 10, 10);
    TKaConsistList third;
    CheckAdminComparison(garage, third);
    EXPECT_TRUE(HasFinding(third, ciError, "Musí být vyplněn alespoň jeden obestavěný prostor.", "OP"))
        << Findings(third);
    // A location class the price tables do not hold is pointed out.
    garage->GetInputData()->SetBool("Take zatrideni", false);
    // The entered class is looked at only once the automatic one is switched off. Class 50 is
    // within the range but has no price, which is a warning; 92 is one past the last class, 91,
    // which is an error.
    garage->GetInputData()->SetWord("Zatrideni", 50);
    TKaConsistList fourth;
    CheckAdminComparison(garage, fourth);
    EXPECT_TRUE(HasFinding(fourth, ciWarning, "Pro toto zatřídění obce není v tabulkách programu základní cena.",
                           "Zatrideni"))
        << Findings(fourth);
    // A gap of the tables, not offered for mending when a window closes.
    EXPECT_FALSE(fourth.IsWarningToCorrect()) << Findings(fourth);
    garage->GetInputData()->SetWord("Zatrideni", 92);
    TKaConsistList fifth;
    CheckAdminComparison(garage, fifth);
    EXPECT_TRUE(HasFinding(fifth, ciError, "Chybné zatřídění obce.", "Zatrideni")) << Findings(fifth);

    TKaMethod* chalet = NewComparison("PorovAdminChata ", 10, 10);
    chalet->GetInputData()->SetByte("Typ porov", 6);
    TKaConsistList sixth;
    CheckAdminComparison(chalet, sixth);
    EXPECT_TRUE(HasFinding(sixth, ciError, "špatné zatřídění porovnávací metody", "Typ porov")) << Findings(sixth);
    // The faulty kind is the only finding, although the chalet has no measurements either: the
    // further checks depend on the kind and are not made.
    EXPECT_EQ(sixth.Count(), 1u);
}

// No frame comes back in this test; what counts is the side effect on the stored kind. A kind
// foreign to the variant is replaced by the variant's first one, so 0 becomes 1 for a flat and 1
// becomes 2 for a chalet.
TEST_F(Comparison, FrameFactoryBringsTheKindIntoLine)
{
    TKaMethod* flat = NewComparison("PorovAdminByt ", 10, 0);
    flat->GetInputData()->SetByte("Typ porov", 0);
    EXPECT_EQ(CreatePorovAdminFrame(flat, nullptr), nullptr);
    EXPECT_EQ(flat->GetInputData()->GetByte("Typ porov"), 1);
    TKaMethod* chalet = NewComparison("PorovAdminChata ", 10, 0);
    chalet->GetInputData()->SetByte("Typ porov", 4);
    CreatePorovAdminFrame(chalet, nullptr);
    // A chalet variant covers several kinds, so 4 is valid and must survive.
    EXPECT_EQ(chalet->GetInputData()->GetByte("Typ porov"), 4);
    chalet->GetInputData()->SetByte("Typ porov", 1);
    CreatePorovAdminFrame(chalet, nullptr);
    EXPECT_EQ(chalet->GetInputData()->GetByte("Typ porov"), 2);
    EXPECT_EQ(ComparisonKind(chalet), 2u);
}

}  // namespace
