// Cemetery structures and equipment (grave frames, cover slabs, urns, vases,
// posts and tombs): the unit-price table of the constructions, the report
// row of one construction, and the check and price of the method. One
// variant per decree, "Hrbitov 178" ... "Hrbitov 640".
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/BudovyRamce.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;

extern TKaDataClass DC_ITEM_HRBITOV;           // one construction ("H konstrukce")
extern TKaDataClass DC_HRBITOVNI_STAVBA;       // the input
extern TKaDataClass DC_HRBITOV_ITEM_V;         // the report row of a construction
extern TKaDataClass DC_HRBITOVNI_STAVBA_V;     // the result

constexpr unsigned short KIND_HRBITOV = 16;

// Construction kinds ("Typ"): 0-7.
constexpr unsigned CEMETERY_KIND_COUNT = 8;
// Materials ("Material"): 0-4.
constexpr unsigned CEMETERY_MATERIAL_COUNT = 5;

// The choice tables: the kinds; the five materials; the four materials of
// urns and vases; the one material of posts ("umělý kámen") and of tombs
// ("všechny typy").
const SelItem* CemeteryKinds();
const SelItem* CemeteryMaterials5();
const SelItem* CemeteryMaterials4();
const SelItem* CemeteryMaterialsPost();
const SelItem* CemeteryMaterialsTomb();
// The material table offered for a kind; none for a kind outside 0-7.
const SelItem* CemeteryMaterialsOfKind(unsigned kind);

// Units in which the quantity of a kind is entered and reported.
enum ECemeteryUnit : unsigned char {
    cuNone = 0,
    cuMetres = 1,  // m
    cuArea = 2,    // m2
    cuPieces = 3,  // ks
    cuVolume = 4,  // m3
};
// The unit of a kind: metres for frames, m2 for slabs, pieces for urns,
// vases and posts, m3 for tombs; none for another kind.
ECemeteryUnit CemeteryKindUnit(unsigned kind);

// The unit price (Kč) of a kind in a material; posts cost 140 and tombs 1800
// whatever the material; 0 for a kind or material outside the table.
double CemeteryUnitPrice(unsigned kind, unsigned material);

// The price of one construction: RoundToStepHundredth("Jed cena" *
// quantity), the quantity 0 when its formula gives no value.
double CemeteryItemPrice(TKaDataObject* construction);

// A new report row (DC_HRBITOV_ITEM_V, owned by the caller) of one
// construction.
TKaDataClassObject* CemeteryItemReportRow(TKaDataObject* construction);

void HrbitovItemDefaults(TKaDataClassObject* object);
void HrbitovniStavbaDefaults(TKaDataClassObject* object);

int CheckCemetery(TKaMethod* method, TKaConsistList& list);
// Writes "NCena", "ZCena" and "Cena" of the input; returns the final price.
double CalcCemetery(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

TValuationFrameCreator& HrbitovFrameCreator();
TFrame* CreateHrbitovFrame(TKaMethod* method, TKaForm* owner);
