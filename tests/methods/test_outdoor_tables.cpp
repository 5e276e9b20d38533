// Outdoor-improvement tables.
#include <gtest/gtest.h>

#include <string>

#include "methods/VenkovniUpravyTabulky.h"

namespace {

// Ten decrees share four tables: 1 and 2 use the first, 3 the second, 7 the third, 8 and 10 the
// fourth. A decree number outside 1 to 10 has no table and yields a null pointer, which callers
// have to expect.
TEST(OutdoorTables, TableOfEachDecree)
{
    EXPECT_EQ(OutdoorItemTableNumber(1), 1u);
    EXPECT_EQ(OutdoorItemTableNumber(2), 1u);
    EXPECT_EQ(OutdoorItemTableNumber(3), 2u);
    EXPECT_EQ(OutdoorItemTableNumber(7), 3u);
    EXPECT_EQ(OutdoorItemTableNumber(8), 4u);
    EXPECT_EQ(OutdoorItemTableNumber(10), 4u);
    EXPECT_EQ(OutdoorItemTable(0), nullptr);
    EXPECT_EQ(OutdoorItemTable(11), nullptr);
    EXPECT_EQ(OutdoorItemTable(16), nullptr);
}

// Codes 1000 and 2000 are the free rows for improvements that no other row describes. They must
// exist for every decree with the same code, unit and text. Their table price is 0 because the
// unit price is typed in, and only the group number moves, from 33 to 35 after decree 3.
TEST(OutdoorTables, OtherItemsOfEveryTable)
{
    for (unsigned char d = 1; d <= 10; ++d) {
        EXPECT_EQ(OutdoorItemUnit(d, 1000), 8u) << int(d);
        EXPECT_EQ(OutdoorItemUnit(d, 2000), 9u) << int(d);
        EXPECT_EQ(OutdoorItemUnitPrice(d, 1000), 0.0);
        EXPECT_EQ(OutdoorItemUnitPrice(d, 2000), 0.0);
        EXPECT_STREQ(OutdoorItemText(d, 1000), "Jiné - počet");
        EXPECT_STREQ(OutdoorItemText(d, 2000), "Jiné - výměra");
        EXPECT_EQ(OutdoorItemGroup(d, 1000), d <= 3 ? 33u : 35u);
        // Starting from 9 shows that the zeros below were written by the call and were not simply
        // left over.
        unsigned from = 9, to = 9;
        OutdoorItemByteParams(d, 2000, from, to);
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, 0u);
    }
}

// Spot checks of single rows, chosen to cover several groups and units. A row shifted or mistyped
// in the table shows up here as a wrong group, unit, price, percentage range or text.
TEST(OutdoorTables, TellingRowsOfTable1)
{
    struct Case {
        std::int32_t code;
        unsigned group;
        unsigned unit;
        double price;
        unsigned from, to;
        const char* text;
    } cases[] = {
        {1, 1, 1, 340, 40, 60, "1.1.1. Přípojka vody DN 25 mm"},
        {6, 1, 2, 3500, 40, 60, "1.2. Vodoměrná šachta - betonová s ocelovým poklopem"},
        {7, 1, 3, 12000, 10, 30, "1.3. Domácí vodárna - Darling"},
        {8, 2, 1, 1180, 80, 100, "2.1.1. Přípojka kanalizace DN 150 mm"},
        {30, 3, 3, 150000, 20, 40, "3.2.1. Stožárová trafostanice 110 kVA"},
        {123, 13, 6, 240, 10, 30, "13.1. Plot ze strojového pletiva na ocelové sloupky do betonových patek, nátěr"},
        {177, 32, 5, 1450, 10, 30, "32.1. Pergola tunelová dřevěná z hranolů a fošen"},
    };
    // Decrees 1 and 2 read the same table, so each row must come out alike for both.
    for (unsigned char d : {1, 2})
        for (const Case& c : cases) {
            EXPECT_EQ(OutdoorItemGroup(d, c.code), c.group) << c.code;
            EXPECT_EQ(OutdoorItemUnit(d, c.code), c.unit) << c.code;
            EXPECT_EQ(OutdoorItemUnitPrice(d, c.code), c.price) << c.code;
            EXPECT_STREQ(OutdoorItemText(d, c.code), c.text);
            // No expected bound is 0, so a call that wrote nothing would fail the two comparisons
            // that follow.
            unsigned from = 0, to = 0;
            OutdoorItemByteParams(d, c.code, from, to);
            EXPECT_EQ(from, c.from) << c.code;
            EXPECT_EQ(to, c.to) << c.code;
        }
}

// Tells apart two kinds of failed lookup. A code missing from an existing table gives zeros, a
// null text and the full range 0 to 100, while a decree without a table leaves the caller's range
// untouched.
TEST(OutdoorTables, AbsentCodes)
{
    // A code of the later tables that table 1 lacks.
    EXPECT_EQ(OutdoorItemUnit(1, 179), 0u);
    EXPECT_EQ(OutdoorItemUnitPrice(1, 179), 0.0);
    EXPECT_EQ(OutdoorItemGroup(1, 179), 0u);
    EXPECT_EQ(OutdoorItemText(1, 179), nullptr);
    unsigned from = 7, to = 7;
    OutdoorItemByteParams(1, 179, from, to);
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 100u);
    // No table: the range is left alone.
    from = to = 7;
    OutdoorItemByteParams(16, 1000, from, to);
    EXPECT_EQ(from, 7u);
    EXPECT_EQ(to, 7u);
    EXPECT_EQ(OutdoorItemUnit(16, 1000), 0u);
    // Markers are never codes.
    EXPECT_EQ(OutdoorItemFind(1, static_cast<std::int32_t>(SEL_GROUP)), nullptr);
    // Code 0 is what a new improvement starts with, so it has to be looked up without a match
    // rather than hit some row.
    EXPECT_EQ(OutdoorItemUnit(1, 0), 0u);
}

// The list is the table, row for row, with one note (SEL_NOTE) in each group
// the table holds no row of, that says where such improvements are entered.
TEST(OutdoorTables, ChoiceListMirrorsTheTable)
{
    EXPECT_EQ(OutdoorItemChoiceList(16), nullptr);
    // Indexed by the table number, which starts at 1, so the first entry is a filler. Tables 1 and
    // 2 send the user to group 33, tables 3 and 4 to group 35, in step with the group numbers of
    // codes 1000 and 2000.
    const std::string expectedNote[5] = {
        "",
        "Položky skupiny nejsou v tabulkách programu: oceňte je ve skupině „33. Jiné“ jako „Jiné - počet“ nebo "
        "„Jiné - výměra“ s jednotkovou cenou z přílohy vyhlášky",
        "Položky skupiny nejsou v tabulkách programu: oceňte je ve skupině „33. Jiné“ jako „Jiné - počet“ nebo "
        "„Jiné - výměra“ s jednotkovou cenou z přílohy vyhlášky",
        "Položky skupiny nejsou v tabulkách programu: oceňte je ve skupině „35. Jiné“ jako „Jiné - počet“ nebo "
        "„Jiné - výměra“ s jednotkovou cenou z přílohy vyhlášky",
        "Položky skupiny nejsou v tabulkách programu: oceňte je ve skupině „35. Jiné“ jako „Jiné - počet“ nebo "
        "„Jiné - výměra“ s jednotkovou cenou z přílohy vyhlášky",
    };
    for (unsigned char d = 1; d <= 10; ++d) {
        SCOPED_TRACE(int(d));
        auto list = OutdoorItemChoiceList(d);
        ASSERT_NE(list, nullptr);
        const OutdoorItemRow* table = OutdoorItemTable(d);
        // i walks the table and j the list. They move together until a note, which exists only in
        // the list, puts j one step further ahead; both are needed to compare the right rows.
        std::size_t i = 0, j = 0;
        int depth = 0;
        unsigned notes = 0;
        for (; table[i].code != static_cast<std::int32_t>(SEL_END); ++i, ++j) {
            // For an empty group the table holds header, end and the list holds header, note, end.
            // The note is met while i already stands on the end marker, so only j moves on, and
            // the comparison below then matches end with end.
            if (list[j].key == SEL_NOTE) {
                // Only right after the header of a group whose end follows.
                ASSERT_GT(i, 0u);
                EXPECT_EQ(table[i - 1].code, static_cast<std::int32_t>(SEL_GROUP));
                EXPECT_EQ(table[i].code, static_cast<std::int32_t>(SEL_GROUP_END));
                EXPECT_EQ(std::string(list[j].text), expectedNote[OutdoorItemTableNumber(d)]);
                ++notes;
                ++j;
            } else if (i > 0 && table[i - 1].code == static_cast<std::int32_t>(SEL_GROUP)) {
                EXPECT_NE(table[i].code, static_cast<std::int32_t>(SEL_GROUP_END)) << "an empty group without its note";
            }
            EXPECT_EQ(list[j].key, static_cast<std::uint32_t>(table[i].code));
            // Both sides are character pointers, so this compares addresses, not letters: the list
            // has to reuse the strings of the table instead of carrying copies.
            EXPECT_EQ(list[j].text, table[i].text);
            EXPECT_EQ(list[j].value, 0u);
            if (list[j].key == SEL_GROUP)
                ++depth;
            if (list[j].key == SEL_GROUP_END)
                --depth;
            // Depth counts the groups still open. It may never drop below zero, and must be back
            // at zero after the loop, or the list would have a group end without a header or a
            // header without an end.
            EXPECT_GE(depth, 0);
        }
        EXPECT_EQ(depth, 0);
        // The loop stops at the end marker of the table, so the list must have its own marker at
        // exactly this place, with no rows left over.
        EXPECT_EQ(list[j].key, SEL_END);
        // Makes sure the note branch ran for this decree; otherwise the expectations inside it
        // would prove nothing.
        EXPECT_GT(notes, 0u);
    }
    auto list = OutdoorItemChoiceList(1);
    EXPECT_EQ(list[0].key, SEL_GROUP);
    EXPECT_STREQ(list[0].text, "1. Vodovody");
}

}  // namespace

namespace {

// The cesspit keeps code 20 in every table, reworded from 127/1999 on; its
// price is not transcribed, so the frame proposes none and the check asks.
TEST(OutdoorTables, TheCesspitHasItsCodeAndWordingInEveryTable)
{
    for (unsigned char d = 1; d <= 10; ++d) {
        SCOPED_TRACE(int(d));
        EXPECT_STREQ(OutdoorItemText(d, 20), d <= 3 ? "2.3. Žumpa z monolitického i montovaného betonu"
                                                    : "2.3.1. Žumpa z monolitického i montovaného betonu");
        // The printed number changes from 2.3 to 2.3.1 between decrees 3 and 4, but the group
        // stays 2, so the group cannot depend on that rewording.
        EXPECT_EQ(OutdoorItemGroup(d, 20), 2u);
        EXPECT_EQ(OutdoorItemUnitPrice(d, 20), 0.0);
    }
}

}  // namespace
