// The radon deduction of a structure's price ("Radon"), from 279/1997 on: 7 %
// off the price of a structure with radon risk.
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"

// The sub-object "Radon" of a structure's input object.
extern TKaDataClass DC_RADON;
// Its report object.
extern TKaDataClass DC_RADON_V;

// The coefficient of the deduction.
constexpr double RADON_COEFFICIENT = 0.93;

// The radon step of a structure's price. Writes the price to "Radon.Vychozi
// cena"; for a decree code of 3 or more (the whole byte) with "Radon.Is
// radon" set, `used` becomes true, `coefficient` 0.93 and the result
// rs(price * 0.93); otherwise the price with coefficient 1.
double ApplyRadonDeduction(TKaDataObject* data, unsigned char decree, double price, bool& used, double& coefficient);

// The radon sub-object has no consistency rule: nothing is added. Returns 0.
int CheckRadon(TKaDataObject* radon, TKaConsistList& list);

// A new report object (DC_RADON_V, owned by the caller): the price before the
// deduction, the deduction rs(7 %) and the price after it.
TKaDataClassObject* RadonReportData(TKaDataObject* data);
