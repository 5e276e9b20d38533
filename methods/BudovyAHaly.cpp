/*
 * Prices buildings and halls and defines the data classes that hold their input and report. At
 * start-up a static initialiser registers one building and one hall variant per decree. Both kinds
 * share the check, while two thin entry points lead to a common calculation. It walks the
 * enclosed-space and storey rows, derives the coefficients, multiplies them into a unit price and
 * then a base price, and runs the adjustment steps in a fixed order. The steps hand on a running
 * price in one state object and keep the stage prices in the record. The input is also written to:
 * row totals, group marks and the final price land there.
 */
#include "methods/BudovyAHaly.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BudovyHalyTabulky.h"
#include "methods/BudovyRamce.h"
#include "methods/BuildingElements.h"
#include "methods/BytyVBudovach.h"
#include "methods/Depreciation.h"
#include "methods/IncomeAdminAdjustment.h"
#include "methods/InzenyrskeStavby.h"
#include "methods/KorekceCeny.h"
#include "methods/Multistavba.h"
#include "methods/TableNotes.h"
#include "methods/VynosovaMetoda.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/MonumentAdjustment.h"
#include "methods/OwnershipShare.h"
#include "methods/PriceIndex.h"
#include "methods/RadonDeduction.h"
#include "methods/Rounding.h"
#include "methods/UnfinishedConstruction.h"
#include "methods/VariantTexts.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

using methods::ListOf;
using methods::Row;
using methods::RowCount;
using methods::SetExtensionText;
using methods::StoreyTypeText;
using methods::SubObject;

namespace {

// The quoted names are the keys that the check and the calculation pass to the Get and Set calls,
// so renaming an item means changing each of those strings too. "ZCena" and "Cena" at the end are
// outputs stored with the input: both receive the final price.
DataItem DC_BUDOVA_A_HALA_items[] = {
    {"Typ stavby", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Podlazi", DT_LIST, &DC_PODLAZI, 0, 0, 1, nullptr},
    {"OP", DT_LIST, &DC_OP, 0, 0, 1, nullptr},
    {"Plocha", DT_LIST, &DC_PLOCHA, 0, 0, 1, nullptr},
    {"Plocha B", DT_LIST, &DC_PLOCHA, 0, 0, 1, nullptr},
    {"Plocha T", DT_LIST, &DC_PLOCHA, 0, 0, 1, nullptr},
    {"Prislusenstvi objekty", DT_LIST, &DC_MULTI_ITEM, 0, 0, 1, nullptr},
    {"Prislusenstvi pozemky", DT_LIST, &DC_MULTI_ITEM, 0, 0, 1, nullptr},
    {"Prislusenstvi porosty", DT_LIST, &DC_MULTI_ITEM, 0, 0, 1, nullptr},
    {"Prislusenstvi bremena", DT_LIST, &DC_MULTI_ITEM, 0, 0, 1, nullptr},
    {"Typ", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Konstrukce", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Omezit K4", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Stavba movita", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Vybaveni", DT_LIST, &DC_VYBAVENI_ITEM, 0, 0, 1, nullptr},
    {"Is pristavba", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Pristavba", DT_LIST, &DC_PRISTAVBA, 0, 0, 1, nullptr},
    {"Is nedostavba", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Manual", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Keep next", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"SPodil 1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodil 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Nedostavba", DT_DATA_OBJECT, &DC_NEDOKONCENA_STAVBA, 0, 0, 1, nullptr},
    {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
    {"Pamatka", DT_DATA_OBJECT, &DC_KULTURNI_PAMATKA, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 1, nullptr},
    {"Radon", DT_DATA_OBJECT, &DC_RADON, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"Vynos", DT_DATA_OBJECT, &DC_VYNOSOVA_ADMIN, 0, 0, 1, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// The building and hall calculation fills only part of these items. The floor-area items ("PP" and
// its variants) and the accessory sums ("Prisl ...") are left untouched by it.
DataItem DC_BUDOVA_A_HALA_V_items[] = {
    {"Paragraf", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Par movita", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Druh", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"K1", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K3", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K3K", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K4", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K5", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KI", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OKP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SK4", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Celkem OP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP B", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP T", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP BU", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP TU", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP C", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Summa pater", DT_WORD, 0, 0, 0, 0, nullptr},
    {"Summa ploch", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Summa soucin", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Summa soucin max", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Prumer vyska", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Prumer ZP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Kod SKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev typu", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev konstr", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Jed cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zakladni cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Upravena cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is vetsi K4", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is mensi K4", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is compute K4", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is true expr", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is plochy ex", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KKP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is prislusenstvi", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"PKI", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PKP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Par KKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"USED PAMATKA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED NEDOSTAVBA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED OPOTREBENI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED RADON", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VYNOS", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Puvodni cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Nova cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SPodil V cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SPodil U cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Prisl obj", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Prisl poz", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Prisl poz nazvy", DT_STRING, 0, 0, 0, 0, nullptr},  // the land accessories counted, named
    {"Prisl por", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Prisl brem", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Prisl sum", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    // The accessory easements valued on their own, which the flat's price
    // leaves out.
    {"Prisl brem samostatne", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is amo table", DT_BOOL, 0, 0, 0, 0, nullptr},
    // A flat the decree gives no cost price (kinds J and K from 540/2002 on).
    {"Is bez ceny", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"K4 table", DT_DATA_OBJECT, &DC_VYBAVENI_V, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},  // the tables' fall-backs, for the report
    METHODS_ITEMS_END,
};

}  // namespace

// The item array and the defaults function are tied to the class here. The definition has to stay
// above the variant registration at the end of this unit, because static objects of one unit are
// initialised in order of definition and the variants are given the addresses of these classes.
TKaDataClass DC_BUDOVA_A_HALA("DC_BUDOVA_A_HALA", 0, DC_BUDOVA_A_HALA_items, 0, BudovaAHalaDefaults, nullptr, true);
TKaDataClass DC_BUDOVA_A_HALA_V("DC_BUDOVA_A_HALA_V", 0, DC_BUDOVA_A_HALA_V_items, 0, BudovaAHalaVDefaults, nullptr,
                                true);

void BudovaAHalaDefaults(TKaDataClassObject* object)
{
    // The shares start at 1 and 1, a whole. The nested objects are created up front so that the
    // later steps, which look them up by name, find them in a new input.
    object->SetDword("Typ", 0);
    object->SetByte("Konstrukce", 0);
    object->SetByte("Manual", 1);
    object->SetDword("SPodil 1", 1);
    object->SetDword("SPodil 2", 1);
    for (const char* sub : {"Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos", "KP", "Nedostavba"})
        object->CreateDataObject(sub);
}

// The calculation looks for this nested table first and creates it itself only when a result
// object arrives without one.
void BudovaAHalaVDefaults(TKaDataClassObject* object) { object->CreateDataObject("K4 table"); }

// ---------------------------------------------------------------------------
// Shared steps


double FormulaValue(TKaDataObject* row, const char* item, bool* trueExpression)
{
    // The type is tested before GetExpression is called, so a row whose item holds anything but an
    // expression counts as 0.
    if (!row || row->TestData(item) != DT_EXPRESSION)
        return 0.0;
    const TKaExpression& e = row->GetExpression(item);
    // The flag is only ever raised here. A caller can pass the same variable for a whole list and
    // learn whether at least one row held a formula; it has to start it at false itself.
    if (trueExpression && e.IsTrueExpression())
        *trueExpression = true;
    const double v = e.Evaluate();
    // One bad row must not spoil a sum: a NaN or an infinity would spread through all later
    // products, and a negative area would reduce the others. Such a row contributes 0 instead.
    if (std::isnan(v) || v < 0.0 || std::isinf(v))
        return 0.0;
    return v;
}

double LimitK4(TKaDataObject* input, double k4, bool& above, bool& below)
{
    // Both flags are cleared before the early return, so callers get defined values even when no
    // limit is requested.
    above = below = false;
    if (!input->GetBool("Omezit K4"))
        return k4;
    // The flags record that the value was really moved: 1.35 becomes 1.2 with `above` set, 0.75
    // becomes 0.8 with `below` set, while exactly 1.2 or 0.8 passes unchanged and unflagged. The
    // report shows the unlimited value beside the limited one.
    if (k4 > 1.2) {
        k4 = 1.2;
        above = true;
    }
    if (k4 < 0.8) {
        k4 = 0.8;
        below = true;
    }
    return k4;
}

// First of the three adjustment stages. The income and share stages work on the record and the
// state it leaves, so it has to run before them.
void ApplyStructureAdjustmentsToRadon(TKaDataObject* input, unsigned char decree, double base, double baseWithoutKP,
                                      double kp, MethodPriceResult& record, TStructureAdjustments& state)
{
    // Monument; the depreciated price starts from its result.
    bool depreciationApplies = true;
    double price = ApplyMonumentAdjustment(input, decree, base, state.use.monument, depreciationApplies);
    record.AdjustedPrice = price;
    // Unfinished construction is not applied to these structures.
    price = ApplyUnfinishedAdjustment(input, decree, price, state.use.unfinished, true);
    // Cleared after the call so that the report does not list this adjustment as used.
    state.use.unfinished = false;

    // KP is already multiplied into the price, so dividing by it gives the figure without KP:
    // 942000 at a KP of 0.5 gives 1884000. These stage prices are stored before depreciation
    // lowers `price`.
    record.PriceBeforeDepreciationWithoutKP = DivideOrZero(price, kp);
    record.PriceBeforeDepreciation = price;
    record.CoefficientPrice = base;
    record.PriceWithoutKP = baseWithoutKP;
    // The starting price is put into the depreciation object before ApplyDepreciation receives
    // that same input.
    if (TKaDataObject* dep = SubObject(input, "Opotrebeni"))
        dep->SetDouble("Vychozi cena", price);

    // When depreciation does not apply, the block below is skipped: the method stays 0, no status
    // bit is added to the mask, and the adjusted price remains the result of the monument step.
    state.use.depreciation = depreciationApplies;
    if (depreciationApplies) {
        double pct = 0.0;
        price = ApplyDepreciation(input, decree, price, 0, pct);
        TKaDataObject* dep = SubObject(input, "Opotrebeni");
        state.depreciationMethod = dep ? dep->GetByte("Opotrebeni met") : 0;
        record.Mask |= DepreciationStatusMask(dep, true);
        record.DepreciationRate = pct;
        // The record's adjusted price is reduced from its own value by the percentage just
        // obtained, independently of `price`: 1000000 at 30 percent becomes 70 * 1000000 * 0.01 =
        // 700000.
        record.AdjustedPrice = RoundHundredths((100.0 - pct) * record.AdjustedPrice * 0.01);
    }

    // The factor starts at 1, which leaves the record as it is. The same factor that comes back
    // with the radon deduction scales the earlier stage prices, so they stay in proportion to the
    // final one. The total without KP is taken only afterwards and so includes the deduction.
    double c = 1.0;
    price = ApplyRadonDeduction(input, decree, price, state.use.radon, c);
    ScaleRecordBeforeDepreciation(record, c, true);
    record.TotalPriceWithoutKP = DivideOrZero(price, kp);
    state.price = price;
}

void ApplyStructureIncomeAdjustment(TKaDataObject* input, unsigned char decree, MethodPriceResult& record,
                                    TStructureAdjustments& state)
{
    double w = 0.0;
    // The valuation receives both the running price and the price before depreciation without KP,
    // which is why the record must already have passed through ApplyStructureAdjustmentsToRadon.
    state.price = ApplyIncomeValuation(input, decree, state.price, record.PriceBeforeDepreciationWithoutKP,
                                       state.use.income, w);
    // Only when the valuation took part are the three stage prices replaced by their mean with its
    // value `w`: 800000 and a `w` of 600000 give 700000. Otherwise `w` carries no meaning for the
    // record.
    if (state.use.income) {
        record.PriceBeforeDepreciation = RoundHundredths((record.PriceBeforeDepreciation + w) * 0.5);
        record.CoefficientPrice = RoundHundredths((record.CoefficientPrice + w) * 0.5);
        record.AdjustedPrice = RoundHundredths((record.AdjustedPrice + w) * 0.5);
    }
}

// Runs last, so that the share also covers the prices already averaged with the income value.
// Scaling before that averaging would mix a partial price with a whole one.
void ApplyStructureOwnershipShare(TKaDataObject* input, unsigned char decree, MethodPriceResult& record,
                                  TStructureAdjustments& state)
{
    double c = 1.0;
    state.price = ApplyOwnershipShare(input, decree, state.price, state.use.share, c);
    ScaleRecordBeforeDepreciation(record, c, true);
    // The total without KP is multiplied by the same factor in a step of its own; a factor of 0.5
    // halves it along with the stage prices.
    record.TotalPriceWithoutKP = RoundHundredths(record.TotalPriceWithoutKP * c);
}

// ---------------------------------------------------------------------------
// Check

namespace {

// Needed beside FormulaValue, which turns a negative result into 0 and would hide the mistake from
// the check. A NaN compares false here and is not reported as negative.
bool isNegativeFormula(TKaDataObject* row, const char* item)
{
    if (!row || row->TestData(item) != DT_EXPRESSION)
        return false;
    return row->GetExpression(item).Evaluate() < 0.0;
}

}  // namespace

int CheckBuilding(TKaMethod* method, TKaConsistList& list)
{
    // The count has to be taken before the first message is added: it is the baseline handed to
    // AddTableFallbackWarnings at the end, against which errors found by this check can be told
    // from earlier ones in the same list.
    const unsigned tableErrors = CountErrors(list);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    const unsigned char decree = MethodDecreeCode(method);
    // A method without a variant is checked as a building.
    const bool hall = method->GetVariant() && method->GetVariant()->Kind == KIND_HALA;

    TKaList* storeys = ListOf(input, "Podlazi");
    if (RowCount(storeys) == 0)
        list.AddError("Musí být vyplněno alespoň jedno podlaží.", "Podlazi");
    // Each storey gets the general check first, then two sign checks of its own. Area is a formula
    // and height a plain number, hence the different tests. The calculation would silently take
    // either negative as 0.
    for (unsigned short i = 0; i < RowCount(storeys); ++i) {
        TKaDataObject* storey = Row(storeys, i);
        if (!storey)
            continue;
        CheckStorey(storey, list);
        if (isNegativeFormula(storey, "Plocha"))
            list.AddError("Zastavěná plocha podlaží nesmí být záporná.", "Plocha");
        if (storey->GetDouble("Vyska") < 0.0)
            list.AddError("Výška podlaží nesmí být záporná.", "Vyska");
    }
    TKaList* spaces = ListOf(input, "OP");
    if (RowCount(spaces) == 0)
        list.AddError("Musí být vyplněno alespoň jeden obestavěný prostor.", "OP");
    // The same pattern as for the storeys: a negative space is reported here because the sum in
    // the calculation would count it as 0.
    for (unsigned short i = 0; i < RowCount(spaces); ++i) {
        TKaDataObject* row = Row(spaces, i);
        if (!row)
            continue;
        CheckEnclosedSpace(row, list);
        if (isNegativeFormula(row, "OP"))
            list.AddError("Obestavěný prostor nesmí být záporný.", "OP");
    }
    // A kind or construction the decree's tables do not know would price
    // the building at 0 without a word.
    const std::uint32_t kind = input->GetDword("Typ");
    // Two conditions must hold: the kind is listed for this decree, and its unit price is not 0.
    // The price look-up takes no decree, so a kind that has a price can still be rejected because
    // the decree does not list it.
    const SelItem* kinds = hall ? HallKindTable(decree) : BuildingKindTable(decree);
    if (!SelItemText(kinds, kind) || (hall ? HallUnitPrice(kind) : BuildingUnitPrice(kind)) == 0.0)
        list.AddError("Není zadán účel užití stavby.", "Typ");
    else {
        // The statutory shares of the elements the equipment table starts from.
        // A gap of the decree's table: no window mends it, so closing one
        // does not offer to; the report carries it (the calculation notes it).
        const TKaString missing = ElementShareRowWarning(decree, kind, hall);
        if (!missing.IsEmpty())
            list.AddTableGapWarning(missing, TKaString("Typ"));
    }
    // Codes 0 to 7 are accepted, so the default 0 of a new input passes without a message.
    if (input->GetByte("Konstrukce") > 7)
        list.AddError("Není zadána konstrukce stavby.", "Konstrukce");

    CheckEquipment(input, list);
    CheckStructureAdjustments(input, decree, list, {acMonument, acDepreciation, acRadon, acShare, acIncome});
    // Table fall-backs of the pricing, once the input is sound.
    AddTableFallbackWarnings(method, list, tableErrors);
    return 0;
}

// ---------------------------------------------------------------------------
// Calculation

namespace {

// The sums behind K2 and K3. A and n give the average built-up area, G and A the average height; P
// goes only to the report. Rows that share a storey index and follow one another form one group,
// and n counts groups, not rows.
struct StoreyFigures {
    double A = 0.0;  // sum of the built-up areas
    double P = 0.0;  // sum of area times height
    double G = 0.0;  // sum over storey groups of the group's area times its height
    unsigned n = 0;  // number of storeys
    bool trueExpression = false;
};

// Rows of one storey may differ in height; the group takes the height of its largest part.
// Example: index 1 with 300 at height 3 and 100 at 4.5, then index 2 with 200 at 3. The groups
// give 400 * 3 + 200 * 3, so A = 600, G = 1800, n = 2, while P = 900 + 450 + 600 = 1950.
StoreyFigures walkStoreys(TKaDataObject* input)
{
    StoreyFigures f;
    TKaList* storeys = ListOf(input, "Podlazi");
    bool open = false;
    unsigned groupIdx = 0;
    double groupSum = 0.0, groupLargest = 0.0, groupHeight = 0.0;
    for (unsigned short i = 0; i < RowCount(storeys); ++i) {
        TKaDataObject* row = Row(storeys, i);
        if (!row)
            continue;
        const unsigned idx = row->GetByte("Idx");
        // `open` is needed for the first row: its index may be 0, which equals the initial
        // groupIdx. Only neighbouring rows are joined, so an index that returns later in the list
        // opens a new group and counts again.
        const bool opens = !open || idx != groupIdx;
        if (opens) {
            if (open)
                f.G += groupSum * groupHeight;
            open = true;
            groupIdx = idx;
            groupSum = groupLargest = groupHeight = 0.0;
        }
        const double area = RoundHundredths(RoundHundredths(FormulaValue(row, "Plocha", &f.trueExpression)));
        f.A += area;
        double height = row->GetDouble("Vyska");
        // The same rule as for areas: a NaN or negative height counts as 0, so the row still adds
        // its area but no product.
        if (std::isnan(height) || height < 0.0)
            height = 0.0;
        height = RoundHundredths(height);
        const double product = area * height;
        groupSum += area;
        // The comparison is strict, so of two equal areas the earlier row decides the height. A
        // group whose areas are all 0 keeps height 0 and adds nothing to G.
        if (area > groupLargest) {
            groupLargest = area;
            groupHeight = RoundHundredths(height);
        }
        // The product and the group mark are written back into the input row, so each calculation
        // refreshes them.
        row->SetDouble("Soucin", RoundHundredths(product));
        f.P += RoundHundredths(product);
        if (opens)
            ++f.n;
        row->SetBool("Is first item", opens);
        SetExtensionText(input, row);
    }
    // The loop closes a group only when the next one opens, so the last group is added here. With
    // no rows nothing is open and all figures stay 0.
    if (open)
        f.G += groupSum * groupHeight;
    return f;
}

// Sums the volumes, each rounded to hundredths before adding, so that the total equals the sum of
// the rounded rows. It also refreshes the type text and the group mark of each row.
double walkEnclosedSpace(TKaDataObject* input)
{
    double quantity = 0.0;
    TKaList* rows = ListOf(input, "OP");
    // Starting from 255 makes the first row open a group for any index below that, including 0.
    unsigned previous = 255;
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        quantity += RoundHundredths(FormulaValue(row, "OP"));
        if (const char* t = StoreyTypeText(row->GetByte("Typ")))
            row->SetString("Typ str", TKaString(t));
        const unsigned idx = row->GetByte("Idx");
        row->SetBool("Is first item", idx != previous);
        previous = idx;
        SetExtensionText(input, row);
    }
    return quantity;
}

double calcBuildingOrHall(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result, bool hall)
{
    // Without input the record and the result are left as they came.
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    // Two forms of the decree are used: the full code goes to the tables and adjustment steps,
    // while the comparisons below need the index without bit 7.
    const unsigned char code = MethodDecreeCode(method);
    const unsigned char decree = code & 0x7F;
    const unsigned kind = hall ? KIND_HALA : KIND_BUDOVA;
    const std::uint32_t typ = input->GetDword("Typ");
    const std::uint8_t konstrukce = input->GetByte("Konstrukce");

    // Both walks also write to the input rows, so they run even when the unit price turns out to
    // be 0.
    const double quantity = walkEnclosedSpace(input);
    const StoreyFigures f = walkStoreys(input);

    const double unitPrice = hall ? HallUnitPrice(typ) : BuildingUnitPrice(typ);
    const double k1 = hall ? HallConstructionK1(konstrukce) : BuildingConstructionK1(konstrukce);

    double k2 = 0.0, k3 = 0.0, k3k = 0.0, v = 0.0, zp = 0.0;
    // The guards prevent division by 0. If a figure is missing, K2 and K3 stay 0, and since they
    // are factors the whole price becomes 0.
    if (f.A != 0.0 && f.P != 0.0 && f.n > 0) {
        v = RoundHundredths(f.G / f.A);
        zp = RoundHundredths(f.A / f.n);
        if (v > 0.0 && zp > 0.0) {
            // With the averages 300 for area and 3 for height, K2 = 6.6 / 300 + 0.92 = 0.942. K3
            // for a building after the first decree is 2.1 / 3 + 0.3 = 1.0.
            k2 = RoundDecimals(6.6 / zp + 0.92, 4);
            if (decree == 1)
                k3k = 2.5;
            else
                k3k = hall ? 2.8 : 2.1;
            k3 = RoundDecimals(k3k / v + 0.3, 4);
            // High halls stop at 0.6: a height of 10 would give 2.8 / 10 + 0.3 = 0.58. The floor
            // applies neither to buildings nor under decree index 1.
            if (hall && decree != 1 && k3 <= 0.6)
                k3 = 0.6;
        }
    }

    // A result that lacks the nested table gets one, unless it is the empty object. In the
    // remaining cases the evaluation below is called with a null table.
    TKaDataObject* k4Table = result ? result->GetDataObject("K4 table") : nullptr;
    if (result && !k4Table && !result->IsDataEmptyObject()) {
        result->CreateDataObject("K4 table");
        k4Table = result->GetDataObject("K4 table");
    }
    const double sk4 = EquipmentEvaluation(method, k4Table, code);
    bool above = false, below = false;
    const double k4 = LimitK4(input, sk4, above, below);
    // The equipment starts from the kind's statutory shares; shares another
    // kind lent are told in the report as in the check.
    if (SelItemText(hall ? HallKindTable(code) : BuildingKindTable(code), typ))
        NoteElementShareRowGap(code, typ, hall);

    const double k5 = ReviewCoefficientK5(method);
    double ki = 1.0, kp = 1.0, okp = 1.0;
    bool isKKP = false;
    // Below index 3 neither KI nor KP is used. Both stay 1, and their mask bits and the two extra
    // counts are left out.
    const bool kpApplies = decree >= 3;

    record.Count = 10;
    record.Mask = MPR_ZC | MPR_ZCU | MPR_OP | MPR_CC | MPR_K1 | MPR_K2 | MPR_K3 | MPR_K4 | MPR_K5;
    if (kpApplies) {
        ki = MethodPriceIndexForKind(method, kind, typ, 0);
        TKaDataObject* kpData = SubObject(input, "KP");
        const bool manual = kpData && kpData->GetBool("No automaticky KP");
        // The method's own KP is used only if all three hold: the value is kept, automatic KP is
        // off, and the decree index is at least 8. In every other case KP comes from the
        // municipality and may then be corrected; `okp` keeps the value before that correction and
        // isKKP tells the report about it.
        if (input->GetBool("Keep next") && manual && decree >= 8) {
            kp = MethodKP(method, okp, isKKP);
        } else {
            kp = MunicipalityKPOfKind(method, kind, typ);
            if (FixedKindKPCorrected(kpData, decree)) {
                okp = kp;
                kp = FixedKindKPCorrection(kpData, kp);
                isKKP = true;
            }
        }
        record.Mask |= MPR_KI | MPR_KP;
        record.Count += 2;
    }

    // Each unit price is rounded once from the full product, so the one with KP is not built on
    // the rounded one without it. With 2000, K2 0.942, KP 0.5 and the other factors 1, they are
    // 1884 and 942.
    const double unitWithoutKP = RoundToStepHundredth(unitPrice * k1 * k2 * k3 * k4 * k5 * ki);
    const double adjustedUnit =
        kpApplies ? RoundToStepHundredth(unitPrice * k1 * k2 * k3 * k4 * k5 * ki * kp) : unitWithoutKP;
    // The quantity multiplies the rounded unit price, so the printed unit price times the volume
    // reproduces the base: 942 * 1000 = 942000.
    double base = RoundToStepHundredth(adjustedUnit * quantity);
    double baseWithoutKP = RoundToStepHundredth(unitWithoutKP * quantity);
    // Up to index 8 the flag takes a tenth off both bases, which keeps them comparable. From index
    // 9 on it is cleared in the input itself, so going back to an older decree does not bring it
    // back.
    if (decree < 9) {
        if (input->GetBool("Stavba movita")) {
            base = RoundToStepHundredth(base * 0.9);
            baseWithoutKP = RoundToStepHundredth(baseWithoutKP * 0.9);
        }
    } else {
        input->SetBool("Stavba movita", false);
    }

    record.BasePrice = unitPrice;
    record.AdjustedBasePrice = adjustedUnit;
    record.Quantity = quantity;
    record.K1 = k1;
    record.K2 = k2;
    record.K3 = k3;
    record.K4 = k4;
    record.K5 = k5;
    record.KI = ki;
    record.KP = kp;

    // The order matters: each stage starts from state.price as the previous one left it, and the
    // later ones change record prices set by the earlier ones.
    TStructureAdjustments state;
    ApplyStructureAdjustmentsToRadon(input, code, base, baseWithoutKP, kp, record, state);
    ApplyStructureIncomeAdjustment(input, code, record, state);
    ApplyStructureOwnershipShare(input, code, record, state);
    const double price = state.price;
    record.TotalPrice = price;

    // The report is optional; the price does not depend on it. Names not found in the tables
    // become empty texts, since the look-up may return null.
    if (result) {
        const SelItem* kinds = hall ? HallKindTable(code) : BuildingKindTable(code);
        const char* kindName = SelItemText(kinds, typ);
        const char* constructionName = SelItemText(BuildingConstructionKinds(), konstrukce);
        result->SetString("Nazev typu", TKaString(kindName ? kindName : ""));
        result->SetString("Nazev konstr", TKaString(constructionName ? constructionName : ""));
        result->SetString("Kod SKP", ClassificationCodeText(method, kind, typ, 0));
        result->SetByte("Paragraf", decree >= 3 ? 3 : 4);
        result->SetByte("Par movita", decree >= 3 ? 17 : 18);
        result->SetByte("Druh", 0);
        result->SetDouble("K1", k1);
        result->SetDouble("K2", k2);
        result->SetDouble("K3", k3);
        result->SetDouble("K3K", k3k);
        result->SetDouble("K4", k4);
        result->SetDouble("K5", k5);
        result->SetDouble("KI", ki);
        result->SetDouble("KP", kp);
        result->SetDouble("OKP", okp);
        result->SetDouble("SK4", sk4);
        result->SetDouble("Celkem OP", quantity);
        // The count is capped before it is narrowed to 16 bits, so 65535 is stored as 65534.
        result->SetWord("Summa pater", static_cast<unsigned short>(f.n > 0xFFFE ? 0xFFFE : f.n));
        result->SetDouble("Summa ploch", f.A);
        result->SetDouble("Summa soucin", f.P);
        result->SetDouble("Summa soucin max", f.G);
        result->SetDouble("Prumer vyska", v);
        result->SetDouble("Prumer ZP", zp);
        result->SetDouble("Jed cena", unitPrice);
        result->SetDouble("Zakladni cena", base);
        result->SetDouble("Upravena cena", adjustedUnit);
        result->SetBool("Is vetsi K4", above);
        result->SetBool("Is mensi K4", below);
        result->SetBool("Is compute K4", true);
        result->SetBool("Is true expr", f.trueExpression);
        result->SetBool("Is KKP", isKKP);
        result->SetBool("Is KP", kpApplies);
        result->SetBool("Is KI", decree >= 3);
        result->SetByte("PKI", KIParagraph(decree));
        result->SetByte("PKP", KPParagraph(decree));
        result->SetString("Par KKP", TKaString(KPCorrectionParagraph(decree)));
        // Left at its default for halls. For buildings it is set only when depreciation was
        // applied with the analytic method.
        if (!hall)
            result->SetBool("Is amo table", state.use.depreciation && state.depreciationMethod == dmAnalytic);
        WriteAdjustmentUse(result, state.use);
    }
    // Stored whether or not a result object was given, so the input holds the price just returned.
    input->SetDouble("ZCena", price);
    input->SetDouble("Cena", price);
    return price;
}

// The variants of the two kinds, one per decree.
bool registerBuildingVariants()
{
    // All building variants come first, then all hall variants, each in decree order.
    for (int hall = 0; hall < 2; ++hall)
        for (unsigned char d = 1; d <= DECREE_COUNT; ++d) {
            // The variant below receives c_str() pointers into these strings. Both must therefore
            // be complete before it is created, and changing one later could leave its pointer
            // dangling.
            TVariantTexts& s = KeptVariantTexts();
            s.id = std::string(hall ? "Hala " : "Budova ") + DecreeShortNumber(d);
            s.longCaption = std::string(hall ? "Ocenění haly dle § 3 vyhl. " : "Ocenění budovy dle § 3 vyhl. MF ") +
                            DecreeNumberText(d) + " Sb.";
            // Both kinds share the input class, the result class and the check; only the kind
            // code, captions, frame and calculation differ. CheckBuilding recovers the difference
            // from the variant's kind.
            KeepVariant(std::make_unique<TKaMVariant>(
                s.id.c_str(), hall ? KIND_HALA : KIND_BUDOVA, hall ? 2 : 1, hall ? "Hala" : "Budova",
                s.longCaption.c_str(), "Budova a hala", d, &DC_BUDOVA_A_HALA, &DC_BUDOVA_A_HALA_V, CheckBuilding,
                hall ? CreateHalaFrame : CreateBudovaFrame, hall ? CalcHall : CalcBuilding));
        }
    // The flats in buildings and halls follow, as one module.
    RegisterFlatVariants();
    // The value exists only so that the call can initialise a static constant and thus run at
    // start-up.
    return true;
}

}  // namespace

double CalcBuilding(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    // The local object lives until the calculation has returned, so notes made anywhere inside it,
    // such as a gap in the element shares, fall within its lifetime.
    TCalculationNotes notes(result);
    return calcBuildingOrHall(method, record, result, false);
}

double CalcHall(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    return calcBuildingOrHall(method, record, result, true);
}

void RegisterBuildingMethodUnits()
{
    // Naming the units' data classes links them in, and with them their
    // registrations.
    static TKaDataClass* const units[] = {&DC_BUDOVA_A_HALA, &DC_ING_STAVBA,   &DC_VYNOSOVA,
                                          &DC_MULTISTAVBA,   &DC_KOREKCE_CENY, &DC_KOREKCE_CENY_ITEM};
    // The classes are registered before the descriptor builders below are called.
    for (TKaDataClass* cls : units)
        TKaDataClass::RegisterDataClass(cls);
    RegisterFlatAccessoryDescriptors();
    RegisterIncomeAdminDescriptors();
    InitMultiBuildingModule();
}

TFrame* CreateBudovaFrame(TKaMethod* method, TKaForm* owner)
{
    // The hook is read when a frame is requested, not when the variants are registered, so it can
    // be set after start-up.
    return CreateValuationFrame(method, owner, BuildingFrameHooks().Budova);
}

TFrame* CreateHalaFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, BuildingFrameHooks().Hala);
}

// The variants register after the data classes above (same unit, in order).
[[maybe_unused]] static const bool g_buildingVariantsRegistered = registerBuildingVariants();
