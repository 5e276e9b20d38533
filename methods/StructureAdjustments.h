// The shared price adjustments of a structure, in the order the price
// calculations apply them after the basic price: monument, unfinished
// construction (where used), depreciation, radon, the administrative income
// adjustment (decrees before 173/2000) and last the ownership share. Each
// lives in a sub-object of the structure's input object ("Pamatka",
// "Nedostavba", "Opotrebeni", "Radon", "Vynos", "VPodil").
#pragma once

#include "Kalix/core/Kadataobject.h"
#include "methods/Depreciation.h"
#include "methods/IncomeAdminAdjustment.h"
#include "methods/MonumentAdjustment.h"
#include "methods/OwnershipShare.h"
#include "methods/RadonDeduction.h"
#include "methods/UnfinishedConstruction.h"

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
    result->SetBool("USED PAMATKA", use.monument);
    result->SetBool("USED NEDOSTAVBA", use.unfinished);
    result->SetBool("USED OPOTREBENI", use.depreciation);
    result->SetBool("USED RADON", use.radon);
    result->SetBool("USED VYNOS", use.income);
    result->SetBool("USED VPODIL", use.share);
}
