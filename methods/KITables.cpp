/*
 * Finds the price index KI of an item in two steps: a map turns the item's kind and two keys into
 * a classification code, and the decree's table turns that code into a KI. PriceIndexForKind runs
 * both steps, and the other functions give access to each one alone. A miss in either step ends in
 * the neutral 1.0, so callers that must tell a real KI from a missing one need HasPriceIndexRow.
 * The tables are constant; the one thing built at run time is the cache of choice lists.
 */
#include "methods/KITables.h"

#include <map>
#include <memory>

namespace {

// ---------------------------------------------------------------------------
// Classification tables: the groups of the classification with the KI of each
// class in thousandths. The statutory annexes list about 150 rows per decree;
// rows are added here as data, each code row's text beginning with the code's
// text form.

const char* const kGroupFamilyHouses = "46.21.11 Domy jednobytové a dvoubytové";
const char* const kRowFamilyHouses1 = "46.21.11.1 domy rodinné jednobytové";
const char* const kGroupMultiFamily = "46.21.12 Domy vícebytové";
const char* const kRowMultiFamily1 = "46.21.12.1 domy bytové";
// A class of three parts, so the last three digits of its key are 0.
const char* const kRowNotElsewhere = "46.39.99 Stavební díla jinde neuvedená";

// Index 3. A family house maps to 462111000, which has no row of its own, so the first row of
// class 462111 answers with 1.339.
const ClassificationRow kKI279[] = {
    {SEL_GROUP, kGroupFamilyHouses, 0},
    {462111010, kRowFamilyHouses1, 1339},
    {SEL_GROUP_END, nullptr, 0},
    {SEL_GROUP, kGroupMultiFamily, 0},
    {462112010, kRowMultiFamily1, 1348},
    {SEL_GROUP_END, nullptr, 0},
    {463999000, kRowNotElsewhere, 1334},
    {SEL_END, nullptr, 0},
};

// Index 4. The order of rows within a class matters, because the first one also answers for codes
// of that class that are not listed.
const ClassificationRow kKI127[] = {
    {SEL_GROUP, kGroupFamilyHouses, 0},
    {462111010, kRowFamilyHouses1, 1513},
    {SEL_GROUP_END, nullptr, 0},
    {SEL_GROUP, kGroupMultiFamily, 0},
    {462112010, kRowMultiFamily1, 1509},
    {SEL_GROUP_END, nullptr, 0},
    {463999000, kRowNotElsewhere, 1496},
    {SEL_END, nullptr, 0},
};

// Index 5. The group rows carry the value 0, which no KI look-up reads.
const ClassificationRow kKI173[] = {
    {SEL_GROUP, kGroupFamilyHouses, 0},
    {462111010, kRowFamilyHouses1, 1585},
    {SEL_GROUP_END, nullptr, 0},
    {SEL_GROUP, kGroupMultiFamily, 0},
    {462112010, kRowMultiFamily1, 1576},
    {SEL_GROUP_END, nullptr, 0},
    {463999000, kRowNotElsewhere, 1568},
    {SEL_END, nullptr, 0},
};

// 338/2001 and 325/2002 share one table.
const ClassificationRow kKI338[] = {
    {SEL_GROUP, kGroupFamilyHouses, 0},
    {462111010, kRowFamilyHouses1, 1642},
    {SEL_GROUP_END, nullptr, 0},
    {SEL_GROUP, kGroupMultiFamily, 0},
    {462112010, kRowMultiFamily1, 1630},
    {SEL_GROUP_END, nullptr, 0},
    {463999000, kRowNotElsewhere, 1633},
    {SEL_END, nullptr, 0},
};

// Index 8. A garage maps to 462119090, and no row here has class 462119, so its KI is 1.0.
const ClassificationRow kKI540[] = {
    {SEL_GROUP, kGroupFamilyHouses, 0},
    {462111010, kRowFamilyHouses1, 1736},
    {SEL_GROUP_END, nullptr, 0},
    {SEL_GROUP, kGroupMultiFamily, 0},
    {462112010, kRowMultiFamily1, 1725},
    {SEL_GROUP_END, nullptr, 0},
    {463999000, kRowNotElsewhere, 1640},
    {SEL_END, nullptr, 0},
};

// Index 9 has its own KI values but shares its map with index 10.
const ClassificationRow kKI452[] = {
    {SEL_GROUP, kGroupFamilyHouses, 0},
    {462111010, kRowFamilyHouses1, 1775},
    {SEL_GROUP_END, nullptr, 0},
    {SEL_GROUP, kGroupMultiFamily, 0},
    {462112010, kRowMultiFamily1, 1760},
    {SEL_GROUP_END, nullptr, 0},
    {463999000, kRowNotElsewhere, 1679},
    {SEL_END, nullptr, 0},
};

// Index 10. Outdoor kind 33 finds the last class directly and gets 1.828, while kind 32 maps to
// 462164030, whose class is not listed, and gets 1.0.
const ClassificationRow kKI640[] = {
    {SEL_GROUP, kGroupFamilyHouses, 0},
    {462111010, kRowFamilyHouses1, 1828},
    {SEL_GROUP_END, nullptr, 0},
    {SEL_GROUP, kGroupMultiFamily, 0},
    {462112010, kRowMultiFamily1, 1809},
    {SEL_GROUP_END, nullptr, 0},
    {463999000, kRowNotElsewhere, 1828},
    {SEL_END, nullptr, 0},
};

// Decrees before 279/1997 and indices without a decree: every look-up gives 1.0.
const ClassificationRow kKIEmpty[] = {
    {SEL_END, nullptr, 0},
};

// ---------------------------------------------------------------------------
// Classification maps: the program's item types onto the classification.

constexpr std::uint8_t kAny = 255;

// Rows shared by every decree group.
#define KI_MAP_COMMON_ROWS                                                                       \
    {kikBuilding, 9, 0, 462112011}, {kikBuilding, 11, 0, 462113011}, {kikHall, 4, 0, 462113012}, \
        {kikHall, 5, 0, 462113012}, {kikFamilyHouse, kAny, kAny, 462111000},                       \
        {kikCottage, kAny, kAny, 462111040}, {kikGarage, kAny, kAny, 462119090},                   \
        {kikEngineering, 0, 0, 462151030}, {kikCemetery, kAny, kAny, 462164060},                   \
        {kikAncillary, kAny, kAny, 462119090}, {kikWell, 0, kAny, 462522020},                      \
        {kikWell, 1, kAny, 462522010}, {kikOutdoor, 0, kAny, 462141010},                           \
        {kikOutdoor, 1, kAny, 462141040}, {kikOutdoor, 14, kAny, 463999000},                       \
        {kikOutdoor, 15, kAny, 463999000}, {kikOutdoor, 16, kAny, 463999000},                      \
        {kikOutdoor, 17, kAny, 463999000}, {kikOutdoor, 18, kAny, 463999000},                      \
        {kikOutdoor, 19, kAny, 463999000}, {kikOutdoor, 20, kAny, 463999000},                      \
        {kikOutdoor, 21, kAny, 463999000}, {kikOutdoor, 22, kAny, 463999000},                      \
        {kikOutdoor, 23, kAny, 463999000}, {kikOutdoor, 24, kAny, 463999000},                      \
        {kikOutdoor, 25, kAny, 463999000}, {kikOutdoor, 26, kAny, 463999000},                      \
        {kikOutdoor, 27, kAny, 463999000}, {kikOutdoor, 28, kAny, 463999000},                      \
        {kikOutdoor, 29, kAny, 463999000}, {kikOutdoor, 30, kAny, 463999000},                      \
        {kikOutdoor, 31, kAny, 463999000}
// The search stops on the kind alone, so the other three fields are not read. Without this row it
// would run past the array.
#define KI_MAP_END {255, 0, 0, 0}

// Holds the common rows alone, so outdoor kinds 32 and 33 find no code and end with KI 1.0. A row
// added here changes index 3 and no other.
const ClassificationMapRow kMap279[] = {
    KI_MAP_COMMON_ROWS,
    KI_MAP_END,
};

// Building type 9 with key 2 equal to 0 gives 462112011; at index 4 the class row 462112010 then
// supplies 1.509. Any other key 2 finds no row.
const ClassificationMapRow kMap127[] = {
    KI_MAP_COMMON_ROWS,
    KI_MAP_END,
};

// Building type 11 gives 462113011, whose class has no row in the table of index 5, so KI is 1.0.
const ClassificationMapRow kMap173[] = {
    KI_MAP_COMMON_ROWS,
    KI_MAP_END,
};

// 338/2001 and 325/2002.
const ClassificationMapRow kMap338[] = {
    KI_MAP_COMMON_ROWS,
    KI_MAP_END,
};

// For engineering structures the common rows match only when both keys are 0.
const ClassificationMapRow kMap540[] = {
    KI_MAP_COMMON_ROWS,
    KI_MAP_END,
};

// 452/2003, 640/2004 and every other index.
const ClassificationMapRow kMap640[] = {
    KI_MAP_COMMON_ROWS,
    {kikOutdoor, 32, kAny, 462164030},
    {kikOutdoor, 33, kAny, 463999000},
    KI_MAP_END,
};
#undef KI_MAP_COMMON_ROWS
#undef KI_MAP_END

// Only the low 16 bits count, so KI can reach 65.535 at most; 1339 becomes 1.339.
double KIOfRow(const ClassificationRow& row)
{
    return (row.value & 0xFFFFu) * 0.001;
}

}  // namespace

// Compares the index as given, without masking: a code with the high bit set falls to the empty
// table. The result is never null, so the callers here walk it without a test.
const ClassificationRow* ClassificationTable(unsigned char decreeIndex)
{
    switch (decreeIndex) {
    case 3: return kKI279;
    case 4: return kKI127;
    case 5: return kKI173;
    case 6:
    case 7: return kKI338;
    case 8: return kKI540;
    case 9: return kKI452;
    case 10: return kKI640;
    default: return kKIEmpty;
    }
}

// Searches in two passes, first for the exact code and then for its class. A null table gives 1.0.
double PriceIndexForCodeIn(const ClassificationRow* table, std::uint32_t code)
{
    if (!table)
        return 1.0;
    // This pass must finish before the class is tried; in a single pass an earlier row of the same
    // class would win over the exact one.
    for (const ClassificationRow* row = table; row->key != SEL_END; ++row)
        if (row->key == code)
            return KIOfRow(*row);
    // The first row of the same three-part class. Group rows never match: their
    // keys divided by 1000 lie above every code.
    for (const ClassificationRow* row = table; row->key != SEL_END; ++row)
        if (row->key / 1000u == code / 1000u)
            return KIOfRow(*row);
    return 1.0;
}

// Tells a KI found in the table from the 1.0 that PriceIndexForCode returns for a miss. One pass
// is enough, since it does not matter which row matches.
bool HasPriceIndexRow(unsigned char decreeIndex, std::uint32_t code)
{
    const ClassificationRow* table = ClassificationTable(decreeIndex);
    for (const ClassificationRow* row = table; row->key != SEL_END; ++row)
        if (row->key == code || row->key / 1000u == code / 1000u)
            return code != 0;
    return false;
}

double PriceIndexForCode(unsigned char decreeIndex, std::uint32_t code)
{
    return PriceIndexForCodeIn(ClassificationTable(decreeIndex), code);
}

// Unlike ClassificationTable, an unknown index gets a full map. Index 1 therefore yields a code,
// yet its KI is still 1.0 because its table is empty.
const ClassificationMapRow* ClassificationMap(unsigned char decreeIndex)
{
    switch (decreeIndex) {
    case 3: return kMap279;
    case 4: return kMap127;
    case 5: return kMap173;
    case 6:
    case 7: return kMap338;
    case 8: return kMap540;
    default: return kMap640;
    }
}

// The first matching row wins, so a row with exact keys must stand before one with kAny for the
// same kind. A null map gives 0.
std::uint32_t ClassificationCodeOfKindIn(const ClassificationMapRow* map, unsigned kind, unsigned key1,
                                         unsigned key2)
{
    if (!map)
        return 0;
    // A key of 255 in the row accepts whatever the caller passes; a caller passing 255 does not
    // match rows with a definite key.
    for (const ClassificationMapRow* row = map; row->kind != 255; ++row)
        if (row->kind == kind && (row->key1 == kAny || row->key1 == key1) &&
            (row->key2 == kAny || row->key2 == key2))
            return row->code;
    // No table row has the key 0, so this result leads to KI 1.0.
    return 0;
}

std::uint32_t ClassificationCodeOfKind(unsigned char decreeIndex, unsigned kind, unsigned key1, unsigned key2)
{
    return ClassificationCodeOfKindIn(ClassificationMap(decreeIndex), kind, key1, key2);
}

// At index 5 a cottage maps to 462111040; with no row of its own it takes the row 462111010 and
// gets 1.585.
double PriceIndexForKind(unsigned char decreeIndex, unsigned kind, unsigned key1, unsigned key2)
{
    return PriceIndexForCode(decreeIndex, ClassificationCodeOfKind(decreeIndex, kind, key1, key2));
}

TKaString ClassificationCodeToText(std::uint32_t code)
{
    const unsigned a = code / 10000000u;
    const unsigned b = code / 100000u % 100u;
    const unsigned c = code / 1000u % 100u;
    const unsigned d = code / 10u % 100u;
    const unsigned e = code % 10u;
    TKaString text;
    // This test must come first, since a code divisible by 1000 is also divisible by 10: 463999000
    // would otherwise end in ".0".
    if (code % 1000u == 0)
        text.PrintF("%u.%u.%u", a, b, c);
    else if (code % 10u == 0)
        text.PrintF("%u.%u.%u.%u", a, b, c, d);
    else
        text.PrintF("%u.%u.%u.%u..%u", a, b, c, d, e);
    return text;
}

const SelItem* ClassificationChoiceList(unsigned char decreeIndex)
{
    // One list per table, kept for the run: a list handed out is never freed
    // while the program runs, whichever decree is asked for next.
    static std::map<const ClassificationRow*, std::unique_ptr<SelItem[]>> lists;
    // The table's address is the cache key, so indices 6 and 7 share one list, as do all indices
    // without a table.
    const ClassificationRow* table = ClassificationTable(decreeIndex);
    // The first request inserts an empty pointer, which the test below takes as not built yet.
    // Later insertions do not move the arrays already handed out.
    std::unique_ptr<SelItem[]>& list = lists[table];
    if (!list) {
        // Starts at 1 to include the end row: the table of index 3 gives 8, the empty table 1.
        std::size_t count = 1;
        while (table[count - 1].key != SEL_END)
            ++count;
        list.reset(new SelItem[count]);
        // The end row is copied as well, so the list carries its own terminator.
        for (std::size_t i = 0; i < count; ++i)
            list[i] = SelItem{table[i].key, table[i].text, nullptr, 0};
    }
    return list.get();
}
