// Statutory tables of the land valuation: the land types of every land list
// by decree (the choice tables of the land frames, whose short texts the
// reports print), the prices of forest land by forest site type, and the
// texts and percentages of the surcharges and deductions of building,
// agricultural and forest land.
//
// Every table is a static array searched from its first row; the first
// matching row wins. Filling a table is a change of its data only.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadefs.h"

// ---------------------------------------------------------------------------
// Land types. d is the decree index (bits 0-6); 0 and any index above 10 take
// the tables of 640/2004.

const SelItem* Stav1TypeTable(unsigned char d);
const SelItem* Stav2TypeTable(unsigned char d);
const SelItem* Stav3TypeTable(unsigned char d);
const SelItem* JineTypeTable(unsigned char d);
const SelItem* VodniTypeTable(unsigned char d);

// The short text of a land type; "" for a key the table lacks.
const char* Stav1TypeText(unsigned char d, unsigned key);
const char* Stav2TypeText(unsigned char d, unsigned key);
const char* Stav3TypeText(unsigned char d, unsigned key);
const char* JineTypeText(unsigned char d, unsigned key);
const char* VodniTypeText(unsigned char d, unsigned key);

// ---------------------------------------------------------------------------
// Forest land by forest site type ("Kod SLT", two characters such as "8S").

struct ForestSiteRow {
    char code[2];
    std::uint16_t price;  // hundredths of a Kč per m²; 0 ends the table
};

extern const char* const kForestSiteNotFound;  // "kód SLT nenalezen"

// The table of the decree: 178/1994; 295/1995 to 127/1999; 173/2000;
// 338/2001; 325/2002 to 640/2004 and any other index.
const ForestSiteRow* ForestSiteTable(unsigned char d);

// The price of forest land of the code (its first two characters, compared
// case-sensitively): none with the price in Kč per m² in `price`, or "kód SLT
// nenalezen" with `price` unchanged (also for an empty or a one-character code).
const char* ForestSiteCoefficient(const char* code, double& price, unsigned char d);
const char* ForestSiteCoefficientIn(const ForestSiteRow* table, const char* code, double& price);

// ---------------------------------------------------------------------------
// Building land, first group

// A first adjustment: the element of "Stav1 srazky", the decrees it applies
// under, whether it is a surcharge, and its text.
struct LandFirstAdjustment {
    unsigned char element;
    unsigned char fromDecree;
    unsigned char toDecree;
    bool surcharge;
    const char* text;
};
// The first adjustments in reporting order; ended by a row without text.
const LandFirstAdjustment* Stav1FirstAdjustments();

// A percentage with its text.
struct LandPercentText {
    unsigned percent;
    const char* text;
};
// The municipality class 1 to 4 of "Stav1 srazky B" (decrees 1 to 4); none
// for another class.
const LandPercentText* Stav1ClassDeduction(unsigned cls);
// The text of the numbered deduction or surcharge 1 to 18 (elements 0 to 17
// of "Stav1 srazky"); "" outside.
const char* Stav1NumberedText(unsigned number);
// The text of number 15 from 173/2000 on.
extern const char* const kStav1FloodAreaText;
// The text of element 20 ("Stavební uzávěra:").
extern const char* const kBuildingBanText;

// ---------------------------------------------------------------------------
// Building land, second group: fifteen positions 0 to 14.

struct Stav2Position {
    unsigned char fixedPercent;  // 0: the percentage comes from "Stav2 srazky"
    const char* textFrom540;
    const char* textBefore540;   // none: the position does not exist before 540/2002
};
constexpr unsigned STAV2_POSITION_COUNT = 15;
// The position; none outside 0 to 14.
const Stav2Position* Stav2PositionAt(unsigned position);

// ---------------------------------------------------------------------------
// Agricultural and forest land

// The surcharge of the municipality class "Prirazka ZP": the table of the
// decrees 173/2000 to 640/2004 (classes 1 to 20) and that of 178/1994 to
// 127/1999 (classes 1 to 14); none for class 0 or a class the table lacks.
const LandPercentText* ZemSurchargeNewer(unsigned cls);
const LandPercentText* ZemSurchargeOlder(unsigned cls);
// The distance deduction of "Zem srazky B2" 1 to 4; none otherwise.
const LandPercentText* ZemDistanceDeduction(unsigned cls);
// The texts of the deductions of agricultural land ("Zem srazky" 0 to 5) and
// forest land ("Les srazky" 0 to 12); "" outside.
constexpr unsigned ZEM_DEDUCTION_COUNT = 6;
constexpr unsigned LES_DEDUCTION_COUNT = 13;
const char* ZemDeductionText(unsigned element);
const char* LesDeductionText(unsigned element);
// Whether a forest deduction counts under the decree: 9 and 10 from
// 173/2000, 11 and 12 from 540/2002, the others always.
bool LesDeductionCounts(unsigned element, unsigned char d);
