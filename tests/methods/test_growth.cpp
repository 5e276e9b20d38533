/*
 * Checks the pricing of plantings and forest stands, both through whole calculation methods and
 * through the rule functions that price a single row. GrowthTest adds a method for a decree
 * number, fills its input lists with rows, calculates, and reads back result items, warnings and
 * the price record. ForestStandTest and the small-forest tests bypass the method and pass small
 * hand-made tables to the pricing functions, so expected prices can be worked out from the numbers
 * here. Rows serve as input and partly as output, because pricing writes values such as "Nakladova
 * cena" back into them; tests that reprice one row depend on that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "methods/Porosty.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "test_land_fixture.h"

namespace {

using land_testing::LandReviewTest;

// Fixture for tests that need a whole method. A decree is passed as its number from 1 to 10, and
// the method's price record is kept in a member so that a test can inspect it after calculating.
class GrowthTest : public LandReviewTest {
protected:
    // Every call adds another method, so a test comparing decrees keeps one pointer per decree
    // instead of switching a single method over.
    TKaMethod* Growths(unsigned char decree) { return AddMethod(decree, "SG_POROSTY"); }

    // Starts from a blank record each time. Several tests recalculate the same method after
    // editing a row, and a field left from the previous run could otherwise satisfy an assertion.
    double Calc(TKaMethod* m)
    {
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    // Appends a row to the named list and fills the three values a planting needs. The row is
    // returned so that a test can change it later, for instance to add a deduction between two
    // calculations. An age of 0xFFFF stands for "not entered".
    static TKaDataObject* Planting(TKaMethod* m, const char* list, unsigned key, double quantity, unsigned age)
    {
        TKaDataObject* row = NewRow(m, list);
        row->SetByte("Typ", static_cast<unsigned char>(key));
        row->SetDouble("Mnozstvi", quantity);
        row->SetWord("Stari", static_cast<unsigned short>(age));
        return row;
    }

    // Reads the result data, so the value belongs to the latest Calc of that method; calling it
    // before Calc tells nothing about the current input.
    double R(TKaMethod* m, const char* item) { return m->GetResultData()->GetDouble(item); }

    // Filled by Calculate and replaced at the start of every Calc.
    MethodPriceResult record;
};

// Ties each decree number to its registered variant: lookup by Id must lead back to the same
// object, and a method created for the decree must carry it.
TEST_F(GrowthTest, VariantsOfEveryDecreeAreRegistered)
{
    for (unsigned char d = 1; d <= 10; ++d) {
        TKaMVariant* v = GrowthVariant(d);
        ASSERT_NE(v, nullptr);
        // Pointer equality matters here: an equal copy under the same Id would not pass.
        EXPECT_EQ(TKaRegReviewHierarchy::FindVariant(v->Id), v);
        EXPECT_EQ(v->Kind, 20);
        EXPECT_EQ(v->SecondCode, 19);
        EXPECT_STREQ(v->Caption, "Porosty");
        EXPECT_STREQ(v->TemplateName, "Porosty");
        EXPECT_EQ(v->InputClass, &DC_POROSTY);
        EXPECT_EQ(v->ResultClass, &DC_POROSTY_V);
        EXPECT_EQ(Growths(d)->GetVariant(), v);
    }
    EXPECT_STREQ(GrowthVariant(1)->Id, "Porosty 178");
    EXPECT_STREQ(GrowthVariant(8)->LongCaption, "Ocenění porostů podle § 33 až § 38 vyhl. MF 540/2002 Sb.");
    // The three input frames are checked at the decrees where they are expected: 4 has the first,
    // 5 already the second, 10 the third.
    EXPECT_EQ(GrowthVariant(4)->FrameFactory, CreatePorosty1Frame);
    EXPECT_EQ(GrowthVariant(5)->FrameFactory, CreatePorosty2Frame);
    EXPECT_EQ(GrowthVariant(10)->FrameFactory, CreatePorosty3Frame);
}

// Fixes the values that fresh input and fresh rows start with. Other tests lean on them, for
// example on the forest row's age of 1, which keeps the age check quiet in RowChecks.
TEST_F(GrowthTest, DefaultsOfInputAndRows)
{
    TKaMethod* m = Growths(10);
    TKaDataObject* in = m->GetInputData();
    EXPECT_EQ(in->GetByte("Druh okr"), 3);
    EXPECT_EQ(in->GetByte("Srazky.%", 24), 0);
    EXPECT_DOUBLE_EQ(in->GetDouble("D srazky.%", 8), 0.0);
    // Index 8 reads 0.0 while index 9 reads NaN, so an element without a value can be told from a
    // deduction of zero.
    EXPECT_TRUE(std::isnan(in->GetDouble("D srazky.%", 9)));
    EXPECT_NE(in->GetDataObject("KP"), nullptr);
    TKaDataClassObject forest(&DC_LESNI);
    EXPECT_EQ(forest.GetWord("Stari"), 1);
    EXPECT_EQ(forest.GetByte("Zastoupeni"), 100);
    EXPECT_EQ(forest.GetWord("Obmyti"), 1);
    EXPECT_STREQ(forest.GetString("Jmeno").c_str(), "smrk ztepilý");
    TKaDataClassObject small(&DC_MALE_LESNI);
    EXPECT_DOUBLE_EQ(small.GetDouble("Podil"), 100.0);
    TKaDataClassObject fruit(&DC_OVOCNE);
    EXPECT_EQ(fruit.GetByte("Typ"), 0);
    // 0xFF in a byte item means no value, which differs from an entered 0. Tests set it again to
    // withdraw a deduction.
    EXPECT_EQ(fruit.GetByte("Srazka"), 0xFF);
}

// A method without rows yields one message, attached to the "Ovocne" list, and still calculates to
// 0 with the record's mask set.
TEST_F(GrowthTest, EmptyMethod)
{
    TKaMethod* m = Growths(10);
    TKaConsistList list;
    m->CheckConsistency(list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_STREQ(list.GetItem(0).Message.c_str(), "Musí být zadán alespoň jeden porost");
    EXPECT_STREQ(list.GetItem(0).Reference.c_str(), "Ovocne");
    EXPECT_DOUBLE_EQ(Calc(m), 0.0);
    EXPECT_EQ(record.Mask, MPR_CC);
}

// Expects the messages in a fixed order, the vineyard's before the forest row's. The comparison is
// on the whole vector, so an extra, missing or reordered message fails.
TEST_F(GrowthTest, RowChecks)
{
    TKaMethod* m = Growths(10);
    // The quantity is small but not zero: 0.05 is still reported as missing. The age 0xFFFF
    // triggers the second message.
    Planting(m, "Vinice", 0, 0.05, 0xFFFF);
    TKaDataObject* forest = NewRow(m, "Lesni");
    // The rotation is cleared by hand because a new row starts with 1. Area and site class are
    // left as created and are reported as missing without further setup.
    forest->SetWord("Obmyti", 0);
    TKaConsistList list;
    m->CheckConsistency(list);
    std::vector<std::string> messages;
    for (unsigned i = 0; i < list.Count(); ++i)
        messages.push_back(list.GetItem(i).Message.c_str());
    EXPECT_EQ(messages, (std::vector<std::string>{"Chybí zadat množství (výměru) porostu", "Chybí zadat stáří porostu",
                                                  "Chybí zadat výměru lesa", "Chybí zadat obmýtí lesa",
                                                  "Chybí zadat bonitu lesa"}));
    EXPECT_STREQ(list.GetItem(4).Reference.c_str(), "Bonita");
}

// Enters a KP correction of 20 % under four decrees. Calculating writes the accepted correction
// back into the input: 10 under decree 6, 15 under decree 8, and the full 20 under 7 and 9. The
// coefficient follows as 1 + stored / 100, except under decree 9, where it stays 1.0 although 20
// remains stored.
TEST_F(GrowthTest, GrowthsKPByDecree)
{
    struct {
        unsigned char d;
        double stored, newKP;
    } cases[] = {{6, 10.0, 1.1}, {7, 20.0, 1.2}, {8, 15.0, 1.15}, {9, 20.0, 1.0}};
    for (const auto& c : cases) {
        TKaMethod* m = Growths(c.d);
        m->GetInputData()->SetBool("KP.Is korekce KP", true);
        m->GetInputData()->SetDouble("KP.Korekce KP", 20.0);
        // 100 units at 51.00 give 5100; with the coefficient 1.1 the expected price is 5610.
        Planting(m, "Chmelnice", 0, 100.0, 1);
        Calc(m);
        EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("KP.Korekce KP"), c.stored) << int(c.d);
        EXPECT_DOUBLE_EQ(R(m, "New KP"), c.newKP) << int(c.d);
        EXPECT_DOUBLE_EQ(R(m, "Cena chmelnice"), 5100.0);
        EXPECT_DOUBLE_EQ(R(m, "Cena chmelnice KP"), RoundToStepUnit(5100.0 * c.newKP));
        // The flag follows the resulting coefficient, not the entered correction, so decree 9
        // reports false.
        EXPECT_EQ(m->GetResultData()->GetBool("Is KKP"), c.newKP != 1.0);
    }
}

// Follows ornamental plants from the row price through the location coefficient to the minimum.
// Two units at 520 make 1040, and the coefficient 0.3 of kind 6 makes 312. The same method is
// recalculated several times, each step changing one input.
TEST_F(GrowthTest, OrnamentalLocationAndMinimum)
{
    TKaMethod* m = Growths(10);
    m->GetInputData()->SetByte("Druh okr", 6);
    TKaDataObject* rock = Planting(m, "Okrasne", 15, 2.0, 3);
    EXPECT_DOUBLE_EQ(Calc(m), 312.0);
    EXPECT_DOUBLE_EQ(R(m, "VCena okrasne"), 1040.0);
    EXPECT_DOUBLE_EQ(R(m, "KPoloh"), 0.3);
    EXPECT_FALSE(m->GetResultData()->GetBool("Min cena"));

    // A deduction of 95 %: 52 Kč before the location coefficient, 15.60
    // after it, below the rows' minimum of 2.5 % of 1040.
    rock->SetByte("Srazka", 95);
    // The minimum is 1040 × 0.025 = 26, taken from the price before the deduction, and it replaces
    // the lower 15.60. "MCena okrasne" keeps the price that lost, rounded to 16.
    EXPECT_DOUBLE_EQ(Calc(m), 26.0);
    EXPECT_TRUE(m->GetResultData()->GetBool("Min cena"));
    EXPECT_DOUBLE_EQ(R(m, "MCena okrasne"), 16.0);
    EXPECT_DOUBLE_EQ(R(m, "KCena okrasne"), 26.0);
    EXPECT_DOUBLE_EQ(R(m, "Okr min"), 2.5);

    // A location kind outside the table is priced as the last kind.
    rock->SetByte("Srazka", 0xFF);
    // 200 gives the same 312 as kind 6, so an out-of-range kind must not index past the
    // coefficients.
    m->GetInputData()->SetByte("Druh okr", 200);
    EXPECT_DOUBLE_EQ(Calc(m), 312.0);
    // The newer frame's kinds 7 and 8 have no coefficient in the tables: the
    // last one is used and the valuer is told.
    m->GetInputData()->SetByte("Druh okr", 7);
    EXPECT_DOUBLE_EQ(Calc(m), 312.0);
    EXPECT_EQ(std::string(m->GetResultData()->GetString("Upozorneni").c_str()),
              "Upozornění: Porosty: koeficient polohy pro druh výsadby okrasných rostlin 7 není v tabulkách "
              "programu, použit koeficient 0,30.");
    // Going back to a tabulated kind and recalculating must empty the warning, otherwise the
    // remark about kind 7 would stay in the report.
    m->GetInputData()->SetByte("Druh okr", 6);
    Calc(m);
    EXPECT_EQ(std::string(m->GetResultData()->GetString("Upozorneni").c_str()), "");

    // Under 173/2000 kind 6 is priced as kind 5.
    TKaMethod* m5 = Growths(5);
    m5->GetInputData()->SetByte("Druh okr", 6);
    Planting(m5, "Okrasne", 15, 2.0, 3);
    // 1040 × 0.1 = 104. The minimum rate here is 5 %, that is 52, so the minimum does not apply.
    EXPECT_DOUBLE_EQ(Calc(m5), 104.0);
    EXPECT_DOUBLE_EQ(R(m5, "KPoloh"), 0.1);
    EXPECT_DOUBLE_EQ(R(m5, "Okr min"), 5.0);
}

// Shows which outputs hold the full price and which hold the owned share. 100 m² at 61.00 give
// 6100, and the share 1/2 leaves 3050. "ZCena", "NCena" and the record's CoefficientPrice and
// PriceWithoutKP stay at 6100; the returned price, "Cena" and the two totals carry 3050.
TEST_F(GrowthTest, OwnershipShareAndRecord)
{
    TKaMethod* m = Growths(10);
    Planting(m, "Chmelnice", 3, 100.0, 1);  // 61.00 Kč/m²
    TKaDataObject* share = m->GetInputData()->GetDataObject("VPodil");
    share->SetBool("Is vpodil", true);
    // The share is a fraction in two items, numerator first.
    share->SetDword("Podil 1", 1);
    share->SetDword("Podil 2", 2);
    EXPECT_DOUBLE_EQ(Calc(m), 3050.0);
    EXPECT_TRUE(m->GetResultData()->GetBool("USED VPODIL"));
    EXPECT_DOUBLE_EQ(R(m, "ZCena"), 6100.0);
    EXPECT_DOUBLE_EQ(record.CoefficientPrice, 6100.0);
    EXPECT_DOUBLE_EQ(record.PriceWithoutKP, 6100.0);
    EXPECT_DOUBLE_EQ(record.TotalPriceWithoutKP, 3050.0);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 3050.0);
    EXPECT_EQ(record.Count, 1);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), 3050.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("NCena"), 6100.0);
    EXPECT_EQ(m->GetResultData()->GetByte("Par chmelnice"), 33);
    EXPECT_EQ(m->GetResultData()->GetByte("Vysvetl"), 15);
    EXPECT_TRUE(m->GetResultData()->GetBool("Is new KP"));
}

// Runs a fruit row and an ornamental row together under decree 4.
TEST_F(GrowthTest, OlderRulesUnder127)
{
    TKaMethod* m = Growths(4);
    TKaDataObject* apple = Planting(m, "Ovocne", 0, 3.0, 1);
    apple->SetByte("Min cena", 120);
    Planting(m, "Okrasne", 0, 2.0, 5);
    Calc(m);
    // Three trees at 284 each, well above the row's own minimum of 3 × 120 = 360, so that minimum
    // has no effect.
    EXPECT_DOUBLE_EQ(R(m, "Cena ovocne"), 852.0);
    // The two plants cost 376 together. The factor 0.75 gives 282.00, rounded to hundredths first
    // and to whole units second; the expectation repeats that order.
    EXPECT_DOUBLE_EQ(R(m, "Cena okrasne"), RoundToStepUnit(RoundHundredths(376.0 * 0.75)));
    EXPECT_FALSE(m->GetResultData()->GetBool("Is intenzivni"));
    EXPECT_EQ(m->GetResultData()->GetByte("Vysvetl"), 18);
    EXPECT_EQ(m->GetResultData()->GetByte("Par ovocne"), 28);
}

// Calls the older fruit rule directly, reusing one row and one report. Each block changes a few
// items, so earlier settings such as the 10 % deduction stay in force further down.
TEST_F(GrowthTest, OlderFruitRule)
{
    TKaDataClassObject row(&DC_OVOCNE);
    TKaDataClassObject report(&DC_OVOCNE_V);
    row.SetByte("Typ", 0);
    row.SetWord("Stari", 5);
    row.SetDouble("Mnozstvi", 2.4);
    row.SetByte("Min cena", 120);
    row.SetByte("Srazka", 10);
    // The quantity 2.4 counts as 2 whole trees. The unit price 788 less 10 % is 709.2, so the
    // result is 1418.4.
    EXPECT_DOUBLE_EQ(FruitTreeItemPriceOld(&row, 3, &report), 2 * 709.2);
    EXPECT_STREQ(report.GetString("Nazev").c_str(), "jabloň vysokokmen");
    EXPECT_DOUBLE_EQ(report.GetDouble("JCena"), 788.0);
    EXPECT_DOUBLE_EQ(report.GetDouble("ZCena"), 709.2);
    EXPECT_TRUE(report.GetBool("Is uprava"));
    // At the minimum no deduction applies.
    row.SetWord("Stari", 100);
    // At age 100 the row's own minimum decides: 2 × 120 = 240, with the deduction neither applied
    // nor flagged.
    EXPECT_DOUBLE_EQ(FruitTreeItemPriceOld(&row, 3, &report), 240.0);
    EXPECT_FALSE(report.GetBool("Is uprava"));
    // Own description and kinds counted by area.
    row.SetString("Jiny popis", TKaString("stará alej"));
    FruitTreeItemPriceOld(&row, 3, &report);
    EXPECT_STREQ(report.GetString("Nazev").c_str(), "stará alej");
    row.SetByte("Typ", 55);
    row.SetDouble("Mnozstvi", 2.345);
    // A kind counted by area keeps decimals, but the area is rounded to hundredths before
    // multiplying: 2.345 becomes 2.35, giving 282 where the raw area would give 281.40.
    EXPECT_DOUBLE_EQ(FruitTreeItemPriceOld(&row, 3, &report), RoundToStepHundredth(2.35 * 120));
    EXPECT_TRUE(report.GetBool("Is vymera"));
}

// Under the newer rule a coefficient chosen by age multiplies a base price, here 200, and the
// surcharge or deduction comes afterwards. The base price is also the lower limit of the unit
// price.
TEST_F(GrowthTest, NewerFruitRuleAppliesTheCoefficientToThePrice)
{
    TKaDataClassObject row(&DC_OVOCNE);
    TKaDataClassObject report(&DC_OVOCNE_V);
    row.SetByte("Typ", 0);
    row.SetWord("Stari", 1);
    row.SetDouble("Mnozstvi", 2.0);
    row.SetByte("Prirazka", 10);
    // 8.63 x 200 = 1726, plus 10 %.
    EXPECT_DOUBLE_EQ(FruitTreeItemPrice(&row, 5, &report), 2 * 1898.6);
    EXPECT_DOUBLE_EQ(report.GetDouble("ZCena"), 1726.0);
    EXPECT_DOUBLE_EQ(report.GetDouble("JCena"), 1898.6);
    EXPECT_STREQ(report.GetString("Sign").c_str(), "+");
    EXPECT_EQ(report.GetInt8("Uprava"), 10);
    EXPECT_STREQ(report.GetString("Nazev").c_str(), "jabloň - vysokokmen nebo polokmen");
    // Below the price to which the coefficient applies: that price.
    row.SetByte("Prirazka", 0);
    row.SetByte("Srazka", 95);
    // 1726 less 95 % is 86.30, below the base price of 200, so both trees are priced at 200.
    EXPECT_DOUBLE_EQ(FruitTreeItemPrice(&row, 5, &report), 400.0);
    EXPECT_TRUE(report.GetBool("Is min cena"));
    EXPECT_STREQ(report.GetString("Sign").c_str(), "-");
    // The percentage is reported without a minus and "Sign" carries the direction. Hop garden and
    // vineyard rows differ: their "Uprava" is itself negative for a deduction.
    EXPECT_EQ(report.GetInt8("Uprava"), 95);
    // Beyond the curve the coefficient is 1.0.
    row.SetByte("Srazka", 0);
    row.SetWord("Stari", 60);
    // With the coefficient 1.0 the unit price is the base price itself: 2 × 200 = 400.
    EXPECT_DOUBLE_EQ(FruitTreeItemPrice(&row, 9, &report), 400.0);
}

// An extensive orchard row must still get a price when the curve has no value: 4 trees at the
// minimum of 120 give 480, and the report flags the minimum.
TEST_F(GrowthTest, OrchardRule)
{
    TKaDataClassObject row(&DC_OVOCNE);
    TKaDataClassObject report(&DC_OVOCNE_V);
    row.SetByte("Typ", 0);
    row.SetWord("Stari", 3);
    row.SetDouble("Mnozstvi", 4.0);
    // The curve is not transcribed yet: the minimum price of the kind.
    EXPECT_DOUBLE_EQ(ExtensiveOrchardItemPrice(&row, 8, &report), 480.0);
    EXPECT_TRUE(report.GetBool("Is min cena"));
    EXPECT_STREQ(report.GetString("Nazev").c_str(), "jabloň - vysokokmen");
}

// A unit price standing at its minimum of 4.25 is not lowered by the 20 % deduction, yet the
// report still lists the deduction. The caller takes ownership of the returned report row, hence
// the unique_ptr.
TEST_F(GrowthTest, HopGardenAtItsMinimum)
{
    TKaDataClassObject row(&DC_CHMELNICE);
    row.SetByte("Typ", 0);
    row.SetWord("Stari", 20);
    row.SetDouble("Mnozstvi", 100.0);
    row.SetByte("Srazka", 20);
    std::unique_ptr<TKaDataClassObject> report(HopGardenReportRow(&row, 10));
    EXPECT_DOUBLE_EQ(report->GetDouble("ZCena"), 4.25);
    EXPECT_DOUBLE_EQ(report->GetDouble("JCena"), 4.25);
    EXPECT_TRUE(report->GetBool("Is mincena"));
    EXPECT_TRUE(report->GetBool("Is srazka"));
    EXPECT_EQ(report->GetInt8("Uprava"), -20);
    EXPECT_DOUBLE_EQ(report->GetDouble("Cena"), 425.0);
    EXPECT_STREQ(report->GetString("Nazev").c_str(), "Neozdravená sadba na tradiční konstrukci s tažným železným drátem");
    // Building the report changes the input row: the missing construction age is filled with the
    // planting's age of 20.
    EXPECT_EQ(row.GetWord("Stari konstrukce"), 20);
    // Before 173/2000 the construction age is the row's own.
    TKaDataClassObject old(&DC_CHMELNICE);
    old.SetByte("Typ", 1);
    old.SetWord("Stari", 3);
    old.SetDouble("Mnozstvi", 10.0);
    std::unique_ptr<TKaDataClassObject> oldReport(HopGardenReportRow(&old, 4));
    // Under decree 4 the construction age stays unset. The price is 10 × 46.65 = 466.50.
    EXPECT_EQ(old.GetWord("Stari konstrukce"), 0xFFFF);
    EXPECT_DOUBLE_EQ(oldReport->GetDouble("Cena"), 466.5);
    EXPECT_STREQ(oldReport->GetString("Nazev").c_str(), "meristémové - s kořenáči prostokořennými");
}

// Distinguishes the unit price before the adjustment, "JCena", from the one after it, "UCena", and
// shows the decree-dependent floor.
TEST_F(GrowthTest, Vineyards)
{
    TKaDataClassObject row(&DC_VINICE);
    row.SetByte("Typ", 0);
    row.SetWord("Stari", 1);
    row.SetDouble("Mnozstvi", 10.4);
    row.SetByte("Prirazka", 10);
    std::unique_ptr<TKaDataClassObject> report(VineyardReportRow(&row, 6));
    EXPECT_DOUBLE_EQ(report->GetDouble("JCena"), 46.0);
    // 46 plus 10 % is 50.60. The quantity 10.4 counts as 10, which gives 506.
    EXPECT_DOUBLE_EQ(report->GetDouble("UCena"), 50.6);
    EXPECT_DOUBLE_EQ(report->GetDouble("Cena"), 506.0);  // whole pieces
    EXPECT_FALSE(report->GetBool("Is kusy"));
    EXPECT_STREQ(report->GetString("Sign").c_str(), "+");
    // The age is limited to 30: the final price 4.
    row.SetWord("Stari", 45);
    row.SetByte("Prirazka", 0);
    report.reset(VineyardReportRow(&row, 10));
    EXPECT_DOUBLE_EQ(report->GetDouble("UCena"), 4.0);

    // Before 338/2001 a unit price below 20 Kč becomes 20 from 295/1995.
    TKaDataClassObject old(&DC_VINICE);
    old.SetByte("Typ", 2);
    old.SetWord("Stari", 4);
    old.SetDouble("Mnozstvi", 5.0);
    old.SetByte("Srazka", 25);
    report.reset(VineyardReportRow(&old, 3));
    // Five pieces at the raised price of 20 give 100. Decree 1 has no such floor, so the same row
    // ends at 0 below.
    EXPECT_DOUBLE_EQ(report->GetDouble("UCena"), 20.0);
    EXPECT_TRUE(report->GetBool("Is min cena"));
    EXPECT_DOUBLE_EQ(report->GetDouble("Cena"), 100.0);
    EXPECT_TRUE(report->GetBool("Is kusy"));
    // The deduction is reported as one.
    EXPECT_STREQ(report->GetString("Sign").c_str(), "-");
    EXPECT_EQ(report->GetInt8("Uprava"), -25);
    report.reset(VineyardReportRow(&old, 1));
    EXPECT_DOUBLE_EQ(report->GetDouble("UCena"), 0.0);
    EXPECT_FALSE(report->GetBool("Is min cena"));
}

// The item function returns the price and hands the minimum back through its reference argument.
// It does not raise the price to that minimum itself; comparing them is left to the method, which
// does so after the location coefficient.
TEST_F(GrowthTest, OrnamentalRules)
{
    TKaDataClassObject row(&DC_OKRASNE);
    row.SetByte("Typ", 16);
    row.SetWord("Stari", 12);
    row.SetDouble("Mnozstvi", 2.0);
    row.SetByte("Srazka", 50);
    double minimum = 0;
    TKaDataClassObject report(&DC_OKRASNE_V);
    // 2 × 22850 less 50 % is 22850. The minimum starts from the undeducted 45700: 2.5 % is 1142.50
    // under decree 8, and 5 % is 2285 under decree 7.
    EXPECT_DOUBLE_EQ(OrnamentalItemPrice(&row, 8, minimum, &report), 22850.0);
    EXPECT_DOUBLE_EQ(minimum, RoundHundredths(2 * 22850 * 0.025));
    EXPECT_STREQ(report.GetString("Jednotka").c_str(), "ks");
    EXPECT_TRUE(report.GetBool("Is srazka"));
    OrnamentalItemPrice(&row, 7, minimum, nullptr);
    EXPECT_DOUBLE_EQ(minimum, 2285.0);
    // A deduction above 100 % gives no negative price.
    row.SetByte("Srazka", 150);
    // The price is held at 0 here even though a minimum is also calculated.
    EXPECT_DOUBLE_EQ(OrnamentalItemPrice(&row, 8, minimum, nullptr), 0.0);
    row.SetByte("Typ", 15);
    std::unique_ptr<TKaDataClassObject> r(OrnamentalReportRow(&row, 9));
    // The unit text contains RTF markup for a superscript, so it must reach the report unescaped.
    EXPECT_STREQ(r->GetString("Jednotka").c_str(), "m{\\super 2}");
    EXPECT_TRUE(r->GetBool("Is vymera"));

    TKaDataClassObject old(&DC_OKRASNE);
    old.SetByte("Typ", 0);
    old.SetWord("Stari", 20);
    old.SetDouble("Mnozstvi", 1.6);
    r.reset(OrnamentalReportRow(&old, 4));
    // 1.6 counts as 2 pieces, while 2.4 trees counted as 2 above: quantities go to the nearest
    // whole, not down.
    EXPECT_DOUBLE_EQ(r->GetDouble("Cena"), 2 * 11808.0);  // whole pieces
    EXPECT_STREQ(r->GetString("Jednotka").c_str(), "ks");
    EXPECT_FALSE(r->GetBool("Is srazka"));
}

// ---------------------------------------------------------------------------
// Forest stands over complete tables

const std::uint32_t kGrowthValues[2 * 3] = {3000, 2000, 1000, 4000, 3000, 1500};
// Coefficients in thousandths, one row per age class from 0 to 10 and one column per site class.
// The line breaks do not follow the rows: row 3 is the tenth to twelfth number, 200, 180, 160. Age
// 25 falls into class 3, so site class 1 reads 0.200.
const std::uint32_t kGrowthCoef80[11 * 3] = {10,  10,  10,  50,  40,  30,  100, 90,  80,  200, 180,
                                       160, 300, 280, 260, 400, 380, 360, 500, 480, 460, 700,
                                       680, 660, 900, 880, 860, 1000, 1000, 1000, 1000, 1000, 1000};
// The same layout for rotation 100. Row 9 is 850, 840, 830, which supplies FS = 0.84 for rotation
// 90 and site class 2.
const std::uint32_t kGrowthCoef100[11 * 3] = {5,   5,   5,   40,  30,  20,  80,  70,  60,  150, 140,
                                        130, 250, 240, 230, 350, 340, 330, 450, 440, 430, 600,
                                        590, 580, 750, 740, 730, 850, 840, 830, 1000, 1000, 1000};
// One priced group, 3, with values and costs in hundredths: 3000 is 30.00, and the last cost, 900,
// is the 9.00 used at age 25. The entry with 255 ends the table and must stay last, because the
// array carries no length.
const ForestGroupRow kGroups[] = {
    {3, "Modřín", 3, 2, {80, 100, 0}, kGrowthValues, {500, 600, 700, 800, 900}, {kGrowthCoef80, kGrowthCoef100, nullptr}, 11},
    {255, nullptr, 0, 0, {}, nullptr, {}, {}, 0},
};
// Converts absolute site classes, which run from 10 in steps of 2, to relative ones: 12 is the
// second entry and gives class 1. The row with 255 ends the table.
const RelativeSiteClassRow kRelative[] = {
    {3, 255, {1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    {255, 0, {}},
};

// Fixture for pricing one forest stand directly, without a method. Since no method passes its
// deductions or KP down, SetUp and the tests put them into the row.
class ForestStandTest : public ::testing::Test {
protected:
    // A stand that kGroups can price: its species belongs to group 3, and rotation 80 is
    // tabulated, so FS plays no part unless a test changes the rotation.
    void SetUp() override
    {
        row.SetByte("Typ", 20);  // "modřín evropský"
        row.SetDouble("Mnozstvi", 100.0);
        row.SetWord("Stari", 25);
        row.SetWord("Obmyti", 80);
        row.SetByte("Bonita", 1);
        row.SetDouble("New KP", 1.0);
    }

    // Prices the row under a decree over the tables above and refills the shared report. The row
    // is not reset between calls, so changes made by a test, and by pricing itself, carry over.
    double Price(unsigned char d, bool extend = false)
    {
        return ForestStandItemPriceIn(&row, d, ForestTableSet{kGroups, kRelative, extend}, &report);
    }

    TKaDataClassObject row{&DC_LESNI};
    TKaDataClassObject report{&DC_LESNI_V};
};

// Works the full formula. With the value 30, the costs 9 and FA 0.2, the unit price is (30 - 9) ×
// 0.2 + 9 = 13.20. For 100 m² that is 1320, and K = 0.78 gives 1029.60.
TEST_F(ForestStandTest, PriceOfAStand)
{
    EXPECT_DOUBLE_EQ(Price(10), 1029.6);
    EXPECT_DOUBLE_EQ(report.GetDouble("JCena"), 30.0);
    EXPECT_DOUBLE_EQ(report.GetDouble("Naklady"), 9.0);
    EXPECT_DOUBLE_EQ(report.GetDouble("FA"), 0.2);
    EXPECT_DOUBLE_EQ(report.GetDouble("MCena"), 13.2);
    EXPECT_DOUBLE_EQ(report.GetDouble("Cena"), 1320.0);
    EXPECT_DOUBLE_EQ(report.GetDouble("NCena"), 1320.0);
    EXPECT_DOUBLE_EQ(report.GetDouble("KP"), 0.78);
    EXPECT_TRUE(report.GetBool("Is KSD"));
    EXPECT_FALSE(report.GetBool("Is FS"));
    EXPECT_DOUBLE_EQ(row.GetDouble("Nakladova cena"), 1029.6);
    // 338/2001: no reduction of the costs price by K.
    EXPECT_DOUBLE_EQ(Price(6), 1029.6);
    EXPECT_DOUBLE_EQ(row.GetDouble("Nakladova cena"), 1320.0);
    // An absolute site class is converted first.
    row.SetByte("Bonita", 12);
    Price(10);
    // Class 12 becomes relative class 1 through kRelative, so the value is the same 30.00 as
    // before.
    EXPECT_DOUBLE_EQ(report.GetDouble("JCena"), 30.0);
    // A rotation not in the table: FS.
    row.SetByte("Bonita", 2);
    row.SetWord("Obmyti", 90);
    Price(10);
    EXPECT_TRUE(report.GetBool("Is FS"));
    EXPECT_DOUBLE_EQ(report.GetDouble("FS"), 0.84);
}

// Enters the same three percentages under decrees 1, 2 and 4 to show which are listed and which
// count. In these setters the value comes before the index: 20 % goes to element 5.
TEST_F(ForestStandTest, DeductionsByDecree)
{
    row.SetByte("Srazky.%", 20, 5);
    row.SetByte("Srazky.%", 10, 19);
    row.SetByte("Srazky.%", 5, 6);
    // 178/1994: listed, not deducted.
    EXPECT_DOUBLE_EQ(Price(1), 1320.0);
    TKaList* items = report.GetList("Items");
    // Three percentages are entered but two are listed: element 6 does not appear under decree 1.
    // Element 19 is listed as +10, a surcharge among the deductions.
    ASSERT_EQ(items->GetSize(), 2);
    EXPECT_DOUBLE_EQ(items->GetItem(0)->GetInternalData()->GetDouble("Srazka value"), -20.0);
    EXPECT_STREQ(items->GetItem(0)->GetInternalData()->GetString("Srazka text").c_str(),
                 "Lesy na mimořádně nepříz. stanovištích:");
    EXPECT_TRUE(items->GetItem(0)->GetInternalData()->GetBool("Is first"));
    EXPECT_DOUBLE_EQ(items->GetItem(1)->GetInternalData()->GetDouble("Srazka value"), 10.0);
    EXPECT_TRUE(items->GetItem(1)->GetInternalData()->GetBool("Is last"));
    EXPECT_DOUBLE_EQ(report.GetDouble("Summa SR"), 0.0);
    EXPECT_TRUE(report.GetBool("Is srazky"));

    // 295/1995: deducted, K still 1.0.
    EXPECT_DOUBLE_EQ(Price(2), 1122.0);
    EXPECT_EQ(report.GetList("Items")->GetSize(), 3);
    EXPECT_DOUBLE_EQ(report.GetDouble("Summa SR"), -15.0);

    // From 127/1999 the approach deductions count too.
    row.SetDouble("D srazky.%", 5.0, 0);
    Price(4);
    EXPECT_DOUBLE_EQ(report.GetDouble("Summa SR"), -20.0);
    EXPECT_EQ(report.GetList("Items")->GetSize(), 4);
}

// The deduction of 95 % is cut to 90 %: 1188 comes off 1320, 132 remains, and K = 0.78 leaves
// 102.96.
TEST_F(ForestStandTest, DeductionsAboveNinetyPerCentAreLimited)
{
    row.SetByte("Srazky.%", 95, 5);
    EXPECT_DOUBLE_EQ(Price(10), 102.96);
    EXPECT_DOUBLE_EQ(report.GetDouble("NCena"), 132.0);
    EXPECT_TRUE(report.GetBool("Is srazky omezeny"));
    EXPECT_DOUBLE_EQ(report.GetDouble("SR cena"), 1188.0);
}

// Pricing lowers the entered 40 % to 13 % and writes the limit back into the row, so afterwards
// the input shows the percentage that was really used.
TEST_F(ForestStandTest, BreakageDeductionsWithinTheirLimits)
{
    row.SetByte("Bonita", 2);
    row.SetByte("Srazky.%", 40, 14);
    Price(10);
    EXPECT_EQ(row.GetByte("Srazky.%", 14), 13);
    EXPECT_DOUBLE_EQ(report.GetDouble("Summa SR"), -13.0);
}

// The cost price starts at 555 so that reading 0 afterwards proves it was overwritten, not just
// left alone. A stand without a price must clear it as well as return 0.
TEST_F(ForestStandTest, StandsTheTablesCannotPrice)
{
    row.SetDouble("Nakladova cena", 555.0);
    row.SetByte("Bonita", 0xFF);
    EXPECT_DOUBLE_EQ(Price(10), 0.0);
    EXPECT_DOUBLE_EQ(row.GetDouble("Nakladova cena"), 0.0);
    row.SetByte("Bonita", 1);
    row.SetByte("Typ", 0);  // spruce: no row in these tables
    EXPECT_DOUBLE_EQ(Price(10), 0.0);
    // The statutory rows are not complete yet: no price, no stale cost price.
    row.SetByte("Typ", 0);
    EXPECT_DOUBLE_EQ(ForestStandItemPrice(&row, 1, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(row.GetDouble("Nakladova cena"), 0.0);
}

// Prices one stand outside the forest under three decrees. Age 25 is in the third age band and
// site class 2 maps to degree 2, so the unit price is conifer[2][1], 150 hundredths, and 100 m²
// cost 150.
TEST(SmallForestStand, RemainingRotationCoefficientByDecree)
{
    const SmallForestDegreeRow degrees[] = {{0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {255, {}}};
    std::uint16_t conifer[11][9] = {};
    conifer[2][1] = 150;
    const std::uint16_t broadleaf[15][9] = {};
    // Just the end marker: site class 2 is already relative and needs no conversion.
    const RelativeSiteClassRow relative[] = {{255, 0, {}}};
    const SmallForestTableSet tables{degrees, conifer, broadleaf, relative, true};
    TKaDataClassObject row(&DC_MALE_LESNI);
    row.SetByte("Typ", 0);
    row.SetDouble("Mnozstvi", 100.0);
    row.SetWord("Stari", 25);
    row.SetWord("Obmyti", 80);
    row.SetByte("Bonita", 2);
    row.SetDouble("New KP", 1.0);
    TKaDataClassObject report(&DC_MALE_LESNI_V);
    EXPECT_DOUBLE_EQ(SmallForestItemPriceIn(&row, 6, tables, &report), 150.0);
    EXPECT_DOUBLE_EQ(report.GetDouble("KP"), 1.0);
    EXPECT_DOUBLE_EQ(report.GetDouble("Mezi cena"), 150.0);
    EXPECT_EQ(report.GetByte("SB"), 2);
    EXPECT_FALSE(report.GetBool("Is KSD"));
    // Decrees 5 and 10 both multiply by 0.78, giving 117, but they differ in the cost price stored
    // in the row: 150 without the coefficient under 5, 117 with it under 10. Decree 6 applies no
    // coefficient.
    EXPECT_DOUBLE_EQ(SmallForestItemPriceIn(&row, 5, tables, &report), 117.0);
    EXPECT_DOUBLE_EQ(row.GetDouble("Nakladova cena"), 150.0);
    EXPECT_DOUBLE_EQ(SmallForestItemPriceIn(&row, 10, tables, &report), 117.0);
    EXPECT_TRUE(report.GetBool("Is KSD"));
    EXPECT_DOUBLE_EQ(row.GetDouble("Nakladova cena"), 117.0);
    // Without a value the price is 0.
    row.SetWord("Obmyti", 0xFFFF);
    // 0xFFFF leaves the rotation unset. The row still holds 117 from the previous call, so the 0
    // read next shows that it is cleared.
    EXPECT_DOUBLE_EQ(SmallForestItemPriceIn(&row, 10, tables, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(row.GetDouble("Nakladova cena"), 0.0);
}

// Deductions are entered once in the method's input, and calculating copies them into the forest
// row at the same indexes, along with the KP. The row rules read them from the row, so this copy
// must come before pricing.
TEST_F(GrowthTest, ForestRowsTakeTheMethodsDeductions)
{
    TKaMethod* m = Growths(10);
    m->GetInputData()->SetByte("Srazky.%", 7, 3);
    m->GetInputData()->SetDouble("D srazky.%", 2.5, 1);
    TKaDataObject* stand = NewRow(m, "Lesni");
    stand->SetDouble("Mnozstvi", 100.0);
    stand->SetByte("Bonita", 1);
    Calc(m);
    EXPECT_EQ(stand->GetByte("Srazky.%", 3), 7);
    EXPECT_DOUBLE_EQ(stand->GetDouble("D srazky.%", 1), 2.5);
    EXPECT_DOUBLE_EQ(stand->GetDouble("New KP"), 1.0);
    // The statutory forest tables cannot price the stand yet.
    EXPECT_DOUBLE_EQ(R(m, "Cena lesni"), 0.0);
}

}  // namespace

namespace {

// A kind or age the growth tables have no value for is "no data": the check
// warns naming the kind and the age, and says what was used instead; the
// report data carries the same remarks. Values the tables hold stay silent.
TEST_F(GrowthTest, MissingCurveValuesAreWarnedOf)
{
    // Six rows, of which three must warn. The first has a curve value, the second lies beyond the
    // curve where 1.0 is a valid answer, and the fifth has a price in every band.
    TKaMethod* m = Growths(10);
    Planting(m, "Ovocne", 0, 3.0, 1);    // coefficient 8.63 of 200 Kč
    Planting(m, "Ovocne", 0, 1.0, 80);   // beyond the curve: 1.0
    Planting(m, "Ovocne", 2, 1.0, 5);    // no price of the kind
    Planting(m, "Ovocne2", 0, 2.0, 3);   // no curve: the minimum price 120 Kč
    Planting(m, "Okrasne", 15, 2.0, 3);  // "Skalky": 520 in every band
    Planting(m, "Okrasne", 0, 1.0, 7);   // no price of the band
    TKaConsistList list;
    m->CheckConsistency(list);
    // Warnings follow the order of the rows. The wording of the age changes with the number, as
    // Czech requires: "3 roky" but "5 let" and "7 let". Amounts use a decimal comma.
    const std::vector<std::string> expected = {
        "Porosty: v tabulce ovocných stromů chybí základní cena druhu „jabloň - čtvrtkmen na silně vzrůstné "
        "podnoži“ pro stáří 5 let, použita cena 0,00 Kč.",
        "Porosty: v tabulce extenzivních sadů chybí cena druhu „jabloň - vysokokmen“ pro stáří 3 roky, použita "
        "minimální cena 120,00 Kč.",
        "Porosty: v tabulce okrasných rostlin chybí cena druhu „Listnaté stromy 1 - kmenné a pyramidální tvary“ "
        "pro stáří 7 let, použita cena 0,00 Kč.",
    };
    ASSERT_EQ(list.Count(), expected.size()) << list.AsText().c_str();
    std::string report;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.GetItem(i).Type, ciWarning);
        EXPECT_EQ(list.GetItem(i).Message.c_str(), expected[i]);
        // The report text is built from the same messages, each with its prefix and joined by line
        // breaks, so the check and the printed report cannot drift apart unnoticed.
        report += (i ? "\n" : "") + std::string("Upozornění: ") + expected[i];
    }
    Calc(m);
    EXPECT_EQ(std::string(m->GetResultData()->GetString("Upozorneni").c_str()), report);
    // The orchard row is priced at its minimum, not at 0.
    EXPECT_DOUBLE_EQ(R(m, "Cena ovocne2"), 240.0);
}

}  // namespace

namespace {

// The report row of an ornamental planting names its kind, under the newer
// and the older rule alike.
TEST(OrnamentalReportRowKind, NamesTheKindOfTheDecreesTable)
{
    // Decree 4 uses the older rule and decree 10 the newer one. The name is looked up in the table
    // of the decree concerned, so the test does not assume that both share wording.
    for (unsigned char d : {4, 10}) {
        TKaDataClassObject row(&DC_OKRASNE);
        row.SetByte("Typ", 15);
        row.SetDouble("Mnozstvi", 2.0);
        row.SetWord("Stari", 3);
        const OrnamentalRow* kind = FindOrnamentalRow(OrnamentalTable(d), 15);
        ASSERT_NE(kind, nullptr);
        ASSERT_NE(kind->text, nullptr);
        std::unique_ptr<TKaDataClassObject> r(OrnamentalReportRow(&row, d));
        EXPECT_STREQ(r->GetString("Nazev").c_str(), kind->text) << int(d);
        // Without this an empty name in both the table and the report would count as a match.
        EXPECT_GT(std::strlen(kind->text), 0u);
        // A kind the table lacks has no name, and no other kind's.
        row.SetByte("Typ", 250);
        r.reset(OrnamentalReportRow(&row, d));
        EXPECT_STREQ(r->GetString("Nazev").c_str(), "");
    }
}

// A forest stand over complete tables is priced and its report row says
// nothing of a missing table; a group the tables lack prices it 0 and the
// row says what is missing.
TEST_F(ForestStandTest, AStandTheTablesLackIsMarkedInItsReportRow)
{
    // Pricing a stand that works first shows that the flag is off by default and that the change
    // of species alone turns it on.
    EXPECT_GT(Price(10), 0.0);
    EXPECT_FALSE(report.GetBool("Is neoceneno"));
    row.SetByte("Typ", 0);  // a species of another group: no row in these tables
    {
        // The collector is not passed to Price, so it has to exist before pricing starts; the
        // block limits its lifetime to this one call.
        TTableNotes notes;
        EXPECT_DOUBLE_EQ(Price(10), 0.0);
        ASSERT_EQ(notes.Notes().size(), 1u);
        EXPECT_NE(std::string(notes.Notes()[0].Text.c_str()).find("nelze ocenit"), std::string::npos);
    }
    EXPECT_TRUE(report.GetBool("Is neoceneno"));
    // The group by its name, as the species' list shows it, not by its number.
    EXPECT_EQ(std::string(report.GetString("Duvod").c_str()), "řádek skupiny dřevin „smrk“");
    EXPECT_DOUBLE_EQ(report.GetDouble("SCena"), 0.0);
    EXPECT_DOUBLE_EQ(row.GetDouble("Nakladova cena"), 0.0);
}

// A forest stand the statutory tables cannot price never gets its 0 Kč
// silently: the check warns naming the stand, the report data carries the
// same remark.
TEST_F(GrowthTest, AnUnpricedForestStandIsWarnedOf)
{
    // One older and one newer decree, each with a complete row, so the missing table data is the
    // sole remark to expect.
    for (unsigned char d : {1, 10}) {
        TKaMethod* m = Growths(d);
        TKaDataObject* stand = NewRow(m, "Lesni");
        stand->SetString("Jmeno", "smrk u cesty");
        stand->SetDouble("Mnozstvi", 1000.0);
        stand->SetWord("Stari", 30);
        stand->SetWord("Obmyti", 100);
        stand->SetByte("Bonita", 1);
        TKaConsistList list;
        m->CheckConsistency(list);
        ASSERT_EQ(list.Count(), 1u) << int(d) << " " << list.AsText().c_str();
        EXPECT_EQ(list.GetItem(0).Type, ciWarning);
        const std::string warning = list.GetItem(0).Message.c_str();
        // rfind with position 0 tests that the message starts with this text. What is missing is
        // left open between the two checked parts, so the test does not depend on which table
        // entry is reported.
        EXPECT_EQ(warning.rfind("Porosty: lesní porost „smrk u cesty“ nelze ocenit, v lesních tabulkách chybí ", 0), 0u)
            << warning;
        EXPECT_NE(warning.find("porost je oceněn 0 Kč."), std::string::npos) << warning;
        EXPECT_DOUBLE_EQ(Calc(m), 0.0);
        EXPECT_EQ(std::string(m->GetResultData()->GetString("Upozorneni").c_str()), "Upozornění: " + warning);
        std::unique_ptr<TKaDataClassObject> r(ForestStandReportRow(stand, d));
        EXPECT_TRUE(r->GetBool("Is neoceneno"));
        EXPECT_STREQ(r->GetString("Nazev").c_str(), "smrk u cesty");
    }
}

}  // namespace

namespace {

// A stand outside the forest that the tables cannot price (no site degree
// for its group, or no unit price for its degree) is 0 Kč with a note that
// names it and what is missing, and its report row says so; one they price
// carries no note.
TEST(SmallForestStand, AStandTheTablesCannotPriceIsNoted)
{
    // Group 0 maps site class n to degree n. The price table has a single non-zero cell, age band
    // 2 with degree 2, so moving to site class 3 hits a zero, which counts as no price.
    const SmallForestDegreeRow degrees[] = {{0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {255, {}}};
    std::uint16_t conifer[11][9] = {};
    conifer[2][1] = 150;
    const std::uint16_t broadleaf[15][9] = {};
    const RelativeSiteClassRow relative[] = {{255, 0, {}}};
    const SmallForestTableSet tables{degrees, conifer, broadleaf, relative, true};
    // An end marker alone: no group has a degree, and pricing stops before a unit price is looked
    // up.
    const SmallForestDegreeRow noDegrees[] = {{255, {}}};
    const SmallForestTableSet withoutDegrees{noDegrees, conifer, broadleaf, relative, true};
    // One stand per case. The missing text is used twice, inside the note and as the whole "Duvod"
    // of the report row, so both must use the same wording.
    struct Case {
        const SmallForestTableSet* tables;
        unsigned char site;
        const char* missing;  // none: priced
    } cases[] = {
        {&tables, 2, nullptr},
        // The group by its name, the age and the classes by their figures.
        {&tables, 3, "jednotková cena pro skupinu dřevin „smrk“, věk 25 a stupeň bonity 3"},
        {&withoutDegrees, 2, "stupeň bonity pro skupinu dřevin „smrk“ a bonitu 2"},
    };
    for (const Case& c : cases) {
        TKaDataClassObject row(&DC_MALE_LESNI);
        row.SetString("Jmeno", "smrky u plotu");
        row.SetByte("Typ", 0);
        row.SetDouble("Mnozstvi", 100.0);
        row.SetWord("Stari", 25);
        row.SetWord("Obmyti", 80);
        row.SetByte("Bonita", c.site);
        row.SetDouble("New KP", 1.0);
        TKaDataClassObject report(&DC_MALE_LESNI_V);
        // Created anew for each case, so a note from one stand cannot be counted for the next.
        TTableNotes notes;
        const double price = SmallForestItemPriceIn(&row, 6, *c.tables, &report);
        // A priced stand must leave no trace of the failure path: no note and no flag in its
        // report row.
        if (!c.missing) {
            EXPECT_DOUBLE_EQ(price, 150.0);
            EXPECT_TRUE(notes.IsEmpty());
            EXPECT_FALSE(report.GetBool("Is neoceneno"));
            continue;
        }
        EXPECT_DOUBLE_EQ(price, 0.0) << c.missing;
        EXPECT_DOUBLE_EQ(row.GetDouble("Nakladova cena"), 0.0);
        ASSERT_EQ(notes.Notes().size(), 1u);
        EXPECT_EQ(std::string(notes.Notes()[0].Text.c_str()),
                  std::string("Porosty: porost mimo les „smrky u plotu“ nelze ocenit, v tabulkách chybí ") + c.missing +
                      "; porost je oceněn 0 Kč.");
        EXPECT_TRUE(report.GetBool("Is neoceneno"));
        EXPECT_EQ(std::string(report.GetString("Duvod").c_str()), c.missing);
    }
}

}  // namespace
