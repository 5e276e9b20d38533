// The review types built over the real valuation units: every variant id a
// decree review type names is provided by a unit linked into the program.
#include <gtest/gtest.h>

#include <string>

#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"

namespace {

TEST(ReviewTypeVariants, EveryDecreeTypeHasAllItsVariants)
{
    RegisterReviewTypes();
    for (const TKaMissingVariant& m : FindMissingVariants()) {
        // The bank's variants live in the bank edition, not linked here.
        if (m.Review && std::string(m.Review->Name).starts_with("REV_VYHLASKA"))
            ADD_FAILURE() << m.Id << " (" << m.Descriptor->Name << ", " << m.Review->Name << ")";
    }
    // Variants per section: buildings by decree group, then land, ponds,
    // growths and easements with one each.
    const std::size_t buildings[DECREE_COUNT] = {13, 13, 18, 18, 18, 18, 18, 21, 22, 22};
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

}  // namespace
