// Statutory tables of the administrative comparison method (flats, garages
// and chalets under 540/2002, 452/2003 and 640/2004): the comparison
// criteria with their weights and step texts, the location classes of the
// municipalities, the base-price tables by location class and depreciation
// class, and the depreciation-class texts.
//
// Tables are static arrays searched from their first row. The price tables
// are sparse: a location class the tables do not hold yet is absent (the
// calculation then has no base price and the check says so), and adding a
// row is a change of the data arrays only. Step texts not transcribed yet
// are none.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadefs.h"

// Comparison kinds ("Typ porov").
enum EComparisonKind : unsigned char {
    ckGarage = 0,
    ckFlat = 1,
    ckChalet2 = 2,  // recreational chalets, each type with its own prices
    ckChalet3 = 3,
    ckChalet4 = 4,
    ckAllotment = 5,  // allotment chalet
};
constexpr unsigned COMPARISON_KIND_COUNT = 6;

// One criterion: its name (numbered "  1. ..."), weight, whether the
// valuer's correction is allowed at an extreme step, and the texts of the
// five steps ("" where the annex has none, none where not transcribed).
struct ComparisonCriterion {
    const char* name;
    std::uint8_t weight;
    bool correctable;
    const char* steps[5];
};

// The criteria of a kind under a decree index (8-10); none (count 0) for a
// kind or decree without criteria.
const ComparisonCriterion* ComparisonCriteria(unsigned kind, unsigned char decreeIndex, unsigned& count);

// Location classes 0-91.
constexpr unsigned COMPARISON_LOCATION_COUNT = 92;
// The choice table of the location classes, grouped under region headers:
// the 640/2004 wording from decree index 10 on, else the older one.
const SelItem* ComparisonLocationTable(unsigned char decreeIndex);

// One row of a price table: the location class, the base price in Kč per
// unit of each depreciation class 1-4 and the price-range coefficient KCR of
// each class. A table ends with the location 0xFF.
struct ComparisonPriceRow {
    std::uint8_t location;
    std::uint32_t prices[4];
    double kcr[4];
};

// The price table of a kind and decree index: garage G1 (540/2002) or G2;
// flat F1, F2, F3 (540/2002, 452/2003, else); chalet types 2-5 C2-C5 (from
// 452/2003). None for another kind, or a chalet under 540/2002.
const ComparisonPriceRow* ComparisonPriceTable(unsigned kind, unsigned char decreeIndex);
// The row of a location class; none when the table lacks it.
const ComparisonPriceRow* ComparisonPriceRowOf(unsigned kind, unsigned char decreeIndex, unsigned location);

// The depreciation-class text of the report (classes 1-4; chalet type 3 has
// its own first two); "" for another class.
const char* ComparisonDepreciationText(unsigned kind, unsigned depreciationClass);

// "I" to "V" for steps 0-4; none otherwise.
const char* ComparisonClassName(unsigned step);

// The ordinal of a region code (11 -> 0 ... 81 -> 13); 0 for any other code.
unsigned ComparisonRegionOrdinal(unsigned regionCode);
// The population band: 0 from 50,000 inhabitants, 1 from 10,000, 2 from
// 2,000, else 3.
unsigned ComparisonPopulationBand(std::uint32_t population);
