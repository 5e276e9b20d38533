// A bank estimate in this test program, which also links the model's
// stand-ins (they take the bank's class and variant names first): the
// estimate and its cost objects are given the bank's own, so that the
// estimate computes itself as the program's does.
#pragma once

#include <gtest/gtest.h>

#include "bank/model/QZDataClasses.h"
#include "bank/model/VecnaTHU.h"
#include "model/Posudek.h"

namespace bankstandins {

// A new object of the section (its methods made) in the bundle.
inline TKaObject* AddObject(TKaReview* review, const char* section, bool future = false)
{
    auto* object = new TKaObject();
    object->GetData()->SetString("Section id", TKaString(section));
    review->GetReviewData()->GetBundle(future ? "ObjectsF" : "Objects")->Insert(object);
    object->AttachToReview(review);
    return object;
}

// The estimate's data of the bank's class.
inline void UseBankEstimate(TKaReview* review)
{
    CostValueTHUMethodology();
    ASSERT_NE(VecnaTHUVariant(), nullptr);
    review->GetReviewData()->SetDataClass(&DC_QZ_ODHAD);
}

// The cost object's method of the bank's cost value.
inline void UseBankVariant(TKaObject* cost)
{
    TKaMethod* m = cost->GetMethod(0);
    m->SetVariant(VecnaTHUVariant());
    ASSERT_EQ(m->GetInputData()->GetDataClass(), &DC_VECNA_THU);
}

// The cost objects the estimate values with (of the bank's cost value),
// where it has none: the current state's unless the estimate values land,
// the future state's for "Typ stavby" 4 and 5.
inline void AddBankCostObjects(TKaReview* review)
{
    TKaDataObject* estimate = review->GetReviewData();
    const unsigned group = estimate->GetWord("Typ nemovitosti") / 10u;
    const unsigned kind = estimate->GetDword("Typ stavby") & 0xFFFFu;
    if (group == 13 || group == 14)
        return;
    for (bool future : {false, true})
        if ((!future || kind == 4 || kind == 5) && !review->FindObjectBySection("SG_OBJEKTY", future))
            UseBankVariant(AddObject(review, "ObjektyQZ", future));
}

}  // namespace bankstandins
