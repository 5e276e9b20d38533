// A review of a decree review type with the town lexicon replaced, and the
// helpers the land, pond and growth tests share.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "FakeLexikon.h"
#include "Kalix/core/Kalist.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "support/ScopedHook.h"

namespace land_testing {

inline LexResult MakeFakeLexikon(std::shared_ptr<ILexikon>& out)
{
    out = std::make_shared<FakeLexikon>();
    return LEX_OK;
}

class LandReviewTest : public ::testing::Test {
protected:
    void SetUp() override { lexikonFactory = vestora_test::ScopedHook(SetReviewLexikonFactory, MakeFakeLexikon); }
    void TearDown() override
    {
        review.reset();
        lexikonFactory.Restore();
    }

    // A new object in the section of the group in a review of the decree (a
    // new review when the decree changes) and its method.
    TKaMethod* AddMethod(unsigned char decree, const char* group)
    {
        TKaMReview* type = GetDecreeReviewType(decree);
        if (!review || review->GetReviewType() != type) {
            review.reset(new TKaReview(type));
            // A municipality without KP values: KP 1.0 in every category.
            review->GetReviewData()->SetDword("Kód obce", 999999);
        }
        TKaMSection* section = type->FindSectionByGroup(group);
        EXPECT_NE(section, nullptr);
        TKaObject* object = review->GetAlternative(0)->AddObject(section);
        TKaMethod* method = object->GetMethod(0);
        EXPECT_NE(method, nullptr);
        return method;
    }

    // Manual KP with no ticked category and KI 1.0: KP and KI are 1.0 for
    // the municipality above.
    static void NeutralKP(TKaMethod* method)
    {
        TKaDataObject* input = method->GetInputData();
        input->SetBool("KP.No automaticky KP", true);
        input->SetDouble("KP.Val Ki", 1.0);
    }

    TKaDataObject* ReviewData() { return review->GetReviewData(); }

    static TKaDataObject* NewRow(TKaMethod* method, const char* list)
    {
        TKaDataObject* input = method->GetInputData();
        auto* row = new TKaDataClassObject(input->GetListClass(list));
        input->GetList(list)->Insert(row);
        return row;
    }

    static TKaDataObject* Element(TKaDataObject* object, const char* list, unsigned short index)
    {
        TKaList* l = object->GetList(list);
        if (!l || index >= l->GetSize())
            return nullptr;
        return l->GetItem(index)->GetInternalData();
    }

    static unsigned short Count(TKaDataObject* object, const char* list)
    {
        TKaList* l = object->GetList(list);
        return l ? l->GetSize() : 0;
    }

    std::unique_ptr<TKaReview> review;
    vestora_test::ScopedHook lexikonFactory;
};

}  // namespace land_testing
