// The bank's market comparison method ("Porovnávací hodnota"): comparable
// sales with prices, areas and coefficients give an average adjusted unit
// price that, times the area of the valued property, is the comparison value.
//
// The seven data classes register themselves at start-up in the order
// declared below (InitMarketComparisonModule makes sure of it, builds the
// variant "POROVNAVACI_HODNOTA_VAR" and the store of comparables);
// ExitMarketComparisonModule takes them out again in the reverse order.
// The bank's review type takes the methodology when it is registered
// (RegisterQuorviaReviewType).
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"
#include "model/Posudek.h"

class TKaList;

extern TKaDataClass DC_LEXIKON_DATA;
extern TKaDataClass DC_PLOCHA_ITEM;
// One coefficient: "Id" ("K1" …), "Nazev", "Popis", "Hodnota".
extern TKaDataClass DC_KOEFICIENT_ITEM;
// One comparable property.
extern TKaDataClass DC_POROV_TRH_ITEM;
// Search criteria of the comparables store.
extern TKaDataClass DC_POROV_TRH_SEARCH;
// The method's input.
extern TKaDataClass DC_POROVNAVACI_TRH;
// The method's result (nothing stored).
extern TKaDataClass DC_POROVNAVACI_TRH_V;

// The seven classes in registration order.
const std::vector<TKaDataClass*>& MarketComparisonDataClasses();

// Registers the classes that are not registered, builds the variant (which
// registers itself) and the comparables store. Runs at start-up; calling it
// again does no harm.
void InitMarketComparisonModule();
// Destroys the comparables store, then takes the classes out of the registry
// in the reverse order.
void ExitMarketComparisonModule();

void DC_KOEFICIENT_ITEM_Defaults(TKaDataClassObject* o);
void DC_POROV_TRH_ITEM_Defaults(TKaDataClassObject* o);
void DC_POROV_TRH_SEARCH_Defaults(TKaDataClassObject* o);
void DC_POROVNAVACI_TRH_Defaults(TKaDataClassObject* o);
void DC_POROVNAVACI_TRH_V_Defaults(TKaDataClassObject* o);

// The variant kind of the market comparison "POROVNAVACI_HODNOTA_VAR".
constexpr unsigned short kComparisonKind = 212;

// Whether the estimate's comparison counts (is printed, sent, range-checked
// and in the recapitulation): the current state's object of the section
// group "SG_POROVNANI" is used ("Použít v ocenění") and has its market
// comparison method. The comparison is the valuer's: nothing makes it count
// but the valuer's adding a comparable or ticking the box.
bool IsComparisonCounted(TKaReview* review);
// The valuer added a comparable to the method: its object and the method
// count from now on.
void UseComparison(TKaMethod* method);

// Comparison kinds ("Typ srovnani").
enum : unsigned char {
    POROV_PLOCHA = 0,        // usable floor area
    POROV_OP = 1,            // built-up volume
    POROV_SLOVNE = 2,        // value entered by hand
    POROV_SLOVNE_JC = 3,     // unit price entered by hand × area
    POROV_VYMERA = 4,        // land area (forced for land)
    POROV_KIND_COUNT = 5,
};
// The four kinds offered in the choice list, ended by SEL_END.
const SelItem* ComparisonKindChoices();
// The stored kind brought into range: anything above 4 counts as 0.
unsigned char ComparisonKind(TKaDataObject* input);

// Code tables of the comparable's choices (ended by SEL_END; group headers
// and ends carry the keys SEL_GROUP and SEL_GROUP_END).
const SelItem* ComparablePropertyKinds();   // "Typ nemovitosti"
const SelItem* ComparableDealKinds();       // "Typ obchodu"
const SelItem* ComparablePriceSources();    // "Zdroj ceny"
const SelItem* ComparableTechnicalStates(); // "Technicky stav"
const SelItem* ComparablePositions();       // "Poloha v obci"
const SelItem* ComparableHeating();         // "Vytapeni"
const SelItem* ComparableSurroundings();    // "Okoli nemovitosti"
// Bit texts of the bit-set items, with their counts.
const char* const* ComparablePartialReconstructionBits(std::size_t& count);  // "Dilci rekonstrukce"
const char* const* ComparableTransportBits(std::size_t& count);              // "Druh dopravy"
const char* const* ComparableConnectionBits(std::size_t& count);             // "Pripojky"
const char* const* ComparableOtherStructureBits(std::size_t& count);         // "Ostatni stavby"
const char* const* ComparableRiskBits(std::size_t& count);                   // "Rizika"

// ---------------------------------------------------------------------------
// Coefficients

// At most this many coefficient definitions per comparison.
constexpr unsigned short kMaxComparisonCoefficients = 12;
// Appends a coefficient definition "K<n>" with the name to the method's
// "Koeficienty" and a value 1.0 with the same Id and name to every
// comparable; false (nothing changed) when there are 12 already. "KC" stays.
bool AddComparisonCoefficient(TKaDataObject* input, const TKaString& name);
// Deletes the definition at the index and the matching value of every
// comparable, then renumbers the Ids "K1", "K2" … ; false for an index out
// of range.
bool DeleteComparisonCoefficient(TKaDataObject* input, unsigned short index);
// Brings a comparable's "Koeficienty" in line with the method's definitions
// (same count, order, Id and name; values kept by position, new ones 1.0).
// "KC" and the unit prices stay: the comparable's dialog and the next
// calculation bring them up to date.
void SyncComparableCoefficients(TKaDataObject* input, TKaDataObject* comparable);
// The product of the comparable's coefficient values (NaN values count as 1).
double ComparableTotalCoefficient(TKaDataObject* comparable);

// One default coefficient definition (Id, name).
struct TPorovCoefficientDef {
    const char* Id;
    const char* Name;
};
// The definitions a comparison of the property group starts with: a flat or
// a non-residential unit (groups 10 and 11), land (13 and 14), any other
// building.
const TPorovCoefficientDef* DefaultComparisonCoefficients(unsigned char group, int& count);

// What the estimate gives its comparison method's input before the method
// is calculated: the property group's default coefficient definitions while
// the input has none (the comparables' coefficients brought in line with
// them; a valuer's own definitions are never replaced) and, while "Plochy
// automaticky" is set, the areas of the valued property (TakeComparisonAreas).
void PrepareComparisonInput(TKaReview* review, TKaDataObject* input);
// The areas of the valued property into the input: the usable (a unit's
// counted) area, the built-up area and the built-up volume summed over the
// objects of the bundle that have one cost method each, and the land area of
// the estimate's land valuation when it has one.
void TakeComparisonAreas(TKaReview* review, TKaList* objects, TKaDataObject* input);

// ---------------------------------------------------------------------------
// The methodology and its variant

// The methodology "Porovnávací hodnota" (kind 1) holding the variant. The
// first call creates it; later calls answer the same object (a new one after
// the review-type catalogue was cleared, with the variant registered again).
TKaMMethod* GetPorovnavaciMethodology();
// The program-wide variant.
TKaMVariant* PorovTrhVariant();

// The method has no consistency rules: adds nothing, answers 0.
int CheckPorovTrh(TKaMethod* method, TKaConsistList& list);
// The method's frame: asks the creator the frame unit installed (none: no
// frame); the creator sets the owner's decree code for its next frame to the
// variant's.
TFrame* CreatePorovTrhFrame(TKaMethod* method, TKaForm* owner);
TKaVariantFrameFactory SetPorovTrhFrameCreator(TKaVariantFrameFactory creator);
// The comparison value of the method's input into the result (none: a
// scratch result) and into the estimate's recapitulation; answers the value.
// The record is not touched.
double CalcPorovTrh(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
// The calculation on an input and the estimate's data (none: no
// classification, no recapitulation).
double CalculateMarketComparison(TKaDataObject* input, TKaDataObject* estimate, TKaDataObject* result);

// ---------------------------------------------------------------------------
// The store of comparable properties (in memory only)

class TProvDB {
public:
    TProvDB();
    ~TProvDB();
    TProvDB(const TProvDB&) = delete;
    TProvDB& operator=(const TProvDB&) = delete;

    // A new comparable with its defaults and every item of the source that
    // has the same name and type, appended at the end.
    void Add(TKaDataObject* source);
    // Nothing: the store is not kept between runs.
    void Load();
    void Save();

    TKaList* List() const { return list_; }

private:
    TKaList* list_;
};
// The store of this run (none outside start-up and shut-down).
extern TProvDB* ProvDB;
