// Statutory tables of outdoor improvements: one table per group of decrees,
// each row an improvement of the decree's annex with its group, text, unit,
// unit price and usual lifetime, and the look-ups by improvement code.
//
// Codes identify an improvement in every table in which it occurs and are
// what documents store ("Druh"); codes 1000 ("Jiné - počet") and 2000
// ("Jiné - výměra") are the "other" items of every table. A row a table does
// not hold is absent: look-ups answer their neutral values, and adding a row
// is a change of the data arrays only.
#pragma once

#include <cstdint>
#include <memory>

#include "Kalix/core/Kadefs.h"

// One row: an improvement, or a marker (SEL_GROUP header with its title and
// group number, SEL_GROUP_END, SEL_END).
struct OutdoorItemRow {
    std::int32_t code;
    std::uint8_t group;      // top-level group 1-35 of the annex
    const char* text;        // 8-bit text beginning with the annex item number
    std::uint8_t unit;       // unit code 1-9 (below)
    std::int32_t price;      // Kč per unit
    std::uint8_t lifeFrom;   // usual lifetime, years
    std::uint8_t lifeTo;
};

// Unit codes.
enum EOutdoorUnit : std::uint8_t {
    ouNone = 0,
    ouLength = 1,          // m
    ouVolume = 2,          // m3 of built volume
    ouPieces = 3,          // ks
    ouArea = 4,            // m2
    ouBuiltUpArea = 5,     // m2 of built-up area
    ouFaceArea = 6,        // m2 of visible face
    ouVolumeAbove = 7,     // m3 of built volume of the above-ground part
    ouUserCount = 8,       // a count in the user's unit
    ouUserArea = 9,        // an area in the user's unit
};

// The "other" improvements of every table.
constexpr std::int32_t OUTDOOR_OTHER_COUNT = 1000;
constexpr std::int32_t OUTDOOR_OTHER_AREA = 2000;

// The table of decree index d: 1 for 178/1994 and 295/1995, 2 for 279/1997,
// 3 for 127/1999 to 325/2002, 4 for 540/2002 to 640/2004; none for another d.
const OutdoorItemRow* OutdoorItemTable(unsigned char d);
// The number of the table of d (1-4), 0 for none.
unsigned OutdoorItemTableNumber(unsigned char d);

// A new choice array, one entry per table row including the markers and the
// end row (key = code or marker, text, no second text, value 0), and in each
// group the table holds no row of a note (SEL_NOTE) that names where its
// improvements are entered; none when d selects no table.
std::unique_ptr<SelItem[]> OutdoorItemChoiceList(unsigned char d);
// The text of that note for the table of d; none when d selects no table.
const char* OutdoorEmptyGroupNote(unsigned char d);

// The row of code c in the table of d; none when absent.
const OutdoorItemRow* OutdoorItemFind(unsigned char d, std::int32_t c);
// The unit price; 0 when c is not found or d selects no table.
double OutdoorItemUnitPrice(unsigned char d, std::int32_t c);
// The usual lifetime; 0 and 100 when c is not found; the outputs are left
// untouched when d selects no table.
void OutdoorItemByteParams(unsigned char d, std::int32_t c, unsigned& from, unsigned& to);
// The unit code; 0 when not found or no table.
unsigned OutdoorItemUnit(unsigned char d, std::int32_t c);
// The group; 0 when not found or no table.
unsigned OutdoorItemGroup(unsigned char d, std::int32_t c);
// The text; none when not found or no table.
const char* OutdoorItemText(unsigned char d, std::int32_t c);
