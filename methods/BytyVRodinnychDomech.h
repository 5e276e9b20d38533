// Flats and non-residential units in family houses (from 279/1997): the
// house is priced from its built-up volume as a family house, the price is
// taken in the ratio of the unit's floor area to the floor area of all units,
// and the shared adjustments follow. The variants "Byt domek" and
// "Nebyt domek" and the data classes belong to the family-house unit
// (RDDomky); this unit holds their check and calculation.
#pragma once

#include "methods/RDDomky.h"

// The share of the unit: RoundDecimals(area / RoundHundredths(total), 4), or
// 1.0 when the total is missing or rounds to 0.
double FlatInHouseShare(double unitArea, double totalArea);
