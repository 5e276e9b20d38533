// Cell texts of the land and growth grids: quantities rounded to five significant
// digits with a fixed number of decimals (exponent notation once the whole
// part has more than five digits), shares in general format.
#pragma once

#include "platform/vcl/System.h"

// The value rounded to 5 significant digits and shown with `decimals`
// decimals and the decimal separator of the number settings, no thousands
// separator; a whole part of more than 5 digits gives the exponent form
// "1,2500E+05". NaN and infinite values give an empty text.
AnsiString GridNumberText(double value, int decimals);

// The value with up to 15 significant digits, trailing zeros dropped
// ("100", "12,5"); empty for NaN.
AnsiString GridGeneralText(double value);
