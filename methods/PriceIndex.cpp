#include "methods/PriceIndex.h"

#include <cmath>

#include "model/DecreeIndex.h"
#include "model/Posudek.h"

namespace {

TKaOptionGroupProvider g_optionGroups = nullptr;

// The options group of the price calculations.
constexpr int kGroupCount = 7;

}  // namespace

unsigned char MethodDecreeCode(const TKaMethod* method)
{
    return method && method->GetVariant() ? method->GetVariant()->DecreeIndex : DECREE_NONE;
}

unsigned char MethodDecreeIndex(const TKaMethod* method)
{
    return MethodDecreeCode(method) & 0x7F;
}

TKaOptionGroupProvider SetOptionGroupProvider(TKaOptionGroupProvider provider)
{
    TKaOptionGroupProvider previous = g_optionGroups;
    g_optionGroups = provider;
    return previous;
}

bool FixedPriceIndex(double& value)
{
    TKaDataObject* count = g_optionGroups ? g_optionGroups(kGroupCount) : nullptr;
    if (!count || !count->GetBool("Is fixed KI"))
        return false;
    value = count->GetDouble("Koeficient inflace");
    return true;
}

double MethodPriceIndexForCode(TKaMethod* method, std::uint32_t code)
{
    return PriceIndexForCode(MethodDecreeIndex(method), code);
}

std::uint32_t MethodClassificationCodeOfKind(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    return ClassificationCodeOfKind(MethodDecreeIndex(method), kind, key1, key2);
}

double MethodPriceIndexForKind(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    return PriceIndexForKind(MethodDecreeIndex(method), kind, key1, key2);
}

double EffectivePriceIndexForCode(unsigned char decreeIndex, std::uint32_t code)
{
    double fixed = 0.0;
    if (FixedPriceIndex(fixed))
        return fixed;
    return PriceIndexForCode(decreeIndex, code);
}

double MethodEffectivePriceIndexForCode(TKaMethod* method, std::uint32_t code)
{
    return EffectivePriceIndexForCode(MethodDecreeIndex(method), code);
}

double MethodEffectivePriceIndexForKind(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    return MethodEffectivePriceIndexForCode(method, MethodClassificationCodeOfKind(method, kind, key1, key2));
}

double StructurePriceIndex(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    const unsigned char decree = MethodDecreeCode(method);
    if (IsDecreeBefore(decree, 3))
        return 1.0;
    if (IsDecreeFlagSet(decree))
        return MethodEffectivePriceIndexForKind(method, kind, key1, key2);
    return MethodPriceIndexForKind(method, kind, key1, key2);
}

TKaString ClassificationCodeText(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    return ClassificationCodeToText(MethodClassificationCodeOfKind(method, kind, key1, key2));
}

TKaDataObject* MethodLocalityData(TKaMethod* method)
{
    TKaReview* review = method ? method->GetReview() : nullptr;
    if (!review)
        return nullptr;
    TKaDataObject* data = review->GetReviewData();
    if (data->GetByte("Druh casti") != 2 || !method->GetObject())
        return data;
    // The part index comes from the document: a part that does not exist
    // leaves the review's own locality.
    const unsigned short index = method->GetObject()->GetData()->GetWord("Part index");
    if (index >= review->GetPartCount())
        return data;
    TKaPart* part = review->GetPart(index);
    return part ? part->GetData() : data;
}

double ReviewCoefficientK5(TKaMethod* method)
{
    TKaDataObject* data = MethodLocalityData(method);
    return data ? data->GetDouble("Koeficient K5") : 1.0;
}
