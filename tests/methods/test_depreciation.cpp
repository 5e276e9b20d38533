/*
 * Checks the wear calculation from the bare formula up to a depreciated price. The first tests
 * call pure functions with loose figures; the later ones store the figures in data records, let
 * the functions complete, check or value them, and read the same records back. A record's chosen
 * kind ("Opotrebeni typ") is turned into a calculation method ("Opotrebeni met"), which selects
 * the formula, the required inputs and the report flags. Missing input is 0xFFFF in the 16-bit age
 * and life fields and NaN in the doubles. Tests share no records, so they can run in any order.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Kalix/core/Kalist.h"
#include "methods/Depreciation.h"
#include "support/ItemMissCheck.h"

namespace {

// The "no value" mark for doubles. NaN is unequal even to itself, so expectations that may be none
// have to go through std::isnan; an equality check against this constant would fail even on a
// correct result.
const double kNoDepreciation = std::nan("");

// A structure that carries a depreciation record.
void DepreciationStructureDefaults(TKaDataClassObject* o)
{
    // Runs as the class's defaults hook, so a freshly built owner already has its nested record
    // and the tests can fetch it by name without creating it. The name must match the entry in
    // kStructureItems.
    o->CreateDataObject("Opotrebeni");
}
// One nested object of the analytic record class, which also has the construction list. No count
// is passed along with the table, so the row with the null name marks its end and must stay last.
DataItem kStructureItems[] = {
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 1, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};
// Stands in for a valued structure wherever a function takes the owner rather than the record
// itself: applying the depreciation to a price and building the report data.
TKaDataClass DC_TEST_STRUCTURE("DC_TEST_DEPRECIATION_STRUCTURE", 0, kStructureItems, 0, DepreciationStructureDefaults, nullptr,
                               false);

// One row of input and expected percentage. Age and lives use 0xFFFF for "not given"; longLife and
// entered are percentages and use NaN for it. A plain 0 is a real value in both groups.
struct PercentCase {
    const char* what;
    unsigned char method;
    std::uint16_t age, remaining, total;
    double longLife;
    double entered;
    double expected;  // NaN: none
};

// Holds no state of its own; each case builds its figures from the parameter alone.
class DepreciationFormula : public ::testing::TestWithParam<PercentCase> {};

// The formula works on a plain struct, with no record involved. The two out values, which tell a
// caller what to store, are needed for the call but not looked at here;
// WrittenValueKeepsTheUncappedFigure covers them.
TEST_P(DepreciationFormula, GivesThePercentage)
{
    const PercentCase& c = GetParam();
    TDepreciationFigures f;
    f.age = c.age;
    f.remaining = c.remaining;
    f.total = c.total;
    f.longLifeShare = c.longLife;
    f.entered = c.entered;
    bool write = false;
    double written = 0;
    const double p = DepreciationPercentOf(c.method, f, write, written);
    // NaN has to be tested apart, since EXPECT_DOUBLE_EQ fails when either side is NaN.
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(p)) << c.what << ": " << p;
    else
        EXPECT_DOUBLE_EQ(p, c.expected) << c.what;
}

// With age 20 of 80 the ratio is 0.25: linear gives 25, quadratic 0.25² = 6.25 %, semi-quadratic
// 50 x (0.0625 + 0.25) = 15.625. A total life of 0 gives 100 instead of a division by zero.
// Results are rounded to three decimals, those of a construction to two: 1/3 becomes 33.333 or
// 33.33. The cubic method needs age, remaining life and long-life share but not the total life.
// dmNone yields none, whereas an unknown method number yields 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepreciationFormula,
    ::testing::Values(
        PercentCase{"linear", dmLinear, 20, 60, 80, 0, 0, 25.0},
        PercentCase{"linear, total life 0", dmLinear, 20, 0, 0, 0, 0, 100.0},
        PercentCase{"linear, thirds", dmLinear, 1, 2, 3, 0, 0, 33.333},
        PercentCase{"linear without total life", dmLinear, 20, 60, 0xFFFF, 0, 0, kNoDepreciation},
        PercentCase{"linear without age", dmLinear, 0xFFFF, 60, 80, 0, 0, kNoDepreciation},
        PercentCase{"semi-quadratic", dmSemiQuadratic, 20, 60, 80, 0, 0, 15.625},
        PercentCase{"quadratic", dmQuadratic, 20, 60, 80, 0, 0, 6.25},
        PercentCase{"quadratic, total life 0", dmQuadratic, 20, 0, 0, 0, 0, 100.0},
        PercentCase{"cubic, age above remaining", dmCubic, 60, 20, 0xFFFF, 20, 0, 90.909},
        PercentCase{"cubic, age below remaining", dmCubic, 10, 40, 0xFFFF, 0, 0, 100.0},
        PercentCase{"cubic, remaining 0", dmCubic, 0, 0, 0xFFFF, 20, 0, 100.0},
        PercentCase{"cubic, no long-life share", dmCubic, 60, 20, 80, kNoDepreciation, 0, kNoDepreciation},
        PercentCase{"cubic without age", dmCubic, 0xFFFF, 20, 80, 20, 0, kNoDepreciation},
        PercentCase{"capped 80 below the cap", dmLinear80, 50, 50, 100, 0, 0, 50.0},
        PercentCase{"capped 80", dmLinear80, 90, 10, 100, 0, 0, 80.0},
        PercentCase{"capped 85", dmLinear85, 90, 10, 100, 0, 0, 85.0},
        PercentCase{"capped 85 at the cap", dmLinear85, 85, 15, 100, 0, 0, 85.0},
        PercentCase{"estimate", dmEstimate, 0xFFFF, 0xFFFF, 0xFFFF, 0, 37.5, 37.5},
        PercentCase{"estimate without value", dmEstimate, 1, 1, 1, 0, kNoDepreciation, kNoDepreciation},
        PercentCase{"construction", dmAnalyticItem, 30, 70, 100, 0, 0, 30.0},
        PercentCase{"construction, thirds", dmAnalyticItem, 1, 2, 3, 0, 0, 33.33},
        PercentCase{"construction, typed", dmAnalyticItem, 30, 0xFFFF, 0xFFFF, 0, 12.5, 12.5},
        PercentCase{"construction, nothing", dmAnalyticItem, 30, 0xFFFF, 0xFFFF, 0, kNoDepreciation, 0.0},
        PercentCase{"no percentage", dmNone, 20, 60, 80, 0, 0, kNoDepreciation},
        PercentCase{"unknown method", 12, 20, 60, 80, 0, 0, 0.0},
        // a depreciation never exceeds 100 %
        PercentCase{"linear beyond the life", dmLinear, 100, 0, 80, 0, 0, 100.0},
        PercentCase{"quadratic beyond the life", dmQuadratic, 100, 0, 80, 0, 0, 100.0},
        PercentCase{"estimate above 100", dmEstimate, 0, 0, 0, 0, 120.0, 100.0}));

// A capped method returns one figure and hands back another to store: 90 of 100 years returns 80
// but writes 90. The stored figure is what later lets the report tell that the cap took effect.
TEST(Depreciation, WrittenValueKeepsTheUncappedFigure)
{
    TDepreciationFigures f;
    f.age = 90;
    f.remaining = 10;
    f.total = 100;
    bool write = false;
    double written = 0;
    EXPECT_DOUBLE_EQ(DepreciationPercentOf(dmLinear80, f, write, written), 80.0);
    EXPECT_TRUE(write);
    EXPECT_DOUBLE_EQ(written, 90.0);
    // The flag still holds true from the call before, so the function has to set it to false
    // itself. An estimate is read from its input and must not be written back over it. The entered
    // value was left at its default, which counts as 0 here, not as none.
    EXPECT_DOUBLE_EQ(DepreciationPercentOf(dmEstimate, f, write, written), 0.0);
    EXPECT_FALSE(write);
}

// Choices are numbered apart from the methods: the array index is the choice, the element the
// method it stands for. The two argument sets in the loop must agree, and a choice past the last
// one falls back to linear instead of failing.
TEST(Depreciation, MethodFromChoice)
{
    const unsigned char expected[] = {dmLinear, dmEstimate, dmAnalytic, dmSemiQuadratic, dmQuadratic, dmCubic};
    for (unsigned char choice = 0; choice < 6; ++choice) {
        EXPECT_EQ(DepreciationMethodFromChoice(1, choice, 0), expected[choice]);
        EXPECT_EQ(DepreciationMethodFromChoice(10, choice, 8), expected[choice]);
    }
    EXPECT_EQ(DepreciationMethodFromChoice(10, 6, 0), dmLinear);
    EXPECT_EQ(DepreciationMethodFromChoice(10, 255, 0), dmLinear);
}

// The one rule of a choice: the method each context counts with, for every
// choice of the method lists and one beyond them.
TEST(Depreciation, MethodOfAChoiceInEachContext)
{
    // Only the linear choice depends on the context: a decree takes it uncapped, the bank's pages
    // take the variant capped at 85 %. Choice 6 lies beyond the lists and follows the linear row
    // in both contexts.
    struct Case {
        unsigned char choice;
        unsigned char decree, bank;
    };
    const Case cases[] = {
        {0, dmLinear, dmLinear85},         {1, dmEstimate, dmEstimate},
        {2, dmAnalytic, dmAnalytic},       {3, dmSemiQuadratic, dmSemiQuadratic},
        {4, dmQuadratic, dmQuadratic},     {5, dmCubic, dmCubic},
        {6, dmLinear, dmLinear85},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DepreciationMethodInContext(c.choice, dcDecree), c.decree) << int(c.choice);
        EXPECT_EQ(DepreciationMethodInContext(c.choice, dcBankPages), c.bank) << int(c.choice);
    }
}

// Which kinds keep their wear as one percentage (the figure the estimate
// keeps and its recapitulation counts), and which kinds the bank's cost
// page offers: the analytic method neither.
TEST(Depreciation, KindsThatHoldAPercentageAndTheListsOfTheFrame)
{
    // 6 and 255 are no listed choices; they count as linear, and so hold a percentage like it.
    for (unsigned char choice : {0, 1, 3, 4, 5, 6, 255}) {
        EXPECT_TRUE(DepreciationHoldsPercent(choice, dcBankPages)) << int(choice);
        EXPECT_TRUE(DepreciationHoldsPercent(choice, dcDecree)) << int(choice);
    }
    EXPECT_FALSE(DepreciationHoldsPercent(2, dcBankPages));
    EXPECT_FALSE(DepreciationHoldsPercent(2, dcDecree));
    // The keys each mode offers, in display order. The vectors are compared element by element, so
    // moving an entry within a list fails the test as surely as dropping one.
    const struct {
        int mode;
        std::vector<unsigned> offered;
    } lists[] = {{1, {0, 1}}, {2, {0, 2, 1}}, {3, {0, 3, 4, 5, 1}}, {4, {0, 3, 4, 5, 1, 2}}};
    for (const auto& l : lists) {
        std::vector<unsigned> keys;
        // Lists end with SEL_END and carry no length. The null test makes a mode without a list
        // show up as a failed comparison with no keys rather than as a crash.
        for (const SelItem* i = DepreciationListOfMode(l.mode); i && i->key != SEL_END; ++i)
            keys.push_back(i->key);
        EXPECT_EQ(keys, l.offered) << l.mode;
        // Tries the whole range of a byte against the list. The counter is wider than the choice
        // on purpose: an unsigned char would wrap from 255 to 0 and the loop would not end.
        for (unsigned choice = 0; choice < 256; ++choice)
            EXPECT_EQ(DepreciationListOffers(DepreciationListOfMode(l.mode), static_cast<unsigned char>(choice)),
                      std::find(l.offered.begin(), l.offered.end(), choice) != l.offered.end())
                << l.mode << " " << choice;
    }
    // A mode without a list gives null, and the lookup accepts that null as a list offering
    // nothing, so the two calls can be chained without a test in between.
    EXPECT_EQ(DepreciationListOfMode(5), nullptr);
    EXPECT_FALSE(DepreciationListOffers(nullptr, 0));
}

// The wear figure a record keeps in each context, for every wear kind: the
// bank's rounded once to two decimals (half up) and its linear wear capped
// at 85 %; a decree's as its method gives it.
TEST(Depreciation, FigureOfARecordInEachContext)
{
    // One record with the figure expected from it in each of the two contexts.
    struct Case {
        const char* what;
        unsigned char choice;
        std::uint16_t age, remaining, total;
        double longLife, typed;
        double decree, bank;  // NaN: none
    };
    const double none = kNoDepreciation;
    // Linear 30 of 80 is 37.5 in both contexts, while 90 of 100 stays 90 for a decree and is
    // capped to 85 for the bank. The analytic row yields none although 40 is stored in the record:
    // that kind has no single percentage of its own, so the stored number must not pass for one.
    const Case cases[] = {
        {"linear below the cap", 0, 30, 50, 80, 0, 0, 37.5, 37.5},
        {"linear, thirds", 0, 1, 2, 3, 0, 0, 33.333, 33.33},
        {"linear above the cap", 0, 90, 10, 100, 0, 0, 90.0, 85.0},
        // 50 x (625/10000 + 25/100) = 15.625: the bank keeps 15.63.
        {"semi-quadratic", 3, 25, 75, 100, 0, 0, 15.625, 15.63},
        // 100 x 1/9 = 11.111
        {"quadratic", 4, 1, 2, 3, 0, 0, 11.111, 11.11},
        // Z' = whole part of (0.2 x 30 + 60) = 66: 60 / 66 x 100 = 90.909.
        {"cubic", 5, 60, 20, 0xFFFF, 20, 0, 90.909, 90.91},
        {"typed", 1, 0xFFFF, 0xFFFF, 0xFFFF, 0, 12.345, 12.345, 12.35},
        {"typed, none", 1, 0xFFFF, 0xFFFF, 0xFFFF, 0, none, none, none},
        {"linear without the total life", 0, 30, 50, 0xFFFF, 0, 0, none, none},
        {"analytic", 2, 30, 50, 80, 0, 40.0, none, none},
    };
    for (const Case& c : cases) {
        // The base class has no construction list, so the figure can come only from these fields.
        // The kind is set as a choice, not as a method; the method follows from the choice and the
        // context given to the call.
        TKaDataClassObject record(&DC_OPOTREBENI_BASE);
        record.SetByte("Opotrebeni typ", c.choice);
        record.SetWord("Stari", c.age);
        record.SetWord("Dalsi zivotnost", c.remaining);
        record.SetWord("Celkova zivotnost", c.total);
        record.SetDouble("Konstr dlouhe ziv", c.longLife);
        record.SetDouble("Opotrebeni", c.typed);
        // Both contexts are asked of the same record in turn. This works only because the function
        // leaves the record alone; a figure stored by the first call could change the answer of
        // the second.
        for (const auto& [context, expected] : {std::pair{dcDecree, c.decree}, std::pair{dcBankPages, c.bank}}) {
            const double figure = DepreciationFigureOf(&record, context);
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(figure)) << c.what << " " << int(context) << ": " << figure;
            else
                EXPECT_DOUBLE_EQ(figure, expected) << c.what << " " << int(context);
        }
        // Worked out, not written.
        if (std::isnan(c.typed))
            EXPECT_TRUE(std::isnan(record.GetDouble("Opotrebeni"))) << c.what;
        else
            EXPECT_EQ(record.GetDouble("Opotrebeni"), c.typed) << c.what;
    }
    // The bank's figure of an exact half rounds up; none stays none.
    EXPECT_DOUBLE_EQ(DepreciationFigureInContext(15.625, dcBankPages), 15.63);
    // Rounding to two decimals belongs to the bank's context alone; a decree's figure passes
    // through unchanged.
    EXPECT_DOUBLE_EQ(DepreciationFigureInContext(15.625, dcDecree), 15.625);
    EXPECT_TRUE(std::isnan(DepreciationFigureInContext(kNoDepreciation, dcBankPages)));
}

TEST(Depreciation, MethodLists)
{
    const SelItem* all = DepreciationListAll();
    // The seventh key is the end mark, so the loop checks the length of the list as well as its
    // order. The estimate comes before the analytic method here, but after it in the linear and
    // analytic list of mode 2.
    const std::uint32_t keys[] = {0, 3, 4, 5, 1, 2, SEL_END};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(all[i].key, keys[i]);
    EXPECT_STREQ(all[3].text, "Kubická metoda");
    EXPECT_STREQ(DepreciationListWithAnalytic()[1].text, "Analytická metoda");
    // An end mark at index 2 means that this list has exactly two entries.
    EXPECT_EQ(DepreciationListLinearOrEstimate()[2].key, SEL_END);
    EXPECT_STREQ(DepreciationListWithCurves()[4].text, "Odborný odhad opotřebení");
}

// Shares are scaled to a sum of 100 and rounded to the given number of decimals; the rounding
// error is then taken up in steps of the last decimal, starting with the first entry, so that the
// rounded values still add up to 100.
TEST(NormalizeShares, RescalesToOneHundred)
{
    std::vector<double> v{1, 1, 1};
    NormalizeShares(v, 2);
    EXPECT_NEAR(v[0] + v[1] + v[2], 100.0, 1e-9);
    // 33.33 each rounds down; the first is raised by a step.
    EXPECT_NEAR(v[0], 33.34, 1e-9);
    EXPECT_NEAR(v[1], 33.33, 1e-9);
    EXPECT_NEAR(v[2], 33.33, 1e-9);

    // 66.67 + 33.33 is 100 already, so no entry is corrected.
    std::vector<double> w{2, 1};
    NormalizeShares(w, 2);
    EXPECT_NEAR(w[0], 66.67, 1e-9);
    EXPECT_NEAR(w[1], 33.33, 1e-9);

    // Six times 16.67 is 100.02, two steps of 0.01 too much. The first entry gives up one step and
    // the last none, so the other step comes off in between: the error is spread and not put on
    // one entry.
    std::vector<double> up{1, 1, 1, 1, 1, 1};  // 16.67 each rounds up
    NormalizeShares(up, 2);
    double sum = 0;
    for (double x : up)
        sum += x;
    EXPECT_NEAR(sum, 100.0, 1e-9);
    EXPECT_NEAR(up[0], 16.66, 1e-9);
    EXPECT_NEAR(up[5], 16.67, 1e-9);
}

// Without a usable sum there is nothing to scale by. An empty list, a sum of 0 (which would be a
// division by zero) and a sum turned NaN by one missing value all leave the entries as they were,
// the valid 1 beside the NaN included.
TEST(NormalizeShares, EmptyAndZeroListsStayUnchanged)
{
    std::vector<double> empty;
    NormalizeShares(empty, 2);
    EXPECT_TRUE(empty.empty());
    std::vector<double> zeros{0, 0};
    NormalizeShares(zeros, 2);
    EXPECT_EQ(zeros[0], 0.0);
    std::vector<double> nan{kNoDepreciation, 1};
    NormalizeShares(nan, 2);
    EXPECT_TRUE(std::isnan(nan[0]));
    EXPECT_EQ(nan[1], 1.0);
    // The variant working on a field of list items takes a null list and does nothing; passing
    // means returning without a crash.
    NormalizeShares(static_cast<TKaList*>(nullptr), "PP", 2);
}

// ---------------------------------------------------------------------------
// Records

class DepreciationRecord : public ::testing::Test {
protected:
    // Each test gets a new record of the analytic class, whose "Items" list exists from the start
    // and is empty, so AddItem can insert at once.
    void SetUp() override { record.reset(new TKaDataClassObject(&DC_OPOTREBENI_ANALYT)); }

    // Appends one construction row. Construction numbers start at 0 here but at 1 in messages, so
    // 0 reads "č. 1". Level 1 is the default, 2 is named "nadstandard" in messages, and 3 marks a
    // missing construction that the check skips. op is the construction's volume share in percent,
    // share this row's percentage of that construction. The pointer returned is for setting
    // further fields; no test deletes it.
    TKaDataObject* AddItem(unsigned char construction, unsigned char level, unsigned char part, double op,
                           double share)
    {
        TKaDataClassObject* item = new TKaDataClassObject(&DC_ANALYTIKA_ITEM);
        item->SetByte("Konstrukce", construction);
        item->SetByte("Typ", level);
        item->SetByte("Index", part);
        item->SetDouble("OP", op);
        item->SetDouble("Podil", share);
        record->GetList("Items")->Insert(item);
        return item;
    }

    // A construction row with its age and lives (10 of 100 years).
    static TKaDataObject* Rated(TKaDataObject* item)
    {
        // Gives the row a percentage of 10, so that tests about shares do not also get a finding
        // for missing wear. A construction names its lives differently from the record: "Ziv" and
        // "Celk ziv" in place of "Dalsi zivotnost" and "Celkova zivotnost".
        item->SetWord("Stari", 10);
        item->SetWord("Ziv", 90);
        item->SetWord("Celk ziv", 100);
        return item;
    }

    // Sets the three figures together, with 0xFFFF for none. Tests call it again between steps
    // because completing a record fills in the missing ones, and leftovers would count as input in
    // the next step. Other fields, the year included, keep their values.
    void Lives(std::uint16_t age, std::uint16_t remaining, std::uint16_t total)
    {
        record->SetWord("Stari", age);
        record->SetWord("Dalsi zivotnost", remaining);
        record->SetWord("Celkova zivotnost", total);
    }

    // Owns the record for the length of one test.
    std::unique_ptr<TKaDataClassObject> record;
};

// A new record is linear by choice, with the bank's capped variant as its method. A new
// construction has level 1 and a share of 100 %, so an undivided one counts in full without
// further input. The base class differs from the analytic one in having no "Items".
TEST_F(DepreciationRecord, Defaults)
{
    EXPECT_EQ(record->GetByte("Opotrebeni typ"), 0);
    EXPECT_EQ(record->GetByte("Opotrebeni met"), dmLinear85);
    EXPECT_EQ(record->GetWord("Stari"), 0xFFFF);
    TKaDataClassObject item(&DC_ANALYTIKA_ITEM);
    EXPECT_EQ(item.GetByte("Opotrebeni met"), dmAnalyticItem);
    EXPECT_EQ(item.GetByte("Typ"), 1);
    EXPECT_DOUBLE_EQ(item.GetDouble("Podil"), 100.0);
    TKaDataClassObject base(&DC_OPOTREBENI_BASE);
    EXPECT_EQ(base.GetByte("Opotrebeni met"), dmLinear85);
    EXPECT_EQ(base.TestData("Items"), 0);
}

// The record variant takes the method as an argument and stores its result in "Opotrebeni", the
// field the estimate reads its input from.
TEST_F(DepreciationRecord, PercentWritesTheRecord)
{
    Lives(20, 60, 80);
    EXPECT_DOUBLE_EQ(DepreciationPercent(record.get(), dmLinear), 25.0);
    EXPECT_DOUBLE_EQ(record->GetDouble("Opotrebeni"), 25.0);
    // A result of none is stored too. Otherwise the 25 from the call before would remain and look
    // like the wear of the new figures.
    Lives(20, 60, 0xFFFF);
    EXPECT_TRUE(std::isnan(DepreciationPercent(record.get(), dmQuadratic)));
    EXPECT_TRUE(std::isnan(record->GetDouble("Opotrebeni")));
    record->SetDouble("Opotrebeni", 42.0);
    EXPECT_DOUBLE_EQ(DepreciationPercent(record.get(), dmEstimate), 42.0);
    // With no method the answer is none, but the stored 42 survives: nothing was calculated, so
    // nothing is written.
    EXPECT_TRUE(std::isnan(DepreciationPercent(record.get(), dmNone)));
    EXPECT_DOUBLE_EQ(record->GetDouble("Opotrebeni"), 42.0);
}

TEST_F(DepreciationRecord, AnalyticSumsTheWeightedConstructions)
{
    // The record's own figures would give 30 % linearly; the expected 38 shows that the
    // constructions decide.
    Lives(30, 70, 100);
    TKaDataObject* a = AddItem(0, 1, 0, 60, 100);
    a->SetWord("Stari", 30);
    a->SetWord("Celk ziv", 100);
    TKaDataObject* b = AddItem(1, 1, 0, 40, 100);
    // A construction whose percentage was typed keeps it.
    b->SetWord("Stari", 10);
    b->SetDouble("Opot", 50.0);
    // The call also fills in the rows: "PP" is the weight, "Opot" the row's wear and "Item opot"
    // their product. The first row gives 60 % of 30 = 18. The second has an age but no total life,
    // so its typed 50 stands and gives 40 % of 50 = 20. Together they make 38.
    const double p = DepreciationPercent(record.get(), dmAnalytic);
    EXPECT_DOUBLE_EQ(a->GetDouble("PP"), 60.0);
    EXPECT_DOUBLE_EQ(a->GetDouble("Opot"), 30.0);
    EXPECT_DOUBLE_EQ(a->GetDouble("Item opot"), 18.0);
    EXPECT_DOUBLE_EQ(b->GetDouble("Opot"), 50.0);
    EXPECT_DOUBLE_EQ(b->GetDouble("Item opot"), 20.0);
    EXPECT_DOUBLE_EQ(p, 38.0);
}

// A construction divided into the original building's part (75 %) and an
// annex's (25 %): both parts carry the construction's volume share of 40 %,
// and each weighs by its part of it, 30 % and 10 %, as the undivided
// construction would have weighed 40 %.
TEST_F(DepreciationRecord, AnalyticWeighsThePartsOfADividedConstructionByTheirShare)
{
    // Linear wear from these lives would be 20 %, well apart from the expected 36.5.
    Lives(20, 80, 100);
    TKaDataObject* house = AddItem(0, 1, 0, 40, 75);
    house->SetWord("Stari", 20);
    house->SetWord("Celk ziv", 100);
    TKaDataObject* annex = AddItem(0, 1, 1, 40, 25);
    annex->SetWord("Stari", 5);
    annex->SetWord("Celk ziv", 100);
    TKaDataObject* walls = AddItem(1, 1, 0, 60, 100);
    walls->SetWord("Stari", 50);
    walls->SetWord("Celk ziv", 100);
    const double p = DepreciationPercent(record.get(), dmAnalytic);
    EXPECT_DOUBLE_EQ(house->GetDouble("PP"), 30.0);
    EXPECT_DOUBLE_EQ(annex->GetDouble("PP"), 10.0);
    EXPECT_DOUBLE_EQ(walls->GetDouble("PP"), 60.0);
    // 20 % of 30 + 5 % of 10 + 50 % of 60.
    EXPECT_DOUBLE_EQ(p, 36.5);
}

// The analytic method works from its constructions: the record's own
// (linear) age and lives, hidden while the analytic method is chosen, are
// neither needed nor read.
TEST_F(DepreciationRecord, AnalyticWithoutOwnLivesIsValuedFromItsConstructions)
{
    // CheckDepreciation reads the method from the record, while DepreciationPercent takes it as an
    // argument; without this line the check would ask for the inputs of the default linear method.
    record->SetByte("Opotrebeni met", dmAnalytic);
    AddItem(0, 1, 0, 100, 100)->SetDouble("Opot", 20.0);
    EXPECT_DOUBLE_EQ(DepreciationPercent(record.get(), dmAnalytic), 20.0);
    TKaConsistList list;
    CheckDepreciation(record.get(), list);
    EXPECT_FALSE(list.IsError());
    EXPECT_EQ(list.Count(), 0u);
    // Applying to a price starts from an owner, so the record with its construction is copied into
    // the owner's nested one. The choice is set as well, because ApplyDepreciation derives the
    // method from it and would otherwise count linearly. 1000 less 20 % leaves 800.
    TKaDataClassObject owner(&DC_TEST_STRUCTURE);
    owner.GetDataObject("Opotrebeni")->Assign(record.get());
    owner.SetByte("Opotrebeni.Opotrebeni typ", 2);  // analytic
    double percent = -1;
    EXPECT_DOUBLE_EQ(ApplyDepreciation(&owner, 10, 1000.0, 0, percent), 800.0);
    EXPECT_DOUBLE_EQ(percent, 20.0);
}

// One record to check, with the findings expected in order: the message first, then the name of
// the field it refers to.
struct CheckCase {
    const char* what;
    unsigned char method;
    std::uint16_t age, remaining, total;
    double longLife, entered;
    std::vector<std::pair<const char*, const char*>> findings;
};

class DepreciationCheck : public ::testing::TestWithParam<CheckCase> {};

// The findings arrive in the list only; the return value is 0 whether inputs are missing or not,
// so it cannot serve as the verdict.
TEST_P(DepreciationCheck, ReportsMissingInputs)
{
    const CheckCase& c = GetParam();
    TKaDataClassObject record(&DC_OPOTREBENI_BASE);
    record.SetByte("Opotrebeni met", c.method);
    record.SetWord("Stari", c.age);
    record.SetWord("Dalsi zivotnost", c.remaining);
    record.SetWord("Celkova zivotnost", c.total);
    record.SetDouble("Konstr dlouhe ziv", c.longLife);
    record.SetDouble("Opotrebeni", c.entered);
    TKaConsistList list;
    EXPECT_EQ(CheckDepreciation(&record, list), 0);
    // Has to stop the test on a mismatch, because the loop below indexes the expected findings by
    // the actual count and could run past their end.
    ASSERT_EQ(list.Count(), c.findings.size()) << c.what;
    for (unsigned i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.GetItem(i).Type, ciError);
        EXPECT_EQ(list.GetItem(i).Message, c.findings[i].first) << c.what;
        EXPECT_EQ(list.GetItem(i).Reference, c.findings[i].second) << c.what;
    }
}

// Each method is asked only for what its formula uses. Linear and quadratic want total life,
// remaining life and age, reported in that order; cubic wants the long-life share instead of the
// total life; the estimate wants just its percentage. dmNone and unknown method numbers need
// nothing, even with all fields empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepreciationCheck,
    ::testing::Values(
        CheckCase{"linear complete", dmLinear, 20, 60, 80, 0, 0, {}},
        CheckCase{"linear empty",
                  dmLinear,
                  0xFFFF,
                  0xFFFF,
                  0xFFFF,
                  0,
                  0,
                  {{"Chybí uvedena celková předpokládaná životnost objektu", "Celkova zivotnost"},
                   {"Chybí uvedena další předpokládaná životnost objektu", "Dalsi zivotnost"},
                   {"Chybí uvedeno stáří objektu", "Stari"}}},
        CheckCase{"quadratic without age", dmQuadratic, 0xFFFF, 60, 80, 0, 0,
                  {{"Chybí uvedeno stáří objektu", "Stari"}}},
        CheckCase{"cubic",
                  dmCubic,
                  20,
                  0xFFFF,
                  0xFFFF,
                  kNoDepreciation,
                  0,
                  {{"Chybí uvedeno opotřebení prvků s dlouhodobou životností", "Konstr dlouhe ziv"},
                   {"Chybí uvedena další předpokládaná životnost objektu", "Dalsi zivotnost"}}},
        CheckCase{"estimate", dmEstimate, 0xFFFF, 0xFFFF, 0xFFFF, 0, kNoDepreciation,
                  {{"Chybí uvedeno opotřebení objektu", "Opotrebeni"}}},
        CheckCase{"estimate given", dmEstimate, 0xFFFF, 0xFFFF, 0xFFFF, 0, 10, {}},
        CheckCase{"no percentage", dmNone, 0xFFFF, 0xFFFF, 0xFFFF, kNoDepreciation, kNoDepreciation, {}},
        CheckCase{"unknown method", 40, 0xFFFF, 0xFFFF, 0xFFFF, kNoDepreciation, kNoDepreciation, {}}));

TEST_F(DepreciationRecord, AnalyticSharesOfOneConstructionMustMakeAHundred)
{
    // The rows of one construction and level form a group whose shares must add up to 100: 60 + 40
    // passes, 60 + 30 is reported as 90,00.
    record->SetByte("Opotrebeni met", dmAnalytic);
    Lives(10, 90, 100);
    Rated(AddItem(0, 1, 0, 50, 60));
    Rated(AddItem(0, 1, 0, 50, 40));
    TKaConsistList list;
    CheckDepreciation(record.get(), list);
    EXPECT_TRUE(list.IsEmpty()) << list.AsTextFull();

    record->GetList("Items")->Clear();
    Rated(AddItem(0, 1, 0, 50, 60));
    Rated(AddItem(0, 1, 0, 50, 30));
    // The list is used again without being cleared, which is fine only because the first check
    // left it empty.
    CheckDepreciation(record.get(), list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).Message, "Součet objemových podílů konstrukce č. 1 je 90,00 % a musí být 100,00 %");
    EXPECT_EQ(list.GetItem(0).Reference, "Items");
}

TEST_F(DepreciationRecord, AnalyticGroupsByConstructionNotByAdjacency)
{
    record->SetByte("Opotrebeni met", dmAnalytic);
    Lives(10, 90, 100);
    // Shares of 60 and 40 belong to the same construction though another row lies between them.
    // Summing up neighbours alone would report two incomplete groups.
    Rated(AddItem(0, 1, 0, 30, 60));
    Rated(AddItem(1, 2, 0, 40, 100));
    Rated(AddItem(0, 1, 0, 30, 40));  // the rest of construction 1, after another one
    TKaConsistList list;
    CheckDepreciation(record.get(), list);
    EXPECT_TRUE(list.IsEmpty()) << list.AsTextFull();

    // A skipped first item does not open an empty group of construction 1.
    record->GetList("Items")->Clear();
    Rated(AddItem(0, 3, 0, 30, 100));  // missing construction: skipped
    Rated(AddItem(2, 1, 0, 30, 100));
    CheckDepreciation(record.get(), list);
    EXPECT_TRUE(list.IsEmpty()) << list.AsTextFull();

    // Every group that fails is named; all but the last with its level.
    record->GetList("Items")->Clear();
    // The groups add up to 50, 100 and 70, so the first and the third are reported, under numbers
    // one above their index.
    Rated(AddItem(0, 2, 0, 30, 50));
    Rated(AddItem(1, 1, 0, 30, 100));
    Rated(AddItem(2, 0, 0, 30, 70));
    CheckDepreciation(record.get(), list);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetItem(0).Message,
              "Součet objemových podílů konstrukce č. 1 nadstandard je 50,00 % a musí být 100,00 %");
    EXPECT_EQ(list.GetItem(1).Message, "Součet objemových podílů konstrukce č. 3 je 70,00 % a musí být 100,00 %");
}

TEST_F(DepreciationRecord, AnalyticEmptyListReportsConstructionOne)
{
    record->SetByte("Opotrebeni met", dmAnalytic);
    Lives(10, 90, 100);
    // A volume share as small as 0.001 counts as none. With its only row skipped the list has no
    // group at all, yet the record does not pass: one finding for construction 1 with a sum of
    // 0,00 is given.
    Rated(AddItem(0, 1, 0, 0.001, 100));  // no volume share: skipped
    TKaConsistList list;
    CheckDepreciation(record.get(), list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).Message, "Součet objemových podílů konstrukce č. 1 je 0,00 % a musí být 100,00 %");
}

TEST_F(DepreciationRecord, AnalyticItemWithoutPercentage)
{
    record->SetByte("Opotrebeni met", dmAnalytic);
    Lives(10, 90, 100);
    // Neither a typed percentage nor an age and lives to work one out from. The second row is
    // complete and the shares are in order, which leaves this single finding; its reference names
    // a field of the row, not of the record.
    AddItem(0, 1, 0, 50, 100)->SetDouble("Opot", kNoDepreciation);
    Rated(AddItem(1, 1, 0, 50, 100));
    TKaConsistList list;
    CheckDepreciation(record.get(), list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).Message, "Není uvedeno opotřebení konstrukce");
    EXPECT_EQ(list.GetItem(0).Reference, "Opot");
}

// Completion derives the missing figures from those given. The third argument says which input was
// just changed, and that one is trusted over the others; the last is the valuation year.
TEST_F(DepreciationRecord, CompletionFromTheAge)
{
    Lives(0xFFFF, 0xFFFF, 20);
    double percent = -1;
    record->SetWord("Stari", 30);
    // The age of 30 exceeds the total life of 20, so the total is raised to 30 and nothing
    // remains, which makes 100 %. The year follows from the valuation year: 2004 - 30 = 1974.
    ASSERT_TRUE(CompleteDepreciationInputs(record.get(), dmLinear, deAge, percent, 2004));
    EXPECT_EQ(record->GetWord("Celkova zivotnost"), 30);
    EXPECT_EQ(record->GetWord("Dalsi zivotnost"), 0);
    EXPECT_EQ(record->GetWord("Rok v"), 1974);
    EXPECT_DOUBLE_EQ(percent, 100.0);

    Lives(10, 40, 0xFFFF);
    ASSERT_TRUE(CompleteDepreciationInputs(record.get(), dmLinear, deAge, percent, 2004));
    EXPECT_EQ(record->GetWord("Celkova zivotnost"), 50);
    EXPECT_DOUBLE_EQ(percent, 20.0);

    // An age alone fixes neither life, so nothing can be derived and the call returns false.
    Lives(10, 0xFFFF, 0xFFFF);
    EXPECT_FALSE(CompleteDepreciationInputs(record.get(), dmLinear, deAge, percent, 2004));
}

TEST_F(DepreciationRecord, CompletionFromTheLives)
{
    double percent = -1;
    // Total less remaining life gives the age, 100 - 30 = 70, and the quadratic method 0.7² = 49
    // %.
    Lives(0xFFFF, 30, 100);
    ASSERT_TRUE(CompleteDepreciationInputs(record.get(), dmQuadratic, deRemainingLife, percent));
    EXPECT_EQ(record->GetWord("Stari"), 70);
    EXPECT_DOUBLE_EQ(percent, 49.0);

    // The three figures contradict each other. As the remaining life was the one changed, it stays
    // together with the age, and the total becomes 20 + 30 = 50.
    Lives(20, 30, 100);
    ASSERT_TRUE(CompleteDepreciationInputs(record.get(), dmLinear, deRemainingLife, percent));
    EXPECT_EQ(record->GetWord("Celkova zivotnost"), 50);

    // When the total life is the one changed it stays as entered and the others give way: the age
    // of 80 is cut to 60 and nothing remains. In the next step it is the remaining life of 80 that
    // is cut to 60, which leaves an age of 0.
    Lives(80, 0xFFFF, 60);
    ASSERT_TRUE(CompleteDepreciationInputs(record.get(), dmLinear, deTotalLife, percent));
    EXPECT_EQ(record->GetWord("Stari"), 60);
    EXPECT_EQ(record->GetWord("Dalsi zivotnost"), 0);

    Lives(0xFFFF, 80, 60);
    ASSERT_TRUE(CompleteDepreciationInputs(record.get(), dmLinear, deTotalLife, percent));
    EXPECT_EQ(record->GetWord("Dalsi zivotnost"), 60);
    EXPECT_EQ(record->GetWord("Stari"), 0);

    Lives(0xFFFF, 0xFFFF, 60);
    EXPECT_FALSE(CompleteDepreciationInputs(record.get(), dmLinear, deTotalLife, percent));
}

TEST_F(DepreciationRecord, CompletionFromTheYear)
{
    double percent = -1;
    Lives(0xFFFF, 0xFFFF, 100);
    // "Rok" is text and may hold a sum; its value goes to "Rok v", here 1954. The age is then 2004
    // - 1954 = 50 and the remaining life 100 - 50 = 50.
    record->SetString("Rok", TKaString("1950+4"));
    ASSERT_TRUE(CompleteDepreciationInputs(record.get(), dmLinear, deYear, percent, 2004));
    EXPECT_EQ(record->GetWord("Rok v"), 1954);
    EXPECT_EQ(record->GetWord("Stari"), 50);
    EXPECT_EQ(record->GetWord("Dalsi zivotnost"), 50);
    EXPECT_DOUBLE_EQ(percent, 50.0);

    // A year after the valuation year: no age, nothing derived.
    Lives(0xFFFF, 0xFFFF, 100);
    // The age must stay none here: subtracting 2010 from 2004 in an unsigned 16-bit field would
    // store 65530.
    record->SetString("Rok", TKaString("2010"));
    EXPECT_FALSE(CompleteDepreciationInputs(record.get(), dmLinear, deYear, percent, 2004));
    EXPECT_EQ(record->GetWord("Stari"), 0xFFFF);
    EXPECT_EQ(record->GetWord("Dalsi zivotnost"), 0xFFFF);

    // A formula in error leaves the year none.
    record->SetString("Rok", TKaString("19x0"));
    EXPECT_FALSE(CompleteDepreciationInputs(record.get(), dmLinear, deYear, percent, 2004));
    EXPECT_EQ(record->GetWord("Rok v"), 0xFFFF);
}

TEST_F(DepreciationRecord, CompletionByMethod)
{
    // A value no method can produce, so that an untouched out value can be recognised.
    double percent = -7;
    EXPECT_FALSE(CompleteDepreciationInputs(record.get(), dmAnalytic, deAge, percent));
    EXPECT_FALSE(CompleteDepreciationInputs(record.get(), dmNone, deAge, percent));
    record->SetDouble("Opotrebeni", 33.0);
    Lives(10, 20, 0xFFFF);
    // The estimate completes the total life, 10 + 20 = 30, and reports success, although the
    // percentage is not derived from it. A caller therefore cannot take a true result as a sign
    // that percent was set.
    ASSERT_TRUE(CompleteDepreciationInputs(record.get(), dmEstimate, deAge, percent, 2000));
    EXPECT_DOUBLE_EQ(percent, -7);  // the estimate leaves the out value alone
    EXPECT_EQ(record->GetWord("Celkova zivotnost"), 30);
    Lives(60, 20, 0xFFFF);
    record->SetDouble("Konstr dlouhe ziv", 20);
    ASSERT_TRUE(CompleteDepreciationInputs(record.get(), dmCubic, deAge, percent));
    EXPECT_DOUBLE_EQ(percent, 90.909);
    // The cubic method completes the lives as the others do: 60 + 20.
    EXPECT_EQ(record->GetWord("Celkova zivotnost"), 80);
    // Chosen with a total life and an age but no remaining life, it takes
    // the remaining life from them: 100 - 25 = 75 (25 < 75: whole part of
    // 25³ / (2 x 75²) = 1; 1 + 75 - 25 = 51; Z' = whole part of 20 % x 51 +
    // 25 = 35; 25 / 35 = 71.429 %).
    Lives(25, 0xFFFF, 100);
    // Here the trigger is the change of method itself, not an edited figure.
    ASSERT_TRUE(CompleteDepreciationInputs(record.get(), dmCubic, deMethod, percent));
    EXPECT_EQ(record->GetWord("Dalsi zivotnost"), 75);
    EXPECT_DOUBLE_EQ(percent, 71.429);
}

TEST(DepreciationItem, CompletionOfAConstruction)
{
    TKaDataClassObject item(&DC_ANALYTIKA_ITEM);
    double percent = -1;
    item.SetWord("Stari", 25);
    item.SetWord("Ziv", 75);
    // A construction completes its own fields in the same way, 25 + 75 = 100, and stores the
    // resulting 25 % in "Opot".
    ASSERT_TRUE(CompleteDepreciationInputs(&item, dmAnalyticItem, deAge, percent));
    EXPECT_EQ(item.GetWord("Celk ziv"), 100);
    EXPECT_DOUBLE_EQ(percent, 25.0);
    EXPECT_DOUBLE_EQ(item.GetDouble("Opot"), 25.0);

    // A percentage typed for a construction clears both lives. Were the total life kept, the next
    // calculation would work out 25 from it again and overwrite the typed 12.
    item.SetDouble("Opot", 12.0);
    ASSERT_TRUE(CompleteDepreciationInputs(&item, dmAnalyticItem, deItemPercent, percent));
    EXPECT_EQ(item.GetWord("Ziv"), 0xFFFF);
    EXPECT_EQ(item.GetWord("Celk ziv"), 0xFFFF);
    EXPECT_DOUBLE_EQ(percent, 12.0);
}

TEST(DepreciationReport, ReportsTheMethodAndTheDeduction)
{
    // Each row names the flag its method must raise and the deduction from a price of 1000. dmNone
    // raises the same flag as the analytic method but does deduct its stored percentage.
    struct Case {
        unsigned char method;
        const char* flag;
        double stored;
        double deduction;
    } cases[] = {
        {dmLinear, "Is linearni", 25.0, 250.0},
        // The analytic percentage comes from the constructions (none here,
        // so the record fails its check), never from the linear percentage
        // the record keeps.
        {dmAnalytic, "Is analyticka", 30.0, 0.0},
        {dmNone, "Is analyticka", 30.0, 300.0},      {dmSemiQuadratic, "Is semikvadraticka", 10.0, 100.0},
        {dmQuadratic, "Is kvadraticka", 5.0, 50.0},  {dmEstimate, "Is odhad", 12.5, 125.0},
        {dmLinear, "Is linearni", 130.0, 1000.0},  // never more than the price
        {dmEstimate, "Is odhad", kNoDepreciation, 0.0},
    };
    for (const Case& c : cases) {
        TKaDataClassObject owner(&DC_TEST_STRUCTURE);
        TKaDataObject* record = owner.GetDataObject("Opotrebeni");
        ASSERT_NE(record, nullptr);
        // No age or lives are given: except for the analytic method, the report takes the stored
        // percentage and does not work it out anew. The deduction is that share of "Vychozi cena",
        // so 25 % of 1000 is 250.
        record->SetByte("Opotrebeni met", c.method);
        record->SetDouble("Opotrebeni", c.stored);
        record->SetDouble("Vychozi cena", 1000.0);
        // The report is a new object that the caller must free, hence the smart pointer.
        std::unique_ptr<TKaDataClassObject> report(DepreciationReportData(&owner));
        EXPECT_EQ(report->GetDataClass(), &DC_OPOTREBENI_ITEM_V);
        EXPECT_TRUE(report->GetBool(c.flag)) << c.flag;
        EXPECT_DOUBLE_EQ(report->GetDouble("Uprava ceny"), c.deduction) << c.flag;
        EXPECT_FALSE(report->GetBool("Is omezeno"));
    }
}

TEST(DepreciationReport, CappedLinear)
{
    TKaDataClassObject owner(&DC_TEST_STRUCTURE);
    TKaDataObject* record = owner.GetDataObject("Opotrebeni");
    record->SetByte("Opotrebeni met", dmLinear80);
    record->SetWord("Stari", 90);
    record->SetWord("Dalsi zivotnost", 10);
    record->SetWord("Celkova zivotnost", 100);
    record->SetDouble("Vychozi cena", 1000.0);
    // Must run before the report is built, as it stores the uncapped 90. The report compares that
    // with the limit of 80, marks the wear as limited and deducts 80 % of 1000.
    EXPECT_DOUBLE_EQ(DepreciationPercent(record, dmLinear80), 80.0);
    EXPECT_DOUBLE_EQ(record->GetDouble("Opotrebeni"), 90.0);
    std::unique_ptr<TKaDataClassObject> report(DepreciationReportData(&owner));
    EXPECT_TRUE(report->GetBool("Is linearni"));
    EXPECT_TRUE(report->GetBool("Is omezeno"));
    EXPECT_EQ(report->GetByte("Max OP"), 80);
    EXPECT_DOUBLE_EQ(report->GetDouble("Uprava ceny"), 800.0);

    record->SetByte("Opotrebeni met", dmLinear85);
    // Now 50 of 100 years stays under the limit of 85. The limit is still reported, but not as
    // having taken effect, and the deduction is 500.
    record->SetWord("Stari", 50);
    EXPECT_DOUBLE_EQ(DepreciationPercent(record, dmLinear85), 50.0);
    report.reset(DepreciationReportData(&owner));
    EXPECT_FALSE(report->GetBool("Is omezeno"));
    EXPECT_EQ(report->GetByte("Max OP"), 85);
    EXPECT_DOUBLE_EQ(report->GetDouble("Uprava ceny"), 500.0);
}

TEST(DepreciationReport, CubicAgeAboveRemainingLife)
{
    TKaDataClassObject owner(&DC_TEST_STRUCTURE);
    TKaDataObject* record = owner.GetDataObject("Opotrebeni");
    record->SetByte("Opotrebeni met", dmCubic);
    record->SetWord("Stari", 60);
    record->SetWord("Dalsi zivotnost", 20);
    // "Is vetsi" tells that the age exceeds the remaining life, 60 against 20. It comes straight
    // from the record's fields, with no percentage calculated beforehand.
    std::unique_ptr<TKaDataClassObject> report(DepreciationReportData(&owner));
    EXPECT_TRUE(report->GetBool("Is kubicka"));
    EXPECT_TRUE(report->GetBool("Is vetsi"));
    // An owner without a record gives an empty report.
    TKaDataClassObject bare(&DC_OPOTREBENI_ITEM_V);
    // Must come before the call that looks for the record, and be a named local so that it lasts
    // until the end of the test.
    vestora_test::ItemMissCheckOff off;  // an owner class without the record, on purpose
    report.reset(DepreciationReportData(&bare));
    EXPECT_FALSE(report->GetBool("Is linearni"));
}

TEST(ApplyDepreciation, DepreciatesByTheChosenMethod)
{
    TKaDataClassObject owner(&DC_TEST_STRUCTURE);
    TKaDataObject* record = owner.GetDataObject("Opotrebeni");
    record->SetByte("Opotrebeni typ", 0);  // linear
    record->SetWord("Stari", 20);
    record->SetWord("Dalsi zivotnost", 60);
    record->SetWord("Celkova zivotnost", 80);
    double percent = -1;
    // 20 of 80 years is 25 %, and 862500 x 0.75 = 646875. Beyond returning the price, the call
    // stores the method it derived from the choice and the price it started from, the two fields
    // the report later reads.
    EXPECT_DOUBLE_EQ(ApplyDepreciation(&owner, 10, 862500.0, 0, percent), 646875.0);
    EXPECT_DOUBLE_EQ(percent, 25.0);
    EXPECT_EQ(record->GetByte("Opotrebeni met"), dmLinear);
    EXPECT_DOUBLE_EQ(record->GetDouble("Vychozi cena"), 862500.0);

    record->SetByte("Opotrebeni typ", 4);  // quadratic
    // Quadratic wear of the same lives is 6.25 %, which takes 62.5 off 1000.
    EXPECT_DOUBLE_EQ(ApplyDepreciation(&owner, 10, 1000.0, 0, percent), 937.5);
    EXPECT_EQ(record->GetByte("Opotrebeni met"), dmQuadratic);

    // Beyond the total life the structure is worth nothing, never less.
    record->SetByte("Opotrebeni typ", 0);
    // 120 of 80 years would be 150 %, but the percentage stops at 100 and the price at 0.
    record->SetWord("Stari", 120);
    EXPECT_DOUBLE_EQ(ApplyDepreciation(&owner, 10, 1000.0, 0, percent), 0.0);
    EXPECT_DOUBLE_EQ(percent, 100.0);

    // A record that fails its check is not applied.
    record->SetWord("Celkova zivotnost", 0xFFFF);
    // Linear wear needs the total life, so the check fails and the price comes back unchanged. The
    // percentage is set to 0, replacing the 100 of the call before, so it matches the price
    // returned.
    EXPECT_DOUBLE_EQ(ApplyDepreciation(&owner, 10, 1000.0, 0, percent), 1000.0);
    EXPECT_DOUBLE_EQ(percent, 0.0);

    // No record: the price stays.
    TKaDataClassObject bare(&DC_OPOTREBENI_ITEM_V);
    vestora_test::ItemMissCheckOff off;  // an owner class without the record, on purpose
    EXPECT_DOUBLE_EQ(ApplyDepreciation(&bare, 10, 1000.0, 0, percent), 1000.0);
}

}  // namespace
