// The price indicators of the bank estimate: a unit price of the counted area
// freed of the garages, the land (or the front gardens of a flat) and, for a
// family house, the outdoor works and other structures, computed into the
// recapitulation record (DC_QZ_REKAPITULACE, items "JCZP ...") with the
// estimate's other derived items; the recapitulation page shows them and the
// output view reads them.
//
// Mode 1 serves a flat or a non-residential space, mode 0 a family house.
#pragma once

#include "Kalix/core/Kadataobject.h"

class TKaReview;

// The mode of a property type ("Typ nemovitosti"): 1 for a flat or a
// non-residential space (101, 103 and group 11 but 117), 0 for a family house
// (group 1), -1 for the others, which show no price indicators.
int PriceIndicatorMode(unsigned propertyType);

// Takes the sources of the indicators from the estimate into the record: the
// garages and the counted area from the valued object's cost value (the
// current state's object when the low byte of "Typ stavby" is 1, 2 or 3, the
// future state's otherwise; nothing happens without one), the front gardens
// (mode 1) or the land and the usual price (mode 0).
void FillPriceIndicatorSources(TKaReview* review, TKaDataObject* data, int mode);
// Fills the sources, computes the outdoor works (mode 0), the adjusted price
// "JCZP Cena" and the unit price "JCZP Jednotkova cena" and answers the unit
// price. Without a counted area the unit price is not set and 0 is answered.
double ComputePriceIndicators(TKaReview* review, TKaDataObject* data, int mode);
// The price indicators of the estimate's recapitulation, for a property type
// that has them: the usual price of the valued state, then the computation.
void ComputeEstimatePriceIndicators(TKaReview* review);
// The outdoor works of a rate: RoundInt(usual price x rate x 0.01) into
// "JCZP Venkovni upravy"; nothing when the usual price or the rate has no value.
void ApplyOutdoorWorksRate(TKaDataObject* data);
