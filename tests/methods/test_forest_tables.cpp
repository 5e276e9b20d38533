#include <gtest/gtest.h>

#include <cstring>

#include "methods/LesyTables.h"

namespace {

// A complete synthetic row: 3 classes, rotations 80 and 100, 11 age classes.
const std::uint32_t kValues[2 * 3] = {
    3000, 2000, 1000,  // 80 years
    4000, 3000, 1500,  // 100 years
};
const std::uint32_t kCoef80[11 * 3] = {
    10,  10,  10,   // 0
    50,  40,  30,   // 1
    100, 90,  80,   // 2
    200, 180, 160,  // 3
    300, 280, 260,  // 4
    400, 380, 360,  // 5
    500, 480, 460,  // 6
    700, 680, 660,  // 7
    900, 880, 860,  // 8
    1000, 1000, 1000,  // 9
    1000, 1000, 1000,  // 10
};
const std::uint32_t kCoef100[11 * 3] = {
    5,   5,   5,    // 0
    40,  30,  20,   // 1
    80,  70,  60,   // 2
    150, 140, 130,  // 3
    250, 240, 230,  // 4
    350, 340, 330,  // 5
    450, 440, 430,  // 6
    600, 590, 580,  // 7
    750, 740, 730,  // 8
    850, 840, 830,  // 9
    1000, 1000, 1000,  // 10
};
const ForestGroupRow kRow = {3, "Modřín", 3, 2, {80, 100, 0}, kValues, {500, 600, 700, 800, 900},
                             {kCoef80, kCoef100, nullptr}, 11};

TEST(ForestTables, TreeSpecies)
{
    const SelItem* table = TreeSpeciesTable();
    unsigned species = 0, headers = 0, ends = 0;
    for (const SelItem* item = table; item->key != SEL_END; ++item) {
        if (item->key == SEL_GROUP)
            ++headers;
        else if (item->key == SEL_GROUP_END)
            ++ends;
        else
            EXPECT_EQ(item->key, species++);
    }
    EXPECT_EQ(species, 78u);
    EXPECT_EQ(headers, 11u);
    EXPECT_EQ(ends, 11u);
    EXPECT_EQ(TreeSpeciesGroup(0), 0u);
    EXPECT_EQ(TreeSpeciesGroup(6), 0u);
    EXPECT_EQ(TreeSpeciesGroup(7), 1u);
    EXPECT_EQ(TreeSpeciesGroup(35), 5u);   // "jírovec maďál" with the beeches
    EXPECT_EQ(TreeSpeciesGroup(56), 6u);
    EXPECT_EQ(TreeSpeciesGroup(65), 9u);   // "osika"
    EXPECT_EQ(TreeSpeciesGroup(66), 10u);  // "akát trnovník"
    EXPECT_EQ(TreeSpeciesGroup(72), 11u);
    EXPECT_EQ(TreeSpeciesGroup(77), 12u);
    EXPECT_EQ(TreeSpeciesGroup(78), 255u);
    EXPECT_EQ(TreeSpeciesGroup(SEL_GROUP), 255u);
    const SelItem* osika = FindSelItem(65, table);
    ASSERT_NE(osika, nullptr);
    EXPECT_STREQ(osika->text, "osika");
    EXPECT_EQ(osika->text2, nullptr);
    EXPECT_STREQ(FindSelItem(66, table)->text2, "akát");
    EXPECT_STREQ(FindSelItem(0, table)->text, "smrk ztepilý");
}

TEST(ForestTables, AgeClass)
{
    EXPECT_EQ(ForestAgeClass(0), 0u);
    EXPECT_EQ(ForestAgeClass(4), 0u);
    EXPECT_EQ(ForestAgeClass(5), 1u);
    EXPECT_EQ(ForestAgeClass(10), 1u);
    EXPECT_EQ(ForestAgeClass(11), 2u);
    EXPECT_EQ(ForestAgeClass(20), 2u);
    EXPECT_EQ(ForestAgeClass(21), 3u);
    EXPECT_EQ(ForestAgeClass(100), 10u);
}

TEST(ForestTables, SpruceOf178)
{
    EXPECT_DOUBLE_EQ(ForestValueAtRotation(1, 0, 80, 1), 53.12);
    EXPECT_DOUBLE_EQ(ForestValueAtRotation(1, 0, 80, 9), 8.49);
    EXPECT_DOUBLE_EQ(ForestValueAtRotation(1, 0, 80, 12), 8.49);  // class capped at C
    EXPECT_DOUBLE_EQ(ForestValueAtRotation(1, 0, 80, 0), 0.0);
    EXPECT_EQ(ForestSiteClassCount(1, 0), 9u);
    EXPECT_EQ(ForestSiteClassCount(1, 1), 0u);
    EXPECT_DOUBLE_EQ(ForestCostAtAge(1, 0, 1), 5.70);
    EXPECT_DOUBLE_EQ(ForestCostAtAge(1, 0, 4), 7.90);
    EXPECT_DOUBLE_EQ(ForestCostAtAge(1, 0, 5), 8.15);
    EXPECT_DOUBLE_EQ(ForestCostAtAge(1, 0, 7), ForestCostAtAge(1, 0, 5));
    // Two groups answer each with their own row.
    EXPECT_DOUBLE_EQ(ForestCostAtAge(1, 5, 3), 0.0);
    EXPECT_DOUBLE_EQ(ForestCostAtAge(1, 0, 3), 7.45);
    // The coefficients of this row are not transcribed: it cannot price a stand.
    EXPECT_FALSE(ForestTableRowComplete(ForestTableRow(1, 0)));
    EXPECT_EQ(ForestTable(0), ForestTable(1));
    EXPECT_EQ(ForestTable(2), ForestTable(3));
    EXPECT_NE(ForestTable(3), ForestTable(4));
    EXPECT_EQ(ForestTable(16), ForestTable(5));
}

TEST(ForestTables, ValueAtRotation)
{
    EXPECT_TRUE(ForestTableRowComplete(&kRow));
    // Tabulated and interpolated.
    EXPECT_DOUBLE_EQ(ForestValueAtRotationIn(&kRow, false, 80, 1), 30.0);
    EXPECT_DOUBLE_EQ(ForestValueAtRotationIn(&kRow, false, 100, 2), 30.0);
    EXPECT_DOUBLE_EQ(ForestValueAtRotationIn(&kRow, false, 90, 1), 35.0);  // the mean of 80 and 100
    EXPECT_DOUBLE_EQ(ForestValueAtRotationIn(&kRow, true, 90, 3), 12.5);
    // Outside the table: the nearest value from 295/1995, the line under 178/1994.
    EXPECT_DOUBLE_EQ(ForestValueAtRotationIn(&kRow, false, 60, 1), 30.0);
    EXPECT_DOUBLE_EQ(ForestValueAtRotationIn(&kRow, true, 60, 1), 20.0);
    EXPECT_DOUBLE_EQ(ForestValueAtRotationIn(&kRow, false, 120, 1), 40.0);
    EXPECT_DOUBLE_EQ(ForestValueAtRotationIn(&kRow, true, 120, 1), 50.0);
    // The extended line never gives a negative value.
    EXPECT_DOUBLE_EQ(ForestValueAtRotationIn(&kRow, true, 10, 1), 0.0);
    EXPECT_DOUBLE_EQ(ForestValueAtRotationIn(nullptr, false, 80, 1), 0.0);
}

TEST(ForestTables, AgeCoefficients)
{
    double fs = 0;
    // Age equals rotation: both 1.0.
    EXPECT_DOUBLE_EQ(ForestAgeCoefficientIn(&kRow, 90, 2, 90, fs), 1.0);
    EXPECT_DOUBLE_EQ(fs, 1.0);
    // A tabulated rotation: FS 1.0, FA from its matrix.
    EXPECT_DOUBLE_EQ(ForestAgeCoefficientIn(&kRow, 25, 1, 80, fs), 0.2);
    EXPECT_DOUBLE_EQ(fs, 1.0);
    EXPECT_DOUBLE_EQ(ForestAgeCoefficientIn(&kRow, 25, 1, 100, fs), 0.15);
    EXPECT_DOUBLE_EQ(fs, 1.0);
    // Rotation 90 is not tabulated: the matrix of 100, FS at the age class of 90.
    EXPECT_DOUBLE_EQ(ForestAgeCoefficientIn(&kRow, 25, 2, 90, fs), 0.14);
    EXPECT_DOUBLE_EQ(fs, 0.84);
    // Beyond the last rotation age r counts as that age.
    EXPECT_DOUBLE_EQ(ForestAgeCoefficientIn(&kRow, 25, 3, 130, fs), 0.13);
    EXPECT_DOUBLE_EQ(fs, 1.0);
    // Age classes beyond the matrix take its last row; class 0 gives 0.
    EXPECT_DOUBLE_EQ(ForestAgeCoefficientIn(&kRow, 125, 1, 130, fs), 1.0);
    EXPECT_DOUBLE_EQ(ForestAgeCoefficientIn(&kRow, 25, 0, 80, fs), 0.0);
    // Below the first rotation age: the first matrix, FS at the age class of r.
    EXPECT_DOUBLE_EQ(ForestAgeCoefficientIn(&kRow, 15, 1, 60, fs), 0.1);
    EXPECT_DOUBLE_EQ(fs, 0.5);
}

TEST(ForestTables, RelativeSiteClass)
{
    const RelativeSiteClassRow table[] = {
        {2, 20, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9}},
        {2, 255, {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9}},
        {4, 255, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8}},
        {255, 0, {}},
    };
    EXPECT_EQ(RelativeSiteClassIn(table, 10, 5, 2), 1u);
    EXPECT_EQ(RelativeSiteClassIn(table, 14, 19, 2), 2u);
    EXPECT_EQ(RelativeSiteClassIn(table, 14, 20, 2), 3u);  // the limit is exclusive
    EXPECT_EQ(RelativeSiteClassIn(table, 40, 50, 2), 9u);
    EXPECT_EQ(RelativeSiteClassIn(table, 41, 50, 2), 9u);
    EXPECT_EQ(RelativeSiteClassIn(table, 99, 50, 4), 8u);  // capped at 40
    EXPECT_EQ(RelativeSiteClassIn(table, 12, 50, 3), 0u);  // no row of the group
    EXPECT_EQ(RelativeSiteClassIn(table, 9, 50, 2), 0u);   // not an absolute class
    EXPECT_EQ(RelativeSiteClass(10, 20, 30, 0), 0u);       // the statutory rows are not transcribed
}

TEST(ForestTables, SmallForests)
{
    EXPECT_DOUBLE_EQ(SmallForestSpeciesCoefficient(1, 0), 1.0);
    EXPECT_DOUBLE_EQ(SmallForestSpeciesCoefficient(3, 11), 2.2);
    EXPECT_DOUBLE_EQ(SmallForestSpeciesCoefficient(4, 11), 1.85);
    EXPECT_DOUBLE_EQ(SmallForestSpeciesCoefficient(10, 2), 0.5);
    EXPECT_DOUBLE_EQ(SmallForestSpeciesCoefficient(10, 13), 0.0);

    const SmallForestDegreeRow degrees[] = {{5, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {255, {}}};
    EXPECT_EQ(SmallForestSiteDegreeIn(degrees, 5, 3), 3u);
    EXPECT_EQ(SmallForestSiteDegreeIn(degrees, 5, 0), 0u);
    EXPECT_EQ(SmallForestSiteDegreeIn(degrees, 5, 10), 0u);
    EXPECT_EQ(SmallForestSiteDegreeIn(degrees, 6, 3), 0u);

    std::uint16_t prices[11][9] = {};
    for (unsigned band = 0; band < 11; ++band)
        for (unsigned deg = 0; deg < 9; ++deg)
            prices[band][deg] = static_cast<std::uint16_t>(100 * band + deg + 1);
    EXPECT_DOUBLE_EQ(SmallForestUnitPriceIn(prices, 11, 1, 1), 0.01);
    EXPECT_DOUBLE_EQ(SmallForestUnitPriceIn(prices, 11, 10, 2), 0.02);
    EXPECT_DOUBLE_EQ(SmallForestUnitPriceIn(prices, 11, 11, 2), 1.02);
    EXPECT_DOUBLE_EQ(SmallForestUnitPriceIn(prices, 11, 200, 3), 10.03);  // the last band
    EXPECT_DOUBLE_EQ(SmallForestUnitPriceIn(prices, 11, 110, 12), 10.09); // degree capped at 9
    EXPECT_DOUBLE_EQ(SmallForestUnitPriceIn(prices, 11, 50, 0), 0.0);
    EXPECT_DOUBLE_EQ(SmallForestUnitPrice(10, 0, 50, 0), 0.0);
    EXPECT_DOUBLE_EQ(SmallForestUnitPrice(10, 200, 50, 3), 0.0);
}

}  // namespace
