// Tables of the administrative comparison method.
#include <string>

#include <gtest/gtest.h>

#include "methods/PorovnavaciTabulky.h"

namespace {

TEST(ComparisonTables, Criteria)
{
    unsigned n = 0;
    // The table is returned and its length written to `n`; the table has no end mark, so the two
    // must be used together.
    const ComparisonCriterion* garage = ComparisonCriteria(ckGarage, 8, n);
    ASSERT_EQ(n, 10u);
    EXPECT_STREQ(garage[0].name, "  1. Trh s nemovitostmi");
    EXPECT_STREQ(garage[9].name, " 10. Posouzení širších vztahů");
    unsigned weights = 0;
    for (unsigned i = 0; i < n; ++i)
        weights += garage[i].weight;
    // This sum is the divisor of the garage coefficient, so a changed weight shifts every garage
    // price.
    EXPECT_EQ(weights, 52u);
    EXPECT_TRUE(garage[6].correctable);
    EXPECT_FALSE(garage[7].correctable);
    EXPECT_STREQ(garage[0].steps[2], "poptávka je s nabídkou v rovnováze");
    EXPECT_STREQ(garage[8].steps[0], "pozemek cizí");
    // An empty text marks a step the criterion does not have. Pricing relies on it when a stored
    // III of this criterion counts as I.
    EXPECT_STREQ(garage[8].steps[2], "");
    EXPECT_STREQ(garage[8].steps[4], "vlastní pozemek");

    // The wording of flat criteria changes with the decree, so each index needs a table of its
    // own. Weights and correction flags checked in the loop below stay equal across the three.
    const ComparisonCriterion* flat540 = ComparisonCriteria(ckFlat, 8, n);
    ASSERT_EQ(n, 22u);
    EXPECT_STREQ(flat540[2].name, "  3. Převládající zástavba v obci");
    EXPECT_STREQ(flat540[9].name, " 10. Úřady");
    const ComparisonCriterion* flat452 = ComparisonCriteria(ckFlat, 9, n);
    EXPECT_STREQ(flat452[9].name, " 10. Úřady v obci");
    EXPECT_STREQ(flat452[5].name, "  6. Obchod a služby");
    const ComparisonCriterion* flat640 = ComparisonCriteria(ckFlat, 10, n);
    EXPECT_STREQ(flat640[5].name, "  6. Obchod a služby v obci, příp. v části obce");
    EXPECT_STREQ(flat640[10].name, " 11. Pracovní možnosti v obci");
    EXPECT_STREQ(flat640[12].name, " 13. Přírodní lokalita v okolí bytu");
    for (const ComparisonCriterion* table : {flat540, flat452, flat640}) {
        EXPECT_EQ(table[17].weight, 10);
        EXPECT_TRUE(table[20].correctable);
        EXPECT_EQ(table[20].weight, 1);
    }

    EXPECT_EQ(ComparisonCriteria(ckChalet2, 8, n), nullptr);
    // `n` still held 22 from the flat table. It has to be cleared along with the null result, or a
    // loop over it would run through a null table.
    EXPECT_EQ(n, 0u);
    const ComparisonCriterion* chalet = ComparisonCriteria(ckChalet4, 9, n);
    ASSERT_EQ(n, 10u);
    EXPECT_EQ(chalet[3].weight, 8);
    const ComparisonCriterion* allotment = ComparisonCriteria(ckAllotment, 10, n);
    ASSERT_EQ(n, 9u);
    // Allotments leave out criterion 2, so the printed number is no longer the index plus one:
    // index 1 prints as 3.
    EXPECT_STREQ(allotment[1].name, "  3. Životní prostředí");
    EXPECT_STREQ(allotment[2].name, "  4. Dopravní dostupnost");
    EXPECT_EQ(allotment[2].weight, 4);
    // Kinds beyond ckAllotment and decrees before index 8 have no table.
    EXPECT_EQ(ComparisonCriteria(6, 10, n), nullptr);
    EXPECT_EQ(ComparisonCriteria(ckFlat, 7, n), nullptr);
}

TEST(ComparisonTables, LocationTables)
{
    const SelItem* older = ComparisonLocationTable(9);
    const SelItem* newer = ComparisonLocationTable(10);
    unsigned entries = 0, groups = 0;
    // Headers and end marks sit in the same array as the entries, so both are left out of the
    // entry count. The 92 entries are 28 Prague classes, 12 Brno classes and 13 regions with 4
    // bands each; the 15 groups are those two cities and the 13 regions.
    for (const SelItem* s = older; s->key != SEL_END; ++s) {
        if (s->key == SEL_GROUP)
            ++groups;
        else if (s->key != SEL_GROUP_END)
            ++entries;
    }
    EXPECT_EQ(entries, 92u);
    EXPECT_EQ(groups, 15u);
    EXPECT_STREQ(older[0].text, "Hlavní město Praha");
    // Entries are looked up by class key, not by array position, which the headers shift. Class 0
    // is Praha1, so the printed district number is one higher than the class.
    EXPECT_STREQ(FindSelItem(0, older)->text, "Praha1");
    EXPECT_STREQ(FindSelItem(27, older)->text, "Praha28");
    EXPECT_STREQ(FindSelItem(68, older)->text, "Brno1");
    EXPECT_STREQ(FindSelItem(79, older)->text, "Brno12");
    EXPECT_STREQ(FindSelItem(28, older)->text, "50 000 a více obyvatel");
    EXPECT_STREQ(FindSelItem(31, older)->text, "do 1 999 obyvatel");
    // The newer table words the bands differently but keeps the class keys, so a stored class
    // means the same place under both.
    EXPECT_STREQ(FindSelItem(28, newer)->text, "nad 50 000 obyvatel");
    EXPECT_STREQ(FindSelItem(91, newer)->text, "do 2 000 obyvatel");
    EXPECT_STREQ(FindSelItem(65, newer)->text, "nad 10 000 do 50 000 obyvatel");
    // The header before class 80.
    const SelItem* olomouc = FindSelItem(80, newer);
    // Stepping back one element works because a header stands directly before the first entry of
    // its group.
    EXPECT_STREQ((olomouc - 1)->text, "Olomoucký kraj");
    EXPECT_EQ((olomouc - 1)->key, SEL_GROUP);
}

TEST(ComparisonTables, PriceTables)
{
    const ComparisonPriceRow* g1 = ComparisonPriceRowOf(ckGarage, 8, 0);
    ASSERT_NE(g1, nullptr);
    // Prices are indexed by wear class minus one: index 0 is class 1 and index 3 is class 4, the 2
    // 018 reached by a wear of 50,5 %.
    EXPECT_EQ(g1->prices[0], 6000u);
    EXPECT_EQ(g1->prices[3], 2018u);
    EXPECT_DOUBLE_EQ(g1->kcr[0], 0.22);
    const ComparisonPriceRow* g2 = ComparisonPriceRowOf(ckGarage, 10, 0);
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(g2->prices[0], 6000u);
    EXPECT_EQ(g2->prices[3], 2500u);
    const ComparisonPriceRow* f1 = ComparisonPriceRowOf(ckFlat, 8, 0);
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->prices[2], 33446u);
    EXPECT_DOUBLE_EQ(f1->kcr[3], 0.65);
    const ComparisonPriceRow* f3 = ComparisonPriceRowOf(ckFlat, 10, 0);
    ASSERT_NE(f3, nullptr);
    EXPECT_EQ(f3->prices[1], 42650u);
    const ComparisonPriceRow* c2 = ComparisonPriceRowOf(ckChalet2, 9, 28);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->prices[0], 3787u);
    EXPECT_DOUBLE_EQ(c2->kcr[3], 0.54);
    // Chalets have no prices in Prague and Brno.
    for (unsigned kind = ckChalet2; kind <= ckAllotment; ++kind)
        for (unsigned location : {0u, 27u, 68u, 79u}) {
            // The row exists and holds zero, unlike an unknown class, which gives a null row.
            // Callers have to handle both.
            const ComparisonPriceRow* r = ComparisonPriceRowOf(kind, 10, location);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->prices[0], 0u);
        }
    EXPECT_EQ(ComparisonPriceTable(ckChalet2, 8), nullptr);
    EXPECT_EQ(ComparisonPriceTable(ckFlat, 7), nullptr);
    // The last class is 91, so 92 is the first one refused.
    EXPECT_EQ(ComparisonPriceRowOf(ckFlat, 10, 92), nullptr);
    EXPECT_EQ(ComparisonPriceRowOf(ckFlat, 10, 0xFFFF), nullptr);
    EXPECT_EQ(ComparisonPriceRowOf(7, 10, 0), nullptr);
}

TEST(ComparisonTables, TextsAndBands)
{
    EXPECT_STREQ(ComparisonDepreciationText(ckFlat, 1), "neovlivňující cenu");
    // Wear classes count from 1, while the step names below count from 0. This kind has no text
    // for class 1, and a class above 4 gives an empty text, not a null one.
    EXPECT_STREQ(ComparisonDepreciationText(ckChalet3, 1), "");
    EXPECT_STREQ(ComparisonDepreciationText(ckChalet3, 2), "snižující cenu částečně (zpravidla do 25 %)");
    EXPECT_STREQ(ComparisonDepreciationText(ckGarage, 4), "snižující cenu výrazně (zpravidla nad 50 %)");
    EXPECT_STREQ(ComparisonDepreciationText(ckGarage, 5), "");
    EXPECT_STREQ(ComparisonClassName(0), "I");
    EXPECT_STREQ(ComparisonClassName(4), "V");
    EXPECT_EQ(ComparisonClassName(5), nullptr);
    EXPECT_EQ(ComparisonRegionOrdinal(11), 0u);
    EXPECT_EQ(ComparisonRegionOrdinal(62), 10u);
    EXPECT_EQ(ComparisonRegionOrdinal(81), 13u);
    // An unknown region gives 0 just as region 11 does, so the result alone cannot tell them
    // apart.
    EXPECT_EQ(ComparisonRegionOrdinal(99), 0u);
    // The lower bound belongs to the band: 50 000 is band 0 and 49 999 band 1, 2 000 is band 2 and
    // 1 999 band 3.
    EXPECT_EQ(ComparisonPopulationBand(50000), 0u);
    EXPECT_EQ(ComparisonPopulationBand(49999), 1u);
    EXPECT_EQ(ComparisonPopulationBand(2000), 2u);
    EXPECT_EQ(ComparisonPopulationBand(1999), 3u);
    // The largest 32-bit value falls into the smallest band, so it is not taken as a huge
    // population.
    EXPECT_EQ(ComparisonPopulationBand(0xFFFFFFFFu), 3u);
}

}  // namespace
