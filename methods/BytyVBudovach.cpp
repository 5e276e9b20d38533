/*
 * Values flats in a building or a hall: a check gathers findings, and one shared calculation
 * stands behind two entry points that differ in a single flag. The accessories of a flat are whole
 * objects held in rows of its input; each is attached to the flat's review, checked and priced by
 * its own method, then added by co-ownership share. Checks and calculations call into nested ones,
 * so both count their depth in one counter per thread. The calculation also writes prices back
 * into the input, so it is not read-only. Registration of variants and accessory descriptors and a
 * walk over a review's methods complete the code.
 */
#include "methods/BytyVBudovach.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BudovyAHaly.h"
#include "methods/BudovyHalyTabulky.h"
#include "methods/BudovyRamce.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/IncomeAdminAdjustment.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/MonumentAdjustment.h"
#include "methods/OwnershipShare.h"
#include "methods/PorovnavaciMetoda.h"
#include "methods/PriceIndex.h"
#include "methods/RadonDeduction.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

using methods::IsZeroOrNone;
using methods::ListOf;
using methods::NoneDouble;
using methods::Row;
using methods::RowCount;
using methods::SubObject;

// ---------------------------------------------------------------------------
// Nested objects

namespace {

// Nesting depth of nested checks and calculations on this thread.
thread_local int g_nestingDepth = 0;
// Guards alive at once on a thread: the first sees depth 0 and the sixteenth sees 15, both under
// the limit, while the seventeenth sees 16 and is refused.
constexpr int kMaxNesting = 16;

}  // namespace

// The verdict is taken before the counter rises, and the counter rises even for a refused guard.
// That lets the destructor lower it without a test and keeps the count balanced on every path out
// of a scope.
TNestedValuationGuard::TNestedValuationGuard() : m_ok(g_nestingDepth < kMaxNesting) { ++g_nestingDepth; }

TNestedValuationGuard::~TNestedValuationGuard() { --g_nestingDepth; }

// The type is tested before the value is fetched, and the cast gives null for a value of another
// class, so a null answer covers a missing row, an empty one and a foreign object alike. Callers
// test only the pointer.
TKaObject* NestedObject(TKaDataObject* row)
{
    if (!row || row->TestData("Object") != DT_BASIC)
        return nullptr;
    return dynamic_cast<TKaObject*>(row->GetBasic("Object"));
}

namespace {

// Walks depth first: a method is visited before the objects nested in its input, so an owner comes
// ahead of its accessories. The name grows by one quoted part for each level, for example „Byt“
// and then „Byt“, „Garáž“.
void visitMethodsOf(TKaObject* object, const TKaString& name,
                    const std::function<void(TKaMethod*, const TKaString&)>& visit, int depth)
{
    // The object the walk starts from has depth 0, so objects at depths 0 to 16 are visited. This
    // limit is separate from the guard's counter, which the walk does not touch.
    if (!object || depth > 16)
        return;
    for (unsigned short k = 0; k < object->GetMethodCount(); ++k) {
        TKaMethod* method = object->GetMethod(k);
        if (!method)
            continue;
        visit(method, name);
        TKaDataClassObject* input = method->GetInputData();
        TKaDataClass* cls = input ? input->GetDataClass() : nullptr;
        if (!cls)
            continue;
        for (unsigned long i = 0; i < cls->GetCount(); ++i) {
            const DataItem* item = cls->GetItem(i);
            // The walk finds nested objects by the type of the item, not by its name, so a new
            // list with objects in its rows is followed without a change here. Rows without an
            // object give null below and are passed over.
            if (!item || item->type != DT_LIST)
                continue;
            TKaList* rows = input->GetList(item->name);
            for (unsigned short r = 0; r < RowCount(rows); ++r) {
                TKaDataObject* row = Row(rows, r);
                if (TKaObject* nested = NestedObject(row))
                    visitMethodsOf(nested, name + ", " + methods::ListedName(row, nested->GetData(), r, "„", "“"),
                                   visit, depth + 1);
            }
        }
    }
}

}  // namespace

void ForEachMethodOfReview(TKaReview* review, const std::function<void(TKaMethod*, const TKaString&)>& visit)
{
    if (!review)
        return;
    for (unsigned short a = 0; a < review->GetAlternativeCount(); ++a) {
        TKaAlternative* alternative = review->GetAlternative(a);
        if (!alternative)
            continue;
        // The number of the object goes to ListedName along with its data, and the walk starts
        // anew for each object, so names do not carry over from one object to the next.
        for (unsigned short o = 0; o < alternative->GetObjectCount(); ++o) {
            TKaObject* object = alternative->GetObject(o);
            if (object)
                visitMethodsOf(object, methods::ListedName(nullptr, object->GetData(), o, "„", "“"), visit, 0);
        }
    }
}

// Gives a nested object the surroundings of its owner: the part index, the review and the
// alternative. The values are copied from the owner as it stands now, so with several levels the
// outer object must be attached before the inner one. An owner method without an object leaves the
// part index as it was and the alternative null.
void AttachNestedObject(TKaObject* nested, TKaMethod* owner)
{
    if (!nested || !owner)
        return;
    TKaObject* ownerObject = owner->GetObject();
    if (ownerObject)
        nested->GetData()->SetWord("Part index", ownerObject->GetData()->GetWord("Part index"));
    nested->AttachToReview(owner->GetReview());
    nested->Alternative = ownerObject ? ownerObject->Alternative : nullptr;
}

// ---------------------------------------------------------------------------
// Accessories

namespace {

// The accessory tables are parallel and are indexed by the same list number: structures, land,
// growths, easements. A change of order or a new list has to be made in each of them, and in the
// later tables of list names and captions.
const char* const kAccessoryItems[FLAT_ACCESSORY_LIST_COUNT] = {
    "Prislusenstvi objekty", "Prislusenstvi pozemky", "Prislusenstvi porosty", "Prislusenstvi bremena"};
const char* const kAccessoryPrefixes[FLAT_ACCESSORY_LIST_COUNT] = {
    "Příslušenství - stavby - ", "Příslušenství - pozemky - ", "Příslušenství - porosty - ",
    "Příslušenství - břemena - "};
const char* const kAccessoryResultItems[FLAT_ACCESSORY_LIST_COUNT] = {"Prisl obj", "Prisl poz", "Prisl por",
                                                                      "Prisl brem"};

// What the accessories of a flat add.
struct AccessorySums {
    double list[FLAT_ACCESSORY_LIST_COUNT] = {0.0, 0.0, 0.0, 0.0};
    double total = 0.0;  // E
    // The easements valued on their own ("ocenit samostatně"): beside the
    // flat's price, as beside every total, never in it.
    double standingAlone = 0.0;
    // The accessories' own stage prices, summed.
    double beforeDepreciation = 0.0;
    // Filled from the accessory's AdjustedPrice. This and the other stage sums are added later to
    // the flat's own stage prices, scaled by the same share as the total, so that the stages of
    // the record stay comparable with its final price.
    double depreciated = 0.0;
    double afterRadonWithoutKP = 0.0;
    double beforeDepreciationWithoutKP = 0.0;
    bool any = false;
    // The names of the land counted ("„Zahrada“, „Dvůr“"), for the report.
    TKaString landNames;
};

// A single NaN or infinity would spoil the whole sum for good. The total price of an accessory is
// tested before it is counted, but its stage prices are not, so a stage that is not finite is left
// out here while the accessory still counts in the total.
void addIfFinite(double& sum, double value)
{
    if (std::isfinite(value))
        sum += value;
}

// An accessory the flat's price leaves out is named, never a silent 0: the
// note reaches the flat's report ("Upozorneni") and, through the check's
// run of the calculation, its list of findings.
// An accessory the flat's price leaves out: its row says 0, as the sums
// count it, and the note says why.
void noteAccessoryLeftOut(unsigned list, TKaDataObject* row, TKaObject* object, unsigned short index,
                          const char* reason)
{
    if (row)
        row->SetDouble("Cena", 0.0);
    TTableNotes::Note(TKaString(kAccessoryPrefixes[list]) + methods::ListedName(row, object ? object->GetData() : nullptr, index, "\"", "\"") + ": " + reason +
                          " Do ceny bytu není započteno.",
                      cikOrdinary);
}

// Prices the rows list by list. A row must pass in turn a chosen method with a variant, a check
// without errors and a finite total; the first one it fails names it in a note and sets its price
// to 0. Only the first method of the nested object is used. The sums are of full prices, since the
// co-ownership share is applied by the caller.
AccessorySums priceAccessories(TKaMethod* flat, TKaDataObject* input)
{
    AccessorySums sums;
    TNestedValuationGuard guard;
    for (unsigned l = 0; l < FLAT_ACCESSORY_LIST_COUNT; ++l) {
        TKaList* rows = ListOf(input, kAccessoryItems[l]);
        for (unsigned short i = 0; i < RowCount(rows); ++i) {
            // Set before any test, so the report knows that accessories were entered even when
            // none of them could be priced.
            sums.any = true;
            if (!guard.Enter())
                continue;
            TKaDataObject* row = Row(rows, i);
            TKaObject* object = NestedObject(row);
            // Must come before the check and the pricing of the accessory, which run on the nested
            // method and would otherwise lack the review and the alternative of the flat. A null
            // object is allowed and is caught just below.
            AttachNestedObject(object, flat);
            TKaMethod* method = object ? object->GetMethod(0) : nullptr;
            if (!method || !method->GetVariant()) {
                noteAccessoryLeftOut(l, row, object, i, "není zvolen způsob ocenění.");
                continue;
            }
            // The findings stay in this local list and serve only to decide whether to price. The
            // flat's own check reports them to the user.
            TKaConsistList scratch;
            method->IsConsistent(scratch);
            if (scratch.IsError()) {
                noteAccessoryLeftOut(l, row, object, i, "ocenění není úplné (viz jeho kontrolu).");
                continue;
            }
            // The accessory's table fall-backs count for the flat, named as
            // its accessory's as the check names them.
            MethodPriceResult record;
            CalculateNested(method, record, kAccessoryPrefixes[l]);
            if (!std::isfinite(record.TotalPrice)) {
                noteAccessoryLeftOut(l, row, object, i, "cenu nelze určit.");
                continue;
            }
            // The row shows what the flat's price counts (as the parts of a
            // building valued in parts do); an easement valued on its own
            // shows its value, which the flat's price leaves out.
            if (row)
                row->SetDouble("Cena", record.TotalPrice);
            // Leaves the loop body before the list sums, the total and the stage sums, so such a
            // value reaches the report only through standingAlone and the row itself.
            if (record.StandsAlone) {
                sums.standingAlone += record.TotalPrice;
                continue;
            }
            // Only land that passed the tests and is counted gets here, so the names in the report
            // match the land sum.
            if (l == falPozemky) {
                if (!sums.landNames.IsEmpty())
                    sums.landNames += ", ";
                sums.landNames += methods::ListedName(row, object ? object->GetData() : nullptr, i, "„", "“");
            }
            sums.list[l] += record.TotalPrice;
            sums.total += record.TotalPrice;
            addIfFinite(sums.beforeDepreciation, record.PriceBeforeDepreciation);
            addIfFinite(sums.depreciated, record.AdjustedPrice);
            addIfFinite(sums.afterRadonWithoutKP, record.TotalPriceWithoutKP);
            addIfFinite(sums.beforeDepreciationWithoutKP, record.PriceBeforeDepreciationWithoutKP);
        }
    }
    return sums;
}

// A flat in a hall carries no accessories in its price: rows entered on its
// tab are named as left out.
void noteHallAccessories(TKaDataObject* input)
{
    for (unsigned l = 0; l < FLAT_ACCESSORY_LIST_COUNT; ++l) {
        TKaList* rows = ListOf(input, kAccessoryItems[l]);
        for (unsigned short i = 0; i < RowCount(rows); ++i)
            noteAccessoryLeftOut(l, Row(rows, i), NestedObject(Row(rows, i)), i,
                                 "byt v hale se oceňuje bez příslušenství.");
    }
}

// The part x · a / b of a value x that the co-ownership share a / b of the
// common parts gives: the product first, then one division (x · (a / b)
// would carry the rounding of a / b into the price). A denominator of 0 or
// none counts as 1, a numerator of none as 0.
double coOwnedPart(double x, TKaDataObject* input)
{
    std::uint32_t a = input->GetDword("SPodil 1");
    std::uint32_t b = input->GetDword("SPodil 2");
    if (a == NaN_DWORD)
        a = 0;
    if (b == 0 || b == NaN_DWORD)
        b = 1;
    return x * static_cast<double>(a) / static_cast<double>(b);
}

// The decrees from 540/2002 on value a flat in a multi-flat building (kinds
// J and K) by comparison only: its cost price is 0.
bool FlatHasNoCostPrice(bool hall, unsigned char decree, std::uint32_t typ)
{
    // The decree must come without its top bit. Code 0x83 is decree 3 with that bit set, and
    // compared as it stands, 131 would pass the test for 8 and later.
    return !hall && decree >= 8 && (typ == 9 || typ == 10);
}

const char* const kNoCostPrice =
    "Byt v domě vícebytovém (typ J nebo K) se podle této vyhlášky oceňuje porovnávacím způsobem, "
    "nákladovým způsobem se jeho cena nezjišťuje (cena zjištěná je 0 Kč).";

// Rounds each row before adding, so the sum agrees with the rounded rows: 10.004 and 10.004 count
// as 10.00 + 10.00 = 20.00, not as 20.008 rounded to 20.01. The flag any is raised by the mere
// presence of a row, whatever its area.
double sumAreas(TKaDataObject* input, const char* item, bool& trueExpression, bool* any = nullptr)
{
    double sum = 0.0;
    TKaList* rows = ListOf(input, item);
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        if (any)
            *any = true;
        sum += RoundHundredths(FormulaValue(row, "Plocha", &trueExpression));
    }
    return sum;
}

// Works in a fixed order: areas, coefficients, unit price, structure adjustments, accessories,
// ownership share, and last the kinds without a cost price. Each stage reads what the one before
// left in record and state, so moving one changes the price. The result may be null, and then only
// the report is skipped. Without input it returns 0 and leaves the record as it was.
double calcFlat(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result, bool hall)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    const unsigned char code = MethodDecreeCode(method);
    const unsigned char decree = code & 0x7F;
    const unsigned kind = hall ? KIND_HALA : KIND_BUDOVA;
    const std::uint32_t typ = input->GetDword("Typ");
    const std::uint8_t konstrukce = input->GetByte("Konstrukce");

    // Areas.
    bool trueExpression = false;
    bool extraAreas = false;
    const double pp = sumAreas(input, "Plocha", trueExpression);
    double ppB = 0.0, ppT = 0.0;
    if (decree >= 4) {
        ppB = sumAreas(input, "Plocha B", trueExpression, &extraAreas);
        ppT = sumAreas(input, "Plocha T", trueExpression, &extraAreas);
    } else {
        // Before decree 4 these two kinds of area do not count in the price and stay 0. Their
        // formulas are still evaluated so that trueExpression covers them, while the presence flag
        // goes to a throwaway variable and the report shows no extra areas.
        bool ignored = false;
        sumAreas(input, "Plocha B", trueExpression, &ignored);
        sumAreas(input, "Plocha T", trueExpression, &ignored);
    }
    // The extra areas enter at 17 % and 10 %, each rounded on its own. With 60 of plain area, 10
    // in list B and 5 in list T the counted area is 60 + 1.70 + 0.50 = 62.20.
    const double ppBU = RoundHundredths(ppB * 0.17);
    const double ppTU = RoundHundredths(ppT * 0.1);
    const double ppC = pp + ppBU + ppTU;

    const double unitPrice = hall ? FlatInHallUnitPrice(typ) : FlatInBuildingUnitPrice(typ);
    const double k1 = hall ? HallConstructionK1(konstrukce) : BuildingConstructionK1(konstrukce);

    // The table is created only when a result is wanted, lacks it and is not the empty object.
    // Otherwise k4Table stays null and the evaluation still returns its value for the price.
    TKaDataObject* k4Table = result ? result->GetDataObject("K4 table") : nullptr;
    if (result && !k4Table && !result->IsDataEmptyObject()) {
        result->CreateDataObject("K4 table");
        k4Table = result->GetDataObject("K4 table");
    }
    const double sk4 = EquipmentEvaluation(method, k4Table, code);
    bool above = false, below = false;
    // The limited value k4 goes into the price, while the value before limiting is kept as SK4, so
    // that the report can show both along with the side on which the limit was met.
    const double k4 = LimitK4(input, sk4, above, below);
    // The flat's equipment starts from the statutory shares of its
    // building's kind; shares another kind lent are told in the report (a
    // flat the decree values by comparison only has no cost price to tell).
    const SelItem* flatKinds = hall ? HallKindTable(code) : BuildingKindTable(code);
    if (!FlatHasNoCostPrice(hall, decree, typ) && SelItemText(flatKinds, typ))
        NoteElementShareRowGap(code, typ, hall);

    // Count is the number of bits set in Mask, six here. KI and KP below add two bits and two to
    // the count, and a further coefficient must change both as well.
    record.Count = 6;
    record.Mask = MPR_ZC | MPR_ZCU | MPR_CC | MPR_K1 | MPR_K4 | MPR_K5;
    record.BasePrice = unitPrice;
    record.K1 = k1;
    record.K4 = k4;
    record.K5 = record.KI = record.KP = 1.0;

    const double k5 = ReviewCoefficientK5(method);
    double ki = 1.0, kp = 1.0, okp = 1.0;
    bool isKKP = false;
    const bool kpApplies = decree >= 3;
    // A flat the decree values by comparison only is priced with neither KI
    // nor KP: what their look-ups note is not its gap.
    TTableNotesHeld coefficientNotes;
    if (kpApplies) {
        ki = MethodPriceIndexForKind(method, kind, typ, 0);
        // Decrees 5 and 6 look KP up by a key for flats, one for halls and one for buildings. The
        // other decrees use the kind of the structure and its purpose.
        if (decree == 5 || decree == 6)
            kp = MunicipalityKPOfKind(method, hall ? kpkFlatInHall : kpkFlatInBuilding, 0);
        else
            kp = MunicipalityKPOfKind(method, kind, typ);
        TKaDataObject* kpData = SubObject(input, "KP");
        if (FixedKindKPCorrected(kpData, decree)) {
            // Keeps KP as looked up before the correction replaces it. OKP stays 1 when no
            // correction applies, so it has meaning only together with the flag Is KKP.
            okp = kp;
            kp = FixedKindKPCorrection(kpData, kp);
            isKKP = true;
        }
        record.Mask |= MPR_KI | MPR_KP;
        record.Count += 2;
    }
    // KI and KP are still looked up and reported for a kind without a cost price; only the notes
    // made since the holder was created are dropped for it.
    coefficientNotes.Release(!FlatHasNoCostPrice(hall, decree, typ));
    record.K5 = k5;
    record.KI = ki;
    record.KP = kp;

    // Both unit prices are built from the full product and rounded once. Deriving the second by
    // multiplying the rounded first one by KP would carry the first rounding into the price. The
    // two lines then run side by side through the adjustments, with and without KP.
    const double unitWithoutKP = RoundToStepHundredth(unitPrice * k1 * k4 * k5 * ki);
    const double adjustedUnit = kpApplies ? RoundToStepHundredth(unitPrice * k1 * k4 * k5 * ki * kp) : unitWithoutKP;
    double base = RoundToStepHundredth(adjustedUnit * ppC);
    double baseWithoutKP = RoundToStepHundredth(unitWithoutKP * ppC);
    record.AdjustedBasePrice = adjustedUnit;

    TStructureAdjustments state;
    ApplyStructureAdjustmentsToRadon(input, code, base, baseWithoutKP, kp, record, state);
    // This adjustment comes before originalPrice is taken and before the accessories are added, so
    // it touches the flat's own price only.
    if (decree < 5)
        ApplyStructureIncomeAdjustment(input, code, record, state);
    const double originalPrice = state.price;

    // Accessories, in proportion to the co-ownership share.
    AccessorySums acc;
    if (!hall) {
        acc = priceAccessories(method, input);
        // A land accessory whose parcel the valuation counts elsewhere too
        // is told when the parts counted exceed the whole parcel.
        if (acc.list[falPozemky] != 0.0 && TTableNotes::Active())
            for (const TKaString& text : CostFlatLandBeyondWhole(method))
                TTableNotes::Note(text, cikOrdinary);
    } else {
        noteHallAccessories(input);
    }
    // With an own price of 500000, accessories of 120000 and a share of 5/200, u is 3000 and the
    // new price 503000. The share is applied to the sum of the accessories and rounded once, not
    // accessory by accessory.
    const double u = RoundHundredths(coOwnedPart(acc.total, input));
    state.price = RoundHundredths(state.price + u);
    const double newPrice = state.price;
    record.TotalPrice = newPrice;
    if (!hall) {
        record.PriceBeforeDepreciation += RoundHundredths(coOwnedPart(acc.beforeDepreciation, input));
        record.AdjustedPrice += RoundHundredths(coOwnedPart(acc.depreciated, input));
        record.TotalPriceWithoutKP += RoundHundredths(coOwnedPart(acc.afterRadonWithoutKP, input));
        record.PriceBeforeDepreciationWithoutKP += RoundHundredths(coOwnedPart(acc.beforeDepreciationWithoutKP, input));
    }

    // Runs after the accessories are in both state and record, so what the ownership share takes
    // applies to them as well. The price before this step remains in newPrice for the report.
    ApplyStructureOwnershipShare(input, code, record, state);
    double price = state.price;
    record.TotalPrice = price;

    // Flats in multi-flat buildings (kinds J and K) have no price of their own
    // from 540/2002 on.
    const bool unpriced = FlatHasNoCostPrice(hall, decree, typ);
    // Zeroes the local prices as well as the record, because the locals are what is reported,
    // stored in the input and returned below. It has to stay after the last adjustment, which
    // could otherwise write a price again. The coefficients and areas keep their values in the
    // report, and Is bez ceny marks the case.
    if (unpriced) {
        price = base = baseWithoutKP = 0.0;
        record.TotalPrice = record.PriceBeforeDepreciation = record.CoefficientPrice = record.AdjustedPrice = 0.0;
        record.TotalPriceWithoutKP = record.PriceBeforeDepreciationWithoutKP = record.PriceWithoutKP = 0.0;
    }

    if (result) {
        const SelItem* kinds = hall ? HallKindTable(code) : BuildingKindTable(code);
        const char* kindName = SelItemText(kinds, typ);
        const char* constructionName = SelItemText(BuildingConstructionKinds(), konstrukce);
        result->SetString("Nazev typu", TKaString(kindName ? kindName : ""));
        result->SetString("Nazev konstr", TKaString(constructionName ? constructionName : ""));
        result->SetString("Kod SKP", ClassificationCodeText(method, kind, typ, 0));
        result->SetByte("Paragraf", 13);
        result->SetByte("Druh", 0);
        result->SetDouble("K1", k1);
        result->SetDouble("K4", k4);
        result->SetDouble("K5", k5);
        result->SetDouble("KI", ki);
        result->SetDouble("KP", kp);
        result->SetDouble("OKP", okp);
        result->SetDouble("SK4", sk4);
        result->SetDouble("PP", pp);
        result->SetDouble("PP B", ppB);
        result->SetDouble("PP T", ppT);
        result->SetDouble("PP BU", ppBU);
        result->SetDouble("PP TU", ppTU);
        result->SetDouble("PP C", ppC);
        result->SetDouble("Jed cena", unitPrice);
        result->SetDouble("Zakladni cena", base);
        result->SetDouble("Upravena cena", adjustedUnit);
        // The accessory items are written for buildings only; for a hall the result receives none
        // of them, not even zeros.
        if (!hall) {
            double sum = 0.0;
            for (unsigned l = 0; l < FLAT_ACCESSORY_LIST_COUNT; ++l) {
                result->SetDouble(kAccessoryResultItems[l], acc.list[l]);
                sum += acc.list[l];
            }
            result->SetDouble("Prisl sum", sum);
            result->SetDouble("Prisl brem samostatne", acc.standingAlone);
            result->SetString("Prisl poz nazvy", acc.landNames);
            result->SetBool("Is prislusenstvi", acc.any);
        }
        result->SetBool("Is vetsi K4", above);
        result->SetBool("Is mensi K4", below);
        result->SetBool("Is compute K4", true);
        result->SetBool("Is true expr", trueExpression);
        result->SetBool("Is plochy ex", extraAreas);
        result->SetBool("Is KKP", isKKP);
        result->SetBool("Is KP", kpApplies);
        result->SetBool("Is KI", decree >= 3);
        result->SetByte("PKI", KIParagraph(decree));
        result->SetByte("PKP", KPParagraph(decree));
        result->SetString("Par KKP", TKaString(KPCorrectionParagraph(decree)));
        result->SetDouble("Puvodni cena", originalPrice);
        result->SetDouble("Nova cena", newPrice);
        result->SetDouble("SPodil V cena", acc.total);
        result->SetDouble("SPodil U cena", u);
        WriteAdjustmentUse(result, state.use);
        result->SetBool("Is bez ceny", unpriced);
    }
    // Stored in the input whether or not a result was asked for, so a run without a report updates
    // these three values too. They are already 0 for a kind without a cost price.
    input->SetDouble("NCena", baseWithoutKP);
    input->SetDouble("ZCena", base);
    input->SetDouble("Cena", price);
    return price;
}

// A row without an expression is not negative, and neither is a value of NaN, since any comparison
// with NaN is false. Blank areas need a test of their own.
bool isNegativeArea(TKaDataObject* row)
{
    return row && row->TestData("Plocha") == DT_EXPRESSION && row->GetExpression("Plocha").Evaluate() < 0.0;
}

// ---------------------------------------------------------------------------
// Variants and descriptors

struct VariantSlot {
    // The strings live beside the variant built from them, so the character pointers passed to its
    // constructor stay valid as long as the slot does.
    std::string id;
    std::string longCaption;
    std::unique_ptr<TKaMVariant> variant;
};

// Eight rows hold decrees 3 to 10, with the decree less 3 as the index. A further decree needs a
// larger array here before DECREE_COUNT may grow.
struct FlatDescriptorSlots {
    unsigned generation = 0;
    bool built = false;
    std::string names[8][FLAT_ACCESSORY_LIST_COUNT];
    TKaMethodDesc* descs[8][FLAT_ACCESSORY_LIST_COUNT] = {};
};

// Created on first use, so registration works whichever source file is initialised first.
FlatDescriptorSlots& descriptorSlots()
{
    static FlatDescriptorSlots slots;
    return slots;
}

const char* const kListNames[FLAT_ACCESSORY_LIST_COUNT] = {"Objekty", "Pozemky", "Porosty", "Bremena"};
const char* const kListCaptions[FLAT_ACCESSORY_LIST_COUNT] = {
    "Byt. a nebyt. prostor - příslušenství - objekty", "Byt. a nebyt. prostor - příslušenství - pozemky",
    "Byt. a nebyt. prostor - příslušenství - porosty", "Byt. a nebyt. prostor - příslušenství - břemena"};
// Each stem ends in a space because the short number of the decree is appended directly to form
// the variant id.
const char* const kStructureStems[] = {"Budova ",   "Hala ",   "Ing stavba ", "Vedlejsi stavba ",
                                       "Garáž ",    "Studna ", "Uprava ",     "Jina stavba "};

// Makes no test of its own: an id that is not registered is left for AddVariantById to deal with.
void addVariantIfRegistered(TKaMethodDesc* desc, const std::string& id)
{
    desc->AddVariantById(id.c_str());
}

}  // namespace

const char* FlatAccessoryListItem(unsigned list)
{
    return list < FLAT_ACCESSORY_LIST_COUNT ? kAccessoryItems[list] : nullptr;
}

// Runs once; a slot list that is not empty means the variants exist. It creates one variant for
// each of the two kinds of flat and each decree from 3 on.
void RegisterFlatVariants()
{
    static std::vector<VariantSlot> slots;
    if (!slots.empty())
        return;
    // Two kinds times eight decrees make 16 slots. With the room reserved the vector does not move
    // its elements, which would change the address of short strings that the variants were given.
    slots.reserve(16);
    for (int hall = 0; hall < 2; ++hall)
        for (unsigned char d = 3; d <= DECREE_COUNT; ++d) {
            VariantSlot s;
            s.id = std::string(hall ? "Byt v hale " : "Byt v budově ") + DecreeShortNumber(d);
            s.longCaption = std::string(hall ? "Ocenění bytu v hale dle § 13 vyhl. MF "
                                             : "Ocenění bytu v budově dle § 13 vyhl. MF ") +
                            DecreeNumberText(d) + " Sb.";
            // The slot is moved into the vector first and the variant built afterwards from the
            // stored strings. Pointers taken before the move could refer to the local slot, which
            // ends with this pass of the loop.
            slots.push_back(std::move(s));
            VariantSlot& slot = slots.back();
            slot.variant = std::make_unique<TKaMVariant>(
                slot.id.c_str(), hall ? KIND_BYT_V_HALE : KIND_BYT_V_BUDOVE, hall ? 4 : 3,
                hall ? "Byt v hale" : "Byt v budově", slot.longCaption.c_str(), "Byt budova hala", d,
                &DC_BUDOVA_A_HALA, &DC_BUDOVA_A_HALA_V, CheckFlatInBuilding,
                hall ? CreateBytHalaFrame : CreateBytBudovaFrame, hall ? CalcFlatInHall : CalcFlatInBuilding);
        }
}

void RegisterFlatAccessoryDescriptors()
{
    FlatDescriptorSlots& s = descriptorSlots();
    // Descriptors belong to one generation of the registry and are built anew when that changes.
    // The separate flag is needed because the stored generation starts at 0, which alone could not
    // be told from descriptors already built for generation 0.
    if (s.built && s.generation == TKaRegReviewHierarchy::Generation())
        return;
    s.built = true;
    s.generation = TKaRegReviewHierarchy::Generation();
    for (unsigned char d = 3; d <= DECREE_COUNT; ++d) {
        const std::string n = DecreeShortNumber(d);
        for (unsigned l = 0; l < FLAT_ACCESSORY_LIST_COUNT; ++l) {
            // A reference into the static slots, so the text behind c_str outlives this function.
            // Rebuilding composes the same name again for the same decree and list.
            std::string& name = s.names[d - 3][l];
            name = "Byt" + n + "Prislusenstvi" + kListNames[l] + "MD";
            auto* desc = new TKaMethodDesc(name.c_str(), kListCaptions[l]);
            desc->Methodology = GetDecreeMethodology(d);
            desc->AlwaysUsed = 1;
            switch (l) {
            case falObjekty:
                for (const char* stem : kStructureStems)
                    addVariantIfRegistered(desc, stem + n);
                break;
            case falPozemky:
                addVariantIfRegistered(desc, "Pozemky " + n);
                break;
            case falPorosty:
                addVariantIfRegistered(desc, "Porosty " + n);
                break;
            default:
                addVariantIfRegistered(desc, kSharedEasementVariantId);
                break;
            }
            s.descs[d - 3][l] = desc;
        }
    }
}

// Accepts a decree with its top bit set, and gives null for a decree outside 3 to DECREE_COUNT or
// for an unknown list. The pointer is read after registration has compared the generation, so
// callers should ask again instead of keeping it.
TKaMethodDesc* FlatAccessoryDesc(unsigned char decree, unsigned list)
{
    const unsigned d = decree & 0x7F;
    if (d < 3 || d > DECREE_COUNT || list >= FLAT_ACCESSORY_LIST_COUNT)
        return nullptr;
    RegisterFlatAccessoryDescriptors();
    return descriptorSlots().descs[d - 3][list];
}

// The first argument only forms the function names, while the second is the decree looked up. The
// pair 279 and 3 gives FlatAccessoryDesc279Objekty, which returns the descriptor of decree 3 for
// structures, and three more for the other lists.
#define FLAT_ACCESSORY_GETTERS(number, index)                                                 \
    TKaMethodDesc* FlatAccessoryDesc##number##Objekty() { return FlatAccessoryDesc(index, falObjekty); } \
    TKaMethodDesc* FlatAccessoryDesc##number##Pozemky() { return FlatAccessoryDesc(index, falPozemky); } \
    TKaMethodDesc* FlatAccessoryDesc##number##Porosty() { return FlatAccessoryDesc(index, falPorosty); } \
    TKaMethodDesc* FlatAccessoryDesc##number##Bremena() { return FlatAccessoryDesc(index, falBremena); }

FLAT_ACCESSORY_GETTERS(279, 3)
FLAT_ACCESSORY_GETTERS(127, 4)
FLAT_ACCESSORY_GETTERS(173, 5)
FLAT_ACCESSORY_GETTERS(338, 6)
FLAT_ACCESSORY_GETTERS(325, 7)
FLAT_ACCESSORY_GETTERS(540, 8)
FLAT_ACCESSORY_GETTERS(452, 9)
FLAT_ACCESSORY_GETTERS(640, 10)

#undef FLAT_ACCESSORY_GETTERS

// ---------------------------------------------------------------------------
// Check

int CheckFlatInBuilding(TKaMethod* method, TKaConsistList& list)
{
    // Taken before this check adds anything, so that the last step can tell errors found here from
    // those the list already held.
    const unsigned tableErrors = CountErrors(list);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    const unsigned char code = MethodDecreeCode(method);
    const bool hall = method->GetVariant() && method->GetVariant()->Kind == KIND_BYT_V_HALE;

    // Prepares all accessories before any is checked: the name entered in the row becomes its
    // Name, and the nested object gets the flat's review and alternative. Rows without an object
    // only get the name.
    for (unsigned l = 0; l < FLAT_ACCESSORY_LIST_COUNT; ++l) {
        TKaList* rows = ListOf(input, kAccessoryItems[l]);
        for (unsigned short i = 0; i < RowCount(rows); ++i) {
            TKaDataObject* row = Row(rows, i);
            if (!row)
                continue;
            row->SetString("Name", row->GetString("Nazev"));
            AttachNestedObject(NestedObject(row), method);
        }
    }

    TKaList* areas = ListOf(input, "Plocha");
    if (RowCount(areas) == 0 && RowCount(ListOf(input, "Plocha B")) == 0 && RowCount(ListOf(input, "Plocha T")) == 0)
        list.AddError("Musí být vyplněno alespoň jedna podlahová plocha.", "Plocha");
    for (unsigned short i = 0; i < RowCount(areas); ++i)
        if (TKaDataObject* row = Row(areas, i)) {
            // A row without an expression counts as none and so gets the same error as an area of
            // 0. Rows of the two extra lists below may be blank or 0 and are refused only when
            // negative.
            const double area = row->TestData("Plocha") == DT_EXPRESSION ? row->GetExpression("Plocha").Evaluate()
                                                                         : NoneDouble();
            if (IsZeroOrNone(area))
                list.AddError("Musí být vyplněna podlahová plocha.", "Plocha");
            if (isNegativeArea(row))
                list.AddError("Podlahová plocha nesmí být záporná.", "Plocha");
        }
    for (const char* item : {"Plocha B", "Plocha T"}) {
        TKaList* rows = ListOf(input, item);
        for (unsigned short i = 0; i < RowCount(rows); ++i)
            if (isNegativeArea(Row(rows, i)))
                list.AddError("Podlahová plocha nesmí být záporná.", item);
    }

    // The unit price tables of flats do not list every kind.
    const std::uint32_t typ = input->GetDword("Typ");
    const SelItem* kinds = hall ? HallKindTable(code) : BuildingKindTable(code);
    // The tests form one chain, so at most one finding is made for the kind. An unknown kind comes
    // first, then a kind without a unit price, and only a kind that has one can get the warning
    // that its cost price is 0.
    if (!SelItemText(kinds, typ))
        list.AddError("Není zadán účel užití stavby.", "Typ");
    else if ((hall ? FlatInHallUnitPrice(typ) : FlatInBuildingUnitPrice(typ)) == 0.0)
        list.AddError("Pro zvolený účel užití stavby není k dispozici jednotková cena bytu.", "Typ");
    else if (FlatHasNoCostPrice(hall, code & 0x7F, typ))
        // What the decree says of the kind, not a value to correct: the
        // check and the report carry it, and no window offers to mend it.
        list.AddWarning(kNoCostPrice, "Typ", cikNotMendable);
    if (input->GetByte("Konstrukce") > 7)
        list.AddError("Není zadána konstrukce stavby.", "Konstrukce");
    const std::uint32_t a = input->GetDword("SPodil 1");
    const std::uint32_t b = input->GetDword("SPodil 2");
    // The calculation would count a missing numerator as 0 and silently drop the accessories, so
    // it is an error here. A denominator of 0 or none is not reported, as the calculation reads it
    // as 1. A share of 5/200 passes and 200/5 does not.
    if (a == NaN_DWORD)
        list.AddError("Musí být zadán spoluvlastnický podíl na společných částech stavby.", "SPodil 1");
    else if (b != 0 && b != NaN_DWORD && a > b)
        list.AddError("Spoluvlastnický podíl na společných částech stavby nesmí být větší než 1.", "SPodil 1");

    CheckEquipment(input, list);
    CheckStructureAdjustments(input, code, list, {acMonument, acDepreciation, acRadon, acShare, acIncome});

    // Stays alive to the end of the function, so the checks of the accessories and the closing
    // step both run one level deeper. When the limit is reached the check ends here, with the
    // findings on the flat itself already in the list.
    TNestedValuationGuard guard;
    if (!guard.Enter())
        return 0;
    for (unsigned l = 0; l < FLAT_ACCESSORY_LIST_COUNT; ++l) {
        TKaList* rows = ListOf(input, kAccessoryItems[l]);
        for (unsigned short i = 0; i < RowCount(rows); ++i) {
            TKaObject* object = NestedObject(Row(rows, i));
            TKaMethod* accessory = object ? object->GetMethod(0) : nullptr;
            if (!accessory)
                continue;
            // Findings are collected apart because they must not enter the flat's list as errors:
            // each is passed on as a warning, with the name of its accessory list put in front.
            TKaConsistList scratch;
            accessory->IsConsistent(scratch);
            // An accessory's finding is the flat's warning, of the kind it
            // was made with: a table gap stays one, an error no window can
            // mend stays beyond mending, the other errors are the valuer's.
            for (const TKaConsistItem& item : scratch.Items)
                list.AddWarning(TKaString(kAccessoryPrefixes[l]) + item.Message, item.Reference, item.Kind);
        }
    }
    // Table fall-backs of the pricing, once the input is sound.
    AddTableFallbackWarnings(method, list, tableErrors);
    // The return value carries no verdict; callers read the findings from the list.
    return 0;
}

double CalcFlatInBuilding(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    // Lives until calcFlat has returned, so that the notes made anywhere in the calculation,
    // nested accessories included, are collected for this result.
    TCalculationNotes notes(result);
    return calcFlat(method, record, result, false);
}

double CalcFlatInHall(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    return calcFlat(method, record, result, true);
}

TFrame* CreateBytBudovaFrame(TKaMethod* method, TKaForm* owner)
{
    // The frame itself comes from a hook, so this code does not depend on the form classes. The
    // hall version differs only in the hook it picks.
    return CreateValuationFrame(method, owner, BuildingFrameHooks().BytBudova);
}

TFrame* CreateBytHalaFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, BuildingFrameHooks().BytHala);
}
