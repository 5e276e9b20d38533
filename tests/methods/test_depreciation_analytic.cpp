// The analytic method of depreciation: a building valued from its
// constructions alone (without the linear age and lives the analytic choice
// hides), a construction row without its age and lives named by the check,
// divided constructions that weigh what the whole construction weighed, and
// the report of an analytic building that prints the percentage and the
// deduction the price used.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kalist.h"
#include "methods/Depreciation.h"

namespace {

constexpr std::uint16_t kNo = 0xFFFF;

void HouseDefaults(TKaDataClassObject* o)
{
    o->CreateDataObject("Opotrebeni");
}
DataItem kHouseItems[] = {
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 1, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};
TKaDataClass DC_TEST_ANALYTIC_HOUSE("DC_TEST_ANALYTIC_HOUSE", 0, kHouseItems, 0, HouseDefaults, nullptr, false);

// A house whose depreciation is chosen as analytic ("Opotrebeni typ" 2) and
// whose linear age and lives were never entered.
class AnalyticHouse : public ::testing::Test {
protected:
    AnalyticHouse() : house(&DC_TEST_ANALYTIC_HOUSE)
    {
        record = house.GetDataObject("Opotrebeni");
        record->SetByte("Opotrebeni typ", 2);
        record->SetByte("Opotrebeni met", dmAnalytic);
    }

    TKaDataObject* Add(unsigned char construction, double op, double share, std::uint16_t age, std::uint16_t total,
                       unsigned char part = 0)
    {
        auto* item = new TKaDataClassObject(&DC_ANALYTIKA_ITEM);
        item->SetByte("Konstrukce", construction);
        item->SetByte("Index", part);
        item->SetDouble("OP", op);
        item->SetDouble("Podil", share);
        item->SetWord("Stari", age);
        item->SetWord("Celk ziv", total);
        if (age != kNo && total != kNo)
            item->SetWord("Ziv", static_cast<std::uint16_t>(total > age ? total - age : 0));
        record->GetList("Items")->Insert(item);
        return item;
    }

    std::vector<std::string> Findings()
    {
        TKaConsistList list;
        CheckDepreciation(record, list);
        std::vector<std::string> out;
        for (unsigned i = 0; i < list.Count(); ++i)
            out.push_back(list.GetItem(i).Message.c_str());
        return out;
    }

    TKaDataClassObject house;
    TKaDataObject* record = nullptr;
};

// Two constructions, 90 % and 10 % of the volume, 58 of 121 years (47,93 %)
// and 76 of 159 years (47,80 %): 43,137 + 4,780 = 47,917 %.
TEST_F(AnalyticHouse, IsValuedFromItsConstructionsWithoutTheLinearFigures)
{
    Add(0, 90.0, 100.0, 58, 121);
    Add(1, 10.0, 100.0, 76, 159);
    EXPECT_TRUE(Findings().empty());
    double percent = -1.0;
    EXPECT_DOUBLE_EQ(ApplyDepreciation(&house, 10, 5004608.40, 0, percent), 2606550.19);
    EXPECT_NEAR(percent, 47.917, 1e-9);
    EXPECT_EQ(record->GetByte("Opotrebeni met"), dmAnalytic);
    // The linear figures stay as they were (none).
    EXPECT_EQ(record->GetWord("Stari"), kNo);
    EXPECT_EQ(record->GetWord("Celkova zivotnost"), kNo);
}

// Rows without their age and lives, each named by its construction's
// number (and an added construction by its name); a typed wear and a row
// with its figures pass.
TEST_F(AnalyticHouse, ARowWithoutItsAgeAndLivesIsNamed)
{
    Add(0, 40.0, 100.0, 30, 100);                        // figures: passes
    Add(1, 30.0, 100.0, kNo, kNo);                       // nothing: wear 0 left from the new row
    Add(2, 10.0, 100.0, kNo, 80);                        // a total life, no age
    TKaDataObject* typed = Add(3, 10.0, 100.0, kNo, kNo);  // a wear typed in
    typed->SetDouble("Opot", 12.5);
    TKaDataObject* added = Add(26, 10.0, 100.0, kNo, kNo);
    added->SetString("Nazev konstrukce", "Pergola");
    Add(4, 0.0, 100.0, kNo, kNo);  // no volume share: takes no part
    const std::vector<std::string> expected = {
        "Není uvedeno stáří a životnost konstrukce č. 2",
        "Není uvedeno stáří a životnost konstrukce č. 3",
        "Není uvedeno stáří a životnost konstrukce č. 27 (Pergola)",
    };
    EXPECT_EQ(Findings(), expected);
    // A house that fails its check keeps its price.
    double percent = -1.0;
    EXPECT_DOUBLE_EQ(ApplyDepreciation(&house, 10, 1000.0, 0, percent), 1000.0);
    EXPECT_DOUBLE_EQ(percent, 0.0);
}

// A wear typed in, 0 included, is the row's wear: the typed 0 is kept with
// the row, which passes the check and counts with 0 %. 40 % of the volume
// at 30 of 100 years and 60 % typed 0 give 12,000 %: 1 000 000 Kč become
// 880 000 Kč. A row stored before typed wears were kept (no mark) is named
// as before.
TEST_F(AnalyticHouse, AWearTypedAsZeroIsAWear)
{
    Add(0, 40.0, 100.0, 30, 100);
    TKaDataObject* typed = Add(1, 60.0, 100.0, kNo, kNo);
    double wear = -1.0;
    ASSERT_TRUE(CompleteDepreciationInputs(typed, dmAnalyticItem, deItemPercent, wear));
    EXPECT_DOUBLE_EQ(wear, 0.0);
    EXPECT_TRUE(typed->GetBool("Is zadane opot"));
    EXPECT_TRUE(Findings().empty());
    double percent = -1.0;
    EXPECT_DOUBLE_EQ(ApplyDepreciation(&house, 10, 1000000.0, 0, percent), 880000.0);
    EXPECT_NEAR(percent, 12.0, 1e-9);

    typed->SetBool("Is zadane opot", false);
    const std::vector<std::string> expected = {"Není uvedeno stáří a životnost konstrukce č. 2"};
    EXPECT_EQ(Findings(), expected);
}

// A construction split in two by the volumes or the areas of the house and
// its annex, every part of one age and life: the percentage stays.
// Normalising each part on its own moved 36,405 % to 36,401 %.
TEST_F(AnalyticHouse, SplitConstructionsKeepThePercentage)
{
    struct Row {
        double op;
        std::uint16_t total;
        std::vector<double> parts;
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"whole", {{9.82, 50, {100.0}}, {14.7, 150, {100.0}}, {21.29, 80, {100.0}}, {2.18, 100, {100.0}}}},
        {"first split",
         {{9.82, 50, {84.85, 15.15}}, {14.7, 150, {100.0}}, {21.29, 80, {100.0}}, {2.18, 100, {100.0}}}},
        {"both split",
         {{9.82, 50, {84.85, 15.15}}, {14.7, 150, {83.33, 16.67}}, {21.29, 80, {100.0}}, {2.18, 100, {100.0}}}},
        {"three parts",
         {{9.82, 50, {70.6, 14.25, 15.15}}, {14.7, 150, {100.0}}, {21.29, 80, {100.0}}, {2.18, 100, {100.0}}}},
    };
    // The linear figures, left from before the method was switched, play
    // no part.
    record->SetWord("Stari", 30);
    record->SetWord("Dalsi zivotnost", 70);
    record->SetWord("Celkova zivotnost", 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record->GetList("Items")->Clear();
        unsigned char k = 0;
        for (const Row& r : c.rows) {
            for (double share : r.parts)
                Add(k, r.op, share, 30, r.total);
            ++k;
        }
        EXPECT_TRUE(Findings().empty());
        EXPECT_NEAR(DepreciationPercent(record, dmAnalytic), 36.405, 1e-9);
    }
}

// Parts of one construction of different ages weigh by their shares: 75 %
// of 20 % and 25 % of 5 % make the construction's 16,25 %, of its 40 %
// volume share 6,5 %, with the walls' 50 % of 60 % 36,5 %.
TEST_F(AnalyticHouse, PartsOfDifferentAgesWeighByTheirShares)
{
    Add(0, 40.0, 75.0, 20, 100);
    Add(0, 40.0, 25.0, 5, 100);
    Add(1, 60.0, 100.0, 50, 100);
    EXPECT_NEAR(DepreciationPercent(record, dmAnalytic), 36.5, 1e-9);
}

// The report of an analytic house: the percentage from the constructions,
// not the linear one left in the record from before the method was
// switched, and a deduction that gives the price.
TEST_F(AnalyticHouse, ReportPrintsThePercentageAndDeductionThePriceUsed)
{
    Add(0, 90.0, 100.0, 58, 121);
    Add(1, 10.0, 100.0, 76, 159);
    record->SetWord("Stari", 30);
    record->SetWord("Dalsi zivotnost", 70);
    record->SetWord("Celkova zivotnost", 100);
    record->SetDouble("Opotrebeni", 30.0);
    double percent = 0.0;
    ASSERT_DOUBLE_EQ(ApplyDepreciation(&house, 10, 5004608.40, 0, percent), 2606550.19);
    std::unique_ptr<TKaDataClassObject> report(DepreciationReportData(&house));
    EXPECT_TRUE(report->GetBool("Is analyticka"));
    EXPECT_NEAR(report->GetDouble("Procento"), 47.917, 1e-9);
    EXPECT_DOUBLE_EQ(report->GetDouble("Uprava ceny"), 2398058.21);
    // The report leaves the record as it was.
    EXPECT_DOUBLE_EQ(record->GetDouble("Opotrebeni"), 30.0);
}

// Every method's deduction is the price before less the price after: a
// half-crown product rounds both amounts up and took a heller too many.
TEST(DepreciationDeduction, GivesThePriceTheCalculationGave)
{
    struct Case {
        unsigned char choice;  // "Opotrebeni typ"
        std::uint16_t age, total;
        double estimate, before, after, deduction;
    };
    const Case cases[] = {
        {0, 50, 100, 0.0, 1000.01, 500.01, 500.0},
        {0, 20, 100, 0.0, 3791370.0, 3033096.0, 758274.0},
        {1, kNo, kNo, 12.5, 100.04, 87.54, 12.5},
    };
    for (const Case& c : cases) {
        TKaDataClassObject house(&DC_TEST_ANALYTIC_HOUSE);
        TKaDataObject* record = house.GetDataObject("Opotrebeni");
        record->SetByte("Opotrebeni typ", c.choice);
        record->SetWord("Stari", c.age);
        record->SetWord("Celkova zivotnost", c.total);
        if (c.age != kNo)
            record->SetWord("Dalsi zivotnost", static_cast<std::uint16_t>(c.total - c.age));
        record->SetDouble("Opotrebeni", c.estimate);
        double percent = 0.0;
        EXPECT_DOUBLE_EQ(ApplyDepreciation(&house, 10, c.before, 0, percent), c.after) << c.before;
        std::unique_ptr<TKaDataClassObject> report(DepreciationReportData(&house));
        EXPECT_DOUBLE_EQ(report->GetDouble("Uprava ceny"), c.deduction) << c.before;
    }
}

// The age typed without a year of construction gives the year from the
// valuation year; an age beyond the valuation year leaves no year.
TEST(DepreciationYear, TheAgeGivesTheYearOfConstruction)
{
    TKaDataClassObject record(&DC_OPOTREBENI_ANALYT);
    record.SetWord("Celkova zivotnost", 100);
    record.SetWord("Stari", 30);
    double percent = 0.0;
    ASSERT_TRUE(CompleteDepreciationInputs(&record, dmLinear85, deAge, percent, 2024));
    EXPECT_EQ(std::string(record.GetString("Rok").c_str()), "1994");
    EXPECT_EQ(record.GetWord("Rok v"), 1994);
    // The next edit reads the year back and keeps the age.
    record.SetWord("Dalsi zivotnost", 50);
    ASSERT_TRUE(CompleteDepreciationInputs(&record, dmLinear85, deRemainingLife, percent));
    EXPECT_EQ(record.GetWord("Rok v"), 1994);
    EXPECT_EQ(record.GetWord("Stari"), 30);
    // An age older than the valuation year has no year of construction.
    record.SetWord("Stari", 3000);
    CompleteDepreciationInputs(&record, dmLinear85, deAge, percent, 2024);
    EXPECT_EQ(std::string(record.GetString("Rok").c_str()), "");
    EXPECT_EQ(record.GetWord("Rok v"), kNo);
}

}  // namespace
