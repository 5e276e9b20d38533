// Family houses (with recreational cottages and houses), chalets, secondary
// structures and garages priced from their built-up volume, and the flats
// and non-residential units in family houses priced as their share of the
// house. One input and one result class serve all six kinds; the variants
// "Domek", "Chata", "Garáž", "Vedlejsi stavba" (every decree) and
// "Byt domek", "Nebyt domek" (from 279/1997) are registered here. The
// calculation of the units is in BytyVRodinnychDomech.
#pragma once

#include <cstdint>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/BudovyRamce.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;

extern TKaDataClass DC_DOMKY;
extern TKaDataClass DC_DOMEK_V;

// Variant kind codes.
constexpr unsigned short KIND_DOMEK = 3;
constexpr unsigned short KIND_CHATA = 4;
constexpr unsigned short KIND_VEDLEJSI = 5;
constexpr unsigned short KIND_GARAZ = 6;
constexpr unsigned short KIND_BYT_DOMEK = 9;
constexpr unsigned short KIND_NEBYT_DOMEK = 12;

void DomkyDefaults(TKaDataClassObject* object);
void DomekVDefaults(TKaDataClassObject* object);

// 4 * "D konstrukce" + 2 * ("Podsklepena" = 1) + ("Patrovy" = 1).
unsigned HouseTypeCode(TKaDataObject* input);
// 2 * "D konstrukce"; unchanged when that is 8, else plus 1 when "Krov" is 0.
unsigned ChaletTypeCode(TKaDataObject* input);
// "typ A" ... "typ H", "typ CH" (8), "typ I" ... "typ O" (9-15); "" beyond.
const char* HouseTypeText(unsigned code);

// The checks of the house, chalet, garage and secondary structure, and of
// the flat and non-residential unit. Both return 0.
int CheckFamilyHouse(TKaMethod* method, TKaConsistList& list);
int CheckFlatInHouse(TKaMethod* method, TKaConsistList& list);

// The prices; each fills the record and, when given, the result object,
// writes "NCena", "ZCena" and "Cena" of the input and returns the final price.
double CalcFamilyHouse(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
double CalcChalet(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
double CalcSecondaryStructure(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
double CalcGarage(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
double CalcFlatInHouse(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

// The frames, installed by the frames' library.
struct TFamilyHouseFrameHooks {
    TValuationFrameCreator Domek = nullptr;     // TFDomekFrame
    TValuationFrameCreator Chata = nullptr;     // TFChataFrame
    TValuationFrameCreator Garaz = nullptr;     // TFGarazFrame
    TValuationFrameCreator Vedlejsi = nullptr;  // TFVedlejsiFrame
    TValuationFrameCreator BytDomek = nullptr;  // TFBytDomekFrame
};
TFamilyHouseFrameHooks& FamilyHouseFrameHooks();

TFrame* CreateDomekFrame(TKaMethod* method, TKaForm* owner);
TFrame* CreateChataFrame(TKaMethod* method, TKaForm* owner);
TFrame* CreateGarazFrame(TKaMethod* method, TKaForm* owner);
TFrame* CreateVedlejsiFrame(TKaMethod* method, TKaForm* owner);
TFrame* CreateBytDomekFrame(TKaMethod* method, TKaForm* owner);

// ---------------------------------------------------------------------------
// Steps shared with the units in family houses

// The construction features of a house as entered.
struct THouseFeatures {
    unsigned construction = 0;  // "D konstrukce"
    unsigned cellar = 0;        // "Podsklepena"
    unsigned roof = 0;          // "Strecha"
    unsigned attic = 0;         // "Podkrovi"
    unsigned storeys = 0;       // "Patrovy"
    unsigned rowPosition = 0;   // "Radovy"
    unsigned roofSpace = 0;     // "Krov"
};

// Reads the features of a house; a flat roof first resets "Podkrovi" to 0
// in the input.
THouseFeatures ReadHouseFeatures(TKaDataObject* input);
// 16 * Strecha + 8 * Podsklepena + 4 * Patrovy + D konstrukce, or 0xFFFF
// when a feature lies outside its choices.
unsigned HouseKindIndex(const THouseFeatures& f);

// The built-up volume: the sum of the rounded "OP" formulas (a formula
// without value counts 0), setting the working texts of the "OP" and
// "Podlazi" rows; `trueExpression` becomes true when a floor area is a
// formula.
double WalkHouseVolume(TKaDataObject* input, bool& trueExpression);

// The checks of the construction choices of a house ("D konstrukce",
// "Podsklepena", "Strecha", "Patrovy", "Radovy", "Podkrovi").
void CheckHouseChoices(TKaDataObject* input, TKaConsistList& list);
// The check of the built-up volume rows ("OP").
void CheckVolumeRows(TKaDataObject* input, TKaConsistList& list);

// x / d; 0 when d is 0 or not a number.
double HouseDivide(double x, double d);

// Fills the result items that describe a house (type, names, paragraphs of
// KI and KP).
void FillHouseNames(TKaDataObject* result, const THouseFeatures& f, unsigned char decree, TKaDataObject* input);
