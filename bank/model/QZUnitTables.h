// The units of a multi-unit estimate: the flat-type and floor tables of the
// unit dialog, what a flat type says about rooms and kitchens, the prices of
// a unit and the totals of the two unit lists, and the copy of the current
// units into the future state.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadefs.h"

class TKaDataObject;

namespace qzunits {

// The flat type "jiný".
constexpr std::uint32_t kOtherFlatType = 15;

// 0 "1+0" ... 14 "7+1", 15 "jiný"; static, not to be freed.
SelItem* FlatTypes();
// The text of a flat type; none for another code.
const char* FlatTypeText(std::uint32_t code);

// Rooms, kitchens and kitchenette of a flat type: "N+kk" N rooms, no
// kitchen, a kitchenette; "N+1" N rooms, one kitchen; "1+0", "jiný" and any
// other code one room, no kitchen.
struct FlatLayout {
    unsigned short rooms;
    unsigned short kitchens;
    bool kitchenette;
};
FlatLayout LayoutOfFlatType(std::uint32_t code);

// 105 "5. PP" ... 101 "1. PP", 1 "1. NP" ... 9 "9. NP", then groups of ten
// floors up to "59. NP"; static, not to be freed.
SelItem* Floors();
// The text of a floor code; none for another code.
const char* FloorText(std::uint32_t code);

// "Cena celkem stávající" and "Cena celkem budoucí" of the units table: the
// sums of "Cena jednotky" over "Jednotky" and "Jednotky B" (no value
// skipped); only a sum that differs is written.
void ComputeUnitTotals(TKaDataObject* table);

// Replaces the future units with copies of the current ones, in order.
void CopyUnitsToFuture(TKaDataObject* table);

}  // namespace qzunits

// The price of a unit's counted area: "Cena plochy jednotky" = floor(area
// × "JC jednotka"), the area the sum of its rows' converted areas; written
// only when it differs, and answered. No unit: 0, nothing written.
double ComputeUnitAreaPrice(TKaDataObject* unit);
// Prices a unit of the units overview: its area's price, plus the garage and
// the front garden when set, written to "Cena jednotky" (only what differs
// is written); answers floor("Cena jednotky") and the converted area of its
// rows. No unit: 0, nothing written.
double ComputeUnitPrice(TKaDataObject* unit, double& area);
