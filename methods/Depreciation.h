// Depreciation of building-like structures: the depreciation record
// ("Opotrebeni") of every structure, the methods that turn it into a
// percentage (linear, linear capped at 80 % or 85 %, analytic over the
// constructions, semi-quadratic, quadratic, cubic, expert estimate), the
// completion of age and lives after an edit, the consistency check and the
// report object.
//
// Years and lives are Word items with 0xFFFF as none; percentages are
// doubles with NaN as none. A percentage never exceeds 100: a depreciation
// cannot take a price below zero.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"

class TKaList;

// One construction (or part of a split construction) of the analytic method.
extern TKaDataClass DC_ANALYTIKA_ITEM;
// The simple record (wells, engineering, cemetery, outdoor and other structures).
extern TKaDataClass DC_OPOTREBENI_BASE;
// The record with the analytic constructions (buildings, halls, flats,
// family houses, extensions).
extern TKaDataClass DC_OPOTREBENI_ANALYT;
// The report object of a depreciation.
extern TKaDataClass DC_OPOTREBENI_ITEM_V;

// Method codes ("Opotrebeni met").
enum EDepreciationMethod : unsigned char {
    dmLinear = 0,
    dmLinear80 = 1,       // linear capped at 80 %
    dmLinear85 = 2,       // linear capped at 85 %
    dmNone = 3,           // no percentage (reported as analytic)
    dmAnalytic = 4,       // over "Items"
    dmSemiQuadratic = 5,
    dmQuadratic = 6,
    dmCubic = 7,          // with the share of long-life elements
    dmEstimate = 8,       // the entered "Opotrebeni"
    dmAnalyticItem = 9,   // one construction of the analytic method
};

// What was just edited, for CompleteDepreciationInputs.
enum EDepreciationEdit : unsigned char {
    deAge = 0,
    deRemainingLife = 1,
    deTotalLife = 2,
    deItemPercent = 5,  // the percentage of an analytic construction was typed
    deYear = 6,         // the year of construction
    deMethod = 255,     // only the method changed
};

// The method code of the valuer's choice in a method list: 0 linear, 1 expert
// estimate, 2 analytic, 3 semi-quadratic, 4 quadratic, 5 cubic; any other
// choice gives 0 (linear). The decree and the item kind do not change the
// result.
unsigned char DepreciationMethodFromChoice(unsigned char decree, unsigned char choice, unsigned itemKind);

// Where a depreciation record is priced: a valuation under a decree, or a
// bank estimate's pages (no decree). Under a decree the price counts the
// plain method of the choice (DepreciationMethodFromChoice); the bank caps
// its linear wear at 85 % and keeps every wear as a figure of two decimals
// (the figure its XML carries and every output prints).
enum EDepreciationContext : unsigned char {
    dcDecree = 0,
    dcBankPages = 1,
};

// The method of the valuer's choice ("Opotrebeni typ") in the context: the
// one rule the editing frame previews with and the price or the bank's
// computation counts with. Under a decree it is DepreciationMethodFromChoice;
// on the bank's pages the linear choice (0) is the linear method capped at
// 85 % and the others are as under a decree.
unsigned char DepreciationMethodInContext(unsigned char choice, EDepreciationContext context);

// Whether a record of the valuer's choice keeps its wear as one percentage
// ("Opotrebeni") in the context: every method of a choice but the analytic
// one, whose percentage comes from its constructions. The one rule of which
// kinds hold a percentage, for the computation that keeps the figure, the
// recapitulation that counts it and the frame that shows it.
bool DepreciationHoldsPercent(unsigned char choice, EDepreciationContext context);

// The figure the context keeps of a percentage: on the bank's pages the
// percentage rounded half up to two decimals, under a decree the
// percentage as the method gave it. None stays none.
double DepreciationFigureInContext(double percent, EDepreciationContext context);

// The decimals a wear percentage is shown with on screen, so that it reads
// as the figure counted and printed: three when its third decimal counts
// ("33,333"), else two ("37,50").
int DepreciationShownDecimals(double percent);

// The wear figure of a record in the context, worked out on a copy (the
// record is left as it is): the percentage of the method its choice gives
// in the context, a typed wear (the expert estimate) as typed, each as the
// context keeps it. None when the figures give no percentage, and for the
// analytic kind, whose percentage comes from its constructions.
double DepreciationFigureOf(TKaDataObject* record, EDepreciationContext context);

// The method lists of the editing frame (choice tables ended by SEL_END).
const SelItem* DepreciationListLinearOrEstimate();
const SelItem* DepreciationListWithAnalytic();
const SelItem* DepreciationListWithCurves();
const SelItem* DepreciationListAll();
// The list the editing frame offers in its mode (1 linear or estimate, 2
// with the analytic method, 3 with the curves, 4 all); none for a mode that
// offers no choice.
const SelItem* DepreciationListOfMode(int mode);
// Whether a method list offers the choice.
bool DepreciationListOffers(const SelItem* list, unsigned char choice);

// The figures of a depreciation record.
struct TDepreciationFigures {
    std::uint16_t age = 0xFFFF;        // "Stari"
    std::uint16_t remaining = 0xFFFF;  // "Dalsi zivotnost" ("Ziv" of a construction)
    std::uint16_t total = 0xFFFF;      // "Celkova zivotnost" ("Celk ziv" of a construction)
    double longLifeShare = 0.0;        // "Konstr dlouhe ziv", per cent
    double entered = 0.0;              // "Opotrebeni" ("Opot" of a construction)
};

// The percentage of every method but the analytic one (4) from the figures,
// limited to 100. `write` tells whether the method writes a value back into
// the record ("Opotrebeni", or "Opot" for code 9) and `written` what (NaN:
// none); the written value is the method's own, before any cap.
double DepreciationPercentOf(unsigned char method, const TDepreciationFigures& figures, bool& write, double& written);

// The percentage of the record by the method (NaN when it cannot be
// computed), limited to 100; writes "Opotrebeni" (or "Opot" for code 9) as
// the method does. The analytic method (4) also writes every construction's
// "PP", "Opot" and "Item opot".
double DepreciationPercent(TKaDataObject* record, unsigned char method);

// Completes age, remaining and total life (and the year of construction)
// after an edit, then computes the percentage into `percent` (the expert
// estimate leaves it unchanged). Returns false when not enough is known.
// `valuationYear` is the year of the valuation (0xFFFF: none); it is needed
// when the age or the year of construction was edited.
bool CompleteDepreciationInputs(TKaDataObject* record, unsigned char method, unsigned char edited, double& percent,
                                std::uint16_t valuationYear = 0xFFFF);

// The check of a depreciation record by its "Opotrebeni met"; adds errors
// located at the item names. Returns 0.
int CheckDepreciation(TKaDataObject* record, TKaConsistList& list);

// A new report object (DC_OPOTREBENI_ITEM_V, owned by the caller) of the
// owner's "Opotrebeni" sub-object.
TKaDataClassObject* DepreciationReportData(TKaDataObject* owner);

// Rescales the values to sum 100 with the given number of decimals, the
// rounding difference spread over the elements rounded the wrong way. An
// empty list, or one whose sum is 0 or not a number, is left unchanged.
void NormalizeShares(std::vector<double>& values, int decimals);
// The same over a Double item of every element of a list.
void NormalizeShares(TKaList* list, const char* item, int decimals);

// The depreciation step of a structure's price: writes the price to
// "Opotrebeni.Vychozi cena", stores the method of the valuer's choice
// (DepreciationMethodFromChoice with the item kind) in "Opotrebeni.Opotrebeni
// met" and, when the record passes CheckDepreciation, returns
// RoundToStepHundredth((1 - percent / 100) * price) with the percentage in
// `percent`. A record that fails its check, or whose percentage cannot be
// computed, leaves the price unchanged with `percent` 0.
double ApplyDepreciation(TKaDataObject* input, unsigned char decree, double price, unsigned itemKind,
                         double& percent);
