// The shared tail of the structures' price calculations and checks.
#include "methods/StructureAdjustments.h"

#include <cmath>

#include "Kalix/core/Kaconsistlist.h"
#include "methods/Depreciation.h"
#include "methods/MethodData.h"
#include "methods/Rounding.h"
#include "methods/VariantTexts.h"
#include "model/DecreeIndex.h"
#include "model/MethodPriceResult.h"
#include "model/Posudek.h"

using methods::SubObject;

double DivideOrZero(double x, double d)
{
    if (d == 0.0 || std::isnan(d) || std::isnan(x))
        return 0.0;
    return x / d;
}

void ScaleRecordBeforeDepreciation(MethodPriceResult& record, double factor, bool adjustedToo)
{
    // The rounded product is stored back, so a second factor works on the rounded amount: 100.10
    // scaled by 0.93 becomes 93.09, and a following 0.25 makes it 23.27.
    record.PriceBeforeDepreciationWithoutKP = RoundHundredths(record.PriceBeforeDepreciationWithoutKP * factor);
    record.PriceBeforeDepreciation = RoundHundredths(record.PriceBeforeDepreciation * factor);
    if (adjustedToo)
        record.AdjustedPrice = RoundHundredths(record.AdjustedPrice * factor);
}

std::uint64_t DepreciationStatusMask(TKaDataObject* depreciation, bool estimateShown)
{
    // The analytic method is tested first, so it wins over an estimate. Without a depreciation
    // object the answer is MPR_OL.
    if (depreciation && depreciation->GetByte("Opotrebeni met") == dmAnalytic)
        return MPR_AM;
    if (estimateShown && depreciation && depreciation->GetByte("Opotrebeni typ") == 1)
        return MPR_OA;
    return MPR_OL;
}

double ApplyRecordDepreciation(TKaDataObject* input, unsigned char decree, double price, unsigned itemKind,
                               MethodPriceResult& record, unsigned flags)
{
    double rate = 0.0;
    // The call hands back the rate as a percentage, so the record is filled after it. With
    // rdAdjustedToo a rate of 25 turns an adjusted price of 2000 into 1500.
    price = ApplyDepreciation(input, decree, price, itemKind, rate);
    record.Mask |= DepreciationStatusMask(SubObject(input, "Opotrebeni"), (flags & rdEstimateMask) != 0);
    record.DepreciationRate = rate;
    if (flags & rdAdjustedToo)
        record.AdjustedPrice = RoundHundredths(0.01 * (100.0 - rate) * record.AdjustedPrice);
    return price;
}

double ApplyRadonAndShare(TKaDataObject* input, unsigned char decree, double price, MethodPriceResult& record,
                          TAdjustmentUse& use)
{
    double factor = 1.0;
    // Both steps hand back their coefficient in the same variable, so the record has to be scaled
    // before the next step overwrites it.
    price = ApplyRadonDeduction(input, decree, price, use.radon, factor);
    ScaleRecordBeforeDepreciation(record, factor);
    price = ApplyOwnershipShare(input, decree, price, use.share, factor);
    ScaleRecordBeforeDepreciation(record, factor);
    return price;
}

void CloseRecordTotals(MethodPriceResult& record, double price, double kp)
{
    // Replaces the adjusted price left by earlier steps, so it belongs after the last adjustment.
    // A kp of 0 gives a price without KP of 0.
    record.TotalPriceWithoutKP = DivideOrZero(price, kp);
    record.TotalPrice = price;
    record.AdjustedPrice = price;
}

void CheckStructureAdjustments(TKaDataObject* input, unsigned char decree, TKaConsistList& list,
                               std::initializer_list<EAdjustmentCheck> checks)
{
    // A check named twice runs twice. The monument and income checks depend on the decree, the
    // others do not.
    for (EAdjustmentCheck check : checks) {
        switch (check) {
        case acMonument: CheckMonument(SubObject(input, "Pamatka"), list, decree); break;
        case acUnfinished: CheckUnfinished(SubObject(input, "Nedostavba"), list); break;
        case acDepreciation: CheckDepreciation(SubObject(input, "Opotrebeni"), list); break;
        case acRadon: CheckRadon(SubObject(input, "Radon"), list); break;
        case acIncome: CheckIncomeValuation(SubObject(input, "Vynos"), list, decree); break;
        case acShare: CheckOwnershipShare(SubObject(input, "VPodil"), list); break;
        }
    }
}

void RegisterDecreeVariants(const TDecreeVariantDesc& desc)
{
    // Decrees count from 1. The counter is an unsigned char, so DECREE_COUNT must stay below 255
    // for the loop to end.
    for (unsigned char d = 1; d <= DECREE_COUNT; ++d) {
        TVariantTexts& s = KeptVariantTexts();
        // Both strings are complete before their c_str() pointers are passed on, because a later
        // assignment could invalidate those pointers.
        s.id = std::string(desc.IdPrefix) + DecreeShortNumber(d);
        s.longCaption = desc.LongCaption(d) + " vyhl. MF " + DecreeNumberText(d) + " Sb.";
        KeepVariant(std::make_unique<TKaMVariant>(s.id.c_str(), desc.Kind, desc.SecondCode, desc.Caption,
                                                  s.longCaption.c_str(), desc.TemplateName, d, desc.Input,
                                                  desc.Result, desc.Check, desc.Frame, desc.Calculation));
    }
}
