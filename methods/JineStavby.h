// Other structures: a structure whose starting price the valuer determines
// elsewhere; the unit applies the entered coefficients KI and KP (from
// 279/1997 on) and the shared adjustments. One variant per decree,
// "Jina stavba 178" ... "Jina stavba 640".
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastring.h"
#include "methods/BudovyRamce.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;

extern TKaDataClass DC_JINA_STAVBA;
extern TKaDataClass DC_JINA_STAVBA_V;

constexpr unsigned short KIND_JINA_STAVBA = 18;

void JinaStavbaDefaults(TKaDataClassObject* object);

// The starting price must be at least 0.01; "Ki" and "Kp" must be numbers
// above 0 (a KP of 0 would leave the prices without KP undefined); then the
// checks of "Pamatka", "Opotrebeni" and "VPodil". Returns 0.
int CheckOtherStructure(TKaMethod* method, TKaConsistList& list);
// The price: the starting price rounded to hundredths, times "Ki" and "Kp"
// from 279/1997 on, then monument, depreciation, radon, the income
// adjustment of the older decrees and the ownership share. Writes "NCENA",
// "ZCENA" and "Cena" of the input; returns the final price.
double CalcOtherStructure(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

// What the window says of its entries that the decree (index 1 to 10) does
// not apply: Ki and Kp before 279/1997, the automatic Kp and its correction
// under every decree. The check and the report name each such entry the
// valuer gave.
TKaString OtherStructureUnappliedText(unsigned char decree);

TValuationFrameCreator& JinaStavbaFrameCreator();
TFrame* CreateJinaStavbaFrame(TKaMethod* method, TKaForm* owner);
