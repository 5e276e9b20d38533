// The method price record: bit table, neutral values and stage prices.
#include <gtest/gtest.h>

#include "model/MethodPriceResult.h"

namespace {

TEST(MethodPriceResult, BitsFollowTheValueNumbers)
{
    // The value numbers of the record's bit list and the masks of the labels.
    struct Case {
        int bit;
        std::uint64_t mask;
    } cases[] = {
        {0, MPR_ZC},      {1, MPR_ZCU},      {2, MPR_OP},       {3, MPR_OA},     {4, MPR_OL},
        {5, MPR_CC},      {6, MPR_K1},       {7, MPR_K2},       {8, MPR_K3},     {9, MPR_K4},
        {10, MPR_K5},     {11, MPR_KI},      {12, MPR_KP},      {13, MPR_AM},    {14, MPR_JC},
        {15, MPR_JM},     {16, MPR_ROZEST},  {17, MPR_VH_STAV}, {18, MPR_VH_POZ}, {19, MPR_VH_CELK},
        {20, MPR_PH},     {21, MPR_VYNOS},   {22, MPR_OC},      {23, MPR_ZP},    {24, MPR_UP},
        {25, MPR_PRIJ},   {26, MPR_NAKL},    {27, MPR_ZISK},    {28, MPR_KAP},   {30, MPR_HODNOTA_POZ},
        {31, MPR_PLOCHA},
    };
    std::uint64_t all = 0;
    for (const Case& c : cases) {
        // The mask must be the single bit at the value's number: number 5, MPR_CC, is 0x20.
        EXPECT_EQ(c.mask, std::uint64_t(1) << c.bit) << c.bit;
        // Tested before the mask is added to the union, so two labels sharing a bit are caught at
        // the second one.
        EXPECT_EQ(all & c.mask, 0u) << c.bit;
        all |= c.mask;
    }
    // Bit 29 has no label in the table and must stay free.
    EXPECT_EQ(all & 0x20000000u, 0u);
    EXPECT_EQ(all & ~MPR_VALUE_BITS, 0u);
    // The panel flags share the 64-bit mask with the value bits, so they must lie outside them;
    // the one below is bit 51.
    EXPECT_EQ(MPR_PANEL_PAGE_LAYOUT & MPR_VALUE_BITS, 0u);
    EXPECT_EQ(MPR_PANEL_UNDO_STACK, 0x0008000000000000ull);
}

// A calculation that fills only the final price.
double FinalPriceOnly(MethodPriceResult& r)
{
    r.Count = 1;
    r.Mask = MPR_CC;
    r.TotalPrice = 1234.0;
    return r.TotalPrice;
}

// A building-like calculation: unit price, quantity, K1, final price.
double BuildingLike(MethodPriceResult& r)
{
    // Count agrees with the four flags set, and the price is 2000 * 300 * 0.95 = 570000.
    r.Count = 4;
    r.Mask = MPR_ZC | MPR_OP | MPR_K1 | MPR_CC;
    r.BasePrice = 2000.0;
    r.Quantity = 300.0;
    r.K1 = 0.95;
    r.TotalPrice = 570000.0;
    return r.TotalPrice;
}

TEST(MethodPriceResult, CalculationsAssignTheWholeMaskAndLeaveOtherValues)
{
    MethodPriceResult r;
    // Coefficients start at 1 so that multiplying by one that was never set leaves the price as it
    // is.
    EXPECT_EQ(r.K5, 1.0);
    EXPECT_EQ(r.KP, 1.0);
    EXPECT_EQ(r.Mask, 0u);
    // Belongs to the caller: neither calculation writes it, so it must survive both.
    r.Shown = 0xFF;
    BuildingLike(r);
    // The order matters: the second calculation runs on a used record, so leftovers of the first
    // can be told from what the mask flags.
    FinalPriceOnly(r);
    EXPECT_EQ(r.Mask, 0x20u);
    EXPECT_EQ(r.Count, 1);
    EXPECT_EQ(r.K1, 0.95);         // kept from the building ...
    EXPECT_EQ(r.Mask & MPR_K1, 0u);  // ... but no longer flagged
    EXPECT_EQ(r.BasePrice, 2000.0);
    EXPECT_EQ(r.Shown, 0xFFu);
    const MethodPriceResult copy = r;
    EXPECT_EQ(copy.TotalPrice, 1234.0);
    EXPECT_EQ(copy.Quantity, 300.0);
}

TEST(MethodPriceResult, StagePriceByRecapitulationType)
{
    MethodPriceResult r;
    // Six different values, so a stage that reads a neighbouring field shows up at once.
    r.CoefficientPrice = 1;
    r.PriceWithoutKP = 2;
    r.PriceBeforeDepreciation = 3;
    r.PriceBeforeDepreciationWithoutKP = 4;
    r.TotalPrice = 5;
    r.TotalPriceWithoutKP = 6;
    const double expected[] = {1, 2, 3, 4, 5, 6};
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(MethodPriceStage(r, t), expected[t]) << t;
    // The first number past the known types gives 0 and does not read a field.
    EXPECT_EQ(MethodPriceStage(r, 6), 0.0);
}

}  // namespace
