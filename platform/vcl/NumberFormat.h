// The user's regional number format: the decimal and thousands separators
// with which numbers are shown (what GetNumberFormat applies on Windows).
//
// The program speaks Czech whatever the desktop's locale: its numbers show
// the decimal comma and the Czech thousands separator. Numbers the
// program shows are read back by its arithmetic evaluator, which takes "."
// or "," as the decimal separator and skips blanks and non-breaking spaces
// between digits; a locale whose separators the evaluator would misread (a
// "," or "." between thousands) gets a non-breaking space in its place, so a
// shown number always reads back as the same number.
#pragma once

#include "platform/vcl/System.h"

struct TNumberFormatSettings {
  // '.' or ','.
  char DecimalSeparator = ',';
  // Code page 1250 bytes put between groups of three digits: a blank, a
  // non-breaking space (0xA0) or nothing.
  AnsiString ThousandSeparator = AnsiString("\xA0");
};

// The settings in effect.
const TNumberFormatSettings& NumberFormatSettings();
// Replaces the settings (made safe for reading back as above); answers the
// previous ones.
TNumberFormatSettings SetNumberFormatSettings(const TNumberFormatSettings& Settings);
// Goes back to the program's own (Czech) settings.
void ResetNumberFormatSettings();

// The value with the given number of decimals (0 to 20), first rounded to
// at most Precision significant digits (0: no limit), with the thousands
// separator when Thousands is set and the decimal separator of the
// settings. A minus sign stands in front of a negative value that does not
// round to zero. Infinite and NaN values give an empty text.
AnsiString FormatNumber(double Value, int Decimals, int Precision, bool Thousands);
// A whole number, with thousands separators when asked.
AnsiString FormatInteger(long long Value, bool Thousands);
