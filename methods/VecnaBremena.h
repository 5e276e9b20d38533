// Easements: the yearly benefit (from usual and agreed rents, from usual
// prices with an interest percentage, or entered directly) scaled by the
// owner's restriction and multiplied by the years the easement lasts, or a
// lump sum; on its own, added to the valuation or deducted from it. One
// variant valid under every decree, "Věcná břemena".
#pragma once

#include <vector>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/BudovyRamce.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;
class TKaReview;

extern TKaDataClass DC_VECNA_BREMENA_ITEM;  // a rent or price row
extern TKaDataClass DC_VECNA_BREMENA;       // the input
extern TKaDataClass DC_VECNA_BREMENA_V;     // the result

constexpr unsigned short KIND_VECNA_BREMENA = 104;

// The variants of the valuation ("Druh"): 0 from rents, 1 from usual
// prices, 2 from the yearly benefit, 3 a lump sum.
const SelItem* EasementKinds();
// How the result counts ("Typ"): 0 on its own, 1 added, 2 deducted.
const SelItem* EasementCountings();
// The duration offered on the entry frame ("Doba trvání"), as its radio
// buttons store it: 0 the life of a person, 1 a number of years ("Počet
// let"), 2 indefinite. A new easement is lifelong.
const SelItem* EasementDurations();

enum EEasementDuration : unsigned char {
    edLifelong = 0,
    edYears = 1,
    edIndefinite = 2,
};

// The lump sum of variant 3 (Kč).
constexpr double EASEMENT_LUMP_SUM = 10000.0;
// The multiplier of a lifelong easement, and the most years counted
// otherwise (also the multiplier of an indefinite one).
constexpr unsigned EASEMENT_LIFELONG_YEARS = 10;
constexpr unsigned EASEMENT_MAX_YEARS = 5;

// The multiplier of the yearly benefit by the entered duration: 10 for a
// lifelong easement, 5 for an indefinite one (and for a duration outside the
// choices), else "Počet let" capped at 5 (`capped` tells whether it was
// cut; a missing number of years counts 0).
unsigned EasementYears(TKaDataObject* input, bool& lifelong, bool& capped);

void VecnaBremenaItemDefaults(TKaDataClassObject* object);
void VecnaBremenaDefaults(TKaDataClassObject* object);

// The stored version of the input. Version 0 is a review stored while an
// easement "ocenit samostatně" still counted into the total (as "přičíst"):
// VecnaBremenaUpgrade reads such an easement as added and marks it ("Typ
// prevzat", not stored), so that the review prints the total it was made
// with and the valuer can be told (StoredEasementsReadAsAdded).
constexpr unsigned short EASEMENT_DATA_VERSION = 1;
bool VecnaBremenaUpgrade(TKaDataClassObject* oldObject, TKaDataClassObject* newObject);
// The easements of the review read as added by the upgrade, each named as
// the review lists it ("„Právo cesty“", a flat's accessory "„Byt 3+1“,
// „Právo cesty“"); their marks are cleared, so the valuer is told once.
std::vector<TKaString> StoredEasementsReadAsAdded(TKaReview* review);

int CheckEasement(TKaMethod* method, TKaConsistList& list);
// Returns the signed price (negative when the easement is deducted).
double CalcEasement(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

TValuationFrameCreator& BremenaFrameCreator();
TFrame* CreateBremenaFrame(TKaMethod* method, TKaForm* owner);
