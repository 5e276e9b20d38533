// The administrative comparison method of 540/2002, 452/2003 and 640/2004:
// flats (§ 26), garages (§ 25) and, from 452/2003, chalets (§ 26a). A base
// price per m² (flats) or m³ (garages, chalets) from the table of the
// location class and depreciation class, moved by the weighted score of the
// comparison criteria, times the measure, then unfinished construction
// (540/2002), the land share of a flat and the ownership share.
#pragma once

#include <vector>

#include <cstdint>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/BudovyRamce.h"
#include "methods/PorovnavaciTabulky.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;

extern TKaDataClass DC_POROV_ADMIN_ITEM;  // one criterion ("Porovnani")
extern TKaDataClass DC_POROV_ADMIN_B;     // flat
extern TKaDataClass DC_POROV_ADMIN_G;     // garage
extern TKaDataClass DC_POROV_ADMIN_CH;    // chalet
extern TKaDataClass DC_POROV_ADMIN_V;     // result

constexpr unsigned short KIND_POROV_BYT = 50;
constexpr unsigned short KIND_POROV_GARAZ = 51;
constexpr unsigned short KIND_POROV_CHATA = 52;

void PorovAdminItemDefaults(TKaDataClassObject* object);
void PorovAdminBDefaults(TKaDataClassObject* object);
void PorovAdminGDefaults(TKaDataClassObject* object);
void PorovAdminCHDefaults(TKaDataClassObject* object);

// The comparison kind of the method: 1 for a flat variant, 0 for a garage
// variant, the stored "Typ porov" for a chalet variant; `decreeIndex`
// receives the variant's decree index.
unsigned ComparisonKind(TKaMethod* method, unsigned char* decreeIndex = nullptr);

// Whether a flat's share of the land is ticked: the item its window's box
// writes, "SPodil.Is vpodil"; a stored "Is SPodil" counts as ticked too.
bool ComparisonLandShareTicked(TKaDataObject* input);

// What the valuation counts of the land that a flat valued by its costs
// holds among its accessories: for every land object of the flat's part
// that holds one of the accessories' parcels (by the parcel's number), a
// text when the land's own counted part, the shares the flats valued by
// comparison take of it and the shares of the common parts of the flats
// whose accessories hold its parcels add up to more than the whole parcel.
std::vector<TKaString> CostFlatLandBeyondWhole(TKaMethod* flat);

// The criteria of the method's kind and decree, by position n (0-based).
const char* ComparisonCriterionName(TKaMethod* method, unsigned n);
// The text of a step; none beyond the kind's criteria, for a step above 4
// and where the text is not transcribed.
const char* ComparisonCriterionOption(TKaMethod* method, unsigned n, unsigned step);
bool ComparisonCriterionCorrectable(TKaMethod* method, unsigned n);
// 0 beyond the kind's criteria.
unsigned ComparisonCriterionWeight(TKaMethod* method, unsigned n);
// The step a criterion row counts with: its stored step, or step 0 (I) where
// the criterion gives the stored step no text while it gives step 0 one (a
// row of another version or kind); a criterion without texts keeps the
// stored step.
unsigned ComparisonCriterionStep(TKaMethod* method, unsigned n, unsigned storedStep);
// The number of criteria rows of a comparison kind: garage 10, flat 22,
// chalet types 2 to 4 10, garden chalet 9; 0 for another kind.
unsigned ComparisonCriteriaCount(unsigned kind);
// Gives an empty criteria list of the method's input its rows (a method just
// chosen): one class-default row per criterion of the kind, described by the
// criterion's middle step and weighted by it. A list that holds rows stays
// as it is.
void FillComparisonCriteria(TKaMethod* method);
// The rows of the method's criteria list made anew for the kind (the valuer
// chose another kind of object): every earlier choice is dropped.
void RefillComparisonCriteria(TKaMethod* method, TKaDataObject* input, unsigned kind);

// The location class of the municipality of the method's review (or part):
// the Prague district, four classes by population per region, the Brno
// district for Brno itself.
unsigned ComparisonMunicipalityClass(TKaMethod* method);

int CheckAdminComparison(TKaMethod* method, TKaConsistList& list);
// Writes "Cena" of the input; returns the final price (after the ownership
// share).
double CalcAdminComparison(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

TValuationFrameCreator& PorovAdminFrameCreator();
// Brings "Typ porov" into line with the variant, then creates the frame.
TFrame* CreatePorovAdminFrame(TKaMethod* method, TKaForm* owner);
