// Statutory tables of the marketability coefficient KP: the municipality
// tables of KP by decree and property category, and the map from item kinds
// to property categories.
//
// Every table is a static array ended by a sentinel row and searched from its
// first row; the first matching row wins. A municipality that is not listed
// gets KP 1.0 in every category. Filling a table is a change of its data only.
#pragma once

#include <cstdint>

// Number of words of KP values in a municipality row (the decrees use 12 or 13).
constexpr unsigned KP_WORDS = 14;
// Property categories 0 to 12.
constexpr unsigned KP_CATEGORY_COUNT = 13;
// Category of family houses ("Rodinné domy"): the fall-back category.
constexpr unsigned char KP_CATEGORY_FAMILY_HOUSES = 10;
// Category of engineering structures ("Inženýrské stavby").
constexpr unsigned char KP_CATEGORY_ENGINEERING = 8;
// Category of garages ("Garáže").
constexpr unsigned char KP_CATEGORY_GARAGES = 9;

// One municipality: its six-digit area code and KP of each category in
// thousandths (1914 = 1.914); words beyond the decree's categories hold 0.
// A row with code 0 ends a table.
struct KPMunicipalityRow {
    std::int32_t code;
    std::uint16_t kp[KP_WORDS];
};

// One row of the category map: item kind, key (255 = any key) and category
// (100 = resolve the kind again as kind 0, 1 or 2). Kind 255 ends the map.
struct KPCategoryMapRow {
    std::uint8_t kind;
    std::uint8_t key;
    std::uint8_t category;
};

// Item kinds of the category map.
enum EKPMapKind : unsigned {
    kpkBuilding = 0,        // key: building type
    kpkHall = 1,            // key: hall type
    kpkFamilyHouse = 2,
    kpkCottage = 3,
    kpkGarage = 4,
    kpkEngineering = 5,
    kpkFlatInBuilding = 101,
    kpkFlatInHall = 102,
    kpkFlatInHouse = 103,
    kpkUnitInBuilding = 104,
    kpkUnitInHall = 105,
    kpkUnitInHouse = 106,
    kpkAdminComparison = 200,  // key 0 flat, 1 garage, 2 cottage
};

// The municipality table of the decree group: 279/1997 (3), 127/1999 (4),
// 173/2000 (5), 338/2001 and 325/2002 (6, 7), 540/2002 (8), 452/2003 (9),
// 640/2004 (10 and every other index).
const KPMunicipalityRow* MunicipalityKPTable(unsigned char decreeIndex);

// KP of a category for a municipality under the decree: the category's word
// times 0.001; 1.0 when the municipality is not listed or the category is
// outside the row. Remembers the row of its last hit per table (no effect on
// the result).
double MunicipalityKPLookup(std::int32_t municipalityCode, unsigned char decreeIndex, unsigned category);

// Whether the decree's table has a row for the municipality (code 0 never).
bool IsMunicipalityListed(std::int32_t municipalityCode, unsigned char decreeIndex);
// The same over a given table (for tables other than the statutory ones).
double MunicipalityKPLookupIn(const KPMunicipalityRow* table, std::int32_t municipalityCode, unsigned category);

// Number of property categories of the decree: 12 under 279/1997 and
// 127/1999, 13 from 173/2000 on.
unsigned KPCategoryCount(unsigned char decreeIndex);

// The category map of the decree group: 279/1997 and 127/1999; 173/2000 to
// 325/2002; 540/2002; 452/2003, 640/2004 and every other index.
const KPCategoryMapRow* KPCategoryMap(unsigned char decreeIndex);

// The property category of an item kind and key under the decree; 10 (family
// houses) for a kind and key without a row.
unsigned char KPCategoryOfKind(unsigned char decreeIndex, unsigned kind, unsigned key);

// The same over a given map.
unsigned char KPCategoryOfKindIn(const KPCategoryMapRow* map, unsigned kind, unsigned key);

// The check-box text of a category ("Výroba" ... "Byty"); "" outside 0 to 12.
const char* KPCategoryText(unsigned category);
