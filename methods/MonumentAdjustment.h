// The cultural-monument adjustment of a structure's price ("Pamatka"), with
// the works of art that belong to the structure.
//
// Decree codes are compared as whole bytes: with the flag bit set the
// monument rule and the works of art never apply.
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"

// One work of art: "Nazev predmetu", "Cena predmetu".
extern TKaDataClass DC_UMELECKE_PREDMETY;
// The sub-object "Pamatka" of a structure's input object.
extern TKaDataClass DC_KULTURNI_PAMATKA;
// Its report object.
extern TKaDataClass DC_KULTURNI_PAMATKA_V;

// The monument step of a structure's price. Writes the price to
// "Pamatka.Vychozi cena" and sets `depreciationApplies` to true; when
// "Pamatka.Is pamatka" is set, `used` becomes true (it is left as the caller
// set it otherwise) and under 178/1994 the price becomes rs(price * 5 * K7)
// less the renewal costs for a national monument (depreciation then no longer
// applies) or rs(price * 2 * K7) for another monument, with K7 = r4(1.5 or
// 1.2 + 0.0005 * "Opotrebeni.Stari"). Under 178/1994 to 279/1997 the prices
// of the works of art are added whether or not the structure is a monument.
double ApplyMonumentAdjustment(TKaDataObject* data, unsigned char decree, double price, bool& used,
                               bool& depreciationApplies);

// The check of the sub-object "Pamatka": under the decrees before 127/1999,
// for a monument, every work of art needs its price and name. Returns 0.
int CheckMonument(TKaDataObject* monument, TKaConsistList& list, unsigned char decree);

// A new report object (DC_KULTURNI_PAMATKA_V, owned by the caller) of the
// structure's monument adjustment as of its last calculation.
TKaDataClassObject* MonumentReportData(TKaDataObject* data, unsigned char decree);
