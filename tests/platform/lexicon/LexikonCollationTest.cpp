/*
 * Pins down the text and date rules of the lexicon: Czech sorting, lower-casing within code page
 * 1250, and day serials. The sorting rules are pairs of names, each run through one parameterised
 * test. Folding and dates are checked against fixed values, including input that must be refused.
 */
#include <gtest/gtest.h>

#include "platform/lexicon/LexikonCollation.h"
#include "platform/lexicon/LexikonDate.h"

namespace {

struct Order {
  const char* before;
  const char* after;
};

class CzechOrder : public ::testing::TestWithParam<Order> {};

// Comparing both ways catches a comparison that gives the same sign whichever name comes first,
// which would break sorting.
TEST_P(CzechOrder, SortsBefore) {
  const Order& o = GetParam();
  EXPECT_LT(lexikon::CompareCzech(o.before, o.after), 0) << o.before << " / " << o.after;
  EXPECT_GT(lexikon::CompareCzech(o.after, o.before), 0);
}

// Ď is no letter of its own here, unlike Č, Ř, Š and Ž: "Ďáblice" precedes "Dubá" because a comes
// before u, and the accent counts only against "Dablice", where the letters are equal.
INSTANTIATE_TEST_SUITE_P(
    Names, CzechOrder,
    ::testing::Values(Order{"Cvrčovice", "Čáslav"},        // č after c
                      Order{"Hrušky", "Chrlice"},          // ch after h
                      Order{"Chrlice", "Ivančice"},        // ch before i
                      Order{"Rybník", "Řevnice"},          // ř after r
                      Order{"Sázava", "Šumperk"},          // š after s
                      Order{"Zlín", "Žatec"},              // ž after z
                      Order{"Rana", "Rána"},               // accents second
                      Order{"Rána", "Ranb"},               // ...after the letters
                      Order{"Dablice", "Ďáblice"},
                      Order{"Ďáblice", "Dubá"},
                      Order{"praha", "Praha"},             // lower case first
                      Order{"Nová Ves", "Nováček"},        // a blank before letters
                      Order{"Praha 9", "Praha A"},         // digits before letters
                      Order{"Brandýs nad Labem-Stará Boleslav", "Brandýsek"},
                      Order{"Chrlice", "Chrlice Nové"},    // a prefix first
                      Order{"", "A"}));

// Zero is kept for identical names, so names differing only in case still have a fixed order.
TEST(CzechOrder, EqualOnlyForEqualBytes) {
  EXPECT_EQ(lexikon::CompareCzech("Brno", "Brno"), 0);
  EXPECT_NE(lexikon::CompareCzech("CH", "Ch"), 0);
}

TEST(LexikonFold, LowerCaseOfTheCodePage) {
  EXPECT_EQ(lexikon::FoldCp1250Text("ŽLUŤOUČKÝ Kůň ÁÉĚÍÓÚŮÝŘŠČĎŤŇ"), "žluťoučký kůň áéěíóúůýřščďťň");
  EXPECT_EQ(lexikon::FoldCp1250Text("123 -/"), "123 -/");
}

TEST(LexikonDate, SerialsOfTheLexicon) {
  // Serials count days from 1899-12-30. That day would be 0, which also stands for an invalid
  // date, so the first usable date is 1899-12-31 with serial 1.
  EXPECT_EQ(lexikon::SerialFromDate(2004, 3, 15), 38061u);
  EXPECT_EQ(lexikon::SerialFromDate(1899, 12, 31), 1u);
  EXPECT_EQ(lexikon::SerialFromDate(2097, 4, 6), 72051u);
  EXPECT_EQ(lexikon::SerialFromDate(2003, 2, 29), 0u);
  EXPECT_EQ(lexikon::SerialFromDate(1899, 12, 30), 0u);
  int y = 0, m = 0, d = 0;
  ASSERT_TRUE(lexikon::DateFromSerial(38061, y, m, d));
  // Packs the three parts into one number, so a single comparison checks them all: 2004, 3, 15
  // gives 20040315.
  EXPECT_EQ(y * 10000 + m * 100 + d, 20040315);
  EXPECT_FALSE(lexikon::DateFromSerial(0, y, m, d));
  std::uint32_t s = 0;
  EXPECT_TRUE(lexikon::ParseIsoDate("2000-02-29", s));
  EXPECT_EQ(lexikon::FormatSerial(s), "29.2.2000");
  // Month and day need two digits when parsed, while FormatSerial writes them without leading
  // zeros.
  EXPECT_FALSE(lexikon::ParseIsoDate("2000-2-29", s));
  EXPECT_FALSE(lexikon::ParseIsoDate("2000-13-01", s));
}

}  // namespace
