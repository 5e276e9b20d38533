/*
 * Turns a decree index into static tables and reads two things from them: the coefficient of a
 * municipality in a category, and the category of an item kind and key. The category found through
 * a map is the column number that the coefficient look-ups take. Searches walk the rows until a
 * hit or the end row, so each array must keep its sentinel last. The remembered row per table is
 * the one piece of changing state, and MunicipalityKPLookup alone reads and writes it.
 */
#include "methods/KPTables.h"

#include <cstddef>

namespace {

// ---------------------------------------------------------------------------
// Municipality tables. One row per municipality: the area code and KP of the
// categories 0 to 12 in thousandths. The statutory annexes list about 3,300
// rows over the seven decree groups; rows are added here as data.

const KPMunicipalityRow kKP279[] = {
    {110050, {1914, 2711, 2006, 1956, 1953, 244, 2331, 2142, 352, 2135, 2485, 497, 0, 0}},
    {0, {}},
};

const KPMunicipalityRow kKP127[] = {
    {0, {}},
};

const KPMunicipalityRow kKP173[] = {
    {0, {}},
};

// 338/2001 and 325/2002 share one table.
const KPMunicipalityRow kKP338[] = {
    {0, {}},
};

const KPMunicipalityRow kKP540[] = {
    {0, {}},
};

const KPMunicipalityRow kKP452[] = {
    {0, {}},
};

const KPMunicipalityRow kKP640[] = {
    {110050, {1217, 2832, 1540, 1561, 1653, 244, 2404, 2362, 952, 2642, 3019, 1000, 2842, 0}},
    {0, {}},
};

// The order must match the initialiser of kTables, because these values subscript it. tabCount
// also sizes g_lastHit.
enum { tab279, tab127, tab173, tab338, tab540, tab452, tab640, tabCount };

// Indices 6 and 7 share a table and therefore one remembered row. Indices 0 to 2 also fall to
// tab640, so the result is a valid subscript for every input.
int TableId(unsigned char decreeIndex)
{
    switch (decreeIndex) {
    case 3: return tab279;
    case 4: return tab127;
    case 5: return tab173;
    case 6:
    case 7: return tab338;
    case 8: return tab540;
    case 9: return tab452;
    default: return tab640;
    }
}

const KPMunicipalityRow* const kTables[tabCount] = {kKP279, kKP127, kKP173, kKP338, kKP540, kKP452, kKP640};

// The row of the last hit in each statutory table.
std::size_t g_lastHit[tabCount] = {};

// Index of the row of the code in the table, scanning from the first row;
// -1 when the table ends first.
long FindRow(const KPMunicipalityRow* table, std::int32_t code)
{
    // The end row is tested before the codes are compared, so a search for 0 gives -1. With
    // duplicate codes the first row wins.
    for (std::size_t i = 0; table[i].code != 0; ++i)
        if (table[i].code == code)
            return static_cast<long>(i);
    return -1;
}

double WordOf(const KPMunicipalityRow& row, unsigned category)
{
    // Category 13 still lies inside the row and returns its stored word, so a word of 0 comes back
    // as 0.0 and not as the neutral 1.0. Example: 110050 under index 3, category 1, holds 2711 and
    // gives 2.711.
    if (category >= KP_WORDS)
        return 1.0;
    return row.kp[category] * 0.001;
}

// ---------------------------------------------------------------------------
// Category maps

constexpr std::uint8_t kAnyCategory = 255;
// Must stay outside the category numbers 0 to 12, or a real category would be taken for a
// redirect.
constexpr std::uint8_t kRedirect = 100;

// Buildings by type 0 to 17 and halls by type 0 to 12: the same in every group.
#define KP_MAP_BUILDINGS_0_17                                                                        \
    {0, 0, 4}, {0, 1, 1}, {0, 2, 3}, {0, 3, 3}, {0, 4, 3}, {0, 5, 1}, {0, 6, 1}, {0, 7, 1}, {0, 8, 4}, \
        {0, 9, 6}, {0, 10, 6}, {0, 11, 0}, {0, 12, 0}, {0, 13, 5}, {0, 14, 5}, {0, 15, 2}, {0, 16, 0},  \
        {0, 17, 7}
#define KP_MAP_HALLS                                                                                   \
    {1, 0, 3}, {1, 1, 3}, {1, 2, 1}, {1, 3, 1}, {1, 4, 0}, {1, 5, 0}, {1, 6, 0}, {1, 7, 2}, {1, 8, 0}, \
        {1, 9, 7}, {1, 10, 5}, {1, 11, 5}, {1, 12, 5}
#define KP_MAP_HOUSES_TO_ENGINEERING {2, kAnyCategory, 10}, {3, kAnyCategory, 11}, {4, kAnyCategory, 9}, {5, kAnyCategory, 8}
// The key of such an item is the type of the building or hall around it, which the redirect passes
// on unchanged.
#define KP_MAP_UNITS_REDIRECT {104, kAnyCategory, kRedirect}, {105, kAnyCategory, kRedirect}, {106, kAnyCategory, kRedirect}
#define KP_MAP_END {255, 0, 0}

// 279/1997 and 127/1999.
const KPCategoryMapRow kKPMap279[] = {
    KP_MAP_BUILDINGS_0_17,
    KP_MAP_HALLS,
    KP_MAP_HOUSES_TO_ENGINEERING,
    {101, kAnyCategory, 6},
    {102, kAnyCategory, 6},
    {103, kAnyCategory, 10},
    KP_MAP_UNITS_REDIRECT,
    KP_MAP_END,
};

// 173/2000 to 325/2002.
const KPCategoryMapRow kKPMap173[] = {
    KP_MAP_BUILDINGS_0_17,
    KP_MAP_HALLS,
    KP_MAP_HOUSES_TO_ENGINEERING,
    {101, kAnyCategory, 12},
    {102, kAnyCategory, 12},
    {103, kAnyCategory, 12},
    KP_MAP_UNITS_REDIRECT,
    KP_MAP_END,
};

// 540/2002.
const KPCategoryMapRow kKPMap540[] = {
    KP_MAP_BUILDINGS_0_17,
    {0, 18, 5},
    KP_MAP_HALLS,
    KP_MAP_HOUSES_TO_ENGINEERING,
    {101, kAnyCategory, kRedirect},
    {102, kAnyCategory, kRedirect},
    {103, kAnyCategory, kRedirect},
    KP_MAP_UNITS_REDIRECT,
    {200, 0, 12},
    {200, 1, 9},
    KP_MAP_END,
};

// 452/2003, 640/2004 and every other index.
const KPCategoryMapRow kKPMap640[] = {
    KP_MAP_BUILDINGS_0_17,
    {0, 18, 5},
    KP_MAP_HALLS,
    KP_MAP_HOUSES_TO_ENGINEERING,
    {101, kAnyCategory, kRedirect},
    {102, kAnyCategory, kRedirect},
    {103, kAnyCategory, kRedirect},
    KP_MAP_UNITS_REDIRECT,
    {200, 0, 12},
    {200, 1, 9},
    {200, 2, 11},
    KP_MAP_END,
};
#undef KP_MAP_BUILDINGS_0_17
#undef KP_MAP_HALLS
#undef KP_MAP_HOUSES_TO_ENGINEERING
#undef KP_MAP_UNITS_REDIRECT
#undef KP_MAP_END

// The subscript is the category number, so the order must agree with the KP_CATEGORY constants: 8
// engineering structures, 9 garages, 10 family houses.
const char* const kCategoryTexts[KP_CATEGORY_COUNT] = {
    "Výroba", "Obchod", "Doprava a spoje", "Školy a kultura", "Zdavotnictví", "Zemědělství", "Bytové domy",
    "Sklady", "Inženýrské stavby", "Garáže", "Rodinné domy", "Chaty", "Byty",
};

}  // namespace

const KPMunicipalityRow* MunicipalityKPTable(unsigned char decreeIndex)
{
    return kTables[TableId(decreeIndex)];
}

double MunicipalityKPLookup(std::int32_t municipalityCode, unsigned char decreeIndex, unsigned category)
{
    const int id = TableId(decreeIndex);
    const KPMunicipalityRow* table = kTables[id];
    // A code of 0 is the end row, never a municipality.
    if (municipalityCode == 0)
        return 1.0;
    std::size_t& last = g_lastHit[id];
    // The slot starts at 0, which in an empty table is the end row. Its code 0 cannot equal the
    // code here, because 0 has already returned above; otherwise the end row would count as a hit.
    if (table[last].code != municipalityCode) {
        const long found = FindRow(table, municipalityCode);
        // A miss leaves the slot on its earlier row, so the slot points at a real row once there
        // has been a hit.
        if (found < 0)
            return 1.0;
        last = static_cast<std::size_t>(found);
    }
    return WordOf(table[last], category);
}

// Tells a listed municipality whose coefficient happens to be 1.0 from one without a row; the
// look-up returns 1.0 for both.
bool IsMunicipalityListed(std::int32_t municipalityCode, unsigned char decreeIndex)
{
    return municipalityCode != 0 && FindRow(kTables[TableId(decreeIndex)], municipalityCode) >= 0;
}

// Scans on every call, because the remembered rows belong to the statutory tables and would be
// wrong subscripts for another one.
double MunicipalityKPLookupIn(const KPMunicipalityRow* table, std::int32_t municipalityCode, unsigned category)
{
    if (!table || municipalityCode == 0)
        return 1.0;
    const long found = FindRow(table, municipalityCode);
    if (found < 0)
        return 1.0;
    return WordOf(table[found], category);
}

unsigned KPCategoryCount(unsigned char decreeIndex)
{
    return decreeIndex == 3 || decreeIndex == 4 ? 12 : 13;
}

// The grouping differs from TableId: 3 and 4 share a map but have separate municipality tables,
// and so do 9 and 10.
const KPCategoryMapRow* KPCategoryMap(unsigned char decreeIndex)
{
    switch (decreeIndex) {
    case 3:
    case 4: return kKPMap279;
    case 5:
    case 6:
    case 7: return kKPMap173;
    case 8: return kKPMap540;
    default: return kKPMap640;
    }
}

unsigned char KPCategoryOfKindIn(const KPCategoryMapRow* map, unsigned kind, unsigned key)
{
    if (!map)
        return KP_CATEGORY_FAMILY_HOUSES;
    for (const KPCategoryMapRow* row = map; row->kind != 255; ++row) {
        // Rows are tried in order, so a row for any key would hide later rows of the same kind.
        if (row->kind != kind || (row->key != kAnyCategory && row->key != key))
            continue;
        if (row->category != kRedirect)
            return row->category;
        // Starts again from the top of the same map with the enclosing kind. Example: kind 104
        // with key 4 is resolved as kind 0 with key 4 and gives category 3. Kinds 0 to 2 are not
        // cases here, so the recursion goes one level deep at most.
        switch (kind) {
        case kpkFlatInBuilding:
        case kpkUnitInBuilding: return KPCategoryOfKindIn(map, kpkBuilding, key);
        case kpkFlatInHall:
        case kpkUnitInHall: return KPCategoryOfKindIn(map, kpkHall, key);
        case kpkFlatInHouse:
        case kpkUnitInHouse: return KPCategoryOfKindIn(map, kpkFamilyHouse, key);
        default: break;  // a redirect of another kind is passed over
        }
    }
    return KP_CATEGORY_FAMILY_HOUSES;
}

unsigned char KPCategoryOfKind(unsigned char decreeIndex, unsigned kind, unsigned key)
{
    return KPCategoryOfKindIn(KPCategoryMap(decreeIndex), kind, key);
}

const char* KPCategoryText(unsigned category)
{
    return category < KP_CATEGORY_COUNT ? kCategoryTexts[category] : "";
}
