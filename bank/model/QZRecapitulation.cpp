// The recapitulation of a bank estimate.
#include "bank/model/QZRecapitulation.h"
#include "methods/MethodData.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZSupport.h"
#include "bank/model/VecnaTHU.h"
#include "methods/Depreciation.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"

namespace {

// Written to a field to mark it as having no value, as the land totals do in place of a 0.
constexpr double kNoRecapValue = std::numeric_limits<double>::quiet_NaN();

// Missing numbers are NaN, and one NaN would turn a whole sum into NaN, so optional inputs pass
// through here first.
double or0(double v) { return std::isnan(v) ? 0.0 : v; }

// The sum of the values of the "OP" formulas of the built-up volume list;
// formulas without a value are skipped.
double volumeSum(TKaDataObject* methodData)
{
    if (!methodData || methodData->TestData("OP") != DT_LIST)
        return 0.0;
    TKaList* list = methodData->GetList("OP");
    double sum = 0.0;
    for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
        TKaDataObject* row = methods::Row(list, i);
        // The key "OP" names two things: the list in the method data and the formula inside each
        // of its rows.
        if (!row || row->TestData("OP") != DT_EXPRESSION)
            continue;
        const double v = row->GetExpression("OP").Evaluate();
        if (std::isfinite(v))
            sum += v;
    }
    return sum;
}

// The cost-value method of an object, when it has one of the bank's variant.
TKaMethod* vecnaMethodOf(TKaObject* object)
{
    // Searches the methods in order and takes the first match; a null object skips the loop and
    // gives nullptr.
    for (unsigned short m = 0; object && m < object->GetMethodCount(); ++m) {
        TKaMethod* method = object->GetMethod(m);
        if (method && method->GetVariant() && method->GetVariant()->Kind == kCostKind)
            return method;
    }
    return nullptr;
}

// The first method's data of the first cost object, when it is the bank's
// cost value.
TKaDataObject* costData(TKaReview* review, bool future)
{
    TKaObject* object = review->FindObjectBySection("SG_OBJEKTY", future);
    if (!object || object->GetMethodCount() == 0)
        return nullptr;
    // Unlike vecnaMethodOf, this looks at the first method alone, so a bank cost method in second
    // place is not found.
    TKaMethod* method = object->GetMethod(0);
    if (!method || !method->GetVariant() || method->GetVariant()->Kind != kCostKind)
        return nullptr;
    return method->GetInputData();
}

// The price record is dropped on purpose: the call is made so that the objects recalculate before
// their data are read.
void priceObjects(TKaDataObject* estimate, const char* bundleName)
{
    if (estimate->TestData(bundleName) != DT_BUNDLE)
        return;
    TKaList* bundle = estimate->GetBundle(bundleName);
    for (unsigned short i = 0; bundle && i < bundle->GetSize(); ++i)
        if (auto* object = dynamic_cast<TKaObject*>(bundle->GetItem(i))) {
            MethodPriceResult record;
            object->GetPrice(record);
        }
}

// Sums the cost values of a compound's objects into rv and vh; p takes the
// progress of the last object that has one.
void sumCompound(TKaDataObject* estimate, const char* bundleName, double& rv, double& vh, double* p)
{
    if (estimate->TestData(bundleName) != DT_BUNDLE)
        return;
    TKaList* bundle = estimate->GetBundle(bundleName);
    for (unsigned short i = 0; bundle && i < bundle->GetSize(); ++i) {
        TKaMethod* method = vecnaMethodOf(dynamic_cast<TKaObject*>(bundle->GetItem(i)));
        if (!method)
            continue;
        TKaDataObject* data = method->GetInputData();
        // The volume is rounded before it is multiplied. With volume 1 000, unit price 5 000 and
        // wear 20, rv grows by 5 000 000 and vh by 4 000 000.
        const double v = RoundInt(volumeSum(data));
        const double u = or0(data->GetDouble("Jedn_cena"));
        const double w = WearPercent(data);
        // Progress is not averaged: each object that has one overwrites the last, and if none has,
        // the caller's starting value stays.
        if (p) {
            const double progress = data->GetDouble("Rozestavenost");
            if (!std::isnan(progress))
                *p = progress;
        }
        rv += v * u;
        // The wear is taken off and rounded per object, so the sum can differ slightly from one
        // rounding at the end.
        vh += RoundTens(v * u * (100.0 - w) * 0.01);
    }
}

// A dword has no NaN of its own; the constant NaN_DWORD marks one that is not set.
bool isDwordSet(std::uint32_t v) { return v != NaN_DWORD; }

}  // namespace

double WearPercent(TKaDataObject* methodData)
{
    if (!methodData || methodData->TestData("Opotrebeni") != DT_DATA_OBJECT)
        return 0.0;
    TKaDataObject* wear = methodData->GetDataObject("Opotrebeni");
    if (!wear)
        return 0.0;
    // The method the valuer's choice counts on the bank's pages holds the
    // percentage the estimate's computation keeps in step with the ages (a
    // wear typed by hand as typed); the analytic kind holds none here.
    if (!DepreciationHoldsPercent(wear->GetByte("Opotrebeni typ"), dcBankPages))
        return 0.0;
    return or0(wear->GetDouble("Opotrebeni"));
}

// Works down from rent to value. Rent 120 000 with a loss of 5 % leaves 114 000; expenses of 14
// 000 leave a yield of 100 000; at a rate of 5 % the value is 2 000 000. Each intermediate result
// is written back into the record, so the call changes its argument.
double ComputeIncomeValue(TKaDataObject* income, double reproductionValue)
{
    if (!income)
        return 0.0;
    TKaList* rents = income->TestData("Výnosy") == DT_LIST ? income->GetList("Výnosy") : nullptr;
    double gross = 0.0;
    // Rows are rounded before they are added: two rents of 100.4 give 200, not 201.
    for (unsigned short i = 0; rents && i < rents->GetSize(); ++i)
        if (TKaDataObject* row = methods::Row(rents, i))
            gross += RoundInt(or0(row->GetDouble("Roční nájem")));
    gross = RoundHundredths(gross);
    income->SetDouble("Hrubý výnos", gross);
    const double grossTotal = RoundInt((100.0 - or0(income->GetDouble("Ztráta nájemného"))) * gross * 0.01);
    income->SetDouble("Hrubý výnos celkem", grossTotal);

    // The insurance and the depreciation enter the expenses as the whole
    // amounts the outputs print beside them, and the value is the printed
    // net yield capitalised: the lines the bank reads add up.
    const double base = or0(reproductionValue);
    // A type of 0 means the field holds an amount; any other type means a percentage of the base.
    // With 0.1 and a base of 4 000 000 the insurance is 4 000.
    const double insurance = RoundInt(income->GetByte("Pojištění typ") != 0
                                          ? or0(income->GetDouble("Pojištění")) * base * 0.01
                                          : or0(income->GetDouble("Pojištění")));
    // The same switch as for the insurance, steered by its own type byte.
    const double depreciation = RoundInt(income->GetByte("Odpisy typ") != 0
                                             ? or0(income->GetDouble("Odpisy")) * base * 0.01
                                             : or0(income->GetDouble("Odpisy")));
    income->SetDouble("Pojištění cena", insurance);
    income->SetDouble("Odpisy cena", depreciation);
    income->SetDouble("Výdaje základ", base);
    const double expenses = RoundHundredths(or0(income->GetDouble("Daň")) + insurance + depreciation +
                                            or0(income->GetDouble("Údržba")) +
                                            or0(income->GetDouble("Ostatní výdaje")));
    // Expenses above the rent would give a negative yield; it is held at 0, so the income value
    // does not fall below 0.
    double yield = RoundHundredths(grossTotal - expenses);
    if (yield < 0.0)
        yield = 0.0;
    income->SetDouble("Výdaje celkem", expenses);
    income->SetDouble("Výnos", yield);

    // A rate that is not set or lies under 0.1 is replaced by 100, which makes the value equal to
    // the yield and avoids dividing by zero.
    double rate = income->GetDouble("Kapitalizace");
    if (std::isnan(rate) || rate < 0.1)
        rate = 100.0;
    const double value = RoundTens(yield / (rate * 0.01));
    income->SetDouble("Výnosová hodnota", value);
    income->SetDouble("Hodnota", value);
    return value;
}

// The order of the steps matters. Objects are priced first because the building step reads their
// data; rv, vh, rvf and vhf then feed the totals and the income value, and the totals also read
// back the fields of the other structures. ComputedRecapitulationValues repeats the conditions
// used here, so the two must change together.
void RecalculateRecapitulation(TKaReview* review)
{
    if (!review)
        return;
    TKaDataClassObject* estimate = review->GetReviewData();
    if (!estimate || estimate->GetDataClass() != &DC_QZ_ODHAD)
        return;
    TKaDataObject* recap = estimate->GetDataObject("Rekapitulace");
    TKaDataObject* land = estimate->GetDataObject("Ocenění pozemku");
    // Both records are required before anything is written, so an estimate without one of them
    // stays untouched.
    if (!recap || !land)
        return;

    const int cls = QZPropertyClass(estimate->GetWord("Typ nemovitosti"));
    // The mode decides where the future building comes from: in mode 2 it is the finished value of
    // the current objects, in mode 3 it is computed from "ObjectsF", and in mode 1 no future
    // building value is written.
    const unsigned char mode = ValuationStateMode(estimate->GetDword("Typ stavby") & 0xFFFFu, cls);
    // For these classes no reproduction value is computed from the cost data, so rv stays 0.
    const bool unit = cls == 4 || cls == 5;

    // 1. Every cost object recalculates its methods.
    priceObjects(estimate, "Objects");
    priceObjects(estimate, "ObjectsF");

    // These start at 0, and a building without cost data therefore enters the totals as 0.
    double rv = 0.0, vh = 0.0, rvf = 0.0, vhf = 0.0;
    TKaDataObject* current = costData(review, false);

    // 2.-3. The building.
    if (cls == 6) {
        // If no object states its progress, the compound counts as finished.
        double p = 100.0;
        sumCompound(estimate, "Objects", rv, vh, &p);
        // The future values must be copied before the progress is applied below. With vh 4 000 000
        // and progress 60, the future value is 4 000 000 and the current one 2 400 000.
        if (mode == 2) {
            rvf = rv;
            vhf = vh;
            recap->SetDouble("Reprodukční hodnota budoucí", rvf);
            recap->SetDouble("VH stavby budoucí", vhf);
        }
        rv = p * 0.01 * rv;
        vh = p * 0.01 * vh;
        recap->SetDouble("Reprodukční hodnota", rv);
        recap->SetDouble("VH stavby", vh);
        if (mode == 3) {
            // No progress is asked for here, so the future compound counts as complete.
            sumCompound(estimate, "ObjectsF", rvf, vhf, nullptr);
            recap->SetDouble("Reprodukční hodnota budoucí", rvf);
            recap->SetDouble("VH stavby budoucí", vhf);
        }
    } else {
        if (!unit && cls != 7 && current)
            rv = RoundInt(or0(current->GetDouble("Jedn_cena")) * volumeSum(current));
        // Without cost data the whole block is skipped and the building fields keep what they
        // held; the totals below still use the zeros.
        if (current) {
            const double w = WearPercent(current);
            if (unit) {
                vh = RoundInt(rv);
                recap->SetDouble("VH stavby", vh);
            } else {
                // Wear is what is lost: at 20 % a reproduction value of 5 000 000 leaves 4 000
                // 000.
                vh = RoundInt((100.0 - w) * rv * 0.01);
            }
            // As with the compound, this has to come before the scaling by progress, or the future
            // state would be valued as unfinished.
            if (mode == 2) {
                rvf = rv;
                vhf = vh;
                recap->SetDouble("Reprodukční hodnota budoucí", rvf);
                recap->SetDouble("VH stavby budoucí", vhf);
            }
            const double p = current->GetDouble("Rozestavenost");
            rv = RoundInt(rv * p * 0.01);
            vh = RoundInt(vh * p * 0.01);
            recap->SetDouble("Reprodukční hodnota", rv);
            recap->SetDouble("VH stavby", vh);
            // The separate future building is reached only when current cost data exist, which is
            // why BuildingFuture in ComputedRecapitulationValues also demands Building.
            if (mode == 3) {
                rvf = 0.0;
                TKaDataObject* future = costData(review, true);
                if (!unit && cls != 7 && future)
                    rvf = RoundInt(or0(future->GetDouble("Jedn_cena")) * volumeSum(future));
                if (future) {
                    // The future object brings its own wear, and no progress is applied to it.
                    const double wf = WearPercent(future);
                    if (unit) {
                        vhf = RoundInt(rvf);
                        recap->SetDouble("VH stavby budoucí", vhf);
                    } else {
                        vhf = RoundInt((100.0 - wf) * rvf * 0.01);
                    }
                }
                recap->SetDouble("Reprodukční hodnota budoucí", rvf);
                recap->SetDouble("VH stavby budoucí", vhf);
            }
        }
    }

    // 4. The land.
    double area = 0.0, price = 0.0, priceB = 0.0;
    // Counts the parcels with a price, for the overview flag; the area takes in parcels without
    // one as well.
    int priced = 0;
    TKaList* parcels = land->TestData("Pozemky") == DT_LIST ? land->GetList("Pozemky") : nullptr;
    for (unsigned short i = 0; parcels && i < parcels->GetSize(); ++i) {
        TKaDataObject* parcel = methods::Row(parcels, i);
        if (!parcel)
            continue;
        const double size = or0(parcel->GetDouble("Rozloha"));
        if (size < 0.0)
            continue;  // an input error the consistency check names
        area += size;
        const double jc = parcel->GetDouble("Jednotková cena");
        const double jcB = parcel->GetDouble("Jednotková cena B");
        // A parcel with neither unit price has already added its area and contributes nothing
        // more.
        if (std::isnan(jc) && std::isnan(jcB))
            continue;
        // The share stays whole unless both parts are set and the denominator is above 0. A parcel
        // of 800 at 500 with share 1/4 adds 100 000.
        double share = 1.0;
        const std::uint32_t num = parcel->GetDword("Podil 1");
        const std::uint32_t den = parcel->GetDword("Podil 2");
        if (isDwordSet(num) && isDwordSet(den) && den > 0)
            share = static_cast<double>(num) / static_cast<double>(den);
        price += or0(jc) * size * share;
        priceB += or0(jcB) * size * share;
        ++priced;
    }
    // Clearing the count turns the parcel overview off for these classes; area and prices are not
    // affected.
    if (unit)
        priced = 0;
    land->SetDouble("Výměra celkem", area);
    land->SetBool("IsPozemkyPrehled", priced > 1);
    recap->SetDouble("VH pozemku", RoundInt(price));
    // The land record keeps the unrounded total, and a total of 0 is stored as no value; the
    // recapitulation gets the rounded number, 0 included.
    land->SetDouble("Celková cena", price == 0.0 ? kNoRecapValue : price);
    land->SetDouble("Celková cena B", priceB == 0.0 ? kNoRecapValue : priceB);
    // In mode 1 the future land repeats the current price; in the other modes it is built from
    // "Jednotková cena B".
    const double landFuture = mode == 1 ? RoundInt(price) : RoundInt(priceB);
    recap->SetDouble("VH pozemku budoucí", landFuture);

    // 5. Other structures.
    double rOther = 0.0, vOther = 0.0;
    TKaList* others = land->TestData("Příslušenství") == DT_LIST ? land->GetList("Příslušenství") : nullptr;
    for (unsigned short i = 0; others && i < others->GetSize(); ++i)
        if (TKaDataObject* row = methods::Row(others, i)) {
            rOther += row->GetDouble("Reprodukční cena");
            vOther += row->GetDouble("Věcná hodnota");
        }
    if (!unit && cls != 7) {
        // One list of structures serves one state: the current one in mode 1, otherwise the future
        // one. The other state's fields keep what they held, and the totals read both sides back
        // from the record.
        if (mode == 1) {
            recap->SetDouble("Reprodukční hodnota ostatní", rOther);
            recap->SetDouble("VH ostatní", vOther);
        } else {
            recap->SetDouble("Reprodukční hodnota ostatní budoucí", rOther);
            recap->SetDouble("VH ostatní budoucí", vOther);
        }
    }

    // 6. Totals.
    recap->SetDouble("Věcná hodnota", RoundTens(vh + RoundInt(price) + or0(recap->GetDouble("VH ostatní"))));
    recap->SetDouble("Věcná hodnota budoucí",
                     RoundTens(vhf + landFuture + or0(recap->GetDouble("VH ostatní budoucí"))));

    // 7. The income value.
    if (!estimate->GetBool("Is Výnosová metoda")) {
        // Overwrites the results of an earlier run, so switching the income method off leaves no
        // old value behind.
        recap->SetDouble("Výnosová hodnota", 0.0);
        recap->SetDouble("Výnosová hodnota budoucí", 0.0);
        return;
    }
    TKaDataObject* income = estimate->GetDataObject("Výnosová metoda");
    // A nonzero "Stav" makes percentages refer to the future reproduction value. The current rv
    // has already been reduced by the progress.
    const double base = income && income->GetByte("Stav") != 0 ? rvf : rv;
    const double value = ComputeIncomeValue(income, base);
    // In mode 3 the 0 written for the future is provisional; the second income record replaces it
    // below.
    if (mode == 1 || mode == 3) {
        recap->SetDouble("Výnosová hodnota", value);
        recap->SetDouble("Výnosová hodnota budoucí", 0.0);
    } else {
        recap->SetDouble("Výnosová hodnota", 0.0);
        recap->SetDouble("Výnosová hodnota budoucí", value);
    }
    if (mode == 3) {
        TKaDataObject* incomeF = estimate->GetDataObject("Výnosová metoda F");
        const double baseF = incomeF && incomeF->GetByte("Stav") != 0 ? rvf : rv;
        recap->SetDouble("Výnosová hodnota budoucí", ComputeIncomeValue(incomeF, baseF));
    }
}

// Judges by the inputs, not by the stored results, since a stored 0 may be either a result or an
// untouched field. Without a bank estimate all flags stay false.
RecapitulationSources ComputedRecapitulationValues(TKaReview* review)
{
    RecapitulationSources sources;
    TKaDataClassObject* estimate = review ? review->GetReviewData() : nullptr;
    if (!estimate || estimate->GetDataClass() != &DC_QZ_ODHAD)
        return sources;

    const int cls = QZPropertyClass(estimate->GetWord("Typ nemovitosti"));
    const unsigned char mode = ValuationStateMode(estimate->GetDword("Typ stavby") & 0xFFFFu, cls);
    const bool unit = cls == 4 || cls == 5;

    // The building: the compound sums its objects' cost values; another
    // building takes the first cost object of its state.
    auto compoundHasCost = [&](const char* bundleName) {
        if (estimate->TestData(bundleName) != DT_BUNDLE)
            return false;
        TKaList* bundle = estimate->GetBundle(bundleName);
        for (unsigned short i = 0; bundle && i < bundle->GetSize(); ++i)
            if (vecnaMethodOf(dynamic_cast<TKaObject*>(bundle->GetItem(i))))
                return true;
        return false;
    };
    if (cls == 6) {
        sources.Building = compoundHasCost("Objects");
        // Follows the modes of the calculation: mode 2 reuses the current objects, mode 3 needs
        // cost data in "ObjectsF", and mode 1 has no future result.
        sources.BuildingFuture = mode == 2 ? sources.Building : mode == 3 && compoundHasCost("ObjectsF");
    } else if (!unit && cls != 7) {
        // Units and class 7 do not get here and keep false, because their reproduction value is
        // not computed from cost data.
        sources.Building = costData(review, false) != nullptr;
        sources.BuildingFuture =
            sources.Building && (mode == 2 || (mode == 3 && costData(review, true) != nullptr));
    }

    // The land: a value is computed from the parcels that carry its price.
    TKaDataObject* land = estimate->GetDataObject("Ocenění pozemku");
    TKaList* parcels = land && land->TestData("Pozemky") == DT_LIST ? land->GetList("Pozemky") : nullptr;
    bool priced = false, pricedB = false;
    for (unsigned short i = 0; parcels && i < parcels->GetSize(); ++i)
        if (TKaDataObject* parcel = methods::Row(parcels, i)) {
            // One parcel with a price is enough for the land to count as computed.
            priced = priced || !std::isnan(parcel->GetDouble("Jednotková cena"));
            pricedB = pricedB || !std::isnan(parcel->GetDouble("Jednotková cena B"));
        }
    sources.Land = priced;
    // Must pick the same unit price as landFuture in RecalculateRecapitulation.
    sources.LandFuture = mode == 1 ? priced : pricedB;
    return sources;
}
