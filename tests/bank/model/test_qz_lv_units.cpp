// The step of the estimate's computation that marks each deed unit lying in
// a building without a number or under construction ("IsStavbaRozestav"):
// the unit follows the kind ("TypStavbyCode") of the building whose "Index"
// is its "StavbaIdx", in whichever deed that building is entered, the first
// such building counting; a unit of no building entered is not marked.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kalix/core/Kalist.h"
#include "QZTestSupport.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZTitleDeeds.h"

namespace lv_units_test {
namespace {

constexpr std::uint32_t kNoBuilding = 0xFFFFFFFFu;

// Three deeds: the first with a building of each kind that matters (a house
// number, none, under construction), the second with one without a number
// and a second building numbered 1 (the first deed's counts), the third with
// a building of a registration number. Units on every deed, some of a
// building on another deed, one of a building nowhere entered and one of no
// building at all.
class LVUnitsInBuildingsWithoutNumber : public ::testing::Test {
protected:
    void SetUp() override
    {
        review = qztest::NewEstimate();
        for (int d = 0; d < 3; ++d)
            deeds.push_back(review->AddPart()->GetData());
        building(0, 1, 2);   // č.p.
        building(0, 2, 0);   // bez čísla
        building(0, 3, 3);   // rozestavěná
        building(1, 7, 0);   // bez čísla
        building(1, 1, 0);   // the same index as the first deed's č.p.: that one counts
        building(2, 9, 1);   // č.e.
        expected = {
            {unit(0, 1), false},          {unit(0, 2), true},  {unit(0, 3), true},
            {unit(0, 9), false},          {unit(0, 42), false}, {unit(0, kNoBuilding), false},
            {unit(1, 7), true},           {unit(1, 2), true},  {unit(1, 1), false},
            {unit(2, 3), true},           {unit(2, 9), false},
        };
        // Each unit holds the opposite of what it should: the step writes
        // every one of them.
        for (const auto& [u, marked] : expected)
            u->SetBool("IsStavbaRozestav", !marked);
    }

    TKaDataObject* building(int deed, std::uint32_t index, std::uint32_t kind)
    {
        auto* b = new TKaDataClassObject(&DC_LV_STAVBA);
        b->SetDword("Index", index);
        b->SetDword("TypStavbyCode", kind);
        deeds[deed]->GetList("Stavby")->Insert(b);
        buildings.push_back(b);
        return b;
    }

    TKaDataObject* unit(int deed, std::uint32_t buildingIndex)
    {
        auto* u = new TKaDataClassObject(&DC_LV_JEDNOTKA);
        u->SetDword("Index", 100 + static_cast<std::uint32_t>(pending++));
        u->SetDword("StavbaIdx", buildingIndex);
        deeds[deed]->GetList("Jednotky")->Insert(u);
        return u;
    }

    void ExpectMarks(const char* when)
    {
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(expected[i].first->GetBool("IsStavbaRozestav"), expected[i].second)
                << when << ": unit " << i << " of building " << expected[i].first->GetDword("StavbaIdx");
    }

    std::unique_ptr<TKaReview> review;
    std::vector<TKaDataObject*> deeds;
    std::vector<TKaDataObject*> buildings;
    std::vector<std::pair<TKaDataObject*, bool>> expected;
    std::size_t pending = 0;
};

TEST_F(LVUnitsInBuildingsWithoutNumber, EachUnitFollowsItsBuildingOnWhicheverDeed)
{
    DeriveLVUnitsInBuildingsWithoutNumber(review.get());
    ExpectMarks("derived");
    // Derived again: nothing changes.
    DeriveLVUnitsInBuildingsWithoutNumber(review.get());
    ExpectMarks("derived again");
    // Every deed counts, whether the estimate counts one deed or all.
    review->GetReviewData()->SetByte("Multi LV", 1);
    DeriveLVUnitsInBuildingsWithoutNumber(review.get());
    ExpectMarks("with every deed counted");
}

TEST_F(LVUnitsInBuildingsWithoutNumber, AKindChangedOnOneDeedMovesItsUnitsOnEveryDeed)
{
    DeriveLVUnitsInBuildingsWithoutNumber(review.get());
    // The first deed's building 2 gets a house number: its units on the
    // first and on the second deed are no longer marked.
    buildings[1]->SetDword("TypStavbyCode", 2);
    expected[1].second = false;
    expected[7].second = false;
    // The first deed's building 1 (the one that counts, not the second
    // deed's of the same index) comes under construction.
    buildings[0]->SetDword("TypStavbyCode", 3);
    expected[0].second = true;
    expected[8].second = true;
    DeriveLVUnitsInBuildingsWithoutNumber(review.get());
    ExpectMarks("after the kinds changed");
}

TEST_F(LVUnitsInBuildingsWithoutNumber, AnEstimateWithoutDeedsOrUnitsIsLeftAlone)
{
    DeriveLVUnitsInBuildingsWithoutNumber(nullptr);
    auto empty = qztest::NewEstimate();
    DeriveLVUnitsInBuildingsWithoutNumber(empty.get());
    TKaDataObject* deed = empty->AddPart()->GetData();
    auto* b = new TKaDataClassObject(&DC_LV_STAVBA);
    b->SetDword("Index", 1);
    deed->GetList("Stavby")->Insert(b);
    DeriveLVUnitsInBuildingsWithoutNumber(empty.get());
    EXPECT_EQ(deed->GetList("Jednotky")->GetSize(), 0);
}

}  // namespace
}  // namespace lv_units_test
