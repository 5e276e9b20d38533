#include <gtest/gtest.h>

#include "methods/KPTables.h"

namespace {

TEST(KPTables, TellingRowsOfPrague)
{
    const double v279[] = {1.914, 2.711, 2.006, 1.956, 1.953, 0.244, 2.331, 2.142, 0.352, 2.135, 2.485, 0.497};
    for (unsigned c = 0; c < 12; ++c)
        EXPECT_DOUBLE_EQ(MunicipalityKPLookup(110050, 3, c), v279[c]) << "category " << c;
    // 279/1997 knows 12 categories: the thirteenth word holds 0.
    EXPECT_DOUBLE_EQ(MunicipalityKPLookup(110050, 3, 12), 0.0);

    const double v640[] = {1.217, 2.832, 1.540, 1.561, 1.653, 0.244, 2.404, 2.362, 0.952, 2.642, 3.019, 1.000, 2.842};
    for (unsigned c = 0; c < 13; ++c)
        EXPECT_DOUBLE_EQ(MunicipalityKPLookup(110050, 10, c), v640[c]) << "category " << c;
}

TEST(KPTables, TableChoiceByDecree)
{
    EXPECT_EQ(MunicipalityKPTable(6), MunicipalityKPTable(7));
    EXPECT_NE(MunicipalityKPTable(8), MunicipalityKPTable(7));
    // 640/2004 serves every index without a table of its own.
    EXPECT_EQ(MunicipalityKPTable(1), MunicipalityKPTable(10));
    EXPECT_EQ(MunicipalityKPTable(16), MunicipalityKPTable(10));
    EXPECT_DOUBLE_EQ(MunicipalityKPLookup(110050, 16, 0), 1.217);
}

TEST(KPTables, AbsentMunicipalityAndOutOfRangeCategoryAreNeutral)
{
    for (unsigned c = 0; c < 13; ++c)
        EXPECT_DOUBLE_EQ(MunicipalityKPLookup(999999, 10, c), 1.0);
    EXPECT_DOUBLE_EQ(MunicipalityKPLookup(0, 10, 0), 1.0);
    EXPECT_DOUBLE_EQ(MunicipalityKPLookup(110050, 10, 14), 1.0);
    EXPECT_DOUBLE_EQ(MunicipalityKPLookup(110050, 10, 0xFFFFFFFFu), 1.0);
}

TEST(KPTables, RememberedRowDoesNotChangeResults)
{
    const KPMunicipalityRow table[] = {
        {500001, {1100, 1200}},
        {500002, {2100, 2200}},
        {500001, {9999, 9999}},  // a second row of a code never counts
        {0, {}},
    };
    EXPECT_DOUBLE_EQ(MunicipalityKPLookupIn(table, 500002, 1), 2.2);
    EXPECT_DOUBLE_EQ(MunicipalityKPLookupIn(table, 500001, 0), 1.1);
    EXPECT_DOUBLE_EQ(MunicipalityKPLookupIn(table, 500003, 0), 1.0);
    EXPECT_DOUBLE_EQ(MunicipalityKPLookupIn(nullptr, 500001, 0), 1.0);
    // Alternating statutory look-ups give the same results as fresh ones.
    EXPECT_DOUBLE_EQ(MunicipalityKPLookup(110050, 10, 1), 2.832);
    EXPECT_DOUBLE_EQ(MunicipalityKPLookup(123456, 10, 1), 1.0);
    EXPECT_DOUBLE_EQ(MunicipalityKPLookup(110050, 10, 2), 1.540);
}

struct MapCase {
    unsigned char decree;
    unsigned kind;
    unsigned key;
    unsigned char category;
};

class KPCategoryMapTable : public ::testing::TestWithParam<MapCase> {};

TEST_P(KPCategoryMapTable, MapsKindAndKey)
{
    const MapCase& c = GetParam();
    EXPECT_EQ(KPCategoryOfKind(c.decree, c.kind, c.key), c.category)
        << "decree " << int(c.decree) << " kind " << c.kind << " key " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KPCategoryMapTable,
    ::testing::Values(
        // buildings and halls, the same in every group
        MapCase{3, kpkBuilding, 0, 4}, MapCase{10, kpkBuilding, 9, 6}, MapCase{5, kpkBuilding, 17, 7},
        MapCase{4, kpkBuilding, 15, 2}, MapCase{3, kpkHall, 0, 3}, MapCase{10, kpkHall, 9, 7},
        MapCase{8, kpkHall, 12, 5},
        // building type 18 from 540/2002 on
        MapCase{7, kpkBuilding, 18, 10}, MapCase{8, kpkBuilding, 18, 5}, MapCase{10, kpkBuilding, 18, 5},
        MapCase{10, kpkFamilyHouse, 77, 10}, MapCase{10, kpkCottage, 0, 11}, MapCase{10, kpkGarage, 3, 9},
        MapCase{4, kpkEngineering, 0, 8},
        // flats and units
        MapCase{3, kpkFlatInBuilding, 2, 6}, MapCase{5, kpkFlatInBuilding, 2, 12},
        MapCase{8, kpkFlatInBuilding, 2, 3}, MapCase{10, kpkFlatInHall, 7, 2},
        MapCase{4, kpkFlatInHouse, 0, 10}, MapCase{7, kpkFlatInHouse, 0, 12},
        MapCase{9, kpkFlatInHouse, 0, 10}, MapCase{3, kpkUnitInBuilding, 11, 0},
        MapCase{6, kpkUnitInHall, 4, 0}, MapCase{10, kpkUnitInHouse, 0, 10},
        // the administrative comparison method
        MapCase{7, kpkAdminComparison, 0, 10}, MapCase{8, kpkAdminComparison, 0, 12},
        MapCase{8, kpkAdminComparison, 1, 9}, MapCase{8, kpkAdminComparison, 2, 10},
        MapCase{9, kpkAdminComparison, 2, 11},
        // no row
        MapCase{10, 77, 0, 10}, MapCase{10, kpkBuilding, 200, 10}));

TEST(KPTables, RedirectOfAnotherKindIsPassedOver)
{
    const KPCategoryMapRow map[] = {{7, 255, 100}, {7, 255, 3}, {255, 0, 0}};
    EXPECT_EQ(KPCategoryOfKindIn(map, 7, 0), 3);
    EXPECT_EQ(KPCategoryOfKindIn(nullptr, 7, 0), 10);
}

TEST(KPTables, CategoryCountsAndTexts)
{
    EXPECT_EQ(KPCategoryCount(3), 12u);
    EXPECT_EQ(KPCategoryCount(4), 12u);
    EXPECT_EQ(KPCategoryCount(5), 13u);
    EXPECT_EQ(KPCategoryCount(10), 13u);
    EXPECT_STREQ(KPCategoryText(0), "Výroba");
    EXPECT_STREQ(KPCategoryText(4), "Zdavotnictví");
    EXPECT_STREQ(KPCategoryText(12), "Byty");
    EXPECT_STREQ(KPCategoryText(13), "");
}

}  // namespace
