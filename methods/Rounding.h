// The rounding rules of every computed price, coefficient and quantity.
//
// All rounding adds one half and takes the floor, so a value halfway between
// two results goes towards plus infinity (2.5 -> 3, -2.5 -> -2). A NaN
// argument gives NaN. Prices that are products (unit price times coefficients
// or volume) use RoundToStepHundredth, sums of entered quantities and prices
// scaled by a later coefficient use RoundHundredths, coefficients use
// RoundDecimals(x, 4). The two hundredth rules may differ in the last place
// for values next to a half hundredth; each caller keeps its own.
#pragma once

// floor(x + 0.5).
double RoundInt(double x);
// floor(x * 10^n + 0.5) / 10^n; the scale is 1 for n <= 0.
double RoundDecimals(double x, int n);
// floor(x * 100 + 0.5) * 0.01.
double RoundHundredths(double x);
// RoundInt(x / 0.01) * 0.01.
double RoundToStepHundredth(double x);
// RoundInt(x / 1) * 1.
double RoundToStepUnit(double x);
// RoundInt(x / 1000) * 1000.
double RoundToStepThousand(double x);
// RoundInt(x * 0.1) * 10.
double RoundTens(double x);
