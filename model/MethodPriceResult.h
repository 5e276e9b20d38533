// The record of intermediate values that a method variant's calculation fills
// beside its result data object and its returned price.
//
// The caller of a calculation (TKaMethod::Calculate, the price sums of objects
// and alternatives, a calculation that prices another method for a
// sub-result) always provides the record; the callback sets Count and the
// whole Mask and writes the values whose bits it sets. Values whose bits are
// clear keep whatever the record held before, and readers use only the values
// whose bits are set. The status bar of the valuation window, the report's
// section recapitulation and the multi-building method read it. The record
// is plain data: copying it copies every field.
//
// The record is described twice in the design of the valuation modules, once
// with descriptive names and bit numbers and once with the field names below
// and bit masks. This is the one record for both; the descriptive names map
// onto the fields as follows (bit number n is the mask 1 << n):
//
//   line count ............................ Count
//   flag mask ............................. Mask (low 32 bits: values; high
//                                           32 bits: the status bar's panels)
//   display mask .......................... Shown (the status bar's own)
//   JC value (bit 14) ..................... UnitPrice         MPR_JC
//   unit price "ZC" (bit 0) ............... BasePrice         MPR_ZC
//   adjusted unit price "ZCU" (bit 1) ..... AdjustedBasePrice MPR_ZCU
//   quantity "OP" (bit 2) / "JM" (bit 15) . Quantity          MPR_OP / MPR_JM
//   area "ZP" (bit 23) .................... FloorArea         MPR_ZP
//   depreciation "OA"/"OL"/"AM"
//     (bits 3, 4, 13) ..................... DepreciationRate  MPR_OA/MPR_OL/MPR_AM
//   completion "Rozest." (bit 16) ......... UnfinishedPercent MPR_ROZEST
//   final price "CC" (bit 5) .............. TotalPrice        MPR_CC
//   price before depreciation ............. PriceBeforeDepreciation
//   base price (after K5, KI and KP) ...... CoefficientPrice
//   depreciated price (after the
//     adjustments) ........................ AdjustedPrice
//   price after radon without KP .......... TotalPriceWithoutKP
//   price without KP (before
//     depreciation) ....................... PriceBeforeDepreciationWithoutKP
//   base price without KP ................. PriceWithoutKP
//   K1 .. K5 (bits 6 .. 10) ............... K1 .. K5          MPR_K1 .. MPR_K5
//   KI (bit 11) ........................... KI                MPR_KI
//   KP (bit 12) ........................... KP                MPR_KP
//   "VH stav." (bit 17) ................... ValueBuildings    MPR_VH_STAV
//   "VH poz." (bit 18) .................... ValueLand         MPR_VH_POZ
//   "VH celk." (bit 19) ................... ValueTotal        MPR_VH_CELK
//   "PH" (bit 20) ......................... ComparativePrice  MPR_PH
//   "Vynos" (bit 21) ...................... Yield             MPR_VYNOS
//   "OC" (bit 22) ......................... UsualPrice        MPR_OC
//   "UP" (bit 24) ......................... UP                MPR_UP
//   "Příj." (bit 25) ...................... Income            MPR_PRIJ
//   "Nákl." (bit 26) ...................... Costs             MPR_NAKL
//   "Zisk" (bit 27) ....................... Profit            MPR_ZISK
//
// Values only the income, comparison and bank methods fill, beyond the list
// above: the "BS" second values (shown when SecondValues is non-zero), the
// second "PH", "Kap." (bit 28), "Hodnota poz." (bit 30) and "Plocha"
// (bit 31). Bit 29 is assigned to no value. The statutory calculations set
// no bit above 27.
#pragma once

#include <cstdint>

// Bits of the low 32 bits of MethodPriceResult::Mask and ::Shown, named by
// the status bar's label of the value.
constexpr std::uint64_t MPR_ZC = 0x1;               // BasePrice
constexpr std::uint64_t MPR_ZCU = 0x2;              // AdjustedBasePrice
constexpr std::uint64_t MPR_OP = 0x4;               // Quantity (built-up volume)
constexpr std::uint64_t MPR_OA = 0x8;               // DepreciationRate
constexpr std::uint64_t MPR_OL = 0x10;              // DepreciationRate
constexpr std::uint64_t MPR_CC = 0x20;              // TotalPrice
constexpr std::uint64_t MPR_K1 = 0x40;
constexpr std::uint64_t MPR_K2 = 0x80;
constexpr std::uint64_t MPR_K3 = 0x100;
constexpr std::uint64_t MPR_K4 = 0x200;
constexpr std::uint64_t MPR_K5 = 0x400;
constexpr std::uint64_t MPR_KI = 0x800;
constexpr std::uint64_t MPR_KP = 0x1000;
constexpr std::uint64_t MPR_AM = 0x2000;            // DepreciationRate
constexpr std::uint64_t MPR_JC = 0x4000;            // UnitPrice
constexpr std::uint64_t MPR_JM = 0x8000;            // Quantity (unit of measure)
constexpr std::uint64_t MPR_ROZEST = 0x10000;       // UnfinishedPercent
constexpr std::uint64_t MPR_VH_STAV = 0x20000;      // ValueBuildings
constexpr std::uint64_t MPR_VH_POZ = 0x40000;       // ValueLand
constexpr std::uint64_t MPR_VH_CELK = 0x80000;      // ValueTotal
constexpr std::uint64_t MPR_PH = 0x100000;          // ComparativePrice
constexpr std::uint64_t MPR_VYNOS = 0x200000;       // Yield
constexpr std::uint64_t MPR_OC = 0x400000;          // UsualPrice
constexpr std::uint64_t MPR_ZP = 0x800000;          // FloorArea
constexpr std::uint64_t MPR_UP = 0x1000000;         // UP
constexpr std::uint64_t MPR_PRIJ = 0x2000000;       // Income
constexpr std::uint64_t MPR_NAKL = 0x4000000;       // Costs
constexpr std::uint64_t MPR_ZISK = 0x8000000;       // Profit
constexpr std::uint64_t MPR_KAP = 0x10000000;       // CapitalisationRate
constexpr std::uint64_t MPR_HODNOTA_POZ = 0x40000000;  // LandValue
constexpr std::uint64_t MPR_PLOCHA = 0x80000000;    // Area

// The value bits (low 32 bits) of a mask.
constexpr std::uint64_t MPR_VALUE_BITS = 0xFFFFFFFFull;

// The status bar's extra panels in the high 32 bits of Mask.
constexpr std::uint64_t MPR_PANEL_PAGE_LAYOUT = 0x10000ull << 32;
constexpr std::uint64_t MPR_PANEL_DISPLAY_FIELDS = 0x20000ull << 32;
constexpr std::uint64_t MPR_PANEL_PAGE_NUMBER = 0x40000ull << 32;
constexpr std::uint64_t MPR_PANEL_UNDO_STACK = 0x80000ull << 32;

struct MethodPriceResult {
    // Number of values the calculation provides (status lines); the status
    // bar overwrites it with the number of values it shows.
    std::uint8_t Count = 0;
    // The values present (MPR_ bits); each calculation assigns the whole mask.
    std::uint64_t Mask = 0;
    // The values of Mask that the status bar could fit; never written by a
    // calculation.
    std::uint64_t Shown = 0;

    double UnitPrice = 0.0;          // JC
    double BasePrice = 0.0;          // ZC
    double AdjustedBasePrice = 0.0;  // ZCU
    double Quantity = 0.0;           // OP or JM
    // The unit of Quantity as the report prints it ("m{\super 2}", "m.j."),
    // when it is not the built-up volume's m³ (OP) or no unit (JM); a text
    // of the statutory tables or a literal, never freed.
    const char* QuantityUnit = nullptr;
    double FloorArea = 0.0;          // ZP, m²
    double DepreciationRate = 0.0;   // OA, OL or AM, per cent
    double UnfinishedPercent = 0.0;  // "Rozest.", per cent
    double TotalPrice = 0.0;         // CC, the method's final price
    // The price stands on its own (an easement valued "samostatně"): it is
    // the method's and its object's, and no total of an alternative, a
    // section or a recapitulation counts it. Only the easement's
    // calculation sets it; the sums read it from a record of their own.
    bool StandsAlone = false;

    // Stage prices (no bit of their own).
    double PriceBeforeDepreciation = 0.0;
    double CoefficientPrice = 0.0;                  // after K5, KI and KP
    double AdjustedPrice = 0.0;                     // after the adjustments
    double TotalPriceWithoutKP = 0.0;               // final price without KP
    double PriceBeforeDepreciationWithoutKP = 0.0;  // before depreciation, without KP
    double PriceWithoutKP = 0.0;                    // with K5 and KI, without KP

    // Coefficients applied; 1.0 when a coefficient is not applied.
    double K1 = 1.0;
    double K2 = 1.0;
    double K3 = 1.0;
    double K4 = 1.0;
    double K5 = 1.0;
    double KI = 1.0;
    double KP = 1.0;

    // When non-zero the status bar also shows the second ("BS") values.
    std::uint8_t SecondValues = 0;

    // Values of the income, comparison and bank-edition methods, in order.
    double ValueBuildings = 0.0;    // "VH stav."
    double ValueBuildingsBS = 0.0;  // "VH stav. BS"
    double ValueLand = 0.0;         // "VH poz."
    double ValueTotal = 0.0;        // "VH celk."
    double ValueTotalBS = 0.0;      // "VH celk. BS"
    double ComparativePrice = 0.0;  // "PH"
    double ComparativePrice2 = 0.0; // second "PH"
    double Yield = 0.0;             // "Vynos"
    double YieldBS = 0.0;           // "Vynos BS"
    double UsualPrice = 0.0;        // "OC"
    double UP = 0.0;                // "UP"
    double Income = 0.0;            // "Příj."
    double Costs = 0.0;             // "Nákl."
    double Profit = 0.0;            // "Zisk"
    double CapitalisationRate = 0.0;  // "Kap.", per cent
    double LandValue = 0.0;         // "Hodnota poz."
    double Area = 0.0;              // "Plocha"
};

// The stage price a section recapitulation sums, by its type number:
// 0 CoefficientPrice, 1 PriceWithoutKP, 2 PriceBeforeDepreciation,
// 3 PriceBeforeDepreciationWithoutKP, 4 TotalPrice, 5 TotalPriceWithoutKP;
// any other number gives 0.
inline double MethodPriceStage(const MethodPriceResult& r, int type)
{
    switch (type) {
    case 0: return r.CoefficientPrice;
    case 1: return r.PriceWithoutKP;
    case 2: return r.PriceBeforeDepreciation;
    case 3: return r.PriceBeforeDepreciationWithoutKP;
    case 4: return r.TotalPrice;
    case 5: return r.TotalPriceWithoutKP;
    default: return 0.0;
    }
}
