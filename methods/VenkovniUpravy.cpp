/*
 * Prices one outdoor improvement from the kind code, quantity formula and unit price in the input
 * object. CheckOutdoorImprovement collects findings in a list, while CalcOutdoorImprovement
 * multiplies quantity by unit price, applies the coefficients of the decree and passes the running
 * price through the monument, unfinished, depreciation, radon and share adjustments in that order.
 * The price record, the optional report object and the input are filled along the way, so the
 * order of the steps decides which intermediate price each of them holds. Look-ups by decree index
 * and kind code supply units, groups and texts. Registration runs during static initialisation.
 */
#include "methods/VenkovniUpravy.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "methods/Depreciation.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/MonumentAdjustment.h"
#include "methods/OwnershipShare.h"
#include "methods/PriceIndex.h"
#include "methods/RadonDeduction.h"
#include "methods/StructureAdjustments.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "methods/UnfinishedConstruction.h"
#include "methods/VariantTexts.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

using methods::IsZeroOrNone;
using methods::NoneDouble;
using methods::SubObject;

namespace {

// Input of one improvement. "Druh" holds the code looked up in the outdoor tables, and "Jednotka"
// is read for the two "other" kinds, whose unit the user names. "NCena", "ZCena" and "Cena" are
// written back at the end of each completed calculation.
DataItem DC_UPRAVA_items[] = {
    {"Druh", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Jednotka", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Jed cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stavba movita", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
    {"Pamatka", DT_DATA_OBJECT, &DC_KULTURNI_PAMATKA, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_BASE, 0, 0, 1, nullptr},
    {"Nedostavba", DT_DATA_OBJECT, &DC_NEDOKONCENA_STAVBA, 0, 0, 1, nullptr},
    {"Radon", DT_DATA_OBJECT, &DC_RADON, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Result for the report. The "Is ..." and "USED ..." flags tell which coefficients and adjustments
// took part, because a coefficient of 1 alone does not show whether it was applied or left out.
DataItem DC_UPRAVA_V_items[] = {
    {"Paragraf", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Titulek", DT_STRING, 0, 0, 0, 0, nullptr},
    {"PJednotka", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev typ", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Zakladni cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Kod SKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"K5", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KI", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OKP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is KKP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Jed cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"MCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"No jine", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is K5", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"PKI", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PKP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Par KKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"USED PAMATKA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED NEDOSTAVBA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED OPOTREBENI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED RADON", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},  // the tables' fall-backs, for the report
    METHODS_ITEMS_END,
};

// The value of the quantity formula; NaN when it gives none.
double enteredQuantity(TKaDataObject* input)
{
    // The type is tested first, so that GetExpression is asked only when the item really holds a
    // formula. Both callers must handle NaN: the check reports it and the calculation counts it as
    // 0.
    if (input->TestData("Mnozstvi") != DT_EXPRESSION)
        return NoneDouble();
    return input->GetExpression("Mnozstvi").Evaluate();
}

}  // namespace

// Both classes must stay above the registration at the end: statics of one source file are
// constructed from top to bottom, and the registration hands over their addresses.
TKaDataClass DC_UPRAVA("DC_UPRAVA", 0, DC_UPRAVA_items, 0, UpravaDefaults, nullptr, true);
TKaDataClass DC_UPRAVA_V("DC_UPRAVA_V", 0, DC_UPRAVA_V_items, 0, nullptr, nullptr, true);

void UpravaDefaults(TKaDataClassObject* object)
{
    object->SetWord("Druh", 0);
    // These are the sub-objects that the shared adjustments work on. Their names must match the
    // DT_DATA_OBJECT items of the input class.
    for (const char* sub : {"KP", "Pamatka", "Opotrebeni", "Nedostavba", "Radon", "VPodil"})
        object->CreateDataObject(sub);
}

int CheckOutdoorImprovement(TKaMethod* method, TKaConsistList& list)
{
    // Taken before anything is added here, so that AddTableFallbackWarnings can tell errors found
    // by this check from those already in the list.
    const unsigned tableErrors = CountErrors(list);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    const unsigned char code = MethodDecreeCode(method);
    const unsigned char d = code & 0x7F;
    const unsigned short c = input->GetWord("Druh");
    if (c == 0xFFFF)
        list.AddError("Není zadán druh stavby", "Druh");
    const double q = enteredQuantity(input);
    // A formula without a value and a quantity of zero count as the same error. The unit of the
    // chosen kind decides only the wording: a length, an area or volume, or a count.
    if (std::isnan(q) || q == 0.0) {
        switch (OutdoorItemUnit(d, c)) {
        case ouLength: list.AddError("Není zadaná délka", "Mnozstvi"); break;
        case ouVolume:
        case ouPieces:
        case ouArea:
        case ouBuiltUpArea:
        case ouFaceArea:
        case ouVolumeAbove:
        case ouUserArea: list.AddError("Není zadaná výměra", "Mnozstvi"); break;
        case ouUserCount: list.AddError("Není zadán počet", "Mnozstvi"); break;
        default: break;
        }
    }
    if (IsZeroOrNone(input->GetDouble("Jed cena")))
        list.AddError("Chybí jednotková cena.", "Jed cena");
    // The list names the adjustments this valuation uses; it has to match those that
    // CalcOutdoorImprovement applies, or one of them would go unchecked.
    CheckStructureAdjustments(input, code, list, {acMonument, acUnfinished, acDepreciation, acRadon, acShare});
    // Table fall-backs of the pricing, once the input is sound.
    AddTableFallbackWarnings(method, list, tableErrors);
    return 0;
}

double CalcOutdoorImprovement(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    const unsigned char code = MethodDecreeCode(method);
    // Drops the top bit and leaves the decree index, which the table look-ups and the comparisons
    // below expect. The shared adjustments receive the full code instead.
    const unsigned char d = code & 0x7F;
    const std::int32_t c = input->GetWord("Druh");

    // 1: the "other" items and the item-kind key.
    const bool other = c == OUTDOOR_OTHER_COUNT || c == OUTDOOR_OTHER_AREA;
    // Turns the group, counted from 1, into a key counted from 0 for the price index and the
    // classification code. Code 177 in the first table is in group 32 and gives 31. A code that is
    // not in the table has group 0, which the byte cast turns into 255.
    const unsigned k = static_cast<unsigned char>(OutdoorItemGroup(d, c) - 1);

    // 2: title and unit of the report.
    if (result) {
        const char* title = nullptr;
        TKaString unit;
        switch (OutdoorItemUnit(d, c)) {
        case ouLength: title = "Délka"; unit = "m"; break;
        case ouVolume: title = "Výměra"; unit = "m{\\super 3} obestavěného prostoru"; break;
        case ouPieces: title = "Výměra"; unit = "ks"; break;
        case ouArea: title = "Výměra"; unit = "m{\\super 2}"; break;
        case ouBuiltUpArea: title = "Výměra"; unit = "m{\\super 2} zastavěné plochy"; break;
        case ouFaceArea: title = "Výměra"; unit = "m{\\super 2} pohledové polochy"; break;
        case ouVolumeAbove: title = "Výměra"; unit = "m{\\super 3} obestavěného prostoru"; break;
        // The two "other" kinds have no unit of their own, so the report prints the one the user
        // typed.
        case ouUserCount: title = "Počet"; unit = input->GetString("Jednotka"); break;
        case ouUserArea: title = "Výměra"; unit = input->GetString("Jednotka"); break;
        default: break;
        }
        if (title) {
            result->SetString("Titulek", TKaString(title));
            result->SetString("PJednotka", unit);
        }
    }

    // 3: quantity, unit price and base price.
    double q = enteredQuantity(input);
    // The quantity is rounded before it is multiplied, so the printed quantity times the printed
    // unit price agrees with the base price. For example, 12.5 at 240 gives 3000. A quantity
    // without a finite value counts as 0.
    q = std::isfinite(q) ? RoundHundredths(q) : 0.0;
    double u = input->GetDouble("Jed cena");
    if (!std::isfinite(u))
        u = 0.0;
    const double b = RoundToStepHundredth(u * q);

    // 4-5: record and coefficients.
    record.Mask = MPR_JC | MPR_JM | MPR_ZC | MPR_ZCU | MPR_OL | MPR_CC;
    // Count goes together with the number of flags named in Mask and must grow with each flag
    // added. It ends at 9 for a listed kind from decree index 3 on (6, then K5 and KI, then KP),
    // and at 7 for an "other" kind there or for the earlier decrees.
    record.Count = 6;
    record.UnitPrice = u;
    record.Quantity = q;
    record.BasePrice = b;
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    bool isK5 = true, isKI = false, isKP = false, corrected = false;
    // From decree index 3 on, a listed kind takes K5, KI and KP, while an "other" kind takes KP
    // alone. The two earlier indices know neither KI nor KP, so those stay at 1.
    if (d >= 3) {
        if (!other) {
            k5 = ReviewCoefficientK5(method);
            ki = PriceIndexOfKind(method, 11, k, 0);
            record.Mask |= MPR_K5 | MPR_KI;
            record.Count += 2;
            isK5 = isKI = true;
        }
        // Also fills `okp` and `corrected`, which are passed on to the report as "OKP" and "Is
        // KKP".
        kp = MethodKPWithCorrection(method, okp, corrected);
        isKP = true;
    } else {
        k5 = ReviewCoefficientK5(method);
        record.Mask |= MPR_K5;
        record.Count += 1;
    }
    record.K5 = k5;
    record.KI = ki;

    // 6: the price without KP; the "other" items take no K5 and no KI.
    double n = RoundToStepHundredth(b * k5 * ki);
    if (other) {
        k5 = ki = 1.0;
        isK5 = isKI = false;
    }

    // 7-8.
    double p = 0.0;
    if (isKP) {
        p = RoundToStepHundredth(b * k5 * ki * kp);
        record.Mask |= MPR_KP;
        record.Count += 1;
    } else {
        p = RoundToStepHundredth(b * k5 * ki);
        kp = 1.0;
    }
    record.KP = kp;
    // Stored before the reduction for a movable structure. This value later becomes "ZCena", so
    // that item does not contain the reduction or any later adjustment.
    record.AdjustedBasePrice = p;
    record.PriceWithoutKP = n;
    record.CoefficientPrice = p;

    // 9: a movable structure.
    if (input->GetBool("Stavba movita")) {
        // A movable structure counts at nine tenths, for example 2700 instead of 3000. Both prices
        // are reduced, so that the one without KP stays comparable with the one that has it.
        p = RoundToStepHundredth(p * 0.9);
        n = RoundToStepHundredth(n * 0.9);
    }
    // Kept for the report, since `p` is changed by each of the following steps. Without the
    // reduction it equals the price after the coefficients.
    const double movablePrice = p;

    // 10-11: monument and unfinished construction.
    bool usedMonument = false, depreciationApplies = true, usedUnfinished = false;
    // Besides the price, this step decides through `depreciationApplies` whether wear is deducted
    // below, so it has to come before depreciation.
    p = ApplyMonumentAdjustment(input, code, p, usedMonument, depreciationApplies);
    record.AdjustedPrice = p;
    p = ApplyUnfinishedAdjustment(input, code, p, usedUnfinished, false);
    // Replaces the values stored above: the price without KP now includes the reduction for a
    // movable structure, and the coefficient price includes the monument and unfinished
    // adjustments too.
    record.PriceWithoutKP = n;
    record.CoefficientPrice = p;
    record.PriceBeforeDepreciation = p;
    record.PriceBeforeDepreciationWithoutKP = DivideOrZero(p, kp);
    // The depreciation object receives the price it starts from before the deduction is made, and
    // receives it also when depreciation is then skipped.
    if (TKaDataObject* dep = SubObject(input, "Opotrebeni"))
        dep->SetDouble("Vychozi cena", p);

    // 12: depreciation, radon and ownership share.
    if (depreciationApplies)
        p = ApplyRecordDepreciation(input, code, p, 11, record);
    TAdjustmentUse use;
    p = ApplyRadonAndShare(input, code, p, record, use);

    // 13.
    CloseRecordTotals(record, p, kp);

    // 14.
    if (result) {
        // The section number printed in the report: 11 for the first two decree indices, 10 for
        // the later ones.
        result->SetByte("Paragraf", d <= 2 ? 11 : 10);
        result->SetString("Kod SKP", ClassificationCodeText(method, 11, k, 0));
        const char* text = OutdoorItemText(d, c);
        result->SetString("Nazev typ", TKaString(text ? text : ""));
        result->SetDouble("Zakladni cena", b);
        result->SetDouble("Jed cena", u);
        result->SetDouble("MCena", movablePrice);
        result->SetDouble("K5", k5);
        result->SetDouble("KI", ki);
        result->SetDouble("KP", kp);
        result->SetDouble("OKP", okp);
        result->SetBool("Is KKP", corrected);
        // Inverted on purpose of its name: true for a listed kind, false for the two "other"
        // kinds.
        result->SetBool("No jine", !other);
        result->SetBool("Is K5", isK5);
        result->SetBool("Is KP", isKP);
        result->SetBool("Is KI", isKI);
        result->SetByte("PKI", KIParagraph(d));
        result->SetByte("PKP", KPParagraph(d));
        result->SetString("Par KKP", TKaString(KPCorrectionParagraph(d)));
        result->SetBool("USED PAMATKA", usedMonument);
        result->SetBool("USED NEDOSTAVBA", usedUnfinished);
        result->SetBool("USED OPOTREBENI", depreciationApplies);
        result->SetBool("USED RADON", use.radon);
        result->SetBool("USED VPODIL", use.share);
    }

    // 15.
    input->SetDouble("NCena", n);
    input->SetDouble("ZCena", record.AdjustedBasePrice);
    input->SetDouble("Cena", p);
    return p;
}

TValuationFrameCreator& UpravaFrameCreator()
{
    // Starts empty and is returned by reference, so window code can install its creator here
    // without this module depending on it. CreateUpravaFrame reads the value at each call.
    static TValuationFrameCreator creator = nullptr;
    return creator;
}

TFrame* CreateUpravaFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, UpravaFrameCreator());
}

namespace {

bool InitOutdoorImprovementModule()
{
    // Yields one variant per decree, with ids such as "Uprava 178". The caption function ignores
    // its argument, so the variants share one long caption.
    RegisterDecreeVariants({"Uprava ", [](unsigned char) { return std::string("Ocenění venkovní úpravy podle § 10"); },
                            KIND_UPRAVA, 15, "Venkovní úprava", "Uprava", &DC_UPRAVA, &DC_UPRAVA_V,
                            CheckOutdoorImprovement, CreateUpravaFrame, CalcOutdoorImprovement});
    return true;
}

}  // namespace

// Exists for its side effect: initialising it registers the variants during static initialisation.
[[maybe_unused]] static const bool g_outdoorVariantsRegistered = InitOutdoorImprovementModule();
