// Tables of family houses, chalets, secondary structures and garages.
#include <string>

#include <gtest/gtest.h>

#include "methods/RDTabulky.h"

namespace {

std::string textOf(const SelItem* table, std::uint32_t key)
{
    const char* t = SelItemText(table, key);
    return t ? t : "<none>";
}

unsigned countOf(const SelItem* table)
{
    unsigned n = 0;
    while (table[n].key != SEL_END)
        ++n;
    return n;
}

TEST(FamilyHouseTables, ChoiceTables)
{
    EXPECT_EQ(textOf(RoofKinds(5), 0), "se sklonitou střechou");
    EXPECT_EQ(textOf(RoofKinds(6), 0), "se šikmou nebo strmou střechou");
    EXPECT_EQ(textOf(RoofKinds(10), 0), "se šikmou nebo strmou střechou");
    EXPECT_EQ(textOf(RoofKinds(134), 0), "se šikmou nebo strmou střechou");
    // The decree argument is not a plain threshold: 16 is above 6 and still gives the older
    // wording, while 134 (128 + 6) gives the same as 6.
    EXPECT_EQ(textOf(RoofKinds(16), 0), "se sklonitou střechou");
    EXPECT_EQ(textOf(RoofKinds(1), 1), "s plochou střechou");

    struct Case {
        const SelItem* table;
        unsigned count;
        std::uint32_t key;
        const char* text;
    } cases[] = {
        {GarageConstructionKinds(10), 2, 1, "kovová, plechová"},
        {ChaletConstructionKinds(10), 5, 4, "dřevěná jednostranně obíjená"},
        {SecondaryStructureKinds(1), 4, 3, "přístřešky"},
        {HouseConstructionKinds(3), 4, 2, "železobetonová montovaná"},
        {StoreyCountKinds(3), 2, 1, "se dvěma nadzemními podlažími"},
        {RowPositionKinds(3), 3, 2, "řadový krajový"},
        {AtticKinds(3), 4, 3, "má podkroví nad 2/3 zastavěné plochy 1.nadz. podlaží"},
        {RoofAtticKinds(3), 2, 0, "neumožňující zřízení podkroví"},
        {CellarKinds(3), 2, 0, "nepodsklepená nebo podsklepená do poloviny 1.nadz. podlaží"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countOf(c.table), c.count) << c.text;
        EXPECT_EQ(textOf(c.table, c.key), c.text);
        // Keys here start at 0, so the count itself is the first key without a text: chalet
        // constructions have keys 0 to 4, and 5 gives none.
        EXPECT_EQ(textOf(c.table, c.count), "<none>") << c.text;
    }
}

TEST(FamilyHouseTables, BasePricesAndCoefficients)
{
    // Brick, pitched roof, no cellar, one floor; flat roof; the last row.
    EXPECT_EQ(HouseBasePrice(0), 2290.0);
    EXPECT_EQ(HouseBasePrice(16), 2495.0);
    EXPECT_EQ(HouseBasePrice(16 + 8 + 4 + 3), 1905.0);
    EXPECT_EQ(HouseBasePrice(8 + 2), 2235.0);
    // 32 is the first index past the end, as are 10, 8 and 4 for the other price tables below; the
    // answer there is 0, not an error.
    EXPECT_EQ(HouseBasePrice(32), 0.0);
    EXPECT_EQ(ChaletBasePrice(4), 850.0);
    EXPECT_EQ(ChaletBasePrice(5 + 4), 930.0);
    EXPECT_EQ(ChaletBasePrice(10), 0.0);
    EXPECT_EQ(SecondaryBasePrice(3), 750.0);
    EXPECT_EQ(SecondaryBasePrice(4 + 3), 780.0);
    EXPECT_EQ(SecondaryBasePrice(8), 0.0);
    EXPECT_EQ(GarageBasePrice(1), 1045.0);
    EXPECT_EQ(GarageBasePrice(2), 1235.0);
    EXPECT_EQ(GarageBasePrice(4), 0.0);

    EXPECT_EQ(HouseRowCoefficient(0), 1.0);
    EXPECT_EQ(HouseRowCoefficient(1), 0.9);
    EXPECT_EQ(HouseRowCoefficient(2), 0.95);
    // An unknown choice gives the neutral 1.0, so as a factor it leaves the price unchanged; a 0
    // would wipe the price out.
    EXPECT_EQ(HouseRowCoefficient(255), 1.0);
    EXPECT_EQ(HouseAtticCoefficient(0, 0), 1.0);
    EXPECT_EQ(HouseAtticCoefficient(0, 2), 1.09);
    EXPECT_EQ(HouseAtticCoefficient(1, 3), 1.1);
    EXPECT_EQ(HouseAtticCoefficient(1, 4), 1.0);
    EXPECT_EQ(HouseAtticCoefficient(2, 1), 1.0);
    EXPECT_EQ(StructureAtticCoefficient(1), 1.05);
    EXPECT_EQ(StructureAtticCoefficient(3), 1.12);
    EXPECT_EQ(StructureAtticCoefficient(9), 1.0);
}

TEST(FamilyHouseTables, ElementTables)
{
    EXPECT_EQ(countOf(HouseElementTable(1)), 25u);
    EXPECT_EQ(countOf(HouseElementTable(2)), 26u);
    EXPECT_EQ(textOf(HouseElementTable(10), 26), "Ostatní");
    EXPECT_EQ(textOf(HouseElementTable(10), 1), "Základy");
    EXPECT_EQ(countOf(ChaletElementTable(1)), 21u);
    EXPECT_EQ(countOf(ChaletElementTable(7)), 22u);
    EXPECT_EQ(textOf(ChaletElementTable(7), 2), "Podezdívka");
    EXPECT_EQ(textOf(ChaletElementTable(8), 2), "Podezdívka jen u typu I");
    EXPECT_EQ(textOf(ChaletElementTable(8), 21), "Vnitřní vybavení");
    EXPECT_EQ(countOf(SecondaryElementTable(1)), 12u);
    EXPECT_EQ(textOf(SecondaryElementTable(1), 6), "Klempířské práce");
    EXPECT_EQ(countOf(GarageElementTable(1)), 12u);
    EXPECT_EQ(textOf(GarageElementTable(1), 10), "Vrata");
}

TEST(FamilyHouseTables, NumberedGarageList)
{
    auto list = GarageElementNumberedList(10);
    ASSERT_EQ(list->Count(), 12u);
    EXPECT_STREQ(list->Get()[0].text, "1. Základy");
    EXPECT_EQ(list->Get()[0].key, 1u);
    EXPECT_STREQ(list->Get()[11].text, "12. Elektroinstalace");
    // Count leaves out the end marker, which therefore sits at index 12, right after the twelve
    // entries 0 to 11.
    EXPECT_EQ(list->Get()[12].key, SEL_END);
    EXPECT_EQ(HouseElementNumberedList(1)->Count(), 25u);
    EXPECT_STREQ(ChaletElementNumberedList(9)->Get()[1].text, "2. Podezdívka jen u typu I");
    EXPECT_EQ(SecondaryElementNumberedList(3)->Count(), 12u);
}

TEST(FamilyHouseTables, EveryShareRowSumsTo1000)
{
    struct Kind {
        // Pointers to one kind's row lookup and row count, so that a single loop can go through
        // all four tables.
        const std::uint16_t* (*row)(unsigned char, unsigned);
        unsigned (*rows)(unsigned char);
        unsigned elements;
    } kinds[] = {
        {HouseElementShareRow, HouseElementShareRowCount, HOUSE_ELEMENT_COUNT},
        {ChaletElementShareRow, ChaletElementShareRowCount, CHALET_ELEMENT_COUNT},
        {GarageElementShareRow, GarageElementShareRowCount, GARAGE_ELEMENT_COUNT},
        {SecondaryElementShareRow, SecondaryElementShareRowCount, SECONDARY_ELEMENT_COUNT},
    };
    unsigned present = 0;
    // Each table is asked for two rows more than it has; the check against the row count fails if
    // one of those extra rows is not null.
    for (const Kind& k : kinds)
        for (unsigned char d = 1; d <= 10; ++d)
            for (unsigned r = 0; r < k.rows(d) + 2; ++r) {
                // Null is also accepted inside the range, since a decree's table may lack a row;
                // such rows are skipped.
                const std::uint16_t* shares = k.row(d, r);
                if (!shares)
                    continue;
                EXPECT_LT(r, k.rows(d));
                ++present;
                unsigned sum = 0;
                for (unsigned e = 0; e < k.elements; ++e)
                    sum += shares[e];
                // Shares are thousandths of the whole structure, so 82 stands for 8.2 % and a
                // complete row makes 1000.
                EXPECT_EQ(sum, 1000u) << "decree " << int(d) << " row " << r;
            }
    // Without this the test would also pass if every lookup returned null.
    EXPECT_GT(present, 0u);
}

TEST(FamilyHouseTables, ShareRowCountsAndRows)
{
    EXPECT_EQ(HouseElementShareRowCount(1), 4u);
    EXPECT_EQ(ChaletElementShareRowCount(2), 4u);
    // 18 = four constructions with 4 rows each plus 2 rows for the fifth, which has no variants by
    // "Krov".
    EXPECT_EQ(ChaletElementShareRowCount(3), 18u);
    EXPECT_EQ(GarageElementShareRowCount(8), 6u);
    EXPECT_EQ(SecondaryElementShareRowCount(7), 7u);
    EXPECT_EQ(SecondaryElementShareRowCount(8), 14u);
    EXPECT_EQ(HouseElementShareRowCount(16), 0u);

    const std::uint16_t* h540 = HouseElementShares(8, 0, 0);
    ASSERT_NE(h540, nullptr);
    EXPECT_EQ(h540[0], 82);
    EXPECT_EQ(h540[25], 34);
    const std::uint16_t* h279 = HouseElementShares(5, 0, 0);
    ASSERT_NE(h279, nullptr);
    // Positions are zero-based, so [10] is the element with key 11. It has a share of 10 under
    // index 5 and none under index 2, where the last element takes 40 instead of 30.
    EXPECT_EQ(h279[10], 10);
    EXPECT_EQ(h279[25], 30);
    const std::uint16_t* h178 = HouseElementShares(2, 0, 0);
    ASSERT_NE(h178, nullptr);
    EXPECT_EQ(h178[10], 0);
    EXPECT_EQ(h178[25], 40);
    // Out of range features and decrees give none.
    EXPECT_EQ(HouseElementShares(8, 2, 0), nullptr);
    EXPECT_EQ(HouseElementShares(16, 0, 0), nullptr);
    EXPECT_EQ(HouseElementShareRow(8, 4), nullptr);

    // Garage rows: brick with roof space, brick without, metal.
    EXPECT_EQ(GarageElementShares(7, 0, 0, 1)[1], 290);
    EXPECT_EQ(GarageElementShares(7, 0, 0, 0)[1], 300);
    EXPECT_EQ(GarageElementShares(7, 1, 0, 0)[1], 340);
    // For the metal garage the last argument makes no difference, while for brick it moves this
    // share from 300 to 290.
    EXPECT_EQ(GarageElementShares(7, 1, 0, 1)[1], 340);
    EXPECT_EQ(GarageElementShares(7, 2, 0, 0), nullptr);
    // The shelter of the secondary structures.
    EXPECT_EQ(SecondaryElementShares(1, 3, 0, 0)[3], 340);
}

TEST(FamilyHouseTables, ShareRowIndices)
{
    // The fifth chalet construction under 279/1997 ignores "Krov": rows 16 and 17 only.
    EXPECT_EQ(ChaletElementShareIndex(3, 4, 0, 0), 16u);
    EXPECT_EQ(ChaletElementShareIndex(3, 4, 0, 1), 16u);
    EXPECT_EQ(ChaletElementShareIndex(3, 4, 1, 0), 17u);
    // The fourth argument counts inverted: 4 * 0 + 2 * 1 + 1 = 3 with it at 0. Under index 2 the
    // construction does not enter the sum, so construction 3 with the flag set gives row 0.
    EXPECT_EQ(ChaletElementShareIndex(3, 0, 1, 0), 3u);
    EXPECT_EQ(ChaletElementShareIndex(2, 0, 1, 0), 3u);
    EXPECT_EQ(ChaletElementShareIndex(2, 3, 0, 1), 0u);
    EXPECT_EQ(ChaletElementShareIndex(3, 5, 0, 1), 0xFFFFu);
    // The two metal rows follow the four for brick: 4 + 1 = 5. Brick with a cellar and without
    // roof space is 2 + 1 = 3.
    EXPECT_EQ(GarageElementShareIndex(1, 1, 0), 5u);
    EXPECT_EQ(GarageElementShareIndex(0, 1, 0), 3u);
    EXPECT_EQ(SecondaryElementShareIndex(7, 0, 0, 1), 1u);
    // Index 8 has twice the rows of index 7, 14 instead of 7. The arguments that gave row 1 above
    // now give 1 + 7 = 8, and the shelter gets 13, the last row.
    EXPECT_EQ(SecondaryElementShareIndex(8, 0, 0, 1), 8u);
    EXPECT_EQ(SecondaryElementShareIndex(8, 3, 0, 1), 13u);
    EXPECT_EQ(SecondaryElementShareIndex(8, 4, 0, 0), 0xFFFFu);
    EXPECT_EQ(HouseElementShareIndex(1, 1), 3u);
}

TEST(FamilyHouseTables, KindBits)
{
    EXPECT_EQ(HouseKindBit(0, 0, 0), 0x01u);
    EXPECT_EQ(HouseKindBit(1, 1, 1), 0x80u);
    // Prefabricated and wooden houses match the masks of their descriptions.
    for (unsigned cellar = 0; cellar < 2; ++cellar)
        for (unsigned storeys = 0; storeys < 2; ++storeys) {
            // 0x80700 covers bits 8, 9, 10 and 19. The mask in the next line contains bit 11, so
            // the bit for construction 2 is not simply 1 shifted by the type code, which would
            // reach 11.
            EXPECT_NE(HouseKindBit(2, cellar, storeys) & 0x80700u, 0u);
            EXPECT_EQ(HouseKindBit(2, cellar, storeys) & 0x78FFu, 0u);
            EXPECT_NE(HouseKindBit(3, cellar, storeys) & 0x7800u, 0u);
            EXPECT_EQ(HouseKindBit(3, cellar, storeys) & 0x807FFu, 0u);
        }
    // An unknown construction gives no bit at all, so it shares none with a description's mask.
    EXPECT_EQ(HouseKindBit(4, 0, 0), 0u);
    EXPECT_EQ(ChaletKindBit(0, 0), 0x02u);
    EXPECT_EQ(ChaletKindBit(4, 0), 0x100u);
    EXPECT_EQ(ChaletKindBit(4, 1), 0x100u);
    EXPECT_EQ(GarageKindBit(0, 0), 0x02u);
    EXPECT_EQ(GarageKindBit(1, 0), 0x04u);
    EXPECT_EQ(SecondaryKindBit(3, 0), 0x40u);
    EXPECT_EQ(SecondaryKindBit(2, 0), 0x20u);
    EXPECT_EQ(SecondaryKindBit(4, 0), 0u);
}

TEST(FamilyHouseTables, StandardTexts)
{
    TKaString text;
    HouseElementStandardText(text, 1, 1, 0, 0, 0);
    EXPECT_STREQ(text.c_str(),
                 "Zdivo v průměrné tl. 45 cm, monolitický železobeton s tepelnou izolací, jakékoliv výplňové zdivo");
    // The text is appended, not replaced, which is why the prefix survives and why the other calls
    // start from a fresh string.
    TKaString prefab("> ");
    HouseElementStandardText(prefab, 1, 1, 2, 1, 1);
    EXPECT_STREQ(prefab.c_str(), "> Montovaný (prefa železobeton) s tepelnou izolací, jakékoliv výplňové zdivo");
    TKaString wood;
    HouseElementTexts(wood, 1, 1, 0x7800);
    EXPECT_STREQ(wood.c_str(), "Montované panely na bázi dřevní hmoty s tepelnou izolací");
    // Every row whose mask shares a bit, in table order.
    TKaString all;
    // 0x80001 has bits 0 and 19 set, one matching the brick row and one the prefabricated row; the
    // two texts follow each other without a separator.
    HouseElementTexts(all, 1, 1, 0x80001);
    EXPECT_STREQ(all.c_str(),
                 "Zdivo v průměrné tl. 45 cm, monolitický železobeton s tepelnou izolací, jakékoliv výplňové zdivo"
                 "Montovaný (prefa železobeton) s tepelnou izolací, jakékoliv výplňové zdivo");
    TKaString none;
    HouseElementTexts(none, 1, 0, 0xFFFFFFFF);
    EXPECT_STREQ(none.c_str(), "");

    TKaString garage;
    GarageElementStandardText(garage, 10, 1, 1, 1);
    EXPECT_STREQ(garage.c_str(), "Kovová kostra opláštěná plechem");
    TKaString garage2;
    GarageElementStandardText(garage2, 3, 1, 0, 0);
    EXPECT_STREQ(garage2.c_str(), "Zděné, betonové tl. 15 - 30 cm");
    TKaString outside;
    GarageElementStandardText(outside, 3, 1, 7, 0);
    EXPECT_STREQ(outside.c_str(), "");
}

TEST(FamilyHouseTables, Lifetimes)
{
    unsigned from = 0, to = 0;
    // Both limits come back through reference arguments, so each call overwrites what the previous
    // one left.
    HouseElementLimits(0, from, to);
    EXPECT_EQ(from, 150u);
    EXPECT_EQ(to, 200u);
    HouseElementLimits(22, from, to);
    EXPECT_EQ(from, 15u);
    EXPECT_EQ(to, 30u);
    HouseElementLimits(26, from, to);
    EXPECT_EQ(from, 10u);
    EXPECT_EQ(to, 100u);
    GarageElementLimits(11, from, to);
    EXPECT_EQ(from, 25u);
    EXPECT_EQ(to, 50u);
    ChaletElementLimits(19, from, to);
    EXPECT_EQ(from, 50u);
    EXPECT_EQ(to, 80u);
    ChaletElementLimits(22, from, to);
    EXPECT_EQ(from, 10u);
    SecondaryElementLimits(7, from, to);
    EXPECT_EQ(from, 80u);
    EXPECT_EQ(to, 200u);
}

}  // namespace
