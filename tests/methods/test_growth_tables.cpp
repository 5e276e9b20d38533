/*
 * Pins the price, coefficient, text and choice-list tables for growths to known values, mostly by
 * calling free lookup functions with a kind key, an age and, where tables differ by decree, a
 * decree index. Two helpers walk a choice list up to its SEL_END item, so that the order of kinds
 * and the number of group markers can be compared. Many expectations sit on the edges: the last
 * stored age, age 0, and keys a table lacks. The last two tests work on table rows directly: one
 * on rows built by hand, the other on the real tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "methods/PorostyTables.h"

namespace {

// Copies the keys in list order and leaves out both group markers, so comparing two results checks
// membership and order together. The list must end with a SEL_END item, as nothing else stops the
// walk.
std::vector<std::uint32_t> KindKeys(const SelItem* list)
{
    std::vector<std::uint32_t> keys;
    for (const SelItem* item = list; item->key != SEL_END; ++item)
        if (item->key != SEL_GROUP && item->key != SEL_GROUP_END)
            keys.push_back(item->key);
    return keys;
}

// Adds the comparison as 0 or 1. The walk stops before the end item is compared, so asking for
// SEL_END itself gives 0.
unsigned CountKey(const SelItem* list, std::uint32_t key)
{
    unsigned n = 0;
    for (const SelItem* item = list; item->key != SEL_END; ++item)
        n += item->key == key;
    return n;
}

TEST(GrowthTables, KindCountsOrderAndGroups)
{
    auto old = FruitKindChoiceListOld();
    std::vector<std::uint32_t> keys = KindKeys(old.get());
    // An assertion rather than an expectation: with fewer keys the loop below would read past the
    // end of the vector.
    ASSERT_EQ(keys.size(), 58u);
    for (std::uint32_t i = 0; i < 58; ++i)
        EXPECT_EQ(keys[i], i);
    EXPECT_EQ(CountKey(old.get(), SEL_GROUP), 12u);
    EXPECT_EQ(CountKey(old.get(), SEL_GROUP_END), 12u);
    // These indexes address the raw items, group markers included, so they do not match positions
    // in `keys`.
    EXPECT_STREQ(old[0].text, "jabloň");
    EXPECT_STREQ(old[1].text, "jabloň vysokokmen");
    EXPECT_STREQ(old[1].text2, "jabloň VK");
    EXPECT_EQ(old[1].value, 0xFFFFu);

    auto fruit = FruitKindChoiceList();
    // The order is that of the list, not of the numbers: 58 stands between 2 and 3. Renumbering or
    // sorting the keys would break this comparison.
    const std::vector<std::uint32_t> fruitKeys = {0,  2,  58, 3,  59, 4,  6,  8,  60, 9,  61, 10, 12,
                                                  62, 14, 16, 28, 31, 41, 44, 48, 49, 51, 52, 53, 55};
    EXPECT_EQ(KindKeys(fruit.get()), fruitKeys);

    auto orchard = OrchardKindChoiceList();
    const std::vector<std::uint32_t> orchardKeys = {0,  1,  2,  3,  4,  6,  7,  8,  9,  10, 58, 59, 60,
                                                    61, 62, 63, 64, 65, 66, 67, 12, 13, 14, 16, 20, 24,
                                                    28, 32, 36, 40, 44, 68, 48, 51, 53, 52, 54, 69, 55,
                                                    56, 70, 71, 72, 73, 74, 75, 76, 77, 78, 57};
    EXPECT_EQ(KindKeys(orchard.get()), orchardKeys);
    EXPECT_EQ(CountKey(orchard.get(), SEL_GROUP), 5u);

    // Vineyards: the older table up to 173/2000, the newer from 338/2001.
    EXPECT_EQ(KindKeys(VineKindChoiceList(5).get()).size(), 7u);
    // The temporary list lives until the end of the full expression, and KindKeys returns copies,
    // so nothing dangles here.
    EXPECT_EQ(KindKeys(VineKindChoiceList(6).get()).size(), 6u);
    EXPECT_EQ(KindKeys(VineKindChoiceList(7).get()).size(), 6u);
    EXPECT_EQ(KindKeys(VineKindChoiceList(16).get()).size(), 6u);

    // Hop gardens: three kinds (key 2 missing) up to 127/1999, four from 173/2000.
    EXPECT_EQ(KindKeys(HopKindChoiceList(4)), (std::vector<std::uint32_t>{0, 1, 3}));
    EXPECT_EQ(KindKeys(HopKindChoiceList(5)), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_STREQ(HopKindChoiceList(1)[0].text, "běžné");
    EXPECT_STREQ(HopKindChoiceList(10)[0].text, "Neozdravená sadba na tradiční konstrukci s tažným železným drátem");

    // Ornamental: key 16 stands third in the newer list.
    auto ornNew = OrnamentalKindChoiceList(5);
    EXPECT_EQ(KindKeys(ornNew.get()),
              (std::vector<std::uint32_t>{0, 1, 16, 2, 17, 3, 4, 5, 18, 6, 19, 7, 8, 9, 20, 10, 11, 12, 21, 13, 22,
                                          14, 15}));
    EXPECT_STREQ(ornNew[2].text, "Listnaté stromy 3 - kmenné a pyramidální tvary");
    EXPECT_EQ(KindKeys(OrnamentalKindChoiceList(4).get()).size(), 16u);
}

TEST(GrowthTables, ChoiceListsAreOwnedCopies)
{
    auto a = FruitKindChoiceList();
    auto b = FruitKindChoiceList();
    // Both lists are alive at this point, so different addresses prove separate storage. The write
    // through `a` must then reach neither `b` nor a list made afterwards.
    EXPECT_NE(a.get(), b.get());
    a[1].text = "changed";
    EXPECT_STREQ(b[1].text, "jabloň - vysokokmen nebo polokmen");
    EXPECT_STREQ(FruitKindChoiceList()[1].text, "jabloň - vysokokmen nebo polokmen");
}

TEST(GrowthTables, OlderFruitCurve)
{
    EXPECT_EQ(FruitPriceByAgeOld(0, 1), 284);
    EXPECT_EQ(FruitPriceByAgeOld(0, 5), 788);
    // The curve is flat from 14 to 20 and then starts to fall: 1536 - 59 = 1477 at age 21.
    EXPECT_EQ(FruitPriceByAgeOld(0, 14), 1536);
    EXPECT_EQ(FruitPriceByAgeOld(0, 20), 1536);
    EXPECT_EQ(FruitPriceByAgeOld(0, 21), 1477);
    // The stored values of ages N and N + 1 continue the fall by 59 a year
    // down to the final 120.
    EXPECT_EQ(FruitPriceByAgeOld(0, 41), 297);
    EXPECT_EQ(FruitPriceByAgeOld(0, 42), 238);
    EXPECT_EQ(FruitPriceByAgeOld(0, 43), 179);
    // 179 - 59 = 120, and from here on the price no longer depends on the age, as age 100 shows.
    EXPECT_EQ(FruitPriceByAgeOld(0, 44), 120);
    EXPECT_EQ(FruitPriceByAgeOld(0, 100), 120);
    // Age 0 is not an age; an absent key gives 0.
    EXPECT_EQ(FruitPriceByAgeOld(0, 0), 0);
    EXPECT_EQ(FruitPriceByAgeOld(58, 3), 0);
    EXPECT_EQ(FruitPriceByAgeOld(SEL_GROUP, 3), 0);
}

TEST(GrowthTables, FruitCoefficientAndBase)
{
    EXPECT_DOUBLE_EQ(FruitAgeCoefficient(0, 1), 8.63);
    EXPECT_DOUBLE_EQ(FruitAgeCoefficient(0, 3), 11.65);
    // The coefficient has come down to 1.0 by age 40, and later ages keep it rather than dropping
    // to 0.
    EXPECT_DOUBLE_EQ(FruitAgeCoefficient(0, 40), 1.0);
    EXPECT_DOUBLE_EQ(FruitAgeCoefficient(0, 41), 1.0);
    EXPECT_DOUBLE_EQ(FruitAgeCoefficient(0, 200), 1.0);
    EXPECT_DOUBLE_EQ(FruitBasePrice(0), 200.0);
    EXPECT_DOUBLE_EQ(FruitAgeCoefficient(1, 5), 0.0);  // not a kind of this table
    EXPECT_DOUBLE_EQ(FruitBasePrice(1), 0.0);
}

TEST(GrowthTables, MinimumPrices)
{
    // Before 173/2000 from the older fruit table, from it from the orchard table.
    EXPECT_EQ(FruitKindMinimumPrice(2, 2), 60u);   // "jabloň čtvrtkmen"
    EXPECT_EQ(FruitKindMinimumPrice(2, 0), 120u);  // "jabloň vysokokmen"
    EXPECT_EQ(FruitKindMinimumPrice(9, 0), 120u);  // "jabloň - vysokokmen"
    EXPECT_EQ(FruitKindMinimumPrice(9, 200), 0u);
    EXPECT_EQ(FruitKindMinimumPrice(4, 58), 0u);   // an orchard key the older table lacks
}

TEST(GrowthTables, Vineyards)
{
    EXPECT_STREQ(VineKindText(5, 6), "Extensivní výsadba (do 1000 m2)");
    EXPECT_STREQ(VineKindText(5, 5), "Odrůdy mezidruhové - vedení vysoké a střední");
    // Key 6 exists under index 5 but not under 6, which matches the seven and six kinds counted in
    // the lists above. A missing kind gives a null text here, not an empty one.
    EXPECT_EQ(VineKindText(6, 6), nullptr);
    EXPECT_STREQ(VineKindText(6, 1), "Vinná réva podnožová - vedení vysoké");

    EXPECT_EQ(VinePriceByAge(0, 1, 6), 46);
    EXPECT_EQ(VinePriceByAge(0, 3, 10), 82);
    EXPECT_EQ(VinePriceByAge(0, 25, 6), 13);
    // From age 26 the price equals the minimum price of the same kind, 4, while an unknown kind
    // gives 0 below.
    EXPECT_EQ(VinePriceByAge(0, 26, 6), 4);
    EXPECT_EQ(VinePriceByAge(0, 1000, 6), 4);
    EXPECT_EQ(VineMinimumPrice(0, 8), 4);
    EXPECT_EQ(VineMinimumPrice(5, 8), 20);
    EXPECT_EQ(VineMinimumPrice(3, 2), 20);
    EXPECT_EQ(VinePriceByAge(9, 3, 6), 0);
}

TEST(GrowthTables, OrnamentalBands)
{
    // Prices hold for bands of ages, and the upper edge belongs to the band: 5 still gives 188
    // while 6 gives 1512, and 15 gives 5472 while 16 gives 11808. Age 0 falls into the first band,
    // unlike in the fruit table, where it gives 0.
    EXPECT_EQ(OrnamentalPriceByAge(0, 5, 4), 188);
    EXPECT_EQ(OrnamentalPriceByAge(0, 6, 4), 1512);
    EXPECT_EQ(OrnamentalPriceByAge(0, 15, 4), 5472);
    EXPECT_EQ(OrnamentalPriceByAge(0, 16, 4), 11808);
    EXPECT_EQ(OrnamentalPriceByAge(0, 0, 4), 188);
    EXPECT_EQ(OrnamentalPriceByAge(15, 40, 10), 520);
    EXPECT_EQ(OrnamentalPriceByAge(16, 11, 5), 22850);
    EXPECT_EQ(OrnamentalPriceByAge(16, 30, 5), 32315);
    EXPECT_EQ(OrnamentalPriceByAge(16, 30, 4), 0);  // key 16 exists from 173/2000 only
    EXPECT_EQ(OrnamentalPriceByAge(23, 3, 10), 0);
}

TEST(GrowthTables, HopPrices)
{
    EXPECT_DOUBLE_EQ(HopPriceByAge(0, 1), 51.00);
    EXPECT_DOUBLE_EQ(HopPriceByAge(0, 7), 28.00);
    EXPECT_DOUBLE_EQ(HopPriceByAge(1, 7), 25.50);
    EXPECT_DOUBLE_EQ(HopPriceByAge(2, 7), 28.00);
    EXPECT_DOUBLE_EQ(HopPriceByAge(3, 14), 5.10);
    EXPECT_DOUBLE_EQ(HopPriceByAge(0, 20), 4.25);
    EXPECT_DOUBLE_EQ(HopMinimumPrice(1), 4.65);
    // Age 0 does not read the previous kind's last value.
    EXPECT_DOUBLE_EQ(HopPriceByAge(1, 0), 56.00);
    EXPECT_DOUBLE_EQ(HopPriceByAge(4, 3), 0.0);
}

TEST(GrowthTables, ForestDeductionsAndLocation)
{
    EXPECT_STREQ(ForestDeductionText(0), "Stupeň poškození I:");
    EXPECT_STREQ(ForestDeductionText(19), "Mimořádně kvalitní porosty s výřezy 1.třídy:");
    EXPECT_STREQ(ForestDeductionText(24), "Porosty borovice černé a ceru s mimořádně nekvalitními výřezy:");
    // An index past the last text gives an empty string, not null, so the result can be compared
    // as text.
    EXPECT_STREQ(ForestDeductionText(25), "");
    EXPECT_STREQ(ApproachDeductionText(8), "Přibližování v porostech do 60 let ve svazích přes 70 %");
    EXPECT_STREQ(ApproachDeductionText(9), "");

    EXPECT_EQ(ForestDeductionLimit(14, 2), 13u);
    EXPECT_EQ(ForestDeductionLimit(13, 0), 15u);
    EXPECT_EQ(ForestDeductionLimit(18, 8), 36u);
    EXPECT_EQ(ForestDeductionLimit(17, 30), 52u);  // above 8: the last column
    // Rows 12 and 19 lie just outside the rows 13 to 18 tested above, and both give 255.
    EXPECT_EQ(ForestDeductionLimit(12, 3), 255u);
    EXPECT_EQ(ForestDeductionLimit(19, 3), 255u);

    EXPECT_DOUBLE_EQ(OrnamentalLocationCoefficient(7, 4), 0.25);
    EXPECT_DOUBLE_EQ(OrnamentalLocationCoefficient(8, 4), 0.2);
    EXPECT_DOUBLE_EQ(OrnamentalLocationCoefficient(10, 6), 0.3);
    EXPECT_DOUBLE_EQ(OrnamentalLocationCoefficient(1, 6), 0.35);
    // NaN compares unequal even to itself, so this case needs isnan instead of an equality check.
    EXPECT_TRUE(std::isnan(OrnamentalLocationCoefficient(10, 7)));
}

TEST(GrowthTables, CurveLookupOverAGivenRow)
{
    const std::uint16_t curve[] = {10, 20, 30, 40};
    // The count is 3 although the curve has four values: a row stores one value more than its
    // count. Age 4 therefore still reads curve[3] = 40, and only age 5 falls to the final 5. A
    // curve with just `count` values would be read past its end.
    const GrowthCurveRow row = {7, "x", nullptr, curve, 3, 5};
    EXPECT_EQ(CurveValueAtAge(&row, 1, 5), 10);
    EXPECT_EQ(CurveValueAtAge(&row, 4, 5), 40);
    EXPECT_EQ(CurveValueAtAge(&row, 5, 5), 5);
    EXPECT_EQ(CurveValueAtAge(&row, 0, 5), 0);
    // Without a curve the result is 0 at any age tested, even at 500, where a row with values
    // would give its final price.
    const GrowthCurveRow untranscribed = {8, "y", nullptr, nullptr, 0, 60};
    EXPECT_EQ(CurveValueAtAge(&untranscribed, 1, 60), 0);
    EXPECT_EQ(CurveValueAtAge(&untranscribed, 500, 60), 0);
    EXPECT_EQ(CurveValueAtAge(nullptr, 1, 60), 0);
}

TEST(GrowthTables, KeysAreUniqueWithinATable)
{
    for (const GrowthCurveRow* table : {FruitTableOld(), FruitTable(), OrchardTable(), VineTable(1), VineTable(6)}) {
        // A new set for each table: the same key may well occur in two tables, but not twice in
        // one.
        std::set<std::uint32_t> seen;
        for (const GrowthCurveRow* row = table; row->key != SEL_END; ++row) {
            // Group markers repeat within a table by design and would otherwise count as
            // duplicates.
            if (row->key == SEL_GROUP || row->key == SEL_GROUP_END)
                continue;
            // insert() reports false in `second` when the key is already there, and the key is
            // printed on failure.
            EXPECT_TRUE(seen.insert(row->key).second) << row->key;
            EXPECT_NE(row->text, nullptr);
        }
    }
}

}  // namespace
