// Statutory tables of the price index KI: the classification tables with the
// KI of each class per decree, and the maps from item kinds to classes.
//
// Classification code: a.b.c.d.e packed as a * 10,000,000 + b * 100,000 +
// c * 1,000 + d * 10 + e (462113011 is "46.21.13.1..1").
//
// Every table is a static array ended by a sentinel row and searched from its
// first row; the first matching row wins. An absent class gives KI 1.0.
// Filling a table is a change of its data only.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

// One row of a classification table: a classification code, or SEL_GROUP for
// a group header (text: the group), SEL_GROUP_END for the end of a group (no
// text), SEL_END for the end of the table. The low 16 bits of the value hold
// KI in thousandths.
struct ClassificationRow {
    std::uint32_t key;
    const char* text;
    std::uint32_t value;
};

// One row of a classification map: item kind, two keys (255 = any key) and the
// classification code. Kind 255 ends the map.
struct ClassificationMapRow {
    std::uint8_t kind;
    std::uint8_t key1;
    std::uint8_t key2;
    std::uint32_t code;
};

// Item kinds of the classification maps.
enum EKIMapKind : unsigned {
    kikBuilding = 0,     // key 1: building type
    kikHall = 1,         // key 1: hall type
    kikFamilyHouse = 2,  // also a flat or unit in a family house
    kikCottage = 3,
    kikGarage = 4,
    kikEngineering = 5,  // key 1: structure type, key 2: object
    kikCemetery = 6,
    kikAncillary = 9,
    kikWell = 10,         // key 1: 0 or 1
    kikOutdoor = 11,      // key 1: kind of improvement 0 to 33
};

// "46.39.99 Stavební díla jinde neuvedená", the class of structures not
// classified elsewhere.
constexpr std::uint32_t KI_CODE_NOT_ELSEWHERE = 463999000u;
// "46.21.12.1", flats of the administrative comparison method.
constexpr std::uint32_t KI_CODE_FLATS = 462112010u;

// The classification table of the decree group: 279/1997 (3), 127/1999 (4),
// 173/2000 (5), 338/2001 and 325/2002 (6, 7), 540/2002 (8), 452/2003 (9),
// 640/2004 (10); an empty table for any other index.
const ClassificationRow* ClassificationTable(unsigned char decreeIndex);

// KI of a classification code under the decree: the row of the code, else the
// first row of the code's three-part class (key / 1000 equal), else 1.0.
double PriceIndexForCode(unsigned char decreeIndex, std::uint32_t code);
// Whether the decree's table gives the code a KI (its row or a row of its
// three-part class); false for code 0 and for the decrees without a table.
bool HasPriceIndexRow(unsigned char decreeIndex, std::uint32_t code);
// The same over a given table.
double PriceIndexForCodeIn(const ClassificationRow* table, std::uint32_t code);

// The classification map of the decree group: 279/1997; 127/1999; 173/2000;
// 338/2001 and 325/2002; 540/2002; 452/2003 with 640/2004 and every other index.
const ClassificationMapRow* ClassificationMap(unsigned char decreeIndex);

// The code of the first map row that matches the kind and keys; 0 when none.
std::uint32_t ClassificationCodeOfKind(unsigned char decreeIndex, unsigned kind, unsigned key1, unsigned key2);
std::uint32_t ClassificationCodeOfKindIn(const ClassificationMapRow* map, unsigned kind, unsigned key1,
                                         unsigned key2);

// PriceIndexForCode of ClassificationCodeOfKind.
double PriceIndexForKind(unsigned char decreeIndex, unsigned kind, unsigned key1, unsigned key2);

// The text form of a code: "%d.%d.%d" when code mod 1000 is 0, "%d.%d.%d.%d"
// when code mod 10 is 0, "%d.%d.%d.%d..%d" otherwise.
TKaString ClassificationCodeToText(std::uint32_t code);

// The choice table of the decree's classification table (key and text of
// every row, group and end rows included, value 0) for the selection of a
// class. Each decree group's list is built once and kept for the run, so a
// list a caller holds stays valid whatever is asked later; callers do not
// free it.
const SelItem* ClassificationChoiceList(unsigned char decreeIndex);
