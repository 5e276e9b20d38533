// Outdoor improvements: one improvement of the decree's outdoor-improvement
// table, chosen by its code, with a quantity and a unit price, then the
// coefficients and the shared adjustments. One variant per decree,
// "Uprava 178" ... "Uprava 640".
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/BudovyRamce.h"
#include "methods/VenkovniUpravyTabulky.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;

extern TKaDataClass DC_UPRAVA;
extern TKaDataClass DC_UPRAVA_V;

constexpr unsigned short KIND_UPRAVA = 15;

void UpravaDefaults(TKaDataClassObject* object);

int CheckOutdoorImprovement(TKaMethod* method, TKaConsistList& list);
// Writes "NCena", "ZCena" and "Cena" of the input; returns the final price.
double CalcOutdoorImprovement(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

TValuationFrameCreator& UpravaFrameCreator();
TFrame* CreateUpravaFrame(TKaMethod* method, TKaForm* owner);
