// Wells: the dug part priced by depth bands, the bored part by profile and
// depth class, the pumps by piece, then the coefficients and the shared
// adjustments. One variant per decree, "Studna 178" ... "Studna 640".
#pragma once

#include <vector>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/BudovyRamce.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;

extern TKaDataClass DC_STUDNA;
extern TKaDataClass DC_STUDNA_V;

constexpr unsigned short KIND_STUDNA = 13;

// Kinds of well ("Typ").
enum EWellKind : unsigned char {
    wkDug = 0,       // "Kopaná"
    wkBored = 1,     // "Vrtaná"
    wkDriven = 2,    // "Narážená"
    wkCombined = 3,  // "Kombinovaná"
};

// The choice table of the kinds (keys 0-3).
const SelItem* WellKinds();

// Statutory prices (Kč).
// Per metre of the dug part: up to 5 m, from 5 to 10 m, beyond 10 m.
constexpr double WELL_DUG_PRICE_5 = 1950.0;
constexpr double WELL_DUG_PRICE_10 = 3810.0;
constexpr double WELL_DUG_PRICE_MORE = 5200.0;
// Per metre of the bored part by profile class 1-3 and depth class 0-2; 0
// outside the table.
double WellBoredUnitPrice(unsigned profileClass, unsigned depthClass);
// Per pump by profile class 0-3 (0: a dug well) and depth class 0-2; 0
// outside the table.
double WellHandPumpPrice(unsigned profileClass, unsigned depthClass);
double WellElectricPumpPrice(unsigned profileClass, unsigned depthClass);

void StudnaDefaults(TKaDataClassObject* object);

// A wear the valuer determines apart from the well's: of the pumps ("Is
// opotrebeni pumpy") or of the bored part of a combined well ("Is
// opotrebeni kombi"). It is known once the age and the total life (or the
// expected remaining life) are given; its percentage is then the stored
// "Opotrebeni pump" or "Opotrebeni kombi". Unknown, the part wears with the
// well and the check asks for what is missing.
enum EWellWearPart : unsigned char { wwpPumps, wwpBored };
bool WellSeparateWear(TKaDataObject* input, EWellWearPart part, double& percent);

// The stored version of the input. Version 0 is a review stored while an
// own wear ticked without its age or life priced the part unworn (at the
// stored "Opotrebeni pump" / "Opotrebeni kombi", 0 % unless typed): it is
// read as priced now, wearing with the well, and marked ("Opotrebeni
// prevzato", not stored), so that the valuer can be told
// (StoredWellsPricedAnew). A well that version reads alike is written at
// version 0.
constexpr unsigned short WELL_DATA_VERSION = 1;
bool StudnaUpgrade(TKaDataClassObject* oldObject, TKaDataClassObject* newObject);
// The wells of the review read so whose price changed: each named as the
// review lists it, with the price it was stored with and its price now;
// their marks are cleared, so the valuer is told once.
struct TStoredWellPrice {
    TKaString Name;
    double Stored = 0.0;
    double Now = 0.0;
    bool Pumps = false;  // the pumps' own wear was not given
    bool Bored = false;  // the combined well's bored part's own wear was not given
};
class TKaReview;
std::vector<TStoredWellPrice> StoredWellsPricedAnew(TKaReview* review);

int CheckWell(TKaMethod* method, TKaConsistList& list);
// The price of the well under the variant's decree; writes "Cena" of the
// input; returns the final price.
double CalcWell(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

TValuationFrameCreator& StudnaFrameCreator();
TFrame* CreateStudnaFrame(TKaMethod* method, TKaForm* owner);
