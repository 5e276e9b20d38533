// Decree numbering, tests, look-ups and the decree methodologies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModelTestSupport.h"
#include "platform/vcl/Component.h"

namespace {

// Days since 30 December 1899.
double Serial(int y, int m, int d, double fraction = 0.0)
{
    // January and February are counted as the last months of the year before. The leap day then
    // ends the counted year and needs no special case.
    int yy = y - (m <= 2 ? 1 : 0);
    const long era = (yy >= 0 ? yy : yy - 399) / 400;
    const long yoe = yy - era * 400;
    // Days since 1 March. The term (153 * month + 2) / 5 yields the 31 and 30 day pattern in
    // integer arithmetic; January is month 10 and gives 306.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The first constant moves the zero day to 1 January 1970, the second to 30 December 1899. For
    // 1 January 1996 this is 4 * 146097 + 144576 - 719468 + 25569 = 35065.
    return static_cast<double>(era * 146097 + doe - 719468 + 25569) + fraction;
}

TEST(DecreeIndex, DecreeForDate)
{
    // The cases take the last day before a change and the first day after it, because a decree
    // applies from the start of its day. Dates before 1996 stay at 1 and dates after 2005 stay at
    // 10.
    struct Case {
        double date;
        int index;
    } cases[] = {
        {Serial(1995, 12, 31), 1}, {Serial(1996, 1, 1), 2},  {Serial(1997, 12, 31), 2},
        {Serial(1998, 1, 1), 3},   {Serial(1999, 6, 30, 23.0 / 24 + 59.0 / 1440), 3},
        {Serial(1999, 7, 1), 4},   {Serial(2000, 6, 30), 4}, {Serial(2000, 7, 1), 5},
        {Serial(2001, 9, 30), 5},  {Serial(2001, 10, 1), 6}, {Serial(2002, 7, 18), 6},
        {Serial(2002, 7, 19), 7},  {Serial(2002, 12, 31), 7}, {Serial(2003, 1, 1), 8},
        {Serial(2003, 12, 31), 8}, {Serial(2004, 1, 1), 9},  {Serial(2004, 12, 31), 9},
        {Serial(2005, 1, 1), 10},  {Serial(2030, 5, 5), 10}, {Serial(1990, 1, 1), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDecreeIndexForDate(c.date), c.index) << c.date;
    // NaN compares false with any date, so the outcome depends on which way the look-up compares.
    // This pins it to the oldest decree.
    EXPECT_EQ(GetDecreeIndexForDate(std::numeric_limits<double>::quiet_NaN()), 1);
}

TEST(DecreeIndex, OrderingTestsIgnoreTheFlag)
{
    // 0x8A is index 10 with the top bit 0x80 set as a flag. The ordering tests must drop that bit,
    // or 0x8A would count as 138.
    EXPECT_TRUE(IsDecreeAtLeast(0x8A, 10));
    EXPECT_TRUE(IsDecreeFlagSet(0x8A));
    EXPECT_FALSE(IsDecreeFlagClear(0x8A));
    EXPECT_TRUE(IsDecreeFlagClear(10));
    EXPECT_TRUE(IsDecreeBetween(6, 6, 8));
    EXPECT_TRUE(IsDecreeBetween(8, 6, 8));
    EXPECT_FALSE(IsDecreeBetween(9, 6, 8));
    EXPECT_TRUE(IsDecreeAtMost(0x85, 5));
    EXPECT_TRUE(IsDecreeBefore(4, 5));
    EXPECT_FALSE(IsDecreeBefore(5, 5));
    // DECREE_NONE passes every lower bound tried here and fails the upper bound below, so code
    // asking for "at least" treats a missing decree like a very new one.
    for (unsigned char n = 1; n <= 16; ++n)
        EXPECT_TRUE(IsDecreeAtLeast(DECREE_NONE, n)) << int(n);
    EXPECT_FALSE(IsDecreeAtMost(DECREE_NONE, 10));
    EXPECT_TRUE(IsCodeInGroup32(32));
    EXPECT_TRUE(IsCodeInGroup32(36));
    EXPECT_FALSE(IsCodeInGroup32(31));
    EXPECT_FALSE(IsCodeInGroup32(37));
    // 160 is 32 with the top bit set. Codes are compared whole here, so the bit is not dropped as
    // it is for decree indexes.
    EXPECT_FALSE(IsCodeInGroup32(160));
}

TEST(DecreeIndex, DecreeOfAReview)
{
    // No review, a review without a type and the bank's type share one answer, so callers need not
    // tell them apart first.
    EXPECT_EQ(GetDecreeIndexOfReview(nullptr), DECREE_NONE);
    std::unique_ptr<TKaReview> r127(new TKaReview(GetReviewTypeVyhlaska127()));
    EXPECT_EQ(GetDecreeIndexOfReview(r127.get()), 4);
    std::unique_ptr<TKaReview> bank(new TKaReview(GetReviewTypeQuorvia()));
    EXPECT_EQ(GetDecreeIndexOfReview(bank.get()), DECREE_NONE);
    std::unique_ptr<TKaReview> none(new TKaReview());
    EXPECT_EQ(GetDecreeIndexOfReview(none.get()), DECREE_NONE);
}

// Windows recognised through the hooks: a component named "review" shows
// gReview, one named "object" shows gObject.
TKaReview* gReview = nullptr;
TKaObject* gObject = nullptr;

class DecreeOfControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A hook that returns false leaves the search to go on with the next owner. The lambdas
        // read the globals when called, so a test sets those before it asks for an index.
        DecreeWindowHooks().ReviewWindowReview = [](TComponent* c, TKaReview*& r) {
            if (c->Name() != AnsiString("review"))
                return false;
            r = gReview;
            return true;
        };
        DecreeWindowHooks().ObjectWindowObject = [](TComponent* c, TKaObject*& o) {
            if (c->Name() != AnsiString("object"))
                return false;
            o = gObject;
            return true;
        };
    }
    // The hooks are global to the process; without this reset later tests would still match
    // components by these names.
    void TearDown() override { DecreeWindowHooks() = TKaDecreeWindowHooks(); }
};

TEST_F(DecreeOfControl, NearestWindowAmongTheOwnersWins)
{
    std::unique_ptr<TKaReview> r338(new TKaReview(GetReviewTypeVyhlaska338()));
    std::unique_ptr<TKaReview> r540(new TKaReview(GetReviewTypeVyhlaska540()));
    TKaObject* object = r540->GetAlternative(0)->AddObject(r540->ReviewType->Sections[0]);
    gReview = r338.get();
    gObject = object;

    // The owners run from control through frame and objectWindow to reviewWindow. Being locals,
    // they are destroyed in reverse order, each before its owner.
    TComponent reviewWindow(nullptr);
    reviewWindow.SetName("review");
    TComponent objectWindow(&reviewWindow);
    objectWindow.SetName("object");
    TComponent frame(&objectWindow);
    TComponent control(&frame);
    EXPECT_EQ(GetDecreeIndexOfControl(&control), 8);       // the object window is nearer
    // The search starts with the component itself, which is the review window of decree 338.
    EXPECT_EQ(GetDecreeIndexOfControl(&reviewWindow), 6);
    TComponent lonely(nullptr);
    TComponent child(&lonely);
    EXPECT_EQ(GetDecreeIndexOfControl(&child), DECREE_NONE);
    EXPECT_EQ(GetDecreeIndexOfControl(nullptr), DECREE_NONE);
}

TEST(DecreeIndex, MethodologySingletonListsSixteenVariants)
{
    TKaMMethod* m = GetMethodologyVyhlaska640();
    EXPECT_EQ(GetMethodologyVyhlaska640(), m);
    EXPECT_STREQ(m->Name, "Vyhláška 640");
    EXPECT_STREQ(m->Caption, "Vyhláška č. 640/2004 Sb.");
    EXPECT_EQ(m->Kind, 0);
    // Stops the test here on a wrong size, because the lines below index into the list.
    ASSERT_EQ(m->Variants.size(), 16u);
    EXPECT_STREQ(m->Variants.front()->Id, "Budova 640");
    EXPECT_STREQ(m->Variants[14]->Id, "Porosty 640");
    // The last variant is shared by the decrees, so its id has no number at the end.
    EXPECT_STREQ(m->Variants.back()->Id, "Věcná břemena");
    TKaMMethod* m178 = GetMethodologyVyhlaska178();
    EXPECT_STREQ(m178->Variants[6]->Id, "Garáž 178");
    EXPECT_STREQ(GetMethodologyVyhlaska127()->Caption, "Vyhláška č. 127/1999 Sb.");
    // Valid indexes run from 1 to 10; the values just outside give null and not the nearest
    // decree.
    EXPECT_EQ(GetDecreeMethodology(0), nullptr);
    EXPECT_EQ(GetDecreeMethodology(11), nullptr);
}

}  // namespace
