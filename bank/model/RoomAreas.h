// Rooms and their counted areas: the coefficient of each counted-area type,
// the kinds of premises, the room-name suggestions, a room row's counted
// area, the totals of a flat (with the allowance for balconies, loggias and
// terraces) and of a floor, the front garden's price, and the check of a
// room list before its dialog closes.
//
// A room row is a DC_JEDNOTKA element: "Typ_vymery" holds the key of its area
// type (the Value of the room-kind tables, or 100-106 for the kinds of
// premises), "Plocha" the area formula, "Koeficient" the coefficient and
// "Prepoctena_plocha" the counted area.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TKaDataObject;
class TKaList;

namespace roomareas {

// The area type "balkon, lodžie, terasa", whose rooms share the allowance.
constexpr int kBalconyType = 1;
// The first and last key of the kinds of premises.
constexpr int kPremisesFirst = 100;
constexpr int kPremisesLast = 106;
// "Typ_vymery" of a row without a type in the usable-area modes.
constexpr unsigned char kNoType = 255;

// The coefficient of a counted-area type by its key; 0.0 for key 0 and any
// key that is no type.
double Coefficient(int key);

// The kinds of premises as a choice table (keys 100-106); the table is
// static and must not be freed.
SelItem* PremisesKinds();
// The name of a kind of premises; none for another key.
const char* PremisesKindName(int key);

// The room names offered for an area type (none for a type without them).
const std::vector<const char*>& NameSuggestions(int type);
// The names the rooms dialog offers before a type is chosen.
const std::vector<const char*>& FloorRoomNames();

// The value of a row's area formula; NaN when it has none.
double RowArea(TKaDataObject* row);

// A row's type changed: in a counted-area mode "Koeficient" becomes the
// type's coefficient, otherwise "Typ_vymery_txt" the kind's name.
void ApplyRowType(TKaDataObject* row, bool counted);
// "Prepoctena_plocha" = "Koeficient" x the area (not rounded).
void ComputeRowCountedArea(TKaDataObject* row);

// The totals of a flat ("Jednotky" of a unit or of the cost data): the
// rooms of type 1 share an allowance of at most 20 % of the area of the
// rooms counted in full; writes "Podlahova plocha", "Zapocitatelna plocha",
// the balcony rows' "Prepoctena_plocha" and "Cena plochy jednotky"
// (RoundInt("JC jednotka" x counted area)). Answers the rows whose counted
// area changed (to be repainted).
std::vector<int> ComputeFlatTotals(TKaDataObject* flat);

// The two sums of a room list.
void RoomSums(TKaList* rows, double& area, double& counted);

// What the valuer typed of a front garden ("Predzahradka zadani").
enum : unsigned char {
    kFrontGardenByArea = 1,   // its area or unit price: the price follows
    kFrontGardenByPrice = 2,  // its price: the unit price follows
};
// The front garden's derived figure, by what the valuer typed last: by area,
// "Predzahradka cena" = area x unit price (0 when either has no value); by
// price, "Predzahradka jcena" = RoundToStepHundredth(price / area) when both
// have a value and the area exceeds 0.001, else 0. A garden the valuer typed
// nothing of keeps what it holds. Writes only a value that differs.
void ComputeFrontGarden(TKaDataObject* flat);

// The first row (from 0) of a room list the rooms dialog refuses to close
// on, with its message ("Na řádku 3 musí být vyplněna položka Plocha."); -1
// when every row is complete.
int FirstIncompleteRow(TKaList* rows, bool counted, TKaString& message);

}  // namespace roomareas
