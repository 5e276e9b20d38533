// Structures determined for removal: the residual value of the material
// after demolition less the costs of removal, never negative, adjusted only
// by the ownership share. One variant per decree, "Demolice 178" ...
// "Demolice 640".
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/BudovyRamce.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;

// The input ("Zbyt cena materialu", "Naklady na odstraneni", "VPodil") and
// the result ("Paragraf", "USED VPODIL").
extern TKaDataClass DC_DEMOLICE;
extern TKaDataClass DC_DEMOLICE_V;

constexpr unsigned short KIND_DEMOLICE = 17;

void DemoliceDefaults(TKaDataClassObject* object);

// Errors for a negative or missing material value or removal cost, then the
// ownership-share check. Returns 0.
int CheckDemolition(TKaMethod* method, TKaConsistList& list);
// The price: max(0, material - removal), then the ownership share. Writes
// "ZCena", "NCena" and "Cena" of the input; returns the final price.
double CalcDemolition(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

// The creator of TFDemoliceFrame, installed by the frames' library.
TValuationFrameCreator& DemoliceFrameCreator();
TFrame* CreateDemoliceFrame(TKaMethod* method, TKaForm* owner);
