#include "methods/BudovyHalyTabulky.h"

#include <cstdio>

#include "methods/TableNotes.h"
#include "model/DecreeIndex.h"

namespace {


// ---------------------------------------------------------------------------
// Building kinds

const SelItem kBuildingKinds1[] = {
    {0, "A. zdravotní péče a služby", nullptr, SEL_NO_IMAGE},
    {1, "B. komunální služby", nullptr, SEL_NO_IMAGE},
    {2, "C. výuka a výchova", nullptr, SEL_NO_IMAGE},
    {3, "D. věda, osvěta a kultura", nullptr, SEL_NO_IMAGE},
    {4, "E. tělovýchova", nullptr, SEL_NO_IMAGE},
    {5, "F. řízení a administrativa", nullptr, SEL_NO_IMAGE},
    {6, "G. společné ubytování a rekreace", nullptr, SEL_NO_IMAGE},
    {7, "H. obchod a společné stravování", nullptr, SEL_NO_IMAGE},
    {8, "I. sociální péče", nullptr, SEL_NO_IMAGE},
    {9, "J. domy bytové typové", nullptr, SEL_NO_IMAGE},
    {10, "K. domy bytové netypové", nullptr, SEL_NO_IMAGE},
    {11, "L. výrobní, pro průmysl, speciální", nullptr, SEL_NO_IMAGE},
    {12, "M. výrobní pro energetiku", nullptr, SEL_NO_IMAGE},
    {13, "N. vodohospodářské, čistírenské a úpravy vod", nullptr, SEL_NO_IMAGE},
    {14, "O. zemědělská výroba a chov", nullptr, SEL_NO_IMAGE},
    {15, "P. doprava a spoje", nullptr, SEL_NO_IMAGE},
    {16, "R. garážování, opravy a údržba", nullptr, SEL_NO_IMAGE},
    {17, "S. skladování a úprava produktů", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// Keys 0 to 8 as shared by the three newer building tables. J and K (9 and 10) are left out
// because one of those tables wraps them in groups. The last entry has no trailing comma, so the
// place of use must supply it.
#define NEWER_BUILDING_KINDS_A_TO_I                                          \
    {0, "A. zdravotní péče", nullptr, SEL_NO_IMAGE},                             \
    {1, "B. komunální služby a osobní hygiena", nullptr, SEL_NO_IMAGE},          \
    {2, "C. školy", nullptr, SEL_NO_IMAGE},                                      \
    {3, "D. kulturní účely", nullptr, SEL_NO_IMAGE},                             \
    {4, "E. tělocvičny", nullptr, SEL_NO_IMAGE},                                 \
    {5, "F. služby a administrativa", nullptr, SEL_NO_IMAGE},                    \
    {6, "G. hotely a ubytovny", nullptr, SEL_NO_IMAGE},                          \
    {7, "H. obchod (společné stravování)", nullptr, SEL_NO_IMAGE},               \
    {8, "I. sociální péče", nullptr, SEL_NO_IMAGE}

// Keys 11 to 17, continuing after J and K. An edit here or in the macro above changes the wording
// of all three newer tables at once.
#define NEWER_BUILDING_KINDS_L_TO_S                                          \
    {11, "L. průmysl", nullptr, SEL_NO_IMAGE},                                   \
    {12, "M. výrobní pro energetiku", nullptr, SEL_NO_IMAGE},                    \
    {13, "N. vodní hospodářství", nullptr, SEL_NO_IMAGE},                        \
    {14, "O. rostlinná a živočišná produkce", nullptr, SEL_NO_IMAGE},            \
    {15, "P. doprava a spoje", nullptr, SEL_NO_IMAGE},                           \
    {16, "R. garážování (oprava a údržba)", nullptr, SEL_NO_IMAGE},              \
    {17, "S. skladování a manipulace", nullptr, SEL_NO_IMAGE}

// Ends at key 17. Key 18 exists only in the two tables that follow, so looking up its text here
// finds nothing.
const SelItem kBuildingKinds2[] = {
    NEWER_BUILDING_KINDS_A_TO_I,
    {9, "J. domy vícebytové (typové)", nullptr, SEL_NO_IMAGE},
    {10, "K. domy vícebytové (netypové)", nullptr, SEL_NO_IMAGE},
    NEWER_BUILDING_KINDS_L_TO_S,
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// Differs from the table before it only by key 18, placed last so that keys still rise with
// position.
const SelItem kBuildingKinds3[] = {
    NEWER_BUILDING_KINDS_A_TO_I,
    {9, "J. domy vícebytové (typové)", nullptr, SEL_NO_IMAGE},
    {10, "K. domy vícebytové (netypové)", nullptr, SEL_NO_IMAGE},
    NEWER_BUILDING_KINDS_L_TO_S,
    {18, "Z. skladování a úprava zemědělských produktů", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// J and K become groups: a heading row, the ordinary kind, its garage stalls and a closing row.
// Keys 19 and 20 therefore stand beside 9 and 10 and not at the end, so a position in this table
// must not be taken for a key. The heading repeats the text of the first kind inside it, but its
// key is SEL_GROUP and selects no kind.
const SelItem kBuildingKinds4[] = {
    NEWER_BUILDING_KINDS_A_TO_I,
    {SEL_GROUP, "J. domy vícebytové (typové)", nullptr, SEL_NO_IMAGE},
    {9, "J. domy vícebytové (typové)", nullptr, SEL_NO_IMAGE},
    {19, "J. domy vícebytové (typové) - garážová stání", nullptr, SEL_NO_IMAGE},
    {SEL_GROUP_END, nullptr, nullptr, SEL_NO_IMAGE},
    {SEL_GROUP, "K. domy vícebytové (netypové)", nullptr, SEL_NO_IMAGE},
    {10, "K. domy vícebytové (netypové)", nullptr, SEL_NO_IMAGE},
    {20, "K. domy vícebytové (netypové) - garážová stání", nullptr, SEL_NO_IMAGE},
    {SEL_GROUP_END, nullptr, nullptr, SEL_NO_IMAGE},
    NEWER_BUILDING_KINDS_L_TO_S,
    {18, "Z. skladování a úprava zemědělských produktů", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

#undef NEWER_BUILDING_KINDS_A_TO_I
#undef NEWER_BUILDING_KINDS_L_TO_S

// ---------------------------------------------------------------------------
// Hall kinds

const SelItem kHallKinds1[] = {
    {0, "A. věda, osvěta a kultura", nullptr, SEL_NO_IMAGE},
    {1, "B. tělovýchova", nullptr, SEL_NO_IMAGE},
    {2, "C. obchod a společné stravování", nullptr, SEL_NO_IMAGE},
    {3, "D. občanská výstavba ostatní", nullptr, SEL_NO_IMAGE},
    {4, "E. výrobní bez jeřábových drah", nullptr, SEL_NO_IMAGE},
    {5, "F. výrobní s jeřábovými drahami", nullptr, SEL_NO_IMAGE},
    {6, "G. výrobní pro energetiku", nullptr, SEL_NO_IMAGE},
    {7, "H. pro dopravu a spoje", nullptr, SEL_NO_IMAGE},
    {8, "I. pro garážování, opravy a údržbu", nullptr, SEL_NO_IMAGE},
    {9, "J. skladování mimo zemědělské", nullptr, SEL_NO_IMAGE},
    {10, "K. skladování zemědělských produktů", nullptr, SEL_NO_IMAGE},
    {11, "L. zemědělská výroba živočišná", nullptr, SEL_NO_IMAGE},
    {12, "M. vodohospodářské, čistírenské a úpravy vod", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// Each key keeps its letter from the older wording, so the hall prices need only one table for
// both.
const SelItem kHallKinds2[] = {
    {0, "A. kulturní účely", nullptr, SEL_NO_IMAGE},
    {1, "B. tělocvičny", nullptr, SEL_NO_IMAGE},
    {2, "C. obchod, prodejny (společné stravování)", nullptr, SEL_NO_IMAGE},
    {3, "D. ostatní jinde neuvedené", nullptr, SEL_NO_IMAGE},
    {4, "E. průmysl (bez jeřábových drah)", nullptr, SEL_NO_IMAGE},
    {5, "F. průmysl s jeřábovými drahami", nullptr, SEL_NO_IMAGE},
    {6, "G. výrobní pro energetiku", nullptr, SEL_NO_IMAGE},
    {7, "H. pro dopravu a spoje", nullptr, SEL_NO_IMAGE},
    {8, "I. garáže (opravy, údržba)", nullptr, SEL_NO_IMAGE},
    {9, "J. skladování a manipulace", nullptr, SEL_NO_IMAGE},
    {10, "K. skladování a úprava zemědělských produktů", nullptr, SEL_NO_IMAGE},
    {11, "L. živočišná produkce", nullptr, SEL_NO_IMAGE},
    {12, "M. vodní hospodářství (čistírenské a úpravy vod)", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// The keys double as direct indices into the two K1 arrays, so a change of key here must be
// matched by the order of the coefficients there.
const SelItem kConstructionKinds[] = {
    {0, "zděná", nullptr, SEL_NO_IMAGE},
    {1, "monolitická betonová tyčová", nullptr, SEL_NO_IMAGE},
    {2, "monolitická betonová plošná", nullptr, SEL_NO_IMAGE},
    {3, "montovaná z dílců betonových tyčových", nullptr, SEL_NO_IMAGE},
    {4, "montovaná z dílců betonových plošných", nullptr, SEL_NO_IMAGE},
    {5, "montovaná z prostorových buněk", nullptr, SEL_NO_IMAGE},
    {6, "kovová", nullptr, SEL_NO_IMAGE},
    {7, "dřevěná na bázi dřevní hmoty", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// ---------------------------------------------------------------------------
// Unit prices: (code, value) pairs ended by the code -1.

struct CodeValue {
    // The value -1 is reserved as the end mark and can never be the code of a row.
    std::int32_t code;
    // The scale belongs to the table, not to the row: whole crowns for the prices per m³,
    // hundredths for flats in buildings, tenths for flats in halls. Each reading function undoes
    // the scale of its own table.
    std::int32_t value;
};

// Kč per m³.
const CodeValue kBuildingUnitPrices[] = {
    {0, 2740},  {1, 2830},  {2, 2538},  {3, 2611},  {4, 2579},  {5, 2807},  {6, 2710},
    {7, 2669},  {8, 2239},  {9, 1950},  {10, 2150}, {11, 2786}, {12, 3076}, {13, 3247},
    {14, 2695}, {15, 2560}, {16, 2460}, {17, 2231}, {18, 2115}, {-1, 0},
};

// Kč per m³.
const CodeValue kHallUnitPrices[] = {
    {0, 2055}, {1, 2029}, {2, 1996}, {3, 2379},  {4, 1620},  {5, 1731},  {6, 2311},
    {7, 2348}, {8, 2124}, {9, 1599}, {10, 1468}, {11, 1930}, {12, 2424}, {-1, 0},
};

// Hundredths of a crown per m², by the building kind (one table for every
// decree with flats). A flat in a building of kind J or K has a fixed rate;
// in any other kind the rate is that kind's price per m³ (above) times 3.56.
const CodeValue kFlatInBuildingUnitPrices[] = {
    {0, 975400},    // 2740 x 3.56
    {1, 1007480},   // 2830 x 3.56
    {2, 903528},    // 2538 x 3.56
    {3, 929516},    // 2611 x 3.56
    {4, 918124},    // 2579 x 3.56
    {5, 999292},    // 2807 x 3.56
    {6, 964760},    // 2710 x 3.56
    {7, 950164},    // 2669 x 3.56
    {8, 797084},    // 2239 x 3.56
    {9, 802000},    // J: fixed rate
    {10, 963000},   // K: fixed rate
    {11, 991816},   // 2786 x 3.56
    {12, 1095056},  // 3076 x 3.56
    {13, 1155932},  // 3247 x 3.56
    {14, 959420},   // 2695 x 3.56
    {15, 911360},   // 2560 x 3.56
    {16, 875760},   // 2460 x 3.56
    {17, 794236},   // 2231 x 3.56
    {18, 752900},   // 2115 x 3.56
    {-1, 0},
};

// Tenths of a crown per m², by the hall kind.
const CodeValue kFlatInHallUnitPrices[] = {
    {0, 78090},  {1, 77102}, {2, 75848}, {3, 90402},   {4, 61560},   {5, 65778},   {6, 87818},
    {7, 89224},  {8, 80712}, {9, 60762}, {10, 55784},  {11, 73340},  {12, 92112},  {-1, 0},
};

// Linear search that writes `value` only on a hit; on a miss the caller's variable keeps what it
// held. Duplicate codes would resolve to the earlier row.
bool findCode(const CodeValue* table, std::int64_t code, std::int32_t& value)
{
    // Rows hold 32-bit codes, so a wider number cannot match, and -1 is the end mark; both are
    // answered without a scan.
    if (code < INT32_MIN || code > INT32_MAX || code == -1)
        return false;
    for (const CodeValue* row = table; row->code != -1; ++row)
        if (row->code == code) {
            value = row->value;
            return true;
        }
    return false;
}

// K1 in thousandths, by construction kind 0-7.
const std::uint16_t kBuildingK1[8] = {939, 1158, 1132, 993, 1037, 1241, 1032, 1029};
// Same order of construction kinds as the building coefficients, also in thousandths: kind 5 is
// 728 here, read as 0.728, against 1241 or 1.241 for a building.
const std::uint16_t kHallK1[8] = {1075, 1040, 1132, 998, 1003, 728, 948, 936};

// ---------------------------------------------------------------------------
// Elements

const SelItem kBuildingElements[] = {
    {1, "Základy včetně zemních prací", nullptr, SEL_NO_IMAGE},
    {2, "Svislé konstrukce", nullptr, SEL_NO_IMAGE},
    {3, "Stropy", nullptr, SEL_NO_IMAGE},
    {4, "Krov, střecha", nullptr, SEL_NO_IMAGE},
    {5, "Krytiny střech", nullptr, SEL_NO_IMAGE},
    {6, "Klempířské konstrukce", nullptr, SEL_NO_IMAGE},
    {7, "Úprava vnitřních povrchů", nullptr, SEL_NO_IMAGE},
    {8, "Úprava vnějších povrchů", nullptr, SEL_NO_IMAGE},
    {9, "Vnitřní obklady keramické", nullptr, SEL_NO_IMAGE},
    {10, "Schody", nullptr, SEL_NO_IMAGE},
    {11, "Dveře", nullptr, SEL_NO_IMAGE},
    {12, "Vrata", nullptr, SEL_NO_IMAGE},
    {13, "Okna", nullptr, SEL_NO_IMAGE},
    {14, "Povrchy podlah", nullptr, SEL_NO_IMAGE},
    {15, "Vytápění", nullptr, SEL_NO_IMAGE},
    {16, "Elektroinstalace", nullptr, SEL_NO_IMAGE},
    {17, "Bleskosvod", nullptr, SEL_NO_IMAGE},
    {18, "Vnitřní vodovod", nullptr, SEL_NO_IMAGE},
    {19, "Vnitřní kanalizace", nullptr, SEL_NO_IMAGE},
    {20, "Vnitřní plynovod", nullptr, SEL_NO_IMAGE},
    {21, "Ohřev teplé vody", nullptr, SEL_NO_IMAGE},
    {22, "Vybavení kuchyní", nullptr, SEL_NO_IMAGE},
    {23, "Vnitřní hygienické vybavení", nullptr, SEL_NO_IMAGE},
    {24, "Výtahy", nullptr, SEL_NO_IMAGE},
    {25, "Ostatní", nullptr, SEL_NO_IMAGE},
    {26, "Instalační pref. jádra", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// Numbers 1 to 25 mean the same elements as in the building list; number 26 exists only for
// buildings. Share rows are 26 wide in either case, so a reader of hall shares stops one entry
// earlier.
const SelItem kHallElements[] = {
    {1, "Základy včetně zemních prací", nullptr, SEL_NO_IMAGE},
    {2, "Svislé konstrukce", nullptr, SEL_NO_IMAGE},
    {3, "Stropy", nullptr, SEL_NO_IMAGE},
    {4, "Krov, střecha", nullptr, SEL_NO_IMAGE},
    {5, "Krytiny střech", nullptr, SEL_NO_IMAGE},
    {6, "Klempířské konstrukce", nullptr, SEL_NO_IMAGE},
    {7, "Úprava vnitřních povrchů", nullptr, SEL_NO_IMAGE},
    {8, "Úprava vnějších povrchů", nullptr, SEL_NO_IMAGE},
    {9, "Vnitřní obklady keramické", nullptr, SEL_NO_IMAGE},
    {10, "Schody", nullptr, SEL_NO_IMAGE},
    {11, "Dveře", nullptr, SEL_NO_IMAGE},
    {12, "Vrata", nullptr, SEL_NO_IMAGE},
    {13, "Okna", nullptr, SEL_NO_IMAGE},
    {14, "Povrchy podlah", nullptr, SEL_NO_IMAGE},
    {15, "Vytápění", nullptr, SEL_NO_IMAGE},
    {16, "Elektroinstalace", nullptr, SEL_NO_IMAGE},
    {17, "Bleskosvod", nullptr, SEL_NO_IMAGE},
    {18, "Vnitřní vodovod", nullptr, SEL_NO_IMAGE},
    {19, "Vnitřní kanalizace", nullptr, SEL_NO_IMAGE},
    {20, "Vnitřní plynovod", nullptr, SEL_NO_IMAGE},
    {21, "Ohřev teplé vody", nullptr, SEL_NO_IMAGE},
    {22, "Vybavení kuchyní", nullptr, SEL_NO_IMAGE},
    {23, "Vnitřní hygienická vybavení", nullptr, SEL_NO_IMAGE},
    {24, "Výtahy", nullptr, SEL_NO_IMAGE},
    {25, "Ostatní", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// Element shares: one row of 26 thousandths per kind of the decree's kind
// list. A kind's row is found by its position in the kind list; a position
// whose row is not yet in the table (`rows` shorter than the list, or a null
// row) is stood in for by the first row.
using BuildingShareRow = std::uint16_t[26];

// Pairs a list of kind codes with share rows in the same order. Halls use the same type.
struct BuildingShareTable {
    const std::int32_t* kinds;  // kind codes in row order, ended by -1
    // Pointers to whole rows, indexed by position in `kinds` and not by kind code. May be null
    // when `rowCount` is 0.
    const BuildingShareRow* const* rows;
    // May be smaller than the number of kinds; positions from here on have no row of their own.
    std::size_t rowCount;
};

// In this list and the next one the position equals the kind code.
const std::int32_t kBuildingKindsTo7[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -1};
const std::int32_t kBuildingKinds8To10[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                            10, 11, 12, 13, 14, 15, 16, 17, 18, -1};
// Follows the order of the grouped kind table, with 19 after 9 and 20 after 10. From position 10
// on, position and code part: kind 19 is at 10, kind 10 at 11, kind 20 at 12, kind 11 at 13 and
// kind 18 at 20. A row added to a table using this list must go to the position, not to the code.
const std::int32_t kBuildingKindsFrom11[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  19,
                                             10, 20, 11, 12, 13, 14, 15, 16, 17, 18, -1};
// One list serves every decree because the hall keys do not change between the wordings.
const std::int32_t kHallKindCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1};

// Buildings up to 127/1999 ... 325/2002, kind A.
const BuildingShareRow kBuildingSharesTo7Kind0 = {60, 160, 80, 60, 20, 10, 70, 30, 30, 30, 40, 0, 60,
                                          30, 50,  60, 10, 30, 30, 10, 20, 20, 40, 10, 40, 0};
// Buildings from 540/2002, kind A.
const BuildingShareRow kBuildingShares8To10Kind0 = {59, 163, 82, 64, 22, 6,  68, 32, 28, 30, 41, 0, 62,
                                            31, 52,  59, 3,  32, 31, 4,  18, 17, 39, 14, 43, 0};

// Slot 0 belongs to kind A, the first code of the list. Both rows above add up to 1000
// thousandths, the whole building, which is a handy check when a row is typed in.
const BuildingShareRow* const kBuildingSharesTo7[] = {&kBuildingSharesTo7Kind0};
const BuildingShareRow* const kBuildingShares8To10[] = {&kBuildingShares8To10Kind0};

// The row count is taken from the array itself, so appending a row pointer needs no second edit.
const BuildingShareTable kBuildingShareTableTo7 = {kBuildingKindsTo7, kBuildingSharesTo7, std::size(kBuildingSharesTo7)};
const BuildingShareTable kBuildingShareTable8To10 = {kBuildingKinds8To10, kBuildingShares8To10,
                                             std::size(kBuildingShares8To10)};
const BuildingShareTable kBuildingShareTableFrom11 = {kBuildingKindsFrom11, nullptr, 0};
const BuildingShareTable kHallShareTableTo7 = {kHallKindCodes, nullptr, 0};
const BuildingShareTable kHallShareTableFrom8 = {kHallKindCodes, nullptr, 0};

// Chooses shares and kind list together, so a position is meaningful only with the table it came
// from. The high bit of the decree code is ignored: 0x8A masks to 10 and gives the table for 8 to
// 10.
const BuildingShareTable& buildingShareTable(unsigned char decree)
{
    const unsigned d = decree & 0x7F;
    // Index 0 also lands here. The tests run upwards, so each one needs only an upper bound.
    if (d <= 7)
        return kBuildingShareTableTo7;
    if (d <= 10)
        return kBuildingShareTable8To10;
    return kBuildingShareTableFrom11;
}

// Halls split at index 7 only, since their kind list has no later extension.
const BuildingShareTable& hallShareTable(unsigned char decree)
{
    return (decree & 0x7F) <= 7 ? kHallShareTableTo7 : kHallShareTableFrom8;
}

// Position of the kind in the table's kind list; -1 when absent.
int kindPosition(const BuildingShareTable& table, std::int64_t kind)
{
    // The loop stops at the end mark before comparing it, so a kind of -1 is reported as absent.
    for (int i = 0; table.kinds[i] != -1; ++i)
        if (table.kinds[i] == kind)
            return i;
    return -1;
}

const std::uint16_t* ownRow(const BuildingShareTable& table, int position)
{
    // Lets the -1 of kindPosition be passed in directly, and guards the read below when `rows` is
    // null.
    if (position < 0 || static_cast<std::size_t>(position) >= table.rowCount)
        return nullptr;
    const BuildingShareRow* row = table.rows[position];
    // Dereferencing the row pointer yields an array, which decays to a pointer to its first share;
    // the caller gets static data and must not free it.
    return row ? *row : nullptr;
}

// Looks up the kind's row and falls back to the first one. With decree 5 and kind 3 the position
// is 3 but only one row is stored, so the shares of kind A come back while `position` still says
// 3. Kind 18 is not in that decree's list at all, so both the row and the position are those of
// kind A.
const std::uint16_t* shareRow(const BuildingShareTable& table, std::int64_t kind, int* position)
{
    int pos = kindPosition(table, kind);
    if (pos < 0)
        pos = 0;
    // Written before the row is looked up, so the caller gets a position even when the result is
    // null. It names the place of the kind, not of the row that stood in.
    if (position)
        *position = pos;
    if (const std::uint16_t* row = ownRow(table, pos))
        return row;
    return ownRow(table, 0);
}

// Standard element descriptions: (element number 1-26, kind mask, text),
// ended by element number 0. The entries of each table go here in the
// order of the decree's annex.
struct ElementTextRow {
    // Counted from 1, because 0 ends the table; the lookup functions take an index counted from 0.
    std::uint16_t element;
    // One bit per kind, so a single text can serve several kinds. A row with mask 0 could never
    // match.
    std::uint32_t mask;
    const char* text;
};

const ElementTextRow kBuildingTexts1[] = {{0, 0, nullptr}};
const ElementTextRow kBuildingTexts2To7[] = {{0, 0, nullptr}};
const ElementTextRow kBuildingTexts8To13[] = {{0, 0, nullptr}};
const ElementTextRow kHallTexts1[] = {{0, 0, nullptr}};
const ElementTextRow kHallTexts2To13[] = {{0, 0, nullptr}};

// Appends the first fitting text and stops, so the order of rows decides when several masks
// overlap. The result tells a missing table (1) from a table without a match (2); a table holding
// just its end row gives 2.
int appendElementText(TKaString& text, const ElementTextRow* table, std::uint32_t mask, unsigned element)
{
    if (!table)
        return 1;
    // The index is shifted to the element number: index 0 looks for rows numbered 1. A mask of all
    // bits accepts a row for any kind, and a row without text is passed over in favour of a later
    // one.
    for (const ElementTextRow* row = table; row->element != 0; ++row)
        if (row->element == element + 1 && (row->mask & mask) != 0 && row->text) {
            text += row->text;
            return 0;
        }
    return 2;
}

// Lifetime ranges in years by element index.
const std::uint16_t kElementLimits[26][2] = {
    {150, 200}, {80, 200}, {80, 200}, {70, 150}, {40, 80}, {30, 80}, {50, 80}, {30, 60}, {30, 50},
    {80, 200},  {50, 80},  {30, 50},  {50, 80},  {15, 80}, {20, 50}, {25, 50}, {30, 50}, {20, 50},
    {30, 60},   {20, 50},  {20, 40},  {15, 30},  {30, 60}, {30, 50}, {10, 100}, {15, 25},
};

}  // namespace

// The garage flag matters only for indices outside 1 to 10; the earlier decrees ignore it. Index 0
// takes the last branch too, unlike the share tables, where it counts with the oldest decrees.
const SelItem* BuildingKindTable(unsigned char decree, bool garagePlaces)
{
    const unsigned d = decree & 0x7F;
    if (d >= 1 && d <= 2)
        return kBuildingKinds1;
    if (d >= 3 && d <= 7)
        return kBuildingKinds2;
    if (d >= 8 && d <= 10)
        return kBuildingKinds3;
    return garagePlaces ? kBuildingKinds4 : kBuildingKinds3;
}

// The lower bound keeps index 0 out of the older wording.
const SelItem* HallKindTable(unsigned char decree)
{
    const unsigned d = decree & 0x7F;
    return d >= 1 && d <= 2 ? kHallKinds1 : kHallKinds2;
}

const SelItem* BuildingConstructionKinds() { return kConstructionKinds; }

// Returns a pointer into the table itself, so the text lives as long as the table does.
const char* SelItemText(const SelItem* table, std::uint32_t key)
{
    // These keys mark structure, not choices. Without this test a group heading could be returned
    // as though it were the name of a kind.
    if (key == SEL_GROUP || key == SEL_GROUP_END || key == SEL_END)
        return nullptr;
    const SelItem* item = FindSelItem(key, table);
    return item ? item->text : nullptr;
}

// Kind 3 gives 8, the fourth bit. The garage kinds 19 and 20 have no bit of their own and get all
// bits, as does a negative kind, so they match the first description of an element whatever its
// mask, provided it is not 0.
std::uint32_t BuildingTypeBit(std::int64_t kind)
{
    // The bound also keeps the shift inside 32 bits, where a larger or negative count would be
    // undefined.
    if (kind >= 0 && kind <= 18)
        return std::uint32_t(1) << kind;
    return 0xFFFFFFFFu;
}

// The price table ends at kind 18, so the garage kinds 19 and 20 give 0. A result of 0 means no
// price, not a free building.
double BuildingUnitPrice(std::int64_t kind)
{
    std::int32_t v = 0;
    return findCode(kBuildingUnitPrices, kind, v) ? static_cast<double>(v) : 0.0;
}

double HallUnitPrice(std::int64_t kind)
{
    std::int32_t v = 0;
    return findCode(kHallUnitPrices, kind, v) ? static_cast<double>(v) : 0.0;
}

// Scales the stored hundredths down by integer division, which cuts and does not round: kind 2 is
// stored as 903528 and gives 9035, dropping 28 hundredths.
double FlatInBuildingUnitPrice(std::int64_t kind)
{
    std::int32_t v = 0;
    // The whole part of the price in crowns.
    return findCode(kFlatInBuildingUnitPrices, kind, v) ? static_cast<double>(v / 100) : 0.0;
}

// Unlike the flats in buildings, the tenths are kept: hall kind 1 is stored as 77102 and gives
// about 7710.2. Each stored rate equals the hall price per m³ times 3.8, here 2029 x 3.8, so a
// changed hall price calls for a new rate too.
double FlatInHallUnitPrice(std::int64_t kind)
{
    std::int32_t v = 0;
    return findCode(kFlatInHallUnitPrices, kind, v) ? v * 0.1 : 0.0;
}

// Direct indexing, hence the range test first. Kind 0 gives 939 / 1000 = 0.939. An unknown kind
// gives 0 and not 1, so a product using it becomes 0.
double BuildingConstructionK1(std::int64_t construction)
{
    return construction >= 0 && construction < 8 ? kBuildingK1[construction] / 1000.0 : 0.0;
}

double HallConstructionK1(std::int64_t construction)
{
    return construction >= 0 && construction < 8 ? kHallK1[construction] / 1000.0 : 0.0;
}

const SelItem* BuildingElementTable(unsigned char) { return kBuildingElements; }
const SelItem* HallElementTable(unsigned char) { return kHallElements; }

// Builds the list in two passes, first all texts and then the entries that point into them.
// Numbers come from the position in the table and not from the key. A null table gives a list with
// only the end entry, whose count is 0.
TElementNumberedList::TElementNumberedList(const SelItem* table)
{
    std::size_t n = 0;
    while (table && table[n].key != SEL_END)
        ++n;
    // The entries will hold raw pointers into these strings, so the vector must not grow or change
    // once the second pass has begun.
    m_texts.reserve(n);
    // One more than the texts, for the end entry.
    m_items.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        // Ample for the largest 32-bit number with its dot, space and terminator, 13 characters in
        // all.
        char number[16];
        std::snprintf(number, sizeof number, "%u. ", static_cast<unsigned>(i + 1));
        m_texts.push_back(std::string(number) + (table[i].text ? table[i].text : ""));
    }
    // Must stay a separate pass: a short string may keep its characters inside the string object,
    // so moving the object while the vector grows would leave an earlier pointer dangling. Copying
    // the list is forbidden for the same reason, as a copy would point into the source's texts.
    for (std::size_t i = 0; i < n; ++i)
        m_items.push_back(SelItem{table[i].key, m_texts[i].c_str(), nullptr, table[i].value});
    // Get() relies on this entry to end the list, and Count() subtracts it.
    m_items.push_back(SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE});
}

// Returned by pointer because the list can be neither copied nor moved. The caller must keep it
// alive for as long as it uses the entries.
std::unique_ptr<TElementNumberedList> BuildingElementNumberedList(unsigned char decree)
{
    return std::make_unique<TElementNumberedList>(BuildingElementTable(decree));
}

std::unique_ptr<TElementNumberedList> HallElementNumberedList(unsigned char decree)
{
    return std::make_unique<TElementNumberedList>(HallElementTable(decree));
}

// A non-null result does not prove that the shares are the kind's own; ask
// HasBuildingElementShareRow for that.
const std::uint16_t* BuildingElementShareRow(unsigned char decree, std::int64_t kind, int* position)
{
    return shareRow(buildingShareTable(decree), kind, position);
}

const std::uint16_t* HallElementShareRow(unsigned char decree, std::int64_t kind, int* position)
{
    return shareRow(hallShareTable(decree), kind, position);
}

// Goes to ownRow directly, past the fallback of shareRow. An unlisted kind has position -1 and so
// answers false, although the share lookup would still offer it the first row.
bool HasBuildingElementShareRow(unsigned char decree, std::int64_t kind)
{
    const BuildingShareTable& t = buildingShareTable(decree);
    return ownRow(t, kindPosition(t, kind)) != nullptr;
}

bool HasHallElementShareRow(unsigned char decree, std::int64_t kind)
{
    const BuildingShareTable& t = hallShareTable(decree);
    return ownRow(t, kindPosition(t, kind)) != nullptr;
}

// Mirrors the choices of shareRow without calling it, so the two must be changed together. For
// decree 5 and building kind 3 it names „D. kulturní účely“ as missing and „A. zdravotní péče“ as
// the kind used instead.
TKaString ElementShareRowWarning(unsigned char decree, std::int64_t kind, bool hall)
{
    const BuildingShareTable& table = hall ? hallShareTable(decree) : buildingShareTable(decree);
    const int position = kindPosition(table, kind);
    if (ownRow(table, position))
        return TKaString();
    // The garage variant is requested exactly for the indices whose kind list holds 19 and 20, so
    // that those kinds can be named.
    const SelItem* kinds = hall ? HallKindTable(decree) : BuildingKindTable(decree, (decree & 0x7F) > 10);
    auto kindName = [&](std::int64_t k) {
        // The range is tested before narrowing to 32 bits; otherwise a negative or very large kind
        // would wrap round and might hit the name of another one.
        const char* text = k >= 0 && k <= 0xFFFFFFFF ? SelItemText(kinds, static_cast<std::uint32_t>(k)) : nullptr;
        // A kind without a name is shown by its key, as with kind 18 under decree 5, which gives
        // "s klíčem 18".
        return text ? std::string("„") + text + "“" : "s klíčem " + std::to_string(k);
    };
    char number[32];
    // The bounded copy cuts a number text longer than 31 characters and does not overrun the
    // buffer.
    std::snprintf(number, sizeof number, "%s", DecreeNumberText(decree & 0x7F));
    std::string text = std::string("Podíly konstrukcí a vybavení: v tabulce vyhlášky ") + number +
                       " Sb. chybí řádek druhu " + kindName(kind);
    if (ownRow(table, 0) && table.kinds[0] != -1)
        text += ", použity podíly druhu " + kindName(table.kinds[0]) + ".";
    else
        text += ", standardní podíly nejsou k dispozici.";
    return TKaString(text.c_str());
}

void NoteElementShareRowGap(unsigned char decree, std::int64_t kind, bool hall)
{
    // Tested first so that no text is composed when nobody collects notes.
    if (!TTableNotes::Active())
        return;
    const TKaString missing = ElementShareRowWarning(decree, kind, hall);
    // An empty warning means the kind has its own row, so there is no gap to record.
    if (!missing.IsEmpty())
        TTableNotes::Note(missing, cikTableGap);
}

namespace {

// Description tables are cut at different indices from the share tables: index 1 stands alone, and
// 8 to 13 share one table. Index 0 and anything above 13 have none, which the callers see as
// result 1.
const ElementTextRow* buildingTextTable(unsigned char decree)
{
    const unsigned d = decree & 0x7F;
    if (d == 1)
        return kBuildingTexts1;
    if (d >= 2 && d <= 7)
        return kBuildingTexts2To7;
    if (d >= 8 && d <= 13)
        return kBuildingTexts8To13;
    return nullptr;
}

// Halls use a single table from index 2 to 13, where buildings change over at 8.
const ElementTextRow* hallTextTable(unsigned char decree)
{
    const unsigned d = decree & 0x7F;
    if (d == 1)
        return kHallTexts1;
    if (d >= 2 && d <= 13)
        return kHallTexts2To13;
    return nullptr;
}

}  // namespace

// `text` is extended, not replaced, so a caller can gather several descriptions in one string. It
// stays unchanged unless the result is 0.
int BuildingElementTexts(TKaString& text, unsigned char decree, std::uint32_t mask, unsigned element)
{
    return appendElementText(text, buildingTextTable(decree), mask, element);
}

int HallElementTexts(TKaString& text, unsigned char decree, std::uint32_t mask, unsigned element)
{
    return appendElementText(text, hallTextTable(decree), mask, element);
}

// Counts rows and not elements: an element described separately for several kinds adds one for
// each row. The end row is not counted.
unsigned ElementTextRowCount(unsigned char decree, bool hall)
{
    const ElementTextRow* table = hall ? hallTextTable(decree) : buildingTextTable(decree);
    unsigned n = 0;
    // The null test covers a decree without a table, which then gives 0.
    while (table && table[n].element != 0)
        ++n;
    return n;
}

// The index is the element number less one: index 3, the roof, gives 70 to 150 years. Both outputs
// are set on every path.
void BuildingElementLimits(unsigned index, unsigned& from, unsigned& to)
{
    // Must come before the array is read, since the table has exactly 26 rows.
    if (index > 25) {
        from = 10;
        to = 100;
        return;
    }
    from = kElementLimits[index][0];
    to = kElementLimits[index][1];
}
