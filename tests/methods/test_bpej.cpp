#include <gtest/gtest.h>

#include <cstring>

#include "methods/BPEJTables.h"

namespace {

struct BpejCase {
    unsigned char decree;
    std::uint32_t code;
    const char* message;  // none: priced
    double price;
};

class BpejPriceCases : public ::testing::TestWithParam<BpejCase> {};

TEST_P(BpejPriceCases, PriceOrMessage)
{
    const BpejCase& c = GetParam();
    double price = -1.0;
    const char* message = BpejPrice(c.decree, c.code, price);
    if (c.message) {
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, c.message);
        EXPECT_EQ(price, 0.0);
    } else {
        EXPECT_EQ(message, nullptr) << message;
        EXPECT_NEAR(price, c.price, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TellingRows, BpejPriceCases,
    ::testing::Values(
        // The older table serves 178/1994 to 173/2000, the newer one the rest.
        BpejCase{1, 100, nullptr, 12.44}, BpejCase{5, 100, nullptr, 12.44}, BpejCase{6, 100, nullptr, 12.52},
        BpejCase{10, 100, nullptr, 12.52}, BpejCase{4, 110, nullptr, 11.10}, BpejCase{7, 110, nullptr, 11.13},
        BpejCase{3, 112, nullptr, 9.42}, BpejCase{9, 112, nullptr, 9.58}, BpejCase{2, 300, nullptr, 12.78},
        BpejCase{8, 300, nullptr, 13.53}, BpejCase{1, 75201, nullptr, 3.61}, BpejCase{10, 75201, nullptr, 3.70},
        // 75202 is priced as 75201 under 295/1995 and 279/1997 only.
        BpejCase{2, 75202, nullptr, 3.61}, BpejCase{3, 75202, nullptr, 3.61},
        BpejCase{1, 75202, "BPEJ nenalezena.", 0}, BpejCase{6, 75202, "BPEJ nenalezena.", 0},
        // 53939 and 53949: from the tables before 540/2002, 0.74 from it on.
        BpejCase{5, 53939, nullptr, 0.69}, BpejCase{5, 53949, nullptr, 0.68}, BpejCase{7, 53939, nullptr, 2.01},
        BpejCase{6, 53949, nullptr, 2.15}, BpejCase{8, 53939, nullptr, 0.74}, BpejCase{10, 53949, nullptr, 0.74},
        // Code 0 and the no-value code are never found.
        BpejCase{10, 0, "BPEJ nenalezena.", 0}, BpejCase{1, 0, "BPEJ nenalezena.", 0},
        BpejCase{10, 0xFFFFFFFFu, "BPEJ nenalezena.", 0},
        // The decree code without BPEJ prices.
        BpejCase{48, 100, "Ve vyhlášce se BPEJ neužívá.", 0}));

TEST(BpejTables, TablesAreSortedAndEnded)
{
    for (unsigned char d : {1, 6}) {
        const BpejRow* table = BpejTable(d);
        ASSERT_NE(table, nullptr);
        std::uint32_t last = 0;
        std::size_t i = 0;
        for (; table[i].code != 0; ++i) {
            EXPECT_GT(table[i].code, last) << "row " << i;
            EXPECT_LE(table[i].code, 97889u);
            EXPECT_GT(table[i].price, 0u);
            last = table[i].code;
        }
        EXPECT_GT(i, 0u);
    }
    EXPECT_EQ(BpejTable(5), BpejTable(1));
    EXPECT_EQ(BpejTable(10), BpejTable(6));
    EXPECT_NE(BpejTable(5), BpejTable(6));
    // The flag bit does not change the table.
    EXPECT_EQ(BpejTable(0x85), BpejTable(5));
}

TEST(BpejTables, LookupInAGivenTable)
{
    const BpejRow table[] = {{100, 50}, {200, 1481}, {200, 9999}, {0, 0}, {300, 700}};
    double price = -1;
    EXPECT_EQ(BpejPriceIn(table, 200, price), nullptr);
    EXPECT_DOUBLE_EQ(price, 14.81);  // the first row of a code wins
    EXPECT_STREQ(BpejPriceIn(table, 300, price), "BPEJ nenalezena.");  // beyond the end row
    EXPECT_EQ(price, 0.0);
    EXPECT_STREQ(BpejPriceIn(nullptr, 100, price), "BPEJ nenalezena.");
}

}  // namespace
