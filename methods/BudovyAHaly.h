// Buildings and halls valued by the cost method: a unit price per m³ of
// enclosed space from the statutory table, multiplied by the construction
// coefficient K1, the storey coefficients K2 (average built-up area) and K3
// (average storey height), the equipment coefficient K4, the position
// coefficient K5, the price index KI and the marketability coefficient KP,
// then reduced by the shared adjustments (monument, depreciation, radon,
// income adjustment of the older decrees, ownership share).
//
// The unit registers the input and result classes shared with the flats in
// buildings and halls (BytyVBudovach), and the variants "Budova 178" ...
// "Budova 640", "Hala 178" ... "Hala 640" (the flat variants follow them,
// registered by the flats' unit).
#pragma once

#include <cstdint>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/StructureAdjustments.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;

// The input of one building, hall or flat method.
extern TKaDataClass DC_BUDOVA_A_HALA;
// Its report data, filled by every calculation.
extern TKaDataClass DC_BUDOVA_A_HALA_V;

void BudovaAHalaDefaults(TKaDataClassObject* object);
void BudovaAHalaVDefaults(TKaDataClassObject* object);

// Variant kind codes.
constexpr unsigned short KIND_BUDOVA = 0;
constexpr unsigned short KIND_HALA = 1;
constexpr unsigned short KIND_BYT_V_BUDOVE = 7;
constexpr unsigned short KIND_BYT_V_HALE = 8;

// The consistency check of buildings and halls. Returns 0.
int CheckBuilding(TKaMethod* method, TKaConsistList& list);

// The price of a building or hall under the variant's decree; fills the
// record and, when given, the result object; writes "ZCena" and "Cena" of the
// input. Returns the final price.
double CalcBuilding(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
double CalcHall(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

// Makes every unit of the building-like methods part of the program
// (buildings, halls, flats, engineering structures, the income method,
// multi-building objects, the price correction list) and builds their method
// descriptors (flat accessories, income-method structures, multi-building
// parts). The program calls it once after the review types are registered
// and before any document is read; calling it again builds nothing new.
void RegisterBuildingMethodUnits();

// Frame factories.
TFrame* CreateBudovaFrame(TKaMethod* method, TKaForm* owner);
TFrame* CreateHalaFrame(TKaMethod* method, TKaForm* owner);

// ---------------------------------------------------------------------------
// Steps shared by the building, hall and flat calculations

// K4 after the optional limit ("Omezit K4") to 0.8 .. 1.2.
double LimitK4(TKaDataObject* input, double k4, bool& above, bool& below);

// The stages of a structure's price after its base price.
struct TStructureAdjustments {
    double price = 0.0;  // the price after the steps run so far
    TAdjustmentUse use;  // which adjustments took part
    unsigned char depreciationMethod = 0;
};

// Monument, unfinished construction (skipped), the record's stage prices,
// depreciation and radon, from the base price: fills the record's price
// before depreciation, base price (CoefficientPrice), depreciated price, the
// prices without KP, the depreciation percentage and its flag (0x8 for the
// expert estimate, else 0x10). A KP of 0 gives 0 for the prices without KP.
void ApplyStructureAdjustmentsToRadon(TKaDataObject* input, unsigned char decree, double base, double baseWithoutKP,
                                      double kp, MethodPriceResult& record, TStructureAdjustments& state);
// The income adjustment of the older decrees on the state's price.
void ApplyStructureIncomeAdjustment(TKaDataObject* input, unsigned char decree, MethodPriceResult& record,
                                    TStructureAdjustments& state);
// The ownership share on the state's price; scales the record's prices.
void ApplyStructureOwnershipShare(TKaDataObject* input, unsigned char decree, MethodPriceResult& record,
                                  TStructureAdjustments& state);

// The value of a formula item, 0 when it is missing, has no value or is
// negative; `trueExpression` becomes true when the text is a formula.
double FormulaValue(TKaDataObject* row, const char* item, bool* trueExpression = nullptr);
