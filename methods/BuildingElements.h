// The parts from which a building is described (storeys, rows of enclosed
// space, floor areas, extensions, rooms and units, house data, the equipment
// table of construction elements, rows standing for other methods), their row
// checks, and the evaluation of the equipment table into the equipment
// coefficient K4 with its report table.
#pragma once

#include <functional>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"

class TKaMethod;

extern TKaDataClass DC_JEDNOTKA;              // a room or unit of a floor plan
extern TKaDataClass DC_ADDITIONAL;            // house data of the bank edition's cost value
extern TKaDataClass DC_MULTI_ITEM;            // a row standing for another valuation method
extern TKaDataClass DC_PODLAZI;               // a storey or part of a storey
extern TKaDataClass DC_OP;                    // a row of enclosed space
extern TKaDataClass DC_PLOCHA;                // a floor area
extern TKaDataClass DC_PRISTAVBA;             // an extension with its own depreciation
extern TKaDataClass DC_VYBAVENI_ITEM;         // a construction element of the equipment table
extern TKaDataClass DC_VYBAVENI_V_ITEM;       // a report row of the equipment table
extern TKaDataClass DC_VYBAVENI_V;            // the report table "K4 table"
extern TKaDataClass DC_ROZESTAVENOST_V_ITEM;  // a report row of the completion of constructions

// Row checks; each adds errors located at the item name and returns 0. A
// formula that is missing, in error or exactly 0 fails.
int CheckStorey(TKaDataObject* storey, TKaConsistList& list);
int CheckEnclosedSpace(TKaDataObject* row, TKaConsistList& list);
int CheckFloorArea(TKaDataObject* row, TKaConsistList& list);
// The names under which the other valuation units call the two last checks.
inline int CheckVolumeItem(TKaDataObject* row, TKaConsistList& list)
{
    return CheckEnclosedSpace(row, list);
}
inline int CheckFloorAreaItem(TKaDataObject* row, TKaConsistList& list)
{
    return CheckFloorArea(row, list);
}

// The check of the owner's equipment table "Vybaveni": share, completion and
// level of every row, and the shares of each construction, which must make
// 100 % (rows grouped by construction wherever they stand). Returns 0.
int CheckEquipment(TKaDataObject* owner, TKaConsistList& list);

// K4 of the input's equipment table, filling the report table (a
// DC_VYBAVENI_V object, or none / the empty data object when no report is
// wanted). `share` gives the volume share of a construction added with its
// own price (rows with "Přepočíst podíl" and "S5"); none leaves "ZP" alone.
double EvaluateEquipment(TKaDataObject* input, TKaDataObject* report, const std::function<double(double)>& share);

// K4 of the method's input, the recomputed shares coming from the method's
// own calculation (MethodResultShare); re-entrant calls leave the shares alone.
double EquipmentEvaluation(TKaMethod* method, TKaDataObject* report, unsigned char decree);

// The share in per cent that a construction of the given price has in the
// method's price: price * 100 * K4 / B with the base price B and K4 of the
// method's own calculation run into a scratch record; 0 when B is 0.
double MethodResultShare(TKaMethod* method, double price);
