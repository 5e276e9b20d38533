/*
 * Checks the land lookup functions of methods/PozemkyTables.h against literal expected values,
 * with plain calls and no review object. In most lookups a small number selects the decree, and
 * many expectations sit on both sides of a number where a table or price changes. A miss has three
 * forms: text lookups give an empty string, row lookups give null, and the forest price lookup
 * returns a message and leaves its output argument alone. The tests share only the key-collecting
 * helper and no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "methods/PozemkyTables.h"

namespace {

// Walks the table up to the SEL_END entry, which is not collected, so a table without it would be
// read past its end. Group markers are kept as ordinary keys.
std::vector<std::uint32_t> Keys(const SelItem* table)
{
    std::vector<std::uint32_t> keys;
    for (const SelItem* item = table; item->key != SEL_END; ++item)
        keys.push_back(item->key);
    return keys;
}

TEST(LandTables, TypeTablesByDecree)
{
    EXPECT_EQ(Keys(Stav1TypeTable(1)), (std::vector<std::uint32_t>{0, 3}));
    EXPECT_EQ(Keys(Stav1TypeTable(4)), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Keys(Stav1TypeTable(10)), (std::vector<std::uint32_t>{0, 1, 2, 6, 3, 4, 7, 5}));
    // Compares addresses, not contents: 0 and 16 must yield the very table of 10, and an equal
    // copy would fail.
    EXPECT_EQ(Stav1TypeTable(0), Stav1TypeTable(10));
    EXPECT_EQ(Stav1TypeTable(16), Stav1TypeTable(10));
    EXPECT_EQ(Stav1TypeTable(5), Stav1TypeTable(7));
    EXPECT_NE(Stav1TypeTable(7), Stav1TypeTable(8));

    EXPECT_STREQ(Stav1TypeText(8, 0), "§ 28 odst. 1 a 2");
    // The second argument is a key, not a position: key 7 stands at index 6 of this table, while
    // index 7 holds key 5.
    EXPECT_STREQ(Stav1TypeText(10, 7), "§ 31 odst. 1 (dle §28 o. 5)");
    EXPECT_STREQ(Stav1TypeText(3, 3), "§ 23 odstavec 6");
    EXPECT_STREQ(Stav2TypeText(2, 2), "§ 23 odstavec 3");
    EXPECT_STREQ(Stav2TypeText(10, 0), "§ 28 odstavec 6");
    EXPECT_STREQ(Stav3TypeText(9, 3), "Cenová mapa");
    EXPECT_STREQ(JineTypeText(4, 1), "§ 26 odstavec 3");
    EXPECT_STREQ(JineTypeText(9, 2), "§ 31 odst. 4 (nad 200 m)");
    EXPECT_STREQ(VodniTypeText(7, 3), "§ 27 odst. 7 (močály)");
    EXPECT_STREQ(VodniTypeText(10, 2), "§ 32 odstavec 7");
    // A key the table lacks.
    EXPECT_STREQ(Stav1TypeText(1, 1), "");
    EXPECT_STREQ(VodniTypeText(10, 3), "");

    // Groups of the water land of 338/2001.
    const std::vector<std::uint32_t> water6 = {SEL_GROUP, 0, 1, SEL_GROUP_END, 2, 3};
    EXPECT_EQ(Keys(VodniTypeTable(6)), water6);
    EXPECT_STREQ(VodniTypeTable(6)[0].text, "Pozemky rybníků a malých vodnich nádrží dle § 27 odst. 6");
    // The two group markers take up entries too, so key 3 is at index 5. The leading spaces are
    // part of the expected text.
    EXPECT_STREQ(VodniTypeTable(6)[5].text,
                 "       Pozemky velkých vodních nádrží a ostatních vodních ploch dle § 27 odst. 7 (močály)");
}

TEST(LandTables, ForestSitePrices)
{
    // No expected price is negative, so a lookup that reports success without writing the price
    // fails the next check.
    double price = -1;
    EXPECT_EQ(ForestSiteCoefficient("8S", price, 1), nullptr);
    EXPECT_DOUBLE_EQ(price, 5.65);
    for (unsigned char d : {2, 3, 4, 5, 6}) {
        EXPECT_EQ(ForestSiteCoefficient("8S", price, d), nullptr);
        // The cast makes a failure print the decree as a number; an unsigned char would be
        // streamed as a character.
        EXPECT_DOUBLE_EQ(price, 1.93) << int(d);
    }
    struct {
        unsigned char d;
        // The two codes change at different decrees: 9Z between 4 and 5 and again between 6 and 7,
        // 0G only between 6 and 7. Decree 0 is priced like 10.
        double nineZ, zeroG;
    } cases[] = {{1, 0.39, 3.59}, {4, 0.39, 3.59}, {5, 0.70, 3.59}, {6, 0.70, 3.59},
                 {7, 0.78, 2.56}, {10, 0.78, 2.56}, {0, 0.78, 2.56}};
    for (const auto& c : cases) {
        EXPECT_EQ(ForestSiteCoefficient("9Z", price, c.d), nullptr);
        EXPECT_DOUBLE_EQ(price, c.nineZ) << int(c.d);
        EXPECT_EQ(ForestSiteCoefficient("0G", price, c.d), nullptr);
        EXPECT_DOUBLE_EQ(price, c.zeroG) << int(c.d);
    }
    // Only the first two characters count, case-sensitively; failures leave
    // the price alone.
    EXPECT_EQ(ForestSiteCoefficient("8SX9", price, 1), nullptr);
    // The loop above left 2.56 here, so 5.65 proves that the longer code was looked up and
    // written.
    EXPECT_DOUBLE_EQ(price, 5.65);
    price = 42.0;
    EXPECT_STREQ(ForestSiteCoefficient("8s", price, 1), "kód SLT nenalezen");
    EXPECT_STREQ(ForestSiteCoefficient("", price, 1), "kód SLT nenalezen");
    EXPECT_STREQ(ForestSiteCoefficient("8", price, 1), "kód SLT nenalezen");
    EXPECT_STREQ(ForestSiteCoefficient(nullptr, price, 1), "kód SLT nenalezen");
    EXPECT_DOUBLE_EQ(price, 42.0);
    // 640/2004 does not give the price of 178/1994.
    const char* answer = ForestSiteCoefficient("8S", price, 10);
    // Either outcome passes: an error message, or a price other than 5.65.
    EXPECT_TRUE(answer != nullptr || price != 5.65);
}

TEST(LandTables, BuildingLandAdjustments)
{
    const LandFirstAdjustment* first = Stav1FirstAdjustments();
    std::vector<unsigned> order;
    // This table ends at the entry with a null text, not at SEL_END.
    for (const LandFirstAdjustment* a = first; a->text; ++a)
        order.push_back(a->element);
    EXPECT_EQ(order, (std::vector<unsigned>{23, 24, 25, 26, 27, 28, 29, 21, 19, 17, 22}));
    // The indexes follow the order checked above: 8 is element 19, 7 is element 21 and 9 is
    // element 17. Reordering the table means changing these lines too.
    EXPECT_EQ(first[8].fromDecree, 5);
    EXPECT_FALSE(first[7].surcharge);
    EXPECT_TRUE(first[9].surcharge);

    // ASSERT stops the test here on null, because the next lines dereference the result.
    ASSERT_NE(Stav1ClassDeduction(1), nullptr);
    EXPECT_EQ(Stav1ClassDeduction(1)->percent, 60u);
    EXPECT_STREQ(Stav1ClassDeduction(1)->text, "v hlavním městě Praze");
    EXPECT_EQ(Stav1ClassDeduction(4)->percent, 30u);
    EXPECT_EQ(Stav1ClassDeduction(0), nullptr);
    EXPECT_EQ(Stav1ClassDeduction(5), nullptr);

    EXPECT_STREQ(Stav1NumberedText(1), "Přístup po nezpevněné komunikaci:");
    EXPECT_STREQ(Stav1NumberedText(15), "Omezení užívání pozemku - inundační pásmo:");
    EXPECT_STREQ(Stav1NumberedText(18), "Pozemek na hlavní třídě nebo náměstí:");
    EXPECT_STREQ(Stav1NumberedText(19), "");

    EXPECT_EQ(Stav2PositionAt(4)->fixedPercent, 5);
    EXPECT_EQ(Stav2PositionAt(5)->fixedPercent, 3);
    EXPECT_EQ(Stav2PositionAt(10)->fixedPercent, 5);
    EXPECT_EQ(Stav2PositionAt(11)->fixedPercent, 0);
    EXPECT_STREQ(Stav2PositionAt(6)->textBefore540, "Omezení užívání poz. - ochranné pásmo:");
    EXPECT_STREQ(Stav2PositionAt(12)->textFrom540,
                 "Pozemek zastavěný i příslušející k rekreační chatě s výměrou menší než 400 m{\\super 2} v osadě, "
                 "kromě zahrádkářských osad:");
    // Row 14 exists but has no text for the older decrees, whereas 15 has no row at all. Code
    // using this text must check both pointers.
    EXPECT_EQ(Stav2PositionAt(14)->textBefore540, nullptr);
    EXPECT_EQ(Stav2PositionAt(15), nullptr);
}

TEST(LandTables, AgriculturalAndForestAdjustments)
{
    EXPECT_EQ(ZemSurchargeNewer(1)->percent, 560u);
    EXPECT_EQ(ZemSurchargeNewer(20)->percent, 20u);
    EXPECT_STREQ(ZemSurchargeNewer(20)->text, "Obce s 2-5 tisíci obyv. - sousední k.ú.");
    // Rows are numbered from 1, so 0 misses as well as 21. The older table is shorter and ends at
    // 14.
    EXPECT_EQ(ZemSurchargeNewer(21), nullptr);
    EXPECT_EQ(ZemSurchargeNewer(0), nullptr);
    EXPECT_EQ(ZemSurchargeOlder(3)->percent, 310u);
    EXPECT_EQ(ZemSurchargeOlder(14)->percent, 55u);
    EXPECT_EQ(ZemSurchargeOlder(15), nullptr);
    EXPECT_EQ(ZemDistanceDeduction(4)->percent, 15u);
    EXPECT_EQ(ZemDistanceDeduction(5), nullptr);
    EXPECT_STREQ(ZemDeductionText(5), "vlivem imisního zatížení - při silném znečištění");
    EXPECT_STREQ(ZemDeductionText(6), "");
    EXPECT_STREQ(LesDeductionText(12), "Lesní pozemky - na haldách výsypkách apod.");
    EXPECT_STREQ(LesDeductionText(13), "");

    // The answer alternates while both arguments rise, so no single threshold on either argument
    // can replace the lookup.
    EXPECT_TRUE(LesDeductionCounts(0, 1));
    EXPECT_FALSE(LesDeductionCounts(9, 4));
    EXPECT_TRUE(LesDeductionCounts(10, 5));
    EXPECT_FALSE(LesDeductionCounts(11, 7));
    EXPECT_TRUE(LesDeductionCounts(12, 8));
    EXPECT_FALSE(LesDeductionCounts(13, 10));
}

}  // namespace
