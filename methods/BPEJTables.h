// Prices of agricultural land by the code of its evaluated soil-ecological
// unit (BPEJ): five digits read as a decimal number (0.01.00 is 100).
//
// Two statutory tables: one for the decrees 178/1994 to 173/2000 and one
// from 338/2001 on. Each is a static array of rows sorted by code and ended by
// a row with code 0; the first row with the code wins. A code that is not in
// the table is not priced ("BPEJ nenalezena."), and the land calculation then
// uses its own price. Filling a table is a change of its data only.
#pragma once

#include <cstdint>

struct BpejRow {
    std::uint32_t code;   // BPEJ code; 0 ends the table
    std::uint16_t price;  // hundredths of a Kč per m²
};

// The texts the look-up answers with.
extern const char* const kBpejNotFound;  // "BPEJ nenalezena."
extern const char* const kBpejNotUsed;   // "Ve vyhlášce se BPEJ neužívá."

// The decree code without BPEJ prices.
constexpr unsigned char BPEJ_DECREE_WITHOUT_PRICES = 48;

// The table of the decree: decree index (bits 0-6) below 6 the older one,
// else the newer one.
const BpejRow* BpejTable(unsigned char decree);

// The price of agricultural land of the code under the decree. Returns none
// on success with the price in Kč per m² in `price`; otherwise one of the
// texts above (static) with `price` set to 0. Under 295/1995 and 279/1997
// the code 75202 is priced as 75201; from 540/2002 on the codes 53939 and
// 53949 cost 0.74 Kč per m² without a look-up.
const char* BpejPrice(unsigned char decree, std::uint32_t code, double& price);

// The plain look-up of a code in a table; none on success (price in Kč per
// m²), "BPEJ nenalezena." otherwise with `price` 0.
const char* BpejPriceIn(const BpejRow* table, std::uint32_t code, double& price);
