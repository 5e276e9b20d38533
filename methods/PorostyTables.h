// Statutory tables of the growths valuation: the kinds of fruit trees,
// extensive orchards, vineyards, hop gardens and ornamental plantings with
// their prices or coefficients by age, the hop-garden price table, the forest
// deductions with their limits, the approach deductions and the location
// coefficient of ornamental plantings.
//
// Kind tables are static arrays of rows in menu order: species headers
// (SEL_GROUP, the header's text is the species), group ends (SEL_GROUP_END)
// and the end row (SEL_END). Look-ups walk a table from its first row to the
// first row with the key; a key that is not listed gives 0 (or none).
//
// A curve holds the values of ages 1, 2, ... as the decree's annex lists
// them: N + 1 values after the row's length N. Every stored value is read;
// from age N + 2 on the row's final value applies. A curve that has not been
// transcribed is none (and a value not transcribed is 0): its look-ups give 0,
// so the calculations fall back to the row's minimum. Transcribing a curve is
// a change of its data only.
#pragma once

#include <cstdint>
#include <memory>

#include "Kalix/core/Kadefs.h"

// One kind with a curve by age.
struct GrowthCurveRow {
    std::uint32_t key;           // kind, or SEL_GROUP / SEL_GROUP_END / SEL_END
    const char* text;            // menu text (the species for a header)
    const char* shortText;       // grid and report text; may be none
    const std::uint16_t* curve;  // values of ages 1 .. length + 1; none: not transcribed
    std::uint8_t length;         // N
    std::uint16_t final;         // the value beyond the curve (see each table)
};

// One kind of ornamental planting with its prices per piece or m² for the
// age bands up to 5, 6-10, 11-15, 16-20, 21-30 and above 30 years.
struct OrnamentalRow {
    std::uint32_t key;
    const char* text;
    const char* shortText;
    std::uint16_t prices[6];  // whole Kč; 0: not transcribed
};

// ---------------------------------------------------------------------------
// The tables. d is the decree index (bits 0-6 count; 16, no decree, counts as
// above every threshold).

// Fruit trees of the decrees 178/1994 to 127/1999: price in Kč per tree;
// final: the minimum price.
const GrowthCurveRow* FruitTableOld();
// Fruit trees from 173/2000: age coefficient in hundredths; final: the price
// in Kč to which the coefficient applies.
const GrowthCurveRow* FruitTable();
// Extensive orchards from 173/2000: price in Kč; final: the minimum price.
const GrowthCurveRow* OrchardTable();
// Vineyards before 338/2001 (final 20) or from it (final 4 for the intensive
// plantings, 20 for the extensive one): price in Kč.
const GrowthCurveRow* VineTable(unsigned char d);
// Ornamental plantings before 173/2000 (16 kinds) or from it (23 kinds).
const OrnamentalRow* OrnamentalTable(unsigned char d);

// The row of the key in a table; none when absent (markers never match).
const GrowthCurveRow* FindGrowthRow(const GrowthCurveRow* table, std::uint32_t key);
const OrnamentalRow* FindOrnamentalRow(const OrnamentalRow* table, std::uint32_t key);

// The curve value of the row for an age from 1: the stored value while the
// age is at most N + 1, `beyond` after it; 0 for no row, no curve, age 0 or a
// value that is not transcribed.
double CurveValueAtAge(const GrowthCurveRow* row, unsigned age, double beyond);

// Whether the table holds the value a look-up of the row at the age reads:
// a transcribed curve with a value other than 0 for the age, or beyond the
// curve a final value other than 0 (`finalCounts`; the age coefficients
// have 1.0 there, so for them any age beyond the curve is known). False for
// no row, no curve and age 0. A value the table lacks is "no data", not 0.
bool CurveHasValueAtAge(const GrowthCurveRow* row, unsigned age, bool finalCounts = true);
// The same for the ornamental price band of the age.
bool OrnamentalHasPrice(std::uint32_t key, unsigned age, unsigned char d);

// ---------------------------------------------------------------------------
// Choice lists for the growth frames. Each copy holds key, text and short
// text of every row, markers and end row included (value 0xFFFF); the caller
// owns it.

std::unique_ptr<SelItem[]> FruitKindChoiceListOld();
std::unique_ptr<SelItem[]> FruitKindChoiceList();
std::unique_ptr<SelItem[]> OrchardKindChoiceList();
std::unique_ptr<SelItem[]> VineKindChoiceList(unsigned char d);
std::unique_ptr<SelItem[]> OrnamentalKindChoiceList(unsigned char d);
// The hop-garden kinds of the decree (before 173/2000: 0, 1 and 3; from it:
// 0 to 3); a static table, not a copy.
const SelItem* HopKindChoiceList(unsigned char d);

// ---------------------------------------------------------------------------
// Look-ups

// The minimum price of a fruit kind in whole Kč: the final value of the
// older fruit-tree table before 173/2000, of the extensive-orchard table from
// it; 0 when the key is absent.
unsigned FruitKindMinimumPrice(unsigned char d, std::uint32_t key);
// The name under which the growth frames ask for it.
inline unsigned FruitKindRow(unsigned char d, std::uint32_t key)
{
    return FruitKindMinimumPrice(d, key);
}
// Older fruit trees, extensive orchards and vineyards: the price in Kč at the
// age, the final value beyond the curve, 0 when the key is absent.
double FruitPriceByAgeOld(std::uint32_t key, unsigned age);
double OrchardPriceByAge(std::uint32_t key, unsigned age);
double VinePriceByAge(std::uint32_t key, unsigned age, unsigned char d);
// The final value of a vine kind (its minimum price); 0 when absent.
double VineMinimumPrice(std::uint32_t key, unsigned char d);
// Fruit trees from 173/2000: the age coefficient (curve value * 0.01), 1.0
// beyond the curve, 0 when the key is absent.
double FruitAgeCoefficient(std::uint32_t key, unsigned age);
// The price in Kč to which the coefficient applies; 0 when absent.
double FruitBasePrice(std::uint32_t key);
// The text of a vine kind; none when absent.
const char* VineKindText(std::uint32_t key, unsigned char d);
// The ornamental price of the age band (up to 5, 10, 15, 20, 30 years, above
// 30); 0 when the key is absent.
double OrnamentalPriceByAge(std::uint32_t key, unsigned age, unsigned char d);

// ---------------------------------------------------------------------------
// Hop gardens: one table for every decree, kinds 0 to 3 by age 1 to 14, in
// Kč per m². Ages above 14 take age 14, whose value is also the kind's
// minimum; an age of 0 counts as 1; a kind outside 0 to 3 gives 0.
constexpr unsigned HOP_KIND_COUNT = 4;
constexpr unsigned HOP_AGE_COUNT = 14;
double HopPriceByAge(unsigned kind, unsigned age);
double HopMinimumPrice(unsigned kind);

// ---------------------------------------------------------------------------
// Forest stands

// The 25 deductions of forest stands ("Srazky" 0 to 24; number 19 is a
// surcharge) and the 9 approach deductions ("D srazky" 0 to 8).
constexpr unsigned FOREST_DEDUCTION_COUNT = 25;
constexpr unsigned FOREST_SURCHARGE_NUMBER = 19;
constexpr unsigned APPROACH_DEDUCTION_COUNT = 9;
// The text of a deduction; "" outside the range.
const char* ForestDeductionText(unsigned number);
const char* ApproachDeductionText(unsigned number);
// The upper limit in per cent of the deductions 13 to 18 for site classes 0
// to 8; 255 (no limit) for other deductions; a site class above 8 takes the
// limit of class 8.
unsigned ForestDeductionLimit(unsigned number, unsigned siteClass);

// ---------------------------------------------------------------------------
// Ornamental plantings: the location coefficient "KPoloh" of the location
// kind 0 to 6 ("Druh okr"); NaN for a kind above 6.
double OrnamentalLocationCoefficient(unsigned char d, unsigned kind);
