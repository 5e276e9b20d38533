// The catalogue the start-up builds: every review type with its sections,
// every descriptor with variants that the catalogue can find again by id, so
// that no variant a stored document names is missing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "methods/BudovyAHaly.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"

namespace {

TEST(StartupCatalogue, EveryReviewTypeHasItsVariants)
{
    // The start-up's order: review types, then the building-like units.
    RegisterReviewTypes();
    RegisterBuildingMethodUnits();
    TKaRegReviewHierarchy& h = TKaRegReviewHierarchy::Instance();
    ASSERT_EQ(h.Reviews.size(), 11u);  // ten decrees and the bank's type
    for (unsigned char d = 1; d <= 10; ++d)
        EXPECT_NE(GetDecreeReviewType(d), nullptr) << int(d);

    std::set<std::string> empty;
    size_t variants = 0;
    for (TKaMReview* review : h.Reviews) {
        ASSERT_NE(review, nullptr);
        EXPECT_FALSE(review->Sections.empty()) << review->Name;
        for (TKaMSection* section : review->Sections) {
            ASSERT_NE(section, nullptr) << review->Name;
            for (TKaMethodDesc* desc : section->Descriptors) {
                ASSERT_NE(desc, nullptr) << review->Name << " / " << section->UniqueName;
                if (desc->Variants.empty())
                    empty.insert(std::string(review->Name) + " / " + desc->Name);
                for (TKaMVariant* v : desc->Variants) {
                    ASSERT_NE(v, nullptr) << desc->Name;
                    ASSERT_NE(v->Id, nullptr) << desc->Name;
                    // A stored document names its variant by id: it must be
                    // found again.
                    EXPECT_NE(TKaRegReviewHierarchy::FindVariant(v->Id), nullptr) << v->Id;
                    ++variants;
                }
            }
        }
    }
    EXPECT_GT(variants, 0u);
    for (const std::string& e : empty)
        ADD_FAILURE() << "descriptor without variants: " << e;
    // A second registration builds nothing new.
    const size_t reviews = h.Reviews.size(), allVariants = h.Variants.size();
    RegisterReviewTypes();
    RegisterBuildingMethodUnits();
    EXPECT_EQ(h.Reviews.size(), reviews);
    EXPECT_EQ(h.Variants.size(), allVariants);
}

}  // namespace
