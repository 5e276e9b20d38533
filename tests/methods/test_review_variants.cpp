// The review types built over the real valuation units: every variant id a
// decree review type names is provided by a unit linked into the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeLexikon.h"
#include "methods/BudovyAHaly.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "support/ScopedHook.h"

namespace {

TEST(ReviewTypeVariants, EveryDecreeTypeHasAllItsVariants)
{
    RegisterReviewTypes();
    // The units' own descriptors (parts of flats and multi-purpose
    // buildings, the income method's costs), as the program builds them.
    RegisterBuildingMethodUnits();
    for (const TKaMissingVariant& m : FindMissingVariants()) {
        // The bank's variants live in the bank edition, not linked here.
        if (!m.Review || std::string(m.Review->Name).starts_with("REV_VYHLASKA"))
            ADD_FAILURE() << m.Id << " (" << m.Descriptor->Name << ", " << (m.Review ? m.Review->Name : "") << ")";
    }
    const TKaMethodDesc* accessories = TKaRegReviewHierarchy::FindMethodDesc("Byt640PrislusenstviObjektyMD");
    ASSERT_NE(accessories, nullptr);
    EXPECT_EQ(accessories->Variants.size(), 8u);
    // Variants per section: buildings by decree group (338/2001 and
    // 325/2002 with the income method), then land, ponds, growths and
    // easements with one each.
    const std::size_t buildings[DECREE_COUNT] = {13, 13, 18, 18, 18, 19, 19, 21, 22, 22};
    for (unsigned char d = 1; d <= DECREE_COUNT; ++d) {
        TKaMReview* type = GetDecreeReviewType(d);
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(type->Sections.size(), 5u) << type->Name;
        for (std::size_t s = 0; s < 5; ++s) {
            const TKaMethodDesc* desc = type->Sections[s]->Descriptors.at(0);
            EXPECT_TRUE(desc->MissingVariantIds.empty()) << desc->Name;
            EXPECT_EQ(desc->Variants.size(), s == 0 ? buildings[d - 1] : 1u) << desc->Name;
            for (const TKaMVariant* v : desc->Variants) {
                ASSERT_NE(v, nullptr) << desc->Name;
                // Each variant has the classes and callbacks a method needs.
                EXPECT_NE(v->InputClass, nullptr) << v->Id;
                EXPECT_NE(v->Calculation, nullptr) << v->Id;
                EXPECT_NE(v->Check, nullptr) << v->Id;
            }
        }
    }
}

// The checks price a method without result data to find the tables'
// fall-backs: every decree variant's calculation takes that, on a new input,
// and its check then runs whole.
TEST(ReviewTypeVariants, EveryCalculationRunsWithoutResultData)
{
    RegisterReviewTypes();
    RegisterBuildingMethodUnits();
    vestora_test::ScopedHook hook(SetReviewLexikonFactory, [](std::shared_ptr<ILexikon>& out) {
        out = std::make_shared<FakeLexikon>();
        return LEX_OK;
    });
    int runs = 0;
    for (unsigned char d = 1; d <= DECREE_COUNT; ++d) {
        std::unique_ptr<TKaReview> review(new TKaReview(GetDecreeReviewType(d)));
        for (TKaMSection* section : review->GetReviewType()->Sections) {
            for (TKaMVariant* variant : section->Descriptors.at(0)->Variants) {
                SCOPED_TRACE(variant->Id);
                TKaObject* object = review->GetAlternative(0)->AddObject(section);
                TKaMethod* method = object->GetMethod(0);
                method->SetVariant(variant);
                MethodPriceResult record;
                variant->Calculation(method, record, nullptr);
                TKaConsistList list;
                method->IsConsistent(list);
                method->Calculate(record);
                ++runs;
            }
        }
    }
    hook.Restore();
    // 13 + 13 + 3 * 18 + 2 * 19 + 21 + 22 + 22 building variants and four
    // more per decree.
    EXPECT_EQ(runs, 13 + 13 + 3 * 18 + 2 * 19 + 21 + 22 + 22 + 4 * DECREE_COUNT);
}

}  // namespace
