// The statutory tables of buildings, halls and flats.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "methods/BudovyHalyTabulky.h"

namespace {

// Counts the rows before the SEL_END row, so the table must be non-null and end with that key.
// Group markers are left out unless withGroups is set: a group around two kinds adds 2 by default
// and 4 with its markers.
int countEntries(const SelItem* table, bool withGroups = false)
{
    int n = 0;
    for (const SelItem* e = table; e->key != SEL_END; ++e)
        if (withGroups || (e->key != SEL_GROUP && e->key != SEL_GROUP_END))
            ++n;
    return n;
}

std::string text(const SelItem* table, std::uint32_t key)
{
    const char* t = SelItemText(table, key);
    return t ? t : "<none>";
}

// Keys start at 0, so a table of 18 kinds ends at key 17. That is why key 18 is missing under
// decree 7 but present under decree 10, whose wording belongs to the longer list of 19.
TEST(BuildingKindTable, WordingAndRowsByDecree)
{
    EXPECT_EQ(countEntries(BuildingKindTable(1)), 18);
    EXPECT_EQ(text(BuildingKindTable(2), 0), "A. zdravotní péče a služby");
    EXPECT_EQ(text(BuildingKindTable(2), 17), "S. skladování a úprava produktů");
    EXPECT_EQ(text(BuildingKindTable(3), 0), "A. zdravotní péče");
    EXPECT_EQ(text(BuildingKindTable(7), 9), "J. domy vícebytové (typové)");
    EXPECT_EQ(text(BuildingKindTable(7), 18), "<none>");
    EXPECT_EQ(countEntries(BuildingKindTable(7)), 18);
    EXPECT_EQ(countEntries(BuildingKindTable(8)), 19);
    EXPECT_EQ(text(BuildingKindTable(10), 18), "Z. skladování a úprava zemědělských produktů");
    // The flag bit of a decree code does not choose another table.
    EXPECT_EQ(BuildingKindTable(0x80 | 3), BuildingKindTable(3));
}

// The stalls need both decree code 16 and the flag. The loop at the end takes the other three
// combinations of codes 8 and 16 with the flag and expects the plain list.
TEST(BuildingKindTable, GarageStallsOnlyBeyondTheDecreesWithTheFlag)
{
    const SelItem* flagged = BuildingKindTable(16, true);
    EXPECT_EQ(text(flagged, 19), "J. domy vícebytové (typové) - garážová stání");
    EXPECT_EQ(text(flagged, 20), "K. domy vícebytové (netypové) - garážová stání");
    // J and K are groups holding their kind and its garage stalls.
    int groups = 0;
    for (const SelItem* e = flagged; e->key != SEL_END; ++e)
        if (e->key == SEL_GROUP) {
            ++groups;
            // Reading e[1] to e[3] relies on a group being laid out as marker, kind, stalls, end
            // marker. The stalls' key is the kind's key plus 10: 9 gives 19 and 10 gives 20.
            EXPECT_EQ(e[1].key == 9 || e[1].key == 10, true);
            EXPECT_EQ(e[2].key, e[1].key + 10);
            EXPECT_EQ(e[3].key, SEL_GROUP_END);
        }
    EXPECT_EQ(groups, 2);
    // The 19 plain kinds and the two stall rows; the four group markers are not counted.
    EXPECT_EQ(countEntries(flagged), 21);

    for (const SelItem* t : {BuildingKindTable(16, false), BuildingKindTable(8, true), BuildingKindTable(8, false)}) {
        // Markers are counted here on purpose: 19 rows in total leave no room for a group around
        // the 19 kinds.
        EXPECT_EQ(countEntries(t, true), 19);
        EXPECT_EQ(text(t, 19), "<none>");
    }
}

// The wording changes between decree codes 2 and 3, while both lists keep 13 kinds with keys 0 to
// 12. A stored hall kind therefore keeps its place across the change.
TEST(HallKindTable, OlderAndNewerWording)
{
    EXPECT_EQ(text(HallKindTable(1), 0), "A. věda, osvěta a kultura");
    EXPECT_EQ(text(HallKindTable(2), 12), "M. vodohospodářské, čistírenské a úpravy vod");
    EXPECT_EQ(text(HallKindTable(3), 0), "A. kulturní účely");
    EXPECT_EQ(text(HallKindTable(16), 12), "M. vodní hospodářství (čistírenské a úpravy vod)");
    EXPECT_EQ(countEntries(HallKindTable(1)), 13);
    EXPECT_EQ(countEntries(HallKindTable(10)), 13);
}

TEST(ConstructionKinds, EightKindsWithK1)
{
    EXPECT_EQ(countEntries(BuildingConstructionKinds()), 8);
    EXPECT_EQ(text(BuildingConstructionKinds(), 0), "zděná");
    EXPECT_EQ(text(BuildingConstructionKinds(), 7), "dřevěná na bázi dřevní hmoty");
    EXPECT_DOUBLE_EQ(BuildingConstructionK1(0), 0.939);
    EXPECT_DOUBLE_EQ(BuildingConstructionK1(5), 1.241);
    EXPECT_DOUBLE_EQ(HallConstructionK1(0), 1.075);
    EXPECT_DOUBLE_EQ(HallConstructionK1(5), 0.728);
    EXPECT_DOUBLE_EQ(HallConstructionK1(7), 0.936);
    // A construction the document holds outside the table has no coefficient.
    EXPECT_DOUBLE_EQ(BuildingConstructionK1(8), 0.0);
    EXPECT_DOUBLE_EQ(BuildingConstructionK1(255), 0.0);
    // A negative key must be caught as well as one that is too large, or it would read in front of
    // the table.
    EXPECT_DOUBLE_EQ(HallConstructionK1(-1), 0.0);
}

// One kind code with the four prices expected for it. The code is 64 bits wide so that -1 and
// 0xFFFFFFFF stay two different inputs.
struct PriceCase {
    std::int64_t code;
    double building, hall, flatBuilding, flatHall;
};

class UnitPrices : public ::testing::TestWithParam<PriceCase> {};

TEST_P(UnitPrices, TableValues)
{
    const PriceCase& c = GetParam();
    EXPECT_DOUBLE_EQ(BuildingUnitPrice(c.code), c.building);
    EXPECT_DOUBLE_EQ(HallUnitPrice(c.code), c.hall);
    EXPECT_DOUBLE_EQ(FlatInBuildingUnitPrice(c.code), c.flatBuilding);
    // The hall flat price keeps its decimals: it is the hall price times 3.8, as in 2029 * 3.8 =
    // 7710.2. The product may differ from the literal in the last bits, hence the tolerance.
    EXPECT_NEAR(FlatInHallUnitPrice(c.code), c.flatHall, 1e-9);
}

// Whole crowns are reached by dropping the fraction, not by rounding: 2830 * 3.56 = 10074.8 gives
// 10074. Halls end at kind 12, so 13 to 18 have no hall price, and the stall key 19 has no price
// of its own.
INSTANTIATE_TEST_SUITE_P(Codes, UnitPrices,
                         // A flat: the building kind's price per m³ times 3.56 (whole crowns),
                         // J and K at their fixed rates 8 020 and 9 630.
                         ::testing::Values(PriceCase{0, 2740, 2055, 9754, 7809.0},
                                           PriceCase{1, 2830, 2029, 10074, 7710.2},
                                           PriceCase{8, 2239, 2124, 7970, 8071.2},
                                           PriceCase{9, 1950, 1599, 8020, 6076.2},
                                           PriceCase{10, 2150, 1468, 9630, 5578.4},
                                           PriceCase{11, 2786, 1930, 9918, 7334.0},
                                           PriceCase{12, 3076, 2424, 10950, 9211.2},
                                           PriceCase{13, 3247, 0, 11559, 0},
                                           PriceCase{17, 2231, 0, 7942, 0},
                                           PriceCase{18, 2115, 0, 7529, 0},
                                           PriceCase{19, 0, 0, 0, 0},
                                           PriceCase{-1, 0, 0, 0, 0},
                                           PriceCase{0xFFFFFFFFll, 0, 0, 0, 0}));

// The element keys start at 1, unlike the kind keys. In the numbered list the row at index i has
// key i + 1 and carries that number in its text.
TEST(Elements, ListsAndNumberedCopies)
{
    EXPECT_EQ(countEntries(BuildingElementTable()), 26);
    EXPECT_EQ(countEntries(HallElementTable(3)), 25);
    EXPECT_EQ(text(BuildingElementTable(), 23), "Vnitřní hygienické vybavení");
    EXPECT_EQ(text(HallElementTable(), 23), "Vnitřní hygienická vybavení");
    EXPECT_EQ(text(BuildingElementTable(), 26), "Instalační pref. jádra");

    auto numbered = BuildingElementNumberedList();
    ASSERT_EQ(numbered->Count(), 26u);
    EXPECT_STREQ(numbered->Get()[0].text, "1. Základy včetně zemních prací");
    EXPECT_EQ(numbered->Get()[0].key, 1u);
    EXPECT_STREQ(numbered->Get()[25].text, "26. Instalační pref. jádra");
    // Count() leaves out the closing row, so index 26 is still readable and holds SEL_END. Loops
    // such as countEntries depend on that row.
    EXPECT_EQ(numbered->Get()[26].key, SEL_END);
    EXPECT_EQ(HallElementNumberedList()->Count(), 25u);
}

// A row holds 26 shares that add up to 1000, so 160 means 16 %. Decree codes 7 and 8 take their
// shares from different tables.
TEST(Elements, ShareRowsOfKindA)
{
    int pos = -1;
    const std::uint16_t* older = BuildingElementShareRow(7, 0, &pos);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(older[1], 160);
    EXPECT_EQ(std::accumulate(older, older + 26, 0), 1000);
    const std::uint16_t* newer = BuildingElementShareRow(8, 0);
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(newer[1], 163);
    EXPECT_EQ(newer[16], 3);
    EXPECT_EQ(std::accumulate(newer, newer + 26, 0), 1000);
    EXPECT_TRUE(HasBuildingElementShareRow(1, 0));
}

// The position handed back is the kind's place in the decree's list, not its key. The two differ
// once the stall rows are put in between.
TEST(Elements, ShareRowPositionsAndStandIns)
{
    int pos = -1;
    // The garage stalls of J sit in the 11th row of the newest kind list.
    BuildingElementShareRow(16, 19, &pos);
    // Kinds 0 to 9 fill positions 0 to 9, then stalls 19 take position 10 and push kind 10 to 11.
    EXPECT_EQ(pos, 10);
    BuildingElementShareRow(16, 10, &pos);
    EXPECT_EQ(pos, 11);
    BuildingElementShareRow(9, 18, &pos);
    EXPECT_EQ(pos, 18);
    // A kind the list lacks gives the first row.
    EXPECT_EQ(BuildingElementShareRow(5, 18, &pos), BuildingElementShareRow(5, 0));
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(BuildingElementShareRow(5, 1000, &pos), BuildingElementShareRow(5, 0));
    // A listed kind whose row is not in the table is stood in for by the first row.
    EXPECT_FALSE(HasBuildingElementShareRow(5, 3));
    EXPECT_EQ(BuildingElementShareRow(5, 3, &pos), BuildingElementShareRow(5, 0));
    // The position stays that of the kind asked for although the shares come from the first row.
    // Neither the pointer nor the position reveals the substitution; HasBuildingElementShareRow
    // does.
    EXPECT_EQ(pos, 3);
    EXPECT_FALSE(HasHallElementShareRow(4, 0));
}

// Decree codes 14 and 0 give 1 and must leave the caller's string alone, which the "x" proves
// after three calls.
TEST(Elements, StandardTextsByDecreeTable)
{
    TKaString t("x");
    EXPECT_EQ(BuildingElementTexts(t, 14, 0xFFFFFFFF, 0), 1);
    EXPECT_EQ(BuildingElementTexts(t, 0, 0xFFFFFFFF, 0), 1);
    EXPECT_EQ(HallElementTexts(t, 14, 0xFFFFFFFF, 0), 1);
    EXPECT_STREQ(t.c_str(), "x");
    for (unsigned char d : {1, 2, 7, 8, 13}) {
        const int r = BuildingElementTexts(t, d, BuildingTypeBit(0), 0);
        // The cast prints the decree as a number; an unsigned char would be streamed as a
        // character.
        EXPECT_TRUE(r == 0 || r == 2) << int(d);
    }
}

// Kind n gives the bit 1 << n, so 18 gives 0x40000. A kind outside 0 to 18 gives a mask with every
// bit set, the stall keys included.
TEST(Elements, TypeBits)
{
    EXPECT_EQ(BuildingTypeBit(0), 1u);
    EXPECT_EQ(BuildingTypeBit(18), 0x40000u);
    EXPECT_EQ(BuildingTypeBit(19), 0xFFFFFFFFu);
    EXPECT_EQ(BuildingTypeBit(-1), 0xFFFFFFFFu);
}

TEST(Elements, Limits)
{
    unsigned from = 0, to = 0;
    BuildingElementLimits(0, from, to);
    EXPECT_EQ(from, 150u);
    EXPECT_EQ(to, 200u);
    BuildingElementLimits(24, from, to);
    EXPECT_EQ(from, 10u);
    EXPECT_EQ(to, 100u);
    BuildingElementLimits(25, from, to);
    EXPECT_EQ(from, 15u);
    EXPECT_EQ(to, 25u);
    // 24 and 26 share the limits 10 to 100 while 25 between them has its own, so the fallback
    // cannot be told from a listed value by its numbers.
    BuildingElementLimits(26, from, to);
    EXPECT_EQ(from, 10u);
    EXPECT_EQ(to, 100u);
}

}  // namespace
