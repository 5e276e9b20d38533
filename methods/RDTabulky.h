// Statutory tables of the volume-priced structures: family houses (with
// recreational cottages and houses), chalets, secondary structures and
// garages.
//
// - the choice tables of their construction features (what the frames offer
//   and the reports print),
// - the base prices per m³ of built-up volume and the row-position and attic
//   coefficients of the price calculations,
// - the construction elements of each kind, their standard shares in
//   thousandths, their standard descriptions and their usual lifetimes.
//
// Every table is a static array searched from its first row; the first
// matching row wins. Tables are chosen by the decree index (the low seven
// bits of a decree code). Every look-up by a value of a document is
// bounds-checked: a value outside a table gives the neutral answer the
// function states. The share rows and the standard descriptions are sparse:
// a row that the tables do not hold gives none, and adding a row is a change
// of the data arrays only.
#pragma once

#include <cstdint>
#include <memory>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"
#include "methods/BudovyHalyTabulky.h"

// ---------------------------------------------------------------------------
// Choice tables (SelItem, key 0.., ended by SEL_END). Each takes the decree
// code; only RoofKinds depends on it.

const SelItem* GarageConstructionKinds(unsigned char decree);
const SelItem* ChaletConstructionKinds(unsigned char decree);
const SelItem* SecondaryStructureKinds(unsigned char decree);
// Decree indices 6 to 10: "se šikmou nebo strmou střechou"; any other:
// "se sklonitou střechou"; key 1 "s plochou střechou" in both.
const SelItem* RoofKinds(unsigned char decree);
const SelItem* HouseConstructionKinds(unsigned char decree);
const SelItem* StoreyCountKinds(unsigned char decree);
const SelItem* RowPositionKinds(unsigned char decree);
const SelItem* AtticKinds(unsigned char decree);
const SelItem* RoofAtticKinds(unsigned char decree);
const SelItem* CellarKinds(unsigned char decree);

// Number of choices of the construction kinds of each kind of structure.
constexpr unsigned HOUSE_CONSTRUCTION_COUNT = 4;
constexpr unsigned CHALET_CONSTRUCTION_COUNT = 5;
constexpr unsigned SECONDARY_CONSTRUCTION_COUNT = 4;
constexpr unsigned GARAGE_CONSTRUCTION_COUNT = 2;

// ---------------------------------------------------------------------------
// Base prices and coefficients (Kč per m³; the same for every decree)

// House by kind index 16 * "Strecha" + 8 * "Podsklepena" + 4 * "Patrovy" +
// "D konstrukce" (0-31); 0 for any other index.
double HouseBasePrice(unsigned kindIndex);
// Chalet by 5 * "Podsklepena" + "D konstrukce" (0-9); 0 otherwise.
double ChaletBasePrice(unsigned kindIndex);
// Secondary structure by 4 * "Podsklepena" + "D konstrukce" (0-7); 0 otherwise.
double SecondaryBasePrice(unsigned kindIndex);
// Garage by 2 * "Podsklepena" + "D konstrukce" (0-3); 0 otherwise.
double GarageBasePrice(unsigned kindIndex);

// Row-position coefficient of a house by "Radovy" 0, 1, 2: 1.000, 0.900,
// 0.950; 1.0 for any other value.
double HouseRowCoefficient(unsigned rowPosition);
// Attic coefficient of a house by "Patrovy" (0 one floor, 1 two) and
// "Podkrovi" (0-3); 1.0 for "Podkrovi" 0 and for values outside the table.
double HouseAtticCoefficient(unsigned storeys, unsigned attic);
// Attic coefficient of a chalet, secondary structure or garage by
// "Podkrovi" (0-3); 1.0 for 0 and for values outside the table.
double StructureAtticCoefficient(unsigned attic);

// ---------------------------------------------------------------------------
// Construction elements

constexpr unsigned HOUSE_ELEMENT_COUNT = 26;
constexpr unsigned CHALET_ELEMENT_COUNT = 22;
constexpr unsigned SECONDARY_ELEMENT_COUNT = 12;
constexpr unsigned GARAGE_ELEMENT_COUNT = 12;

// The element lists: keys 1.. (the element number) with the element names,
// ended by SEL_END.
const SelItem* HouseElementTable(unsigned char decree);
const SelItem* ChaletElementTable(unsigned char decree);
const SelItem* SecondaryElementTable(unsigned char decree);
const SelItem* GarageElementTable(unsigned char decree);

// Numbered copies of the element lists ("1. Základy" ...), owning their texts.
std::unique_ptr<TElementNumberedList> HouseElementNumberedList(unsigned char decree);
std::unique_ptr<TElementNumberedList> ChaletElementNumberedList(unsigned char decree);
std::unique_ptr<TElementNumberedList> SecondaryElementNumberedList(unsigned char decree);
std::unique_ptr<TElementNumberedList> GarageElementNumberedList(unsigned char decree);

// The standard share rows of the decree's table (thousandths, one share per
// element of the kind, summing to 1000). Row counts by decree group:
//   house      178/1994-295/1995, 279/1997-325/2002, 540/2002 on: 4 rows each
//   chalet     178/1994-295/1995: 4; 279/1997: 18; 127/1999-325/2002: 18;
//              540/2002 on: 18
//   garage     178/1994-325/2002, 540/2002 on: 6 rows each
//   secondary  178/1994-325/2002: 7; 540/2002 on: 14
// None for a row beyond the group's count, for a decree outside 1-10 and
// for a row the tables do not hold yet.
const std::uint16_t* HouseElementShareRow(unsigned char decree, unsigned row);
const std::uint16_t* ChaletElementShareRow(unsigned char decree, unsigned row);
const std::uint16_t* GarageElementShareRow(unsigned char decree, unsigned row);
const std::uint16_t* SecondaryElementShareRow(unsigned char decree, unsigned row);
// The number of rows of the decree's table (0 outside 1-10).
unsigned HouseElementShareRowCount(unsigned char decree);
unsigned ChaletElementShareRowCount(unsigned char decree);
unsigned GarageElementShareRowCount(unsigned char decree);
unsigned SecondaryElementShareRowCount(unsigned char decree);

// The share row of a structure's features.
// House: row 2 * Podsklepena + Patrovy.
const std::uint16_t* HouseElementShares(unsigned char decree, unsigned cellar, unsigned storeys);
// Chalet: from 279/1997 on row 4 * D + 2 * (Krov is 0 and D is not 4) +
// Podsklepena; before, row 2 * Podsklepena + (Krov is 0).
const std::uint16_t* ChaletElementShares(unsigned char decree, unsigned construction, unsigned cellar,
                                         unsigned roofSpace);
// Garage: row 4 * D + 2 * (Krov is 0 and D is 0) + Podsklepena.
const std::uint16_t* GarageElementShares(unsigned char decree, unsigned construction, unsigned cellar,
                                         unsigned roofSpace);
// Secondary structure: row 2 * D + (flag is 0 and D below 3), plus 7 from
// 540/2002 on when Podsklepena is set. The frames pass 1 as the flag when
// "Podkrovi" is set, else "Krov".
const std::uint16_t* SecondaryElementShares(unsigned char decree, unsigned construction, unsigned flag,
                                            unsigned cellar);
// The row index the functions above address (for the frames and tests);
// 0xFFFF when a feature is outside its choices.
unsigned HouseElementShareIndex(unsigned cellar, unsigned storeys);
unsigned ChaletElementShareIndex(unsigned char decree, unsigned construction, unsigned cellar, unsigned roofSpace);
unsigned GarageElementShareIndex(unsigned construction, unsigned cellar, unsigned roofSpace);
unsigned SecondaryElementShareIndex(unsigned char decree, unsigned construction, unsigned flag, unsigned cellar);

// ---------------------------------------------------------------------------
// Standard descriptions of the elements

// One description: element number (1..), the mask of the kinds it fits and
// the text. A table ends with the number SEL_END.
struct FHElementText {
    std::uint32_t number;
    std::uint32_t mask;
    const char* text;
};

const FHElementText* HouseElementTextTable(unsigned char decree);
const FHElementText* ChaletElementTextTable(unsigned char decree);
const FHElementText* GarageElementTextTable(unsigned char decree);
const FHElementText* SecondaryElementTextTable(unsigned char decree);

// The kind bits that select description rows; 0 for features outside their
// choices. House: index 4 * D + 2 * Podsklepena + Patrovy, 0-7 give 0x01 to
// 0x80; the prefabricated houses (8-11) give 0x100, 0x200, 0x400, 0x80000,
// the wooden ones (12-15) 0x800 to 0x4000, as the description masks mark
// them. Chalet: index 2 * D + (Krov is 0 and D is not 4), 0-7 give 0x01 to
// 0x80 and the fifth construction 0x100. Garage: 2 * D + (Krov is 0 and D
// is 0), 0x01 to 0x04. Secondary: 2 * D + (Krov is 0 and D below 3), 0x01 to
// 0x40.
std::uint32_t HouseKindBit(unsigned construction, unsigned cellar, unsigned storeys);
std::uint32_t ChaletKindBit(unsigned construction, unsigned roofSpace);
std::uint32_t GarageKindBit(unsigned construction, unsigned roofSpace);
std::uint32_t SecondaryKindBit(unsigned construction, unsigned roofSpace);

// Append to `text`, in table order, the text of every description of the
// decree's table whose number is element + 1 and whose mask shares a bit
// with kindBit; return the text.
TKaString& HouseElementTexts(TKaString& text, unsigned char decree, unsigned element, std::uint32_t kindBit);
TKaString& ChaletElementTexts(TKaString& text, unsigned char decree, unsigned element, std::uint32_t kindBit);
TKaString& GarageElementTexts(TKaString& text, unsigned char decree, unsigned element, std::uint32_t kindBit);
TKaString& SecondaryElementTexts(TKaString& text, unsigned char decree, unsigned element, std::uint32_t kindBit);

// The same from the structure's features.
TKaString& HouseElementStandardText(TKaString& text, unsigned char decree, unsigned element, unsigned construction,
                                    unsigned cellar, unsigned storeys);
TKaString& ChaletElementStandardText(TKaString& text, unsigned char decree, unsigned element, unsigned construction,
                                     unsigned roofSpace);
TKaString& GarageElementStandardText(TKaString& text, unsigned char decree, unsigned element, unsigned construction,
                                     unsigned roofSpace);
TKaString& SecondaryElementStandardText(TKaString& text, unsigned char decree, unsigned element,
                                        unsigned construction, unsigned roofSpace);

// ---------------------------------------------------------------------------
// Usual lifetimes of the elements (years), by element index from 0; an
// index beyond the kind's elements gives 10 and 100.

void HouseElementLimits(unsigned index, unsigned& from, unsigned& to);
void ChaletElementLimits(unsigned index, unsigned& from, unsigned& to);
void GarageElementLimits(unsigned index, unsigned& from, unsigned& to);
void SecondaryElementLimits(unsigned index, unsigned& from, unsigned& to);
