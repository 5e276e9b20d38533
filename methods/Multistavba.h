// Multi-building objects: a building of several construction systems (§ 18)
// or of several purposes (§ 19, from 279/1997) valued part by part. Each part
// is a valued object of its own, nested in the method's data ("Seznam"), with
// its own methods; the method's price is the sum of the parts' prices.
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;
class TKaMethodDesc;

extern TKaDataClass DC_MULTISTAVBA;
extern TKaDataClass DC_MULTISTAVBA_V;

void MultistavbaDefaults(TKaDataClassObject* object);

constexpr unsigned short KIND_MULTI_KONSTRUKCE = 21;  // several construction systems
constexpr unsigned short KIND_MULTI_UZITI = 22;       // several purposes

// Checks every part into the list (the parts' own findings). Returns 0.
int CheckMultiBuilding(TKaMethod* method, TKaConsistList& list);
// The sum of the consistent parts' final prices. Each element's "Status"
// becomes 0 (errors), 1 (warnings only) or -1 (consistent); a part with
// errors gets "Cena" 0 and adds nothing. Writes "NCena", "ZCena" and "Cena".
double CalcMultiBuilding(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
TFrame* CreateMultistavbaFrame(TKaMethod* method, TKaForm* owner);

// The ten descriptors "Vyhl178Multi" ... "Vyhl640Multi" listing the variants a
// part may use; built with the catalogue (again after every catalogue
// clear). The program calls the registration once after the review types
// are registered and before any document is read.
void InitMultiBuildingModule();
// The descriptor of a decree index 1 to 10; none otherwise.
TKaMethodDesc* MultiBuildingDesc(unsigned char decree);
TKaMethodDesc* MultiBuildingDesc178();
TKaMethodDesc* MultiBuildingDesc295();
TKaMethodDesc* MultiBuildingDesc279();
TKaMethodDesc* MultiBuildingDesc127();
TKaMethodDesc* MultiBuildingDesc173();
TKaMethodDesc* MultiBuildingDesc338();
TKaMethodDesc* MultiBuildingDesc325();
TKaMethodDesc* MultiBuildingDesc540();
TKaMethodDesc* MultiBuildingDesc452();
TKaMethodDesc* MultiBuildingDesc640();
