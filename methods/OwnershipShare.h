// The ownership share of a structure's price ("VPodil"): the price of the
// valued share "Podil 1" / "Podil 2".
#pragma once

#include <cstdint>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"

// The sub-object "VPodil" of a structure's input object.
extern TKaDataClass DC_VLASTNICKY_PODIL;
// Its report object.
extern TKaDataClass DC_VLASTNICKY_PODIL_V;

// Whether the fraction can be applied: both parts have a value and the
// denominator is not 0.
bool IsApplicableShare(std::uint32_t numerator, std::uint32_t denominator);

// The ownership-share step of a structure's price. Writes the price to
// "VPodil.Vychozi cena"; with "VPodil.Is vpodil" set and an applicable share,
// `used` becomes true, `coefficient` "Podil 1" / "Podil 2" and the result
// rs("Podil 1" * price / "Podil 2"); otherwise the price with coefficient 1.
double ApplyOwnershipShare(TKaDataObject* data, unsigned char decree, double price, bool& used, double& coefficient);

// The check of the sub-object "VPodil": a share above 1 is an error. Returns 0.
int CheckOwnershipShare(TKaDataObject* share, TKaConsistList& list);

// A new report object (DC_VLASTNICKY_PODIL_V, owned by the caller): the price
// before the share, the coefficient rounded to 4 decimals and the price of
// the share, computed as the price step computes it.
TKaDataClassObject* OwnershipShareReportData(TKaDataObject* data);
