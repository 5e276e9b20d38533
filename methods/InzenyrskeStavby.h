// Engineering structures ("Ing stavba"): towers, tanks, bridges, roads,
// pipelines, lines and water works valued from the statutory price per unit
// of measure and the quantity, with the depth surcharge of water mains and
// sewers, K5, KI, KP and the shared adjustments (monument, depreciation,
// radon, ownership share).
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;

extern TKaDataClass DC_ING_STAVBA;
extern TKaDataClass DC_ING_STAVBA_V;

void IngStavbaDefaults(TKaDataClassObject* object);

constexpr unsigned short KIND_ING_STAVBA = 2;

// The consistency check. Returns 0.
int CheckEngineeringStructure(TKaMethod* method, TKaConsistList& list);
// The price under the variant's decree; writes "NCena" (price without KP),
// "ZCena" (price before the adjustments) and "Cena" of the input and
// returns the final price.
double CalcEngineeringStructure(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
TFrame* CreateIngFrame(TKaMethod* method, TKaForm* owner);

// The depth surcharge of a pipe laid at the depth in metres: 0.1 for every
// started half metre beyond 2 m.
double EngineeringDepthSurcharge(double depth);
