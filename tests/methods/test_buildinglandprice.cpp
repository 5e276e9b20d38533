/*
 * Checks the base price of building land, which depends on the decree and on facts about the
 * municipality, and the class of a cadastral area. Each price case builds a municipality with
 * Town, changes just the facts its rule looks at, and passes it with a decree code to
 * BuildingLandBasePrice. The class tests look up an area in the decree's table or in a small table
 * built in the test.
 */
#include <gtest/gtest.h>

#include "methods/BuildingLandPrice.h"
#include "methods/CadastralAreaTables.h"

namespace {

// The defaults are a neutral municipality: no price class, no status, and a code, region and
// district that trigger no special rule. A case thus names just what it tests, and population
// alone decides the rest.
TMunicipalityFacts Town(std::uint32_t population, std::int8_t priceClass = 0, std::uint32_t code = 599999,
                        std::uint8_t region = 52, std::uint8_t district = 1, std::int8_t status = 0)
{
    TMunicipalityFacts m;
    m.region = region;
    m.district = district;
    m.code = code;
    m.status = status;
    m.population = population;
    m.priceClass = priceClass;
    return m;
}

// One municipality under one decree code with the expected price; the text is printed when the
// case fails, to tell the many cases apart.
struct LandPriceCase {
    const char* what;
    unsigned char decree;
    TMunicipalityFacts town;
    double price;
};

class BasePrice : public ::testing::TestWithParam<LandPriceCase> {};

TEST_P(BasePrice, FollowsTheDecreeRule)
{
    const LandPriceCase& c = GetParam();
    EXPECT_DOUBLE_EQ(BuildingLandBasePrice(c.decree, c.town), c.price) << c.what;
}

// Lists come before population in the first group: 90,000 inhabitants alone would give 250, the
// list gives 500. In the later groups some classes multiply the formula price 109.14 for 11,000
// inhabitants: by 4 for class 11 (436.56), and under code 10 by 2.5 for class 61 (272.85) and 2
// for class 71 (218.28). Under code 8, list C gives 250 although class 11 would give more.
INSTANTIATE_TEST_SUITE_P(
    Cases, BasePrice,
    ::testing::Values(
        // 279/1997 to 173/2000: by population, first match wins
        LandPriceCase{"30,000 inhabitants", 3, Town(30000), 250}, LandPriceCase{"500 inhabitants", 3, Town(500), 35},
        LandPriceCase{"Prague region", 4, Town(500, 0, 554782, 11), 1700},
        LandPriceCase{"status 4", 5, Town(500, 0, 599999, 52, 1, 4), 800},
        LandPriceCase{"list of 800", 3, Town(500, 0, 554642), 800},
        LandPriceCase{"list of 500", 5, Town(90000, 0, 598917), 500},
        LandPriceCase{"15,000", 3, Town(15000), 150}, LandPriceCase{"536385", 3, Town(100, 0, 536385), 150},
        LandPriceCase{"5,000", 4, Town(5000), 100}, LandPriceCase{"2,000", 4, Town(2000), 75},
        LandPriceCase{"1,000", 4, Town(1000), 50}, LandPriceCase{"999", 4, Town(999), 35},
        // 338/2001 and 325/2002: the larger of municipality and class values, else the formula
        LandPriceCase{"formula", 6, Town(11000), 109.14}, LandPriceCase{"class 21", 6, Town(11000, 21), 300},
        LandPriceCase{"list A beats class 31", 7, Town(11000, 31, 554791), 800},
        LandPriceCase{"below 1,000", 6, Town(500), 35}, LandPriceCase{"class 6", 6, Town(11000, 6), 400},
        LandPriceCase{"class 1", 7, Town(11000, 1), 2050},
        LandPriceCase{"region 62 district 2", 6, Town(11000, 0, 599999, 62, 2), 1100},
        LandPriceCase{"535419 not yet in list B", 7, Town(11000, 0, 535419), 109.14},
        LandPriceCase{"status 3", 6, Town(11000, 0, 599999, 52, 1, 3), 400},
        // 540/2002
        LandPriceCase{"list C", 8, Town(11000, 11, 580031), 250},
        LandPriceCase{"class 11", 8, Town(11000, 11), 436.56}, LandPriceCase{"class 6", 8, Town(11000, 6), 400},
        LandPriceCase{"class 61", 8, Town(11000, 61), 218.28}, LandPriceCase{"other class", 8, Town(11000, 71), 109.14},
        LandPriceCase{"535419 not in list B", 8, Town(11000, 0, 535419), 109.14},
        // 452/2003 and 640/2004
        LandPriceCase{"500 inhabitants, class 11", 10, Town(500, 11), 140},
        LandPriceCase{"535419 in list B", 9, Town(11000, 0, 535419), 500},
        LandPriceCase{"class 6", 10, Town(11000, 6), 500}, LandPriceCase{"class 7", 10, Town(11000, 7), 400},
        LandPriceCase{"class 61", 10, Town(11000, 61), 272.85}, LandPriceCase{"class 71", 10, Town(11000, 71), 218.28},
        LandPriceCase{"region 81 district 6", 10, Town(11000, 0, 599999, 81, 6), 1100},
        LandPriceCase{"list C", 9, Town(11000, 0, 599051), 400},
        // no rule
        LandPriceCase{"178/1994", 1, Town(30000), 0}, LandPriceCase{"no decree", 16, Town(30000), 0}));

// Class 0 stands for an area without a class, and a decree without a table gives it too. Codes 9
// and 10 share one table, so a change to it affects both.
TEST(CadastralAreaClass, UnlistedAreaHasClassZero)
{
    for (unsigned char d = 0; d <= 16; ++d)
        EXPECT_EQ(CadastralAreaClass(727181, d), 0u);
    EXPECT_EQ(CadastralAreaTable(1), nullptr);
    EXPECT_EQ(CadastralAreaTable(9), CadastralAreaTable(10));
}

TEST(CadastralAreaClass, ClassIsTheAreaCodeModulo50)
{
    // 110051 modulo 50 is 1 and 110090 modulo 50 is 40. The area 727181 is listed twice, and its
    // second row would give 27, so the expected 1 shows that the first match wins. The row of
    // zeros ends the table.
    const CadastralAreaRow table[] = {{727181, 110051}, {727199, 110090}, {727181, 110077}, {0, 0}};
    EXPECT_EQ(CadastralAreaClassIn(table, 727181), 1u);
    EXPECT_EQ(CadastralAreaClassIn(table, 727199), 40u);
    EXPECT_EQ(CadastralAreaClassIn(table, 1), 0u);
    // A null table is valid input, as CadastralAreaTable gives null for a decree without one.
    EXPECT_EQ(CadastralAreaClassIn(nullptr, 727181), 0u);
}

}  // namespace
