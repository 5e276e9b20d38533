// The shared price adjustments of a structure, in the order the price
// calculations apply them after the basic price: monument, unfinished
// construction (where used), depreciation, radon, the administrative income
// adjustment (decrees before 173/2000) and last the ownership share. Each
// lives in a sub-object of the structure's input object ("Pamatka",
// "Nedostavba", "Opotrebeni", "Radon", "Vynos", "VPodil").
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "Kalix/core/KaItemMiss.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/Depreciation.h"
#include "methods/IncomeAdminAdjustment.h"
#include "methods/MonumentAdjustment.h"
#include "methods/OwnershipShare.h"
#include "methods/RadonDeduction.h"
#include "methods/UnfinishedConstruction.h"
#include "model/Posudek.h"

class TKaConsistList;
struct MethodPriceResult;

// Which adjustments applied to a structure's price.
struct TAdjustmentUse {
    bool monument = false;      // "USED PAMATKA"
    bool unfinished = false;    // "USED NEDOSTAVBA"
    bool depreciation = false;  // "USED OPOTREBENI": depreciation left on by the monument step
    bool radon = false;         // "USED RADON"
    bool income = false;        // "USED VYNOS"
    bool share = false;         // "USED VPODIL"
};

// Writes the six flags into a result object (items its class lacks are
// passed over; none writes nothing).
inline void WriteAdjustmentUse(TKaDataObject* result, const TAdjustmentUse& use)
{
    if (!result)
        return;
    MayBeAbsent(result)->SetBool("USED PAMATKA", use.monument);
    MayBeAbsent(result)->SetBool("USED NEDOSTAVBA", use.unfinished);
    MayBeAbsent(result)->SetBool("USED OPOTREBENI", use.depreciation);
    MayBeAbsent(result)->SetBool("USED RADON", use.radon);
    MayBeAbsent(result)->SetBool("USED VYNOS", use.income);
    MayBeAbsent(result)->SetBool("USED VPODIL", use.share);
}

// x / d, 0 when d is 0 or not a number.
double DivideOrZero(double x, double d);

// Scales the record's prices before depreciation (with and without KP) by the
// coefficient of an adjustment (radon, ownership share), each rounded to
// hundredths; with adjustedToo the adjusted price as well.
void ScaleRecordBeforeDepreciation(MethodPriceResult& record, double factor, bool adjustedToo = false);

// How the depreciation step marks the record.
enum : unsigned {
    rdEstimateMask = 1,  // an expert estimate of the depreciation sets MPR_OA, otherwise MPR_OL (MPR_AM analytic)
    rdAdjustedToo = 2,   // the adjusted price is depreciated at the same rate
};
// The depreciation of the input's "Opotrebeni" on the price (ApplyDepreciation
// with the item kind), its rate and mark in the record; answers the price.
// The status field of a depreciation that was applied: MPR_AM for the
// analytic method, MPR_OA for an expert estimate where the item shows one
// (`estimateShown`), otherwise MPR_OL.
std::uint64_t DepreciationStatusMask(TKaDataObject* depreciation, bool estimateShown);

double ApplyRecordDepreciation(TKaDataObject* input, unsigned char decree, double price, unsigned itemKind,
                               MethodPriceResult& record, unsigned flags = 0);

// The radon deduction, then the ownership share, each scaling the record's
// prices before depreciation; answers the price and notes their use.
double ApplyRadonAndShare(TKaDataObject* input, unsigned char decree, double price, MethodPriceResult& record,
                          TAdjustmentUse& use);

// The record's totals of a final price: with KP, without it (divided by kp),
// and the adjusted price.
void CloseRecordTotals(MethodPriceResult& record, double price, double kp);

// The checks of the adjustments' sub-objects, in the order given.
enum EAdjustmentCheck { acMonument, acUnfinished, acDepreciation, acRadon, acIncome, acShare };
void CheckStructureAdjustments(TKaDataObject* input, unsigned char decree, TKaConsistList& list,
                               std::initializer_list<EAdjustmentCheck> checks);

// One variant per decree: the id is IdPrefix followed by the decree's short
// number, the long caption LongCaption(decree) + " vyhl. MF <decree> Sb.".
struct TDecreeVariantDesc {
    const char* IdPrefix;
    std::function<std::string(unsigned char decree)> LongCaption;
    unsigned short Kind;
    unsigned short SecondCode;
    const char* Caption;
    const char* TemplateName;
    TKaDataClass* Input;
    TKaDataClass* Result;
    TKaVariantCheckCallback Check;
    TKaVariantFrameFactory Frame;
    TKaVariantCalculation Calculation;
};
void RegisterDecreeVariants(const TDecreeVariantDesc& desc);
