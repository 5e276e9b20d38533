/*
 * Checks the adjustments applied to a structure's price: monument, unfinished construction,
 * ownership share, radon and administrative income. The tests mostly follow one path: set fields
 * in a sub-object of the shared input, call an Apply function with a decree code and a price, then
 * build report data from the same input. Apply stores the incoming price in the sub-object's
 * "Vychozi cena" and the report works from it, so Apply has to run first unless the test sets that
 * field itself. The Check functions are tested apart, on the messages they add to a list and on
 * their order.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "StructureFixture.h"
#include "support/ItemMissCheck.h"

namespace {

// Stands for a number field left empty. NaN spreads through sums and compares unequal even to
// itself, so the code under test has to look for it explicitly.
const double kNone = std::nan("");

class Adjustments : public ::testing::Test {
protected:
    // A new input for each test, so flags, rows and stored prices do not carry over from one test
    // to the next.
    void SetUp() override { input.reset(new TKaDataClassObject(&testing_structure::StructureClass())); }

    // The pointer belongs to the input and is good only as long as the input lives. The name must
    // be one of those created by StructureDefaults.
    TKaDataObject* Sub(const char* name) { return input->GetDataObject(name); }

    // Adds a work of art to the monument's list without touching "Is pamatka", so a test can have
    // works on a structure that is no monument. The new object is handed to the list and not
    // deleted here.
    void AddWork(const char* name, double price)
    {
        TKaDataClassObject* work = new TKaDataClassObject(&DC_UMELECKE_PREDMETY);
        work->SetString("Nazev predmetu", TKaString(name));
        work->SetDouble("Cena predmetu", price);
        Sub("Pamatka")->GetList("Umelecke predmety")->Insert(work);
    }

    // Both numbers are percentages: the share the construction has in the whole, and how far it is
    // completed. A row of 10 and 50 therefore leaves 5 percent of the structure missing. "Is
    // nedostavba" stays as it was.
    void AddConstruction(const char* name, double share, double completion)
    {
        TKaDataClassObject* row = new TKaDataClassObject(&DC_NEDOKONCENA_ITEM);
        row->SetString("Jmeno konstrukce", TKaString(name));
        row->SetDouble("Obj podil konstrukce", share);
        row->SetDouble("Rozestavenost konstrukce", completion);
        Sub("Nedostavba")->GetList("Konstrukce")->Insert(row);
    }

    std::unique_ptr<TKaDataClassObject> input;
};

// ---------------------------------------------------------------------------
// Monument

TEST_F(Adjustments, MonumentDefaults)
{
    // Nothing has been set yet, so these values come from the classes' own defaults. The share
    // starts as 1/1, which changes no price, and "Vynos" carries a "VPodil" of its own, separate
    // from the one beside it.
    EXPECT_EQ(Sub("Pamatka")->GetByte("Kategorie pamatky"), 0);
    EXPECT_FALSE(Sub("Pamatka")->GetBool("Is pamatka"));
    EXPECT_EQ(Sub("VPodil")->GetDword("Podil 1"), 1u);
    EXPECT_EQ(Sub("VPodil")->GetDword("Podil 2"), 1u);
    EXPECT_EQ(Sub("Vynos")->GetByte("Druh kap"), 0);
    EXPECT_DOUBLE_EQ(Sub("Vynos")->GetDouble("Kapitalizace"), 14.0);
    EXPECT_NE(Sub("Vynos")->GetDataObject("VPodil"), nullptr);
}

// A national monument takes the factor 5 and, at an age of 40, K7 = 1.52: 100,000 x 5 x 1.52 =
// 760,000, less the renewal costs of 50,000 = 710,000.
TEST_F(Adjustments, NationalMonumentUnder178)
{
    Sub("Pamatka")->SetBool("Is pamatka", true);
    Sub("Pamatka")->SetByte("Kategorie pamatky", 1);
    Sub("Pamatka")->SetDouble("Naklady na obnoveni", 50000.0);
    Sub("Opotrebeni")->SetWord("Stari", 40);
    bool used = false;
    bool depreciation = false;
    const double price = ApplyMonumentAdjustment(input.get(), 1, 100000.0, used, depreciation);
    EXPECT_DOUBLE_EQ(price, 710000.0);
    EXPECT_TRUE(used);
    // Tells the caller whether depreciation still applies: not for this category, but it does for
    // the other monument in the next test.
    EXPECT_FALSE(depreciation);
    // The price before the adjustment is kept, since the report is given no price and recomputes
    // its figures from this one.
    EXPECT_DOUBLE_EQ(Sub("Pamatka")->GetDouble("Vychozi cena"), 100000.0);

    std::unique_ptr<TKaDataClassObject> report(MonumentReportData(input.get(), 1));
    EXPECT_TRUE(report->GetBool("IS KOEF"));
    EXPECT_TRUE(report->GetBool("IS NARODNI"));
    EXPECT_TRUE(report->GetBool("IS NAKLADY"));
    EXPECT_DOUBLE_EQ(report->GetDouble("K6"), 5.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("K7"), 1.52);
    // MCENA1 is the price before the renewal costs are taken off, MCENA2 the price after.
    EXPECT_DOUBLE_EQ(report->GetDouble("MCENA1"), 760000.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("MCENA2"), 710000.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("NOVA CENA"), 710000.0);
}

TEST_F(Adjustments, OtherMonumentUnder178)
{
    Sub("Pamatka")->SetBool("Is pamatka", true);
    Sub("Opotrebeni")->SetWord("Stari", 40);
    AddWork("Socha", 1000.0);
    bool used = false;
    bool depreciation = false;
    // K7 = 1.22, price = 100,000 x 2 x 1.22 + the work of art
    EXPECT_DOUBLE_EQ(ApplyMonumentAdjustment(input.get(), 1, 100000.0, used, depreciation), 245000.0);
    EXPECT_TRUE(used);
    EXPECT_TRUE(depreciation);
    std::unique_ptr<TKaDataClassObject> report(MonumentReportData(input.get(), 1));
    EXPECT_FALSE(report->GetBool("IS NARODNI"));
    EXPECT_DOUBLE_EQ(report->GetDouble("K6"), 2.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("K7"), 1.22);
    EXPECT_DOUBLE_EQ(report->GetDouble("MCENA1"), 244000.0);
    // Without renewal costs MCENA2 equals MCENA1. The work of art comes in only after both, in
    // "NOVA CENA": 244,000 + 1,000.
    EXPECT_DOUBLE_EQ(report->GetDouble("MCENA2"), 244000.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("PREDMETY CELKEM"), 1000.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("NOVA CENA"), 245000.0);
}

// Follows one work of 20,000 through the decree codes. Codes 2 and 3 add it without any
// coefficient; code 4 leaves it out.
TEST_F(Adjustments, WorksOfArtUpTo279)
{
    Sub("Pamatka")->SetBool("Is pamatka", true);
    AddWork("Obraz", 20000.0);
    bool used = false;
    bool depreciation = false;
    EXPECT_DOUBLE_EQ(ApplyMonumentAdjustment(input.get(), 3, 500000.0, used, depreciation), 520000.0);
    EXPECT_TRUE(used);
    EXPECT_TRUE(depreciation);
    // The flags are not looked at here, because they still hold what the call before left in them.
    EXPECT_DOUBLE_EQ(ApplyMonumentAdjustment(input.get(), 4, 500000.0, used, depreciation), 500000.0);
    // Whether or not the structure is a monument.
    Sub("Pamatka")->SetBool("Is pamatka", false);
    used = false;
    // The work raises the price, yet the flag stays false: it reports the monument rule, not the
    // works. It is reset first so that the true from the earlier call cannot show through.
    EXPECT_DOUBLE_EQ(ApplyMonumentAdjustment(input.get(), 2, 500000.0, used, depreciation), 520000.0);
    EXPECT_FALSE(used);
    // The flag bit of the decree code switches the rule and the works off.
    Sub("Pamatka")->SetBool("Is pamatka", true);
    // 0x81 is code 1 with the top bit set. Plain code 1 would have multiplied the price; here it
    // comes back unchanged.
    EXPECT_DOUBLE_EQ(ApplyMonumentAdjustment(input.get(), 0x81, 500000.0, used, depreciation), 500000.0);
    // The report's price after the adjustment is the price the monument was
    // given with the works of art it adds: 500 000 under 127/1999, 500 000
    // + 20 000 under 279/1997 (never the works of art alone).
    std::unique_ptr<TKaDataClassObject> report(MonumentReportData(input.get(), 4));
    EXPECT_FALSE(report->GetBool("IS KOEF"));
    EXPECT_DOUBLE_EQ(report->GetDouble("PREDMETY CELKEM"), 0.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("NOVA CENA"), 500000.0);
    report.reset(MonumentReportData(input.get(), 3));
    EXPECT_FALSE(report->GetBool("IS KOEF"));
    // MCENA2 belongs to the coefficient rule and stays 0 when that rule is off, so "NOVA CENA"
    // cannot be built from it and starts from the stored price.
    EXPECT_DOUBLE_EQ(report->GetDouble("MCENA2"), 0.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("PREDMETY CELKEM"), 20000.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("NOVA CENA"), 520000.0);
}

TEST_F(Adjustments, MonumentWithoutAgeOrCostsOrPrices)
{
    // Missing age and renewal costs count as 0; a work without price adds nothing.
    Sub("Pamatka")->SetBool("Is pamatka", true);
    // No age is set in this test. K7 is then 1.5 for a national monument, against 1.52 at 40
    // years, so the price is 1,000 x 5 x 1.5 = 7,500. Were the empty costs or the empty price of
    // the work used as they are, the result would be NaN.
    Sub("Pamatka")->SetByte("Kategorie pamatky", 1);
    Sub("Pamatka")->SetDouble("Naklady na obnoveni", kNone);
    AddWork("Bez ceny", kNone);
    bool used = false;
    bool depreciation = true;
    EXPECT_DOUBLE_EQ(ApplyMonumentAdjustment(input.get(), 1, 1000.0, used, depreciation), 7500.0);
    std::unique_ptr<TKaDataClassObject> report(MonumentReportData(input.get(), 1));
    EXPECT_FALSE(report->GetBool("IS NAKLADY"));
}

TEST_F(Adjustments, MonumentCheck)
{
    TKaDataObject* monument = Sub("Pamatka");
    monument->SetBool("Is pamatka", true);
    // An empty name and a price of 0 make two errors for one row, the price reported before the
    // name. The second work is complete and adds none.
    AddWork("", 0.0);
    AddWork("Obraz", 100.0);
    TKaConsistList list;
    CheckMonument(monument, list, 3);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetItem(0).Message, "Musí být vyplněna položka cena.");
    EXPECT_EQ(list.GetItem(0).Reference, "Cena predmetu");
    EXPECT_EQ(list.GetItem(1).Message, "Musí být vyplněna položka název.");
    EXPECT_EQ(list.GetItem(1).Reference, "Nazev predmetu");
    list.Clear();
    // Code 4 does not count works of art, so the same incomplete row is no error there. Nor is it
    // one once the structure is no monument.
    CheckMonument(monument, list, 4);
    EXPECT_TRUE(list.IsEmpty());
    monument->SetBool("Is pamatka", false);
    CheckMonument(monument, list, 1);
    EXPECT_TRUE(list.IsEmpty());
}

// ---------------------------------------------------------------------------
// Unfinished construction

TEST_F(Adjustments, UnfinishedConstruction)
{
    AddConstruction("Střecha", 10, 50);
    AddConstruction("Okna", 20, 0);
    bool used = false;
    // Rows alone do nothing: until "Is nedostavba" is set the price passes through and the flag
    // stays false.
    EXPECT_DOUBLE_EQ(ApplyUnfinishedAdjustment(input.get(), 10, 1000.0, used, false), 1000.0);
    EXPECT_FALSE(used);
    Sub("Nedostavba")->SetBool("Is nedostavba", true);
    // What is missing is 10 x 50 % = 5 and 20 x 100 % = 20, together 25 percent, so the
    // coefficient is 0.75 and the price 750.
    EXPECT_DOUBLE_EQ(ApplyUnfinishedAdjustment(input.get(), 10, 1000.0, used, false), 750.0);
    EXPECT_TRUE(used);
    EXPECT_DOUBLE_EQ(Sub("Nedostavba")->GetDouble("Vychozi cena"), 1000.0);

    std::unique_ptr<TKaDataClassObject> report(UnfinishedConstructionReportData(input.get(), 10, false));
    EXPECT_TRUE(report->GetBool("Var 1"));
    EXPECT_FALSE(report->GetBool("Simple"));
    EXPECT_DOUBLE_EQ(report->GetDouble("Procento R"), 25.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Koeficient R"), 0.75);
    EXPECT_DOUBLE_EQ(report->GetDouble("Nova cena"), 750.0);
    TKaList* rows = report->GetList("Konstrukce");
    ASSERT_EQ(rows->GetSize(), 2);
    EXPECT_EQ(report->GetString("Konstrukce.#0.Nazev konstrukce"), "Střecha");
    // "Soucin" is the missing part of the row, not the finished one: the untouched windows count
    // with their full 20.
    EXPECT_DOUBLE_EQ(report->GetDouble("Konstrukce.#0.Soucin"), 5.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Konstrukce.#1.Soucin"), 20.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Konstrukce.#1.Podil K"), 20.0);
}

// The last argument switches the adjustment off even though the input asks for it. The report has
// to be given the same value, or it would show a deduction the price never had.
TEST_F(Adjustments, UnfinishedConstructionSkipped)
{
    Sub("Nedostavba")->SetBool("Is nedostavba", true);
    AddConstruction("Střecha", 10, 50);
    bool used = false;
    EXPECT_DOUBLE_EQ(ApplyUnfinishedAdjustment(input.get(), 10, 1000.0, used, true), 1000.0);
    EXPECT_FALSE(used);
    // A skipped call does not store the price either, so the report's new price is 0 while its
    // coefficient is 1.
    EXPECT_DOUBLE_EQ(Sub("Nedostavba")->GetDouble("Vychozi cena"), 0.0);
    std::unique_ptr<TKaDataClassObject> report(UnfinishedConstructionReportData(input.get(), 10, true));
    EXPECT_FALSE(report->GetBool("Var 1"));
    EXPECT_DOUBLE_EQ(report->GetDouble("Procento R"), 0.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Koeficient R"), 1.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Nova cena"), 0.0);
    EXPECT_EQ(report->GetList("Konstrukce")->GetSize(), 0);
}

// The two untouched constructions add up to 150 percent, which would give a coefficient of -0.5;
// the price stops at 0 instead. The third row has an empty share and must be passed over, or the
// sum would turn into NaN.
TEST_F(Adjustments, UnfinishedSharesAboveAHundredGiveNoNegativePrice)
{
    Sub("Nedostavba")->SetBool("Is nedostavba", true);
    AddConstruction("A", 80, 0);
    AddConstruction("B", 70, 0);
    AddConstruction("C", kNone, 0);  // counts nothing; the check reports it
    bool used = false;
    EXPECT_DOUBLE_EQ(ApplyUnfinishedAdjustment(input.get(), 10, 1000.0, used, false), 0.0);
}

// A share of 0 counts as not filled in, like the empty name, and is reported first. With the flag
// off the row is not examined, so the list is still empty for the second call.
TEST_F(Adjustments, UnfinishedCheck)
{
    TKaDataObject* unfinished = Sub("Nedostavba");
    AddConstruction("", 0, 50);
    TKaConsistList list;
    CheckUnfinished(unfinished, list);
    EXPECT_TRUE(list.IsEmpty());
    unfinished->SetBool("Is nedostavba", true);
    CheckUnfinished(unfinished, list);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetItem(0).Message, "Musí být vyplněn objemový podíl konstrukce.");
    EXPECT_EQ(list.GetItem(0).Reference, "Obj podil konstrukce");
    EXPECT_EQ(list.GetItem(1).Message, "Musí být vyplněn název konstrukce.");
    EXPECT_EQ(list.GetItem(1).Reference, "Jmeno konstrukce");
}

// ---------------------------------------------------------------------------
// Ownership share

TEST_F(Adjustments, OwnershipShareOfOneThird)
{
    TKaDataObject* share = Sub("VPodil");
    share->SetBool("Is vpodil", true);
    share->SetDword("Podil 1", 1);
    share->SetDword("Podil 2", 3);
    bool used = false;
    double c = 0;
    // The price is rounded to two places, while the coefficient handed back is the exact third.
    EXPECT_DOUBLE_EQ(ApplyOwnershipShare(input.get(), 10, 100000.0, used, c), 33333.33);
    EXPECT_TRUE(used);
    EXPECT_DOUBLE_EQ(c, 1.0 / 3.0);
    std::unique_ptr<TKaDataClassObject> report(OwnershipShareReportData(input.get()));
    EXPECT_DOUBLE_EQ(report->GetDouble("Podil V cena"), 100000.0);
    // Rounded to four places for display only. Multiplying by it would give 33,330.00, so the
    // report's price has to come from the unrounded share.
    EXPECT_DOUBLE_EQ(report->GetDouble("Podil koef"), 0.3333);
    // The report's price of the share is the price the calculation gives.
    EXPECT_DOUBLE_EQ(report->GetDouble("Podil U cena"), 33333.33);
}

TEST_F(Adjustments, OwnershipShareOffOrWithoutDenominator)
{
    TKaDataObject* share = Sub("VPodil");
    bool used = false;
    double c = 0;
    EXPECT_DOUBLE_EQ(ApplyOwnershipShare(input.get(), 10, 1000.0, used, c), 1000.0);
    EXPECT_FALSE(used);
    EXPECT_DOUBLE_EQ(c, 1.0);
    // Unlike the skipped unfinished construction, a share that is switched off still stores the
    // price it was given.
    EXPECT_DOUBLE_EQ(share->GetDouble("Vychozi cena"), 1000.0);

    share->SetBool("Is vpodil", true);
    share->SetDword("Podil 1", 0);
    share->SetDword("Podil 2", 0);
    // A denominator of 0 must not be divided by. The share then counts as 1 and the flag stays
    // false although the input asks for a share; the report below falls back in the same way.
    EXPECT_DOUBLE_EQ(ApplyOwnershipShare(input.get(), 10, 1000.0, used, c), 1000.0);
    EXPECT_FALSE(used);
    EXPECT_DOUBLE_EQ(c, 1.0);
    std::unique_ptr<TKaDataClassObject> report(OwnershipShareReportData(input.get()));
    EXPECT_DOUBLE_EQ(report->GetDouble("Podil koef"), 1.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Podil U cena"), 1000.0);

    share->SetDword("Podil 1", 1);
    share->SetDword("Podil 2", 0xFFFFFFFFu);
    // The largest denominator leaves the price whole too. Dividing by it would have rounded the
    // price to 0.00.
    EXPECT_DOUBLE_EQ(ApplyOwnershipShare(input.get(), 10, 1000.0, used, c), 1000.0);
    EXPECT_FALSE(used);
}

// Only a switched-on share is checked. 2/1 is an error and so is 1/0, while 1/1 passes; the same
// 2/1 passes once the flag is off.
TEST_F(Adjustments, OwnershipShareCheck)
{
    struct Case {
        bool on;
        std::uint32_t p1, p2;
        bool error;
    } cases[] = {{true, 2, 1, true}, {true, 1, 1, false}, {true, 1, 2, false}, {false, 2, 1, false},
                 {true, 1, 0, true}};
    for (const Case& c : cases) {
        TKaDataObject* share = Sub("VPodil");
        share->SetBool("Is vpodil", c.on);
        share->SetDword("Podil 1", c.p1);
        share->SetDword("Podil 2", c.p2);
        TKaConsistList list;
        CheckOwnershipShare(share, list);
        ASSERT_EQ(list.IsError(), c.error) << c.p1 << "/" << c.p2;
        if (c.error) {
            EXPECT_EQ(list.GetItem(0).Message, "Vlastnický podíl musí být menší než 1.");
            EXPECT_EQ(list.GetItem(0).Reference, "Podil 1");
        }
    }
}

// ---------------------------------------------------------------------------
// Radon

TEST_F(Adjustments, Radon)
{
    // The deduction is 7 percent: 1,000 x 0.93 = 930. It applies under code 3 but not under code
    // 2, where the price is still stored and the coefficient is 1.
    Sub("Radon")->SetBool("Is radon", true);
    bool used = false;
    double c = 0;
    EXPECT_DOUBLE_EQ(ApplyRadonDeduction(input.get(), 3, 1000.0, used, c), 930.0);
    EXPECT_TRUE(used);
    EXPECT_DOUBLE_EQ(c, 0.93);
    used = false;
    EXPECT_DOUBLE_EQ(ApplyRadonDeduction(input.get(), 2, 1000.0, used, c), 1000.0);
    EXPECT_FALSE(used);
    EXPECT_DOUBLE_EQ(c, 1.0);
    EXPECT_DOUBLE_EQ(Sub("Radon")->GetDouble("Vychozi cena"), 1000.0);
    // The flag bit does not stop the deduction.
    EXPECT_DOUBLE_EQ(ApplyRadonDeduction(input.get(), 0x82, 1000.0, used, c), 930.0);
    Sub("Radon")->SetBool("Is radon", false);
    used = false;
    EXPECT_DOUBLE_EQ(ApplyRadonDeduction(input.get(), 10, 1000.0, used, c), 1000.0);
    EXPECT_FALSE(used);

    // The price is set directly, without an Apply call, to show that the report reads this field.
    // 7 percent of 12,345.67 is 864.1969, rounded to 864.20, which leaves 11,481.47.
    Sub("Radon")->SetDouble("Vychozi cena", 12345.67);
    std::unique_ptr<TKaDataClassObject> report(RadonReportData(input.get()));
    EXPECT_DOUBLE_EQ(report->GetDouble("Radon V cena"), 12345.67);
    EXPECT_DOUBLE_EQ(report->GetDouble("Radon srazka"), 864.2);
    EXPECT_DOUBLE_EQ(report->GetDouble("Radon U cena"), 11481.47);
    TKaConsistList list;
    CheckRadon(Sub("Radon"), list);
    EXPECT_TRUE(list.IsEmpty());
}

// Callers may pass an input that lacks the sub-objects: each Apply function then returns the price
// it was given, and each report function still gives an object, which the caller owns.
TEST(AdjustmentsWithoutSubObjects, LeaveThePrice)
{
    vestora_test::ItemMissCheckOff off;  // a class without the sub-objects, on purpose
    TKaDataClassObject bare(&DC_RADON_V);
    bool used = false;
    bool dep = false;
    double c = 0;
    EXPECT_DOUBLE_EQ(ApplyMonumentAdjustment(&bare, 1, 10.0, used, dep), 10.0);
    // Without a monument sub-object depreciation has to go on as usual, so the flag is set to true
    // rather than left alone.
    EXPECT_TRUE(dep);
    EXPECT_DOUBLE_EQ(ApplyUnfinishedAdjustment(&bare, 1, 10.0, used, false), 10.0);
    EXPECT_DOUBLE_EQ(ApplyOwnershipShare(&bare, 1, 10.0, used, c), 10.0);
    EXPECT_DOUBLE_EQ(ApplyRadonDeduction(&bare, 5, 10.0, used, c), 10.0);
    double income = 0;
    EXPECT_DOUBLE_EQ(ApplyIncomeAdminAdjustment(&bare, 1, 10.0, 10.0, used, income), 10.0);
    EXPECT_FALSE(used);
    std::unique_ptr<TKaDataClassObject> r1(MonumentReportData(&bare, 1));
    std::unique_ptr<TKaDataClassObject> r2(UnfinishedConstructionReportData(&bare, 1, false));
    std::unique_ptr<TKaDataClassObject> r3(OwnershipShareReportData(&bare));
    std::unique_ptr<TKaDataClassObject> r4(RadonReportData(&bare));
    std::unique_ptr<TKaDataClassObject> r5(IncomeAdminReportData(&bare, 3));
    EXPECT_EQ(r5->GetString("Paragraf"), "21");
}

// ---------------------------------------------------------------------------
// Administrative income adjustment

class IncomeAdmin : public Adjustments {
protected:
    // The base SetUp has to run first, since it creates the input these fields belong to. Taxes,
    // insurance and land rent come to 10,000; depreciation, upkeep and management make another
    // 10,000, the part that the decrees limit by a percentage.
    void SetUp() override
    {
        Adjustments::SetUp();
        TKaDataObject* v = Sub("Vynos");
        v->SetBool("Is vynos", true);
        v->SetDouble("Rocni najemne", 100000.0);
        v->SetDouble("Dan z nemovitosti", 5000.0);
        v->SetDouble("Pojistne nemovitosti", 3000.0);
        v->SetDouble("Najemne z pozemku", 2000.0);
        v->SetDouble("Odpisy", 4000.0);
        v->SetDouble("Udrzba", 4000.0);
        v->SetDouble("Sprava", 2000.0);
    }
};

// The limit is 3.5 percent of the price without KP, 7,000 instead of the 10,000 entered. The rent
// left is 100,000 - 10,000 - 7,000 = 83,000, and at 12 percent its value is 83,000 / 12 x 100 =
// 691,667. The result is the mean of that and 250,000, rounded to whole units: 470,834.
TEST_F(IncomeAdmin, Under127)
{
    bool used = false;
    double j = 0;
    const double price = ApplyIncomeAdminAdjustment(input.get(), 4, 250000.0, 200000.0, used, j);
    EXPECT_TRUE(used);
    EXPECT_DOUBLE_EQ(j, 691667.0);
    EXPECT_DOUBLE_EQ(price, std::floor((250000.0 + 691667.0) * 0.5 + 0.5));
    EXPECT_DOUBLE_EQ(Sub("Vynos")->GetDouble("Vychozi cena"), 250000.0);
    EXPECT_DOUBLE_EQ(Sub("Vynos")->GetDouble("Vychozi cena bez"), 200000.0);

    std::unique_ptr<TKaDataClassObject> report(IncomeAdminReportData(input.get(), 4));
    EXPECT_EQ(report->GetString("Paragraf"), "21");
    EXPECT_EQ(report->GetByte("Par min"), 22);
    EXPECT_TRUE(report->GetBool("Is druh kap"));
    EXPECT_EQ(report->GetString("Druh kap"), "Stavby pro výrobu a skladování");
    // The rate comes from the kind, 0 by default, and not from the 14 stored in "Kapitalizace".
    EXPECT_DOUBLE_EQ(report->GetDouble("Kapitalizace"), 12.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Max proc"), 3.5);
    EXPECT_TRUE(report->GetBool("Odpisy procentem"));
    EXPECT_DOUBLE_EQ(report->GetDouble("Odpisy"), 7000.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("U najemne"), 83000.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Cena V"), 691667.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Cena N"), 250000.0);
    // The sum before halving: 250,000 + 691,667.
    EXPECT_DOUBLE_EQ(report->GetDouble("Cena C"), 941667.0);
    EXPECT_FALSE(report->GetBool("Is nulova cena"));
    EXPECT_TRUE(report->GetBool("Is mod"));
}

// The same rent under three decrees. Each call is judged by the income value handed back in j,
// because the decrees differ in the rate and the limit but not in the halving afterwards.
TEST_F(IncomeAdmin, RatesAndLimitsByDecree)
{
    bool used = false;
    double j = 0;
    // 279/1997, kind 2 (14 %), limit 3 % of the price without KP: 6,000
    Sub("Vynos")->SetByte("Druh kap", 2);
    ApplyIncomeAdminAdjustment(input.get(), 3, 250000.0, 200000.0, used, j);
    EXPECT_DOUBLE_EQ(j, std::floor(84000.0 / 14.0 * 100.0 + 0.5));
    // 295/1995: the entered rate and 4 % of the price (10,000, not reached)
    Sub("Vynos")->SetDouble("Kapitalizace", 10.0);
    ApplyIncomeAdminAdjustment(input.get(), 2, 250000.0, 200000.0, used, j);
    // The three limited costs come to exactly 10,000, so they count in full: 100,000 - 20,000 =
    // 80,000, and at the entered 10 percent 800,000.
    EXPECT_DOUBLE_EQ(j, 800000.0);
    // A kind outside the table takes the rate of "Ostatní stavby".
    Sub("Vynos")->SetByte("Druh kap", 200);
    ApplyIncomeAdminAdjustment(input.get(), 4, 250000.0, 200000.0, used, j);
    EXPECT_DOUBLE_EQ(j, std::floor(83000.0 / 9.0 * 100.0 + 0.5));
    EXPECT_DOUBLE_EQ(IncomeAdminCapitalisationRate(5, 0), 11.0);
    EXPECT_DOUBLE_EQ(IncomeAdminCapitalisationRate(3, 1), 15.0);
    // A decree without a rate gives NaN and not 0, so a caller has to test for it before dividing.
    EXPECT_TRUE(std::isnan(IncomeAdminCapitalisationRate(6, 0)));
}

// The costs of 17,000 exceed the rent of 5,000. The income value stops at 0 instead of going
// negative, and the mean still halves the price: 250,001 / 2 = 125,000.5, rounded up to 125,001.
TEST_F(IncomeAdmin, CostsAboveTheRentGiveHalfThePrice)
{
    Sub("Vynos")->SetDouble("Rocni najemne", 5000.0);
    bool used = false;
    double j = -1;
    EXPECT_DOUBLE_EQ(ApplyIncomeAdminAdjustment(input.get(), 4, 250001.0, 200000.0, used, j), 125001.0);
    EXPECT_TRUE(used);
    EXPECT_DOUBLE_EQ(j, 0.0);
    std::unique_ptr<TKaDataClassObject> report(IncomeAdminReportData(input.get(), 4));
    EXPECT_TRUE(report->GetBool("Is nulova cena"));
    EXPECT_DOUBLE_EQ(report->GetDouble("Cena V"), 0.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Cena C"), 250001.0);
}

TEST_F(IncomeAdmin, NeverFrom173OnOrWithTheFlagBit)
{
    for (unsigned char decree : {5, 6, 10, 16, 0x84}) {
        // Starts as true on purpose: the call has to clear the flag itself, not just leave it
        // alone.
        bool used = true;
        double j = 0;
        EXPECT_DOUBLE_EQ(ApplyIncomeAdminAdjustment(input.get(), decree, 1000.0, 900.0, used, j), 1000.0);
        EXPECT_FALSE(used) << int(decree);
        // When the adjustment does not apply, the income value handed back is the price passed in,
        // not 0.
        EXPECT_DOUBLE_EQ(j, 1000.0);
    }
    Sub("Vynos")->SetBool("Is vynos", false);
    bool used = true;
    double j = 0;
    EXPECT_DOUBLE_EQ(ApplyIncomeAdminAdjustment(input.get(), 4, 1000.0, 900.0, used, j), 1000.0);
    EXPECT_FALSE(used);
}

// Code 1 takes the entered rate, and a rate of 0 must not be divided by. The income value becomes
// 0 and the price the mean of 1,000 and 0. Starting j at -1 shows that the 0 was written.
TEST_F(IncomeAdmin, ZeroRateGivesNoIncomeValue)
{
    Sub("Vynos")->SetDouble("Kapitalizace", 0.0);
    bool used = false;
    double j = -1;
    EXPECT_DOUBLE_EQ(ApplyIncomeAdminAdjustment(input.get(), 1, 1000.0, 900.0, used, j), 500.0);
    EXPECT_DOUBLE_EQ(j, 0.0);
}

// Both a rent of 0 and an empty rate count as not filled in, the rent being reported first.
// Switching "Is vynos" off silences the check.
TEST_F(IncomeAdmin, Check)
{
    TKaDataObject* v = Sub("Vynos");
    v->SetDouble("Rocni najemne", 0.0);
    v->SetDouble("Kapitalizace", kNone);
    TKaConsistList list;
    CheckIncomeAdminAdjustment(v, list, 2);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetItem(0).Message, "Musí být vyplněna položka roční nájemné.");
    EXPECT_EQ(list.GetItem(0).Reference, "Rocni najemne");
    EXPECT_EQ(list.GetItem(1).Message, "Musí být vyplněna položka kapitalizace.");
    EXPECT_EQ(list.GetItem(1).Reference, "Kapitalizace");
    list.Clear();
    CheckIncomeAdminAdjustment(v, list, 3);  // the rate is statutory from 279/1997 on
    EXPECT_EQ(list.Count(), 1u);
    list.Clear();
    CheckIncomeValuation(v, list, 2);
    EXPECT_EQ(list.Count(), 2u);
    v->SetBool("Is vynos", false);
    list.Clear();
    CheckIncomeAdminAdjustment(v, list, 1);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(IncomeAdminKinds, Texts)
{
    EXPECT_STREQ(IncomeAdminKindText(1), "Stavby pro hromadné ubytování a stravování");
    EXPECT_STREQ(IncomeAdminKindText(3), "Ostatní stavby");
    // An index past the last kind gives an empty text rather than a null pointer, so the result
    // can be printed as it is.
    EXPECT_STREQ(IncomeAdminKindText(4), "");
    // The kinds are 0 to 3; the entry after them is the end mark by which a reader of the list
    // knows where to stop.
    EXPECT_EQ(IncomeAdminKinds()[4].key, SEL_END);
    EXPECT_STREQ(IncomeAdminKinds()[2].text, "Garáže a domy s nájemními byty");
}

}  // namespace

#include "methods/StructureAdjustments.h"

namespace {

TEST(StructureAdjustments, WritesTheUsedFlags)
{
    static DataItem items[] = {
        {"USED PAMATKA", DT_BOOL, 0, 0, 0, 0, nullptr},   {"USED NEDOSTAVBA", DT_BOOL, 0, 0, 0, 0, nullptr},
        {"USED OPOTREBENI", DT_BOOL, 0, 0, 0, 0, nullptr}, {"USED RADON", DT_BOOL, 0, 0, 0, 0, nullptr},
        {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},     {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TKaDataClass cls("DC_TEST_USED_FLAGS", 0, items, 0, nullptr, nullptr, false);
    TKaDataClassObject result(&cls);
    // Unfinished construction and depreciation are not set below, yet their flags are expected to
    // be false, so a new TAdjustmentUse has to start with them off.
    TAdjustmentUse use;
    use.monument = true;
    use.radon = true;
    use.share = true;
    use.income = true;  // the class has no "USED VYNOS": passed over
    WriteAdjustmentUse(&result, use);
    EXPECT_TRUE(result.GetBool("USED PAMATKA"));
    EXPECT_FALSE(result.GetBool("USED NEDOSTAVBA"));
    EXPECT_FALSE(result.GetBool("USED OPOTREBENI"));
    EXPECT_TRUE(result.GetBool("USED RADON"));
    EXPECT_TRUE(result.GetBool("USED VPODIL"));
    // A null result is accepted and nothing is written; the test passes by getting through the
    // call.
    WriteAdjustmentUse(nullptr, use);
}

}  // namespace
