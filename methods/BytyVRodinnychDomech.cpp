/*
 * Prices a flat or non-residential unit by pricing the whole family house first and then taking
 * the unit's part of it. The house price comes from its volume and coefficients, FlatInHouseShare
 * turns floor areas into a ratio, and the adjustments follow as a chain in which each step takes
 * the price the previous one returned, so their order affects the result. Two prices, with and
 * without KP, run side by side up to the unit's share. CheckFlatInHouse tests the same input items
 * beforehand, and the calculation writes its stages to the record, the optional result and the
 * input.
 */
#include "methods/BytyVRodinnychDomech.h"

#include <cmath>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/IncomeAdminAdjustment.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/MonumentAdjustment.h"
#include "methods/OwnershipShare.h"
#include "methods/PriceIndex.h"
#include "methods/RDTabulky.h"
#include "methods/RadonDeduction.h"
#include "methods/StructureAdjustments.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "methods/UnfinishedConstruction.h"
#include "model/Posudek.h"

using methods::IsZeroOrNone;
using methods::ListOf;
using methods::Row;
using methods::RowCount;
using methods::SubObject;

// With 65.5 of 200 m² the share is 0.3275. A share of 1.0 gives the unit the price of the whole
// house.
double FlatInHouseShare(double unitArea, double totalArea)
{
    if (!std::isfinite(totalArea) || totalArea == 0.0)
        return 1.0;
    const double total = RoundHundredths(totalArea);
    // A total such as 0.004 passes the first test but rounds to 0.00, so it is tested again before
    // the division.
    if (total == 0.0)
        return 1.0;
    return RoundDecimals(unitArea / total, 4);
}

// Findings go only into the list; the return value is 0 even when errors were added.
int CheckFlatInHouse(TKaMethod* method, TKaConsistList& list)
{
    // Counted before the checks below add anything, so it holds the errors the list already had on
    // entry.
    const unsigned tableErrors = CountErrors(list);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    const unsigned char code = MethodDecreeCode(method);
    CheckVolumeRows(input, list);
    TKaList* areas = ListOf(input, "P plocha");
    // Without any area row the summed area would be 0, and with it the unit's share and price.
    if (RowCount(areas) == 0)
        list.AddError("Musí být zadána alespoň jedna podlahová plocha bytu.", "P plocha");
    for (unsigned short i = 0; i < RowCount(areas); ++i)
        CheckFloorAreaItem(Row(areas, i), list);
    // The calculation does not stop on a missing or zero total but falls back to a share of 1.0,
    // so this error is what tells the valuer.
    if (IsZeroOrNone(input->GetDouble("Plocha celkem")))
        list.AddError("Musí být zadána Celková podlahová plocha.", "Plocha celkem");
    CheckHouseChoices(input, list);
    CheckEquipment(input, list);
    // The unfinished-construction adjustment is not in this set, in line with the calculation,
    // which skips it.
    CheckStructureAdjustments(input, code, list, {acMonument, acDepreciation, acShare, acIncome, acRadon});
    // Table fall-backs of the pricing, once the input is sound.
    AddTableFallbackWarnings(method, list, tableErrors);
    return 0;
}

// Without input it returns 0.0 and leaves the record untouched. The result object is optional: the
// record and the input's prices are filled without it too.
double CalcFlatInHouse(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    const unsigned char code = MethodDecreeCode(method);
    // Bit 7 is masked off for comparing and choosing paragraphs, so 0x85 gives 5; the helpers that
    // take the code get it unmasked.
    const unsigned char d = code & 0x7F;
    // A method without a variant counts as a flat; this matters only for the choice of KP below.
    const bool flat = !method->GetVariant() || method->GetVariant()->Kind != KIND_NEBYT_DOMEK;
    if (result && result->IsDataEmptyObject())
        result = nullptr;

    // 1: the house pipeline up to the record's start values.
    const THouseFeatures f = ReadHouseFeatures(input);
    const unsigned index = HouseKindIndex(f);
    // Set by the volume walk or by any floor-area row further down; the report receives the
    // combined answer.
    bool trueExpression = false;
    const double op = WalkHouseVolume(input, trueExpression);
    const double zc = HouseBasePrice(index);
    TKaDataObject* k4Table = result ? result->GetDataObject("K4 table") : nullptr;
    const double sk4 = EquipmentEvaluation(method, k4Table, code);
    const double kRow = HouseRowCoefficient(f.rowPosition);
    const double kAttic = HouseAtticCoefficient(f.storeys, f.attic);
    double k4 = sk4;
    bool above = false, below = false;
    // Only k4 is limited, while sk4 keeps the evaluated figure for the report: 1.35 is priced as
    // 1.2, reported as SK4 1.35 and flagged as above the limit.
    if (input->GetBool("Omezit K4")) {
        if (k4 > 1.2) {
            k4 = 1.2;
            above = true;
        }
        if (k4 < 0.8) {
            k4 = 0.8;
            below = true;
        }
    }
    // Count goes with the number of flags in Mask: five here, and three more once K5, KI and KP
    // are known.
    record.Count = 5;
    record.Mask = MPR_ZC | MPR_ZCU | MPR_OP | MPR_CC | MPR_K4;
    record.BasePrice = zc;
    record.Quantity = op;
    record.K4 = k4;

    // 2: coefficients; KP always applies.
    const double k5 = ReviewCoefficientK5(method);
    const double ki = PriceIndexOfKind(method, 2, index, 0);
    // Flats under decree indices 5 and 6 take their KP from kind 103; non-residential units and
    // the other decrees use that of the house kind.
    double kp = (flat && (d == 5 || d == 6)) ? CategoryKPOfKind(method, 103, 0) : CategoryKPOfKind(method, 2, index);
    double okp = 1.0;
    bool corrected = false;
    TKaDataObject* kpData = SubObject(input, "KP");
    // From here on kp is the corrected coefficient used in every later step, and okp keeps the
    // uncorrected one for the report. Without a correction okp stays 1.0.
    if (FixedKindKPCorrected(kpData, d)) {
        okp = kp;
        kp = FixedKindKPCorrection(kpData, kp);
        corrected = true;
    }
    record.K5 = k5;
    record.KI = ki;
    record.KP = kp;
    record.Mask |= MPR_K5 | MPR_KI | MPR_KP;
    record.Count += 3;

    // 3: unit prices and the house's price.
    const double coefficients = zc * kRow * kAttic * k4 * k5 * ki;
    const double jn = RoundToStepHundredth(coefficients);
    // KP multiplies the unrounded product, not jn, so the rounding of jn does not carry over into
    // jc.
    const double jc = RoundToStepHundredth(coefficients * kp);
    record.AdjustedBasePrice = jc;
    const double p = RoundToStepHundredth(jc * op);
    const double pn = RoundToStepHundredth(jn * op);

    // 4-6: the unit's share.
    double area = 0.0;
    TKaList* areas = ListOf(input, "P plocha");
    for (unsigned short i = 0; i < RowCount(areas); ++i) {
        TKaDataObject* row = Row(areas, i);
        if (!row || row->TestData("Plocha") != DT_EXPRESSION)
            continue;
        const TKaExpression& e = row->GetExpression("Plocha");
        if (e.IsTrueExpression())
            trueExpression = true;
        const double v = e.Evaluate();
        // Each row is rounded before it is added: 10.004 and 10.004 give 20.00, not 20.01. A
        // formula without a finite value counts as 0, so it cannot turn the whole sum into NaN.
        area += RoundHundredths(std::isfinite(v) ? v : 0.0);
    }
    const double share = FlatInHouseShare(area, input->GetDouble("Plocha celkem"));
    const double zCena = RoundToStepHundredth(p * share);
    const double nCena = RoundToStepHundredth(pn * share);

    // 7: monument, unfinished construction (skipped), depreciation, radon.
    bool usedMonument = false, depreciationApplies = true, usedUnfinished = false;
    // depreciationApplies starts true and is handed to the monument step; its value afterwards
    // decides whether the depreciation below runs.
    double price = ApplyMonumentAdjustment(input, code, zCena, usedMonument, depreciationApplies);
    record.AdjustedPrice = price;
    price = ApplyUnfinishedAdjustment(input, code, price, usedUnfinished, true);
    record.PriceWithoutKP = nCena;
    record.CoefficientPrice = zCena;
    // The price descends from zCena, which contains KP, so dividing by kp takes it out again.
    record.PriceBeforeDepreciationWithoutKP = HouseDivide(price, kp);
    record.PriceBeforeDepreciation = price;
    // DepreciationReportData works out the printed deduction from this item, so it must hold the
    // price from before the depreciation. It is written even when that step is skipped.
    if (TKaDataObject* dep = SubObject(input, "Opotrebeni"))
        dep->SetDouble("Vychozi cena", price);
    if (depreciationApplies)
        price = ApplyRecordDepreciation(input, code, price, 2, record, rdEstimateMask | rdAdjustedToo);
    bool usedRadon = false;
    double c = 1.0;
    price = ApplyRadonDeduction(input, code, price, usedRadon, c);
    // Radon is applied after the earlier figures were recorded, so its coefficient c is carried
    // over to them here.
    ScaleRecordBeforeDepreciation(record, c, true);

    // 8: the income adjustment before 173/2000.
    bool usedIncome = false;
    if (d < 5) {
        double income = 0.0;
        price = ApplyIncomeValuation(input, code, price, record.PriceBeforeDepreciationWithoutKP, usedIncome, income);
        if (usedIncome) {
            // The recorded figures move to the mean with the income value: 1,000,000 and an income
            // value of 800,000 give 900,000.
            record.PriceBeforeDepreciation = RoundHundredths((record.PriceBeforeDepreciation + income) * 0.5);
            record.CoefficientPrice = RoundHundredths((record.CoefficientPrice + income) * 0.5);
            record.AdjustedPrice = RoundHundredths((record.AdjustedPrice + income) * 0.5);
        }
    }

    // 9-10: the common parts (valued at 0).
    const double original = price;
    record.TotalPriceWithoutKP = HouseDivide(price, kp);
    const std::uint32_t s1 = input->GetDword("SPodil 1");
    const std::uint32_t s2 = input->GetDword("SPodil 2");
    const double commonValue = 0.0;
    // A zero denominator or an all-ones value in either part gives 0 instead of a division. The
    // product is a double, so s1 / s2 is not cut to a whole number.
    const double commonShare =
        s2 == 0 || s2 == 0xFFFFFFFFu || s1 == 0xFFFFFFFFu ? 0.0 : RoundHundredths(commonValue * s1 / s2);
    price = RoundHundredths(price + commonShare);
    const double newPrice = price;
    record.TotalPrice = price;

    // 11: ownership share.
    bool usedShare = false;
    // c is reused here for the ownership share; the radon coefficient it held has already been
    // applied to the record.
    price = ApplyOwnershipShare(input, code, price, usedShare, c);
    record.TotalPrice = price;
    ScaleRecordBeforeDepreciation(record, c, true);
    // This figure was taken before the ownership share, so it is scaled separately; a c of 0.5
    // halves it.
    record.TotalPriceWithoutKP = RoundHundredths(record.TotalPriceWithoutKP * c);

    // 12: the report.
    if (result) {
        result->SetByte("Paragraf", 13);
        result->SetByte("Par movita", 17);
        FillHouseNames(result, f, code, input);
        result->SetDouble("K4", k4);
        result->SetDouble("SK4", sk4);
        result->SetDouble("K radovy", kRow);
        result->SetDouble("K podkrovi", kAttic);
        result->SetDouble("Celkem OP", op);
        result->SetDouble("Jed cena", zc);
        result->SetDouble("Upravena cena", jc);
        result->SetDouble("Zakladni cena", p);
        result->SetBool("Is vetsi K4", above);
        result->SetBool("Is mensi K4", below);
        result->SetBool("Is compute K4", true);
        result->SetBool("Is true expr", trueExpression);
        result->SetString("Kod SKP", ClassificationCodeText(method, 2, index, 0));
        result->SetDouble("K5", k5);
        result->SetDouble("KI", ki);
        result->SetDouble("KP", kp);
        result->SetDouble("OKP", okp);
        result->SetBool("Is KKP", corrected);
        result->SetBool("Is KP", true);
        result->SetBool("Is KI", true);
        result->SetByte("PKI", KIParagraph(d));
        result->SetByte("PKP", KPParagraph(d));
        result->SetString("Par KKP", TKaString(KPCorrectionParagraph(d)));
        result->SetBool("USED PAMATKA", usedMonument);
        result->SetBool("USED NEDOSTAVBA", usedUnfinished);
        result->SetBool("USED OPOTREBENI", depreciationApplies);
        result->SetBool("USED RADON", usedRadon);
        result->SetBool("USED VYNOS", usedIncome);
        result->SetBool("USED VPODIL", usedShare);
        result->SetDouble("PP", area);
        result->SetDouble("Podil bytu", share);
        // Both prices lie before the ownership share and differ only by the common parts and the
        // rounding to hundredths.
        result->SetDouble("Puvodni cena", original);
        result->SetDouble("Nova cena", newPrice);
        result->SetDouble("SPodil V cena", commonValue);
        result->SetDouble("SPodil U cena", commonShare);
    }

    // 13: the final price.
    input->SetDouble("NCena", nCena);
    // NCena and ZCena stay at the unit's share of the house price; only Cena carries the
    // adjustments from step 7 on.
    input->SetDouble("ZCena", zCena);
    input->SetDouble("Cena", price);
    return price;
}
